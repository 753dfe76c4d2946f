/*
 * Keeps a table of mounted zip packs and serves file reads from them through PhysFS. Mounting goes
 * through a checksum when one is given, then a parse of the zip's central directory that vets the
 * entry names, then the PhysFS mount, and the pack enters the table after all of these succeed.
 * The names gathered by the parse answer later lookups, so PhysFS is asked just for files a pack
 * is known to list. One mutex guards the table and the mount counter, while hashing, parsing and
 * file reads run outside it.
 */
#include "engine/assets/AssetPacks.h"

#include <physfs.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Sha256.h"

namespace engine {
namespace {

struct Pack {
    // Archive path as given to PHYSFS_mount; unmounting must pass the same string.
    std::string path;
    std::string mountPoint;
    // Same names as index, kept in archive order for List; index answers membership tests without
    // a scan.
    std::vector<std::string> files;
    std::unordered_set<std::string> index;
    // Rank among mounts, lower first; the map sorts by name, so this is the sole record of mount
    // order.
    uint64_t order = 0;
};

// Guards g_packs and g_nextOrder.
std::mutex g_mutex;
std::map<std::string, Pack> g_packs;
// Not reset by unmounting, so a pack mounted again ranks after those still mounted.
uint64_t g_nextOrder = 0;

// Mount calls this with g_mutex held, so two first mounts cannot both initialise PhysFS. A library
// already initialised elsewhere is accepted as it is.
bool EnsurePhysfs(std::string* error) {
    if (PHYSFS_isInit()) return true;
    if (PHYSFS_init("wraithmoor")) return true;
    if (error) *error = std::string("PhysFS: ") + PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
    return false;
}

// Zip numbers are little-endian; building them from bytes works on any host and alignment: 34 12
// in hex gives 0x1234.
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not land
// in a sign bit.
uint32_t Le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Returns false so callers can report and leave in one statement; a null error drops the reason.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Call with g_mutex held and keep holding it while using the result: the pointers lead into
// g_packs.
std::vector<const Pack*> InMountOrder() {
    std::vector<const Pack*> v;
    for (auto& [n, p] : g_packs) v.push_back(&p);
    std::sort(v.begin(), v.end(), [](const Pack* a, const Pack* b) { return a->order < b->order; });
    return v;
}

// On false, bytes may already be resized or partly filled. An empty file succeeds with empty
// bytes.
bool ReadPhys(const std::string& path, std::string& bytes) {
    PHYSFS_File* f = PHYSFS_openRead(path.c_str());
    if (!f) return false;
    PHYSFS_sint64 len = PHYSFS_fileLength(f);
    bool ok = len >= 0;
    if (ok) {
        bytes.resize(size_t(len));
        // A short read counts as failure, so a truncated file is not passed on as complete.
        ok = PHYSFS_readBytes(f, bytes.data(), PHYSFS_uint64(len)) == len;
    }
    PHYSFS_close(f);
    return ok;
}

}  // namespace

// Walks the name segment by segment. A trailing slash is allowed, since it marks a directory:
// "audio/" gives "audio" and then an empty last segment, which passes.
bool AssetPacks::IsSafeEntry(const std::string& e) {
    if (e.empty() || e.front() == '/' || e.find('\\') != std::string::npos || e.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= e.size()) {
        size_t end = e.find('/', start);
        if (end == std::string::npos) end = e.size();
        std::string seg = e.substr(start, end - start);
        if (seg == ".." || seg == ".") return false;
        if (seg.empty() && end != e.size()) return false;  // "a//b"
        // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative and get refused as
        // control characters.
        for (unsigned char c : seg)
            if (c < 0x20) return false;
        start = end + 1;
    }
    return true;
}

namespace {

constexpr size_t kMaxEntryName = 1024;  // far past any content path; longer is a forged archive
constexpr size_t kMaxSegment = 255;     // no file system holds a longer file name

// Lengths are in bytes and the limits themselves pass: a 255-byte segment is accepted, 256 is not.
bool NameTooLong(const std::string& name) {
    if (name.size() > kMaxEntryName) return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (end - start > kMaxSegment) return true;
        start = end + 1;
    }
    return false;
}

using ReadAt = std::function<bool(int64_t offset, size_t length, std::string& out)>;

// The central directory of an archive of `size` bytes, read through `read`.
bool ReadZipDirectory(int64_t size, const ReadAt& read, std::vector<std::string>& names, std::string* error) {
    if (size < 22) return Fail(error, "not a zip archive (too short)");
    // The end record is 22 bytes plus a comment of up to 65535, so it must start within this tail.
    // A 100-byte archive is read whole.
    const int64_t tail = std::min<int64_t>(size, 22 + 65535);
    std::string buf;
    if (!read(size - tail, size_t(tail), buf)) return Fail(error, "cannot read the archive");
    auto* b = reinterpret_cast<const unsigned char*>(buf.data());
    int64_t eocd = -1;
    // Searches backwards from the last place a full record fits, which also keeps the field reads
    // below inside the buffer.
    for (int64_t i = tail - 22; i >= 0; --i)
        if (Le32(b + i) == 0x06054b50) {
            eocd = i;
            break;
        }
    if (eocd < 0) return Fail(error, "not a zip archive (no end of central directory)");
    const uint16_t count = Le16(b + eocd + 10);
    const uint32_t cdSize = Le32(b + eocd + 12), cdOffset = Le32(b + eocd + 16);
    if (cdOffset == 0xFFFFFFFFu || count == 0xFFFF) return Fail(error, "zip64 archives are not supported");
    // Turns the buffer position into a file position: size 100000, tail 65557 and eocd 65535 give
    // 99978. The sum below is done in 64 bits so two large 32-bit fields cannot wrap.
    const int64_t eocdAt = size - tail + eocd;
    if (int64_t(cdOffset) + cdSize > eocdAt) return Fail(error, "damaged zip archive (central directory out of range)");
    // An entry takes at least 46 bytes, so 3 entries need 138; an impossible count is refused
    // before the directory is read.
    if (uint64_t(count) * 46 > cdSize) return Fail(error, "damaged zip archive (more entries than room)");
    std::string cd;
    if (!read(cdOffset, cdSize, cd)) return Fail(error, "damaged zip archive (central directory unreadable)");
    auto* c = reinterpret_cast<const unsigned char*>(cd.data());
    size_t at = 0;
    // From here a failure can leave names partly filled, so callers must go by the return value.
    names.clear();
    for (uint16_t i = 0; i < count; ++i) {
        // The size test comes first, so the signature and the fixed fields below are read inside
        // the buffer.
        if (at + 46 > cd.size() || Le32(c + at) != 0x02014b50) return Fail(error, "damaged zip archive (bad entry)");
        const uint16_t method = Le16(c + at + 10);
        const uint32_t packed = Le32(c + at + 20);
        const size_t nameLen = Le16(c + at + 28), extra = Le16(c + at + 30), comment = Le16(c + at + 32);
        const uint32_t local = Le32(c + at + 42);
        if (at + 46 + nameLen > cd.size()) return Fail(error, "damaged zip archive (entry name out of range)");
        std::string name(cd.data() + at + 46, nameLen);
        // Tested before the checks whose messages quote the name, so an oversized one is reported
        // by length alone.
        if (NameTooLong(name)) return Fail(error, "entry name too long (" + std::to_string(nameLen) + " bytes)");
        if (!AssetPacks::IsSafeEntry(name)) return Fail(error, "entry \"" + name + "\" would reach outside the pack");
        // A cut-off archive: the entry's data must lie before the directory.
        if (int64_t(local) + 30 + int64_t(nameLen) + int64_t(packed) > int64_t(cdOffset))
            return Fail(error, "damaged zip archive (entry \"" + name + "\" out of range)");
        // 0 is stored, 8 is deflate.
        if (method != 0 && method != 8)
            return Fail(error, "entry \"" + name + "\" uses compression method " + std::to_string(method));
        // back() is valid because IsSafeEntry refuses empty names. Directories are vetted like
        // files but not listed.
        if (name.back() != '/') names.push_back(std::move(name));
        // Skips the variable parts too: a 9-byte name without extra field or comment advances 55
        // bytes.
        at += 46 + nameLen + extra + comment;
    }
    return true;
}

}  // namespace

