#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes a zip of stored (uncompressed) entries: packs are mostly audio and pictures
// that do not shrink, and PhysFS reads stored entries without inflating.
// Names are written as given; the pack tool checks them before adding.
class ZipWriter {
public:
    void Add(const std::string& name, const std::string& bytes);
    std::string Finish() const;  // the archive's bytes
    bool WriteTo(const std::string& path, std::string* error = nullptr) const;

    static uint32_t Crc32(const std::string& bytes);

private:
    struct Entry {
        std::string name;
        uint32_t crc = 0, size = 0, offset = 0;
    };
    std::vector<Entry> entries_;
    std::string data_;
};

}  // namespace engine
