#pragma once
#include <string>

namespace engine {

// The persistent data folder and the stored-settings folder.
// Default: ${XDG_DATA_HOME:-~/.local/share}/Tallowby/Wraithmoor and
// ${XDG_CONFIG_HOME:-~/.config}/Tallowby/Wraithmoor. --home DIR (or WRAITHMOOR_HOME)
// moves them to DIR/data and DIR/config.
class Paths {
public:
    static void SetHome(const std::string& dir);  // empty: back to the defaults
    static std::string PersistentDataPath();       // created on first use
    static std::string ConfigPath();               // created on first use
    static std::string PrefsFile() { return ConfigPath() + "/prefs.json"; }
};

// Writes a file by atomic replace: a temporary file in the same folder, flushed
// to disk, then renamed over the target. On failure the old file is untouched.
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);

struct AtomicWriteOptions {
    // When set, the file being replaced is kept under this name until the new one
    // is in place, so a crash at any point leaves one whole copy on disk.
    std::string backupPath;
};
bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                     const AtomicWriteOptions& options);
bool MakeDirectories(const std::string& dir);

// Renames a damaged file to PATH.unreadable-YYYYMMDD-HHMMSS (a counter is added
// when that name is taken, so an earlier copy is never replaced). Returns the new
// name, or empty with *error when the file could not be moved.
std::string MoveAsideUnreadable(const std::string& path, std::string* error = nullptr);

// One copy of the game per home: an exclusive lock on a file in the settings
// folder, held until the process ends (or UnlockHome). False with *why when
// another process holds it. Taking it again for the same folder is a no-op.
bool LockHome(std::string* why = nullptr);
void UnlockHome();

}  // namespace engine
