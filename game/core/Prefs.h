#pragma once
#include <string>

namespace Assets::Scripts {

// Typed access to the stored settings. Flags are ints 0/1. The store persists
// writes by itself; nothing here flushes.
class Prefs {
public:
    static bool Exist(const std::string& key);
    static int GetInt(const std::string& key, int value);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    static void SetSaveGameName(const std::string& value);
    static std::string GetSaveGameName();
    static void SetCurrentLanguage(const std::string& key);
    static int BoolToInt(bool val) { return val ? 1 : 0; }
    static bool IntToBool(int val) { return val != 0; }
};

}  // namespace Assets::Scripts
