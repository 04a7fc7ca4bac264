#include "engine/resource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "engine/files.h"

Resource::~Resource() { Clear(); }

void Resource::Clear()
{
    delete[] buffer;
    buffer = nullptr;
    position = 0;
    size = 0;
}

int Resource::LoadFile(const std::string& path)
{
    Clear();
    loadError.clear();
    // Regular files only: a directory or a pipe under the name is refused
    // before anything reads from it.
    int fd = OpenRegularFile(path, &loadError);
    if (fd == -1)
        return 0;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        loadError = std::strerror(errno);
    } else if (info.st_size > 0x7fffffff) {
        // Too large for the int result: refused rather than truncated.
        loadError = "larger than 2147483647 bytes";
    } else if (info.st_size > 0) {
        size_t length = static_cast<size_t>(info.st_size);
        buffer = new (std::nothrow) uint8_t[length];
        if (!buffer)
            loadError = "out of memory";
        else if (ReadFully(fd, buffer, length, &loadError))
            size = length;
        else
            Clear();
    }
    close(fd);
    position = 0;
    return static_cast<int>(size);
}
