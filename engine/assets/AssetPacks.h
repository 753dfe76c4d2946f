#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Zip content packs mounted through PhysFS, one bundle per pack, named like the pack.
// A pack holds paths relative to the content folder ("audio/rain.wav"); content reads
// look in the mounted packs first (in mount order), then in the loose folder.
class AssetPacks {
public:
    // Checks the zip's entry names and, when expectedSha256 is not empty, its checksum,
    // then mounts it. A damaged, mismatching or unsafe pack is not mounted: false and
    // a reason naming the pack in *error.
    static bool Mount(const std::string& name, const std::string& zipPath, const std::string& expectedSha256,
                      std::string* error = nullptr);
    static bool Unmount(const std::string& name);
    static void UnmountAll();
    static bool IsMounted(const std::string& name);
    static std::vector<std::string> Mounted();
    // The pack's files (no directories), in archive order; empty when not mounted.
    static std::vector<std::string> List(const std::string& name);
    static bool Contains(const std::string& name, const std::string& file);
    static bool Read(const std::string& name, const std::string& file, std::string& bytes);
    // The first mounted pack holding `relative`; false when none does.
    static bool ReadContent(const std::string& relative, std::string& bytes);
    static bool AnyMounted();

    // Reads a zip's central directory. Refuses entries that could reach outside the
    // mount ("..", ".", absolute paths, drive names, backslashes), names longer than a
    // file system allows, entries whose data would lie past the end (a cut-off archive),
    // compression PhysFS cannot read, and zip64.
    static bool ReadZipNames(const std::string& zipPath, std::vector<std::string>& names, std::string* error);
    static bool ReadZipNamesFromMemory(std::string_view zip, std::vector<std::string>& names, std::string* error);
    static bool IsSafeEntry(const std::string& entry);
};

}  // namespace engine
