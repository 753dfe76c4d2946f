#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256, enough to check that a content pack arrived whole.
class Sha256 {
public:
    Sha256();
    void Update(const void* data, size_t size);
    // Lower-case hex digest; the object is spent afterwards.
    std::string HexDigest();

    static std::string Hex(std::string_view data);
    // Empty when the file cannot be read.
    static std::string HexOfFile(const std::string& path);
    // Tests check the portable code on machines with SHA instructions too.
    static void SetPortableOnly(bool portable);

private:
    void Block(const uint8_t* p);
    void Blocks(const uint8_t* p, size_t blocks);
    uint32_t h_[8];
    uint8_t buf_[64];
    size_t bufLen_ = 0;
    uint64_t total_ = 0;
};

}  // namespace engine
