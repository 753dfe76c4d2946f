/*
 * Builds a zip archive in memory. Each added entry goes straight into one growing buffer as a
 * local header, name and bytes, while a side list remembers its checksum, size and offset.
 * Finishing copies that buffer and appends the central directory from the list, so entries can
 * still be added afterwards.
 */
#include "engine/assets/ZipWriter.h"

#include <array>
#include <stdexcept>

#include "engine/platform/Paths.h"

namespace engine {
namespace {
// Zip fields are little-endian: 0x1234 is written as 34 12, whatever the host's byte order.
void Put16(std::string& o, uint32_t v) {
    o += char(v & 0xff);
    o += char((v >> 8) & 0xff);
}
void Put32(std::string& o, uint32_t v) {
    Put16(o, v & 0xffff);
    Put16(o, v >> 16);
}
// 1980-01-01 00:00, so the same content gives the same bytes.
constexpr uint32_t kDosTime = 0, kDosDate = (0 << 9) | (1 << 5) | 1;
}  // namespace

// Table-driven CRC-32 with the reflected polynomial, as zip requires. Each table entry is the
// result of shifting one byte through eight steps. Empty input gives 0.
uint32_t ZipWriter::Crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void ZipWriter::Add(const std::string& name, const std::string& bytes) {
    // Offsets and sizes are 32-bit fields, so the limit is checked before anything is appended;
    // the 30 is the fixed size of a local header.
    if (data_.size() + bytes.size() + name.size() + 30 > 0xFFFFFFF0u)
        throw std::runtime_error("zip pack would pass 4 GB");
    // The offset must be taken before the header is appended. After a first entry "a.txt" of 3
    // bytes, the next one starts at 30 + 5 + 3 = 38.
    Entry e{name, Crc32(bytes), uint32_t(bytes.size()), uint32_t(data_.size())};
    Put32(data_, 0x04034b50);
    Put16(data_, 10);  // version needed
    Put16(data_, 0);   // flags
    Put16(data_, 0);   // stored
    Put16(data_, kDosTime);
    Put16(data_, kDosDate);
    Put32(data_, e.crc);
    Put32(data_, e.size);
    // Stored entries have equal compressed and uncompressed sizes, so the same number is written
    // twice.
    Put32(data_, e.size);
    Put16(data_, uint32_t(name.size()));
    Put16(data_, 0);
    data_ += name;
    data_ += bytes;
    entries_.push_back(std::move(e));
}

std::string ZipWriter::Finish() const {
    std::string out = data_;
    const uint32_t cdStart = uint32_t(out.size());
    for (const auto& e : entries_) {
        Put32(out, 0x02014b50);
        Put16(out, 20);  // made by
        Put16(out, 10);  // needed
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, kDosTime);
        Put16(out, kDosDate);
        Put32(out, e.crc);
        Put32(out, e.size);
        Put32(out, e.size);
        Put16(out, uint32_t(e.name.size()));
        Put16(out, 0);  // extra
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        Put32(out, 0);  // external attributes
        Put32(out, e.offset);
        out += e.name;
    }
    // Measured before the end record is appended, because the size covers the directory entries
    // alone.
    const uint32_t cdSize = uint32_t(out.size()) - cdStart;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint32_t(entries_.size()));
    Put16(out, uint32_t(entries_.size()));
    Put32(out, cdSize);
    Put32(out, cdStart);
    Put16(out, 0);
    return out;
}

bool ZipWriter::WriteTo(const std::string& path, std::string* error) const {
    return WriteFileAtomic(path, Finish(), error);
}

}  // namespace engine
