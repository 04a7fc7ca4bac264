#include "engine/resource.h"

#include <fstream>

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
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return 0;
    std::streamoff length = in.tellg();
    // Directories open as streams but report no length; files too large for
    // the int result are refused rather than truncated.
    if (length <= 0 || length > 0x7fffffff)
        return 0;
    in.seekg(0);
    buffer = new uint8_t[static_cast<size_t>(length)];
    if (!in.read(reinterpret_cast<char*>(buffer), length)) {
        Clear();
        return 0;
    }
    size = static_cast<size_t>(length);
    position = 0;
    return static_cast<int>(size);
}
