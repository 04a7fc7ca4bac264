// A data file's bytes in memory: what the image and sound loaders decode from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Resource {
public:
    Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource();

    virtual bool IsMemoryResource() const = 0;
    virtual bool IsWritable() const = 0;
    virtual void Rewind() = 0;
    virtual bool AtEnd() const = 0;
    virtual size_t Tell() const = 0;
    virtual void Seek(size_t offset) = 0;

    // Reads the whole file at path with one allocation of exactly its size.
    // Returns the number of bytes now held; 0 when the file cannot be opened
    // or read, is not a regular file, is empty or is too large for the int
    // result (the resource is then empty and LoadError says why; "" for an
    // empty file).
    int LoadFile(const std::string& path);
    const std::string& LoadError() const { return loadError; }

    const uint8_t* Buffer() const { return buffer; }
    size_t Size() const { return size; }

protected:
    void Clear();

    uint8_t* buffer = nullptr;
    size_t position = 0;
    size_t size = 0;
    std::string loadError;
};

class ResourceLoader : public Resource {
public:
    bool IsMemoryResource() const override { return true; }
    bool IsWritable() const override { return false; }
    void Rewind() override { position = 0; }
    bool AtEnd() const override { return position >= size; }
    size_t Tell() const override { return position; }
    void Seek(size_t offset) override { position = offset < size ? offset : size; }
};
