#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The stored-settings store: ints, floats and strings by key, kept in
// Paths::PrefsFile(). Writes reach the disk at the end of the frame in which
// they happened (the runtime calls Flush) and on quit.
class PlayerPrefs {
public:
    enum class Kind { None, Int, Float, String };

    static bool HasKey(const std::string& key);
    static Kind GetKind(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static std::vector<std::string> Keys();

    // Writes now if anything changed; false (and a logged error) when the write failed.
    static bool Save();
    static bool Flush() { return Save(); }
    // The frame loop's write: like Save, but after a failed write it waits (1 s of
    // unscaled time, doubling to a minute) before trying again. A failure is logged
    // once until it changes or a write succeeds.
    static void SaveAtEndOfFrame();
    static bool IsDirty();
    // Forgets the in-memory state so the next access reads the file again (a new home, tests).
    static void Reload();
};

}  // namespace engine