bool AssetPacks::ReadZipNames(const std::string& zipPath, std::vector<std::string>& names, std::string* error) {
    std::ifstream in(zipPath, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + zipPath);
    in.seekg(0, std::ios::end);
    // If the position cannot be obtained, tellg gives -1, which is then refused as too short.
    const auto size = static_cast<int64_t>(in.tellg());
    return ReadZipDirectory(
        size,
        [&](int64_t offset, size_t length, std::string& out) {
            out.assign(length, '\0');
            in.seekg(offset);
            in.read(out.data(), std::streamsize(length));
            return bool(in);
        },
        names, error);
}

bool AssetPacks::ReadZipNamesFromMemory(std::string_view zip, std::vector<std::string>& names, std::string* error) {
    return ReadZipDirectory(
        int64_t(zip.size()),
        [&](int64_t offset, size_t length, std::string& out) {
            // The sign is tested before the cast, as a negative offset would become a huge
            // unsigned one.
            if (offset < 0 || uint64_t(offset) + length > zip.size()) return false;
            out.assign(zip.substr(size_t(offset), length));
            return true;
        },
        names, error);
}

bool AssetPacks::Mount(const std::string& name, const std::string& zipPath, const std::string& expectedSha256,
                       std::string* error) {
    auto fail = [&](const std::string& why) {
        return Fail(error, "asset pack \"" + name + "\" (" + zipPath + "): " + why);
    };
    // The name becomes one segment of the mount point, so it may not hold a slash; ".." is refused
    // anywhere, even in "a..b".
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return fail("not a plain pack name");
    if (!expectedSha256.empty()) {
        // Hashing and parsing come before the lock, so a large pack does not stall other threads'
        // lookups.
        const std::string got = Sha256::HexOfFile(zipPath);
        if (got.empty()) return fail("cannot read the file");
        if (got != expectedSha256) return fail("checksum mismatch (damaged or not the listed pack)");
    }
    std::vector<std::string> files;
    std::string why;
    if (!ReadZipNames(zipPath, files, &why)) return fail(why);
    std::lock_guard<std::mutex> lock(g_mutex);
    // Tested under the same lock as the insertion, so two threads mounting one name cannot both
    // get through.
    if (g_packs.count(name)) return fail("already mounted");
    if (!EnsurePhysfs(&why)) return fail(why);
    // A mount point per pack keeps equal file names in different packs apart; the final 1 appends
    // to the PhysFS search path.
    const std::string mountPoint = "packs/" + name;
    if (!PHYSFS_mount(zipPath.c_str(), mountPoint.c_str(), 1))
        return fail(std::string("PhysFS cannot open it: ") + PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    Pack p;
    p.path = zipPath;
    p.mountPoint = mountPoint;
    // Copies the names before the next line moves them out of files.
    p.index.insert(files.begin(), files.end());
    p.files = std::move(files);
    p.order = g_nextOrder++;
    g_packs.emplace(name, std::move(p));
    return true;
}

bool AssetPacks::Unmount(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_packs.find(name);
    if (it == g_packs.end()) return false;
    PHYSFS_unmount(it->second.path.c_str());
    g_packs.erase(it);
    return true;
}

void AssetPacks::UnmountAll() {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& [n, p] : g_packs) PHYSFS_unmount(p.path.c_str());
    g_packs.clear();
}

bool AssetPacks::IsMounted(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_packs.count(name) > 0;
}

bool AssetPacks::AnyMounted() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return !g_packs.empty();
}

// Sorted by name, not by mount order.
std::vector<std::string> AssetPacks::Mounted() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> out;
    for (auto& [n, p] : g_packs) out.push_back(n);
    return out;
}

// Returns a copy, which stays usable after the pack is unmounted.
std::vector<std::string> AssetPacks::List(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_packs.find(name);
    return it == g_packs.end() ? std::vector<std::string>{} : it->second.files;
}

bool AssetPacks::Contains(const std::string& name, const std::string& file) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_packs.find(name);
    return it != g_packs.end() && it->second.index.count(file) > 0;
}

// The lookups hold the lock, the reads do not (PhysFS locks itself): a video copied out of
// a pack on a worker must not hold up the frame's small reads.
bool AssetPacks::Read(const std::string& name, const std::string& file, std::string& bytes) {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_packs.find(name);
        if (it == g_packs.end() || !it->second.index.count(file)) return false;
        // Builds an own string, so nothing points into the table once the lock is released.
        path = it->second.mountPoint + "/" + file;
    }
    return ReadPhys(path, bytes);
}

// Collects the candidates under the lock and reads them after it. If the first holder cannot be
// read, that is logged and the next pack listing the file is tried, so one bad archive does not
// hide a readable copy.
bool AssetPacks::ReadContent(const std::string& relative, std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> holders;  // PhysFS path, archive
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_packs.empty()) return false;
        for (const Pack* p : InMountOrder())
            if (p->index.count(relative)) holders.emplace_back(p->mountPoint + "/" + relative, p->path);
    }
    for (const auto& [path, archive] : holders) {
        if (ReadPhys(path, bytes)) return true;
        Debug::LogError("asset pack " + archive + ": cannot read " + relative);
    }
    return false;
}

}  // namespace engine
