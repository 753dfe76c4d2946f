/*
 * Forwards typed reads and writes to the engine's key-value store, with short forms for the
 * save-file name and the current language. No state is kept here, so each read goes to the store.
 */
#include "game/core/Prefs.h"

#include "engine/platform/PlayerPrefs.h"
#include "game/core/PlayerPrefsKey.h"

namespace Assets::Scripts {

using engine::PlayerPrefs;

bool Prefs::Exist(const std::string& key) { return PlayerPrefs::HasKey(key); }
int Prefs::GetInt(const std::string& key, int value) { return PlayerPrefs::GetInt(key, value); }
void Prefs::SetInt(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }
// A missing key reads as 0, the same as a stored 0. Callers that need another default check Exist
// first, as the volume slider does.
float Prefs::GetFloat(const std::string& key) { return PlayerPrefs::GetFloat(key, 0.f); }
void Prefs::SetFloat(const std::string& key, float value) { PlayerPrefs::SetFloat(key, value); }
std::string Prefs::GetString(const std::string& key) { return PlayerPrefs::GetString(key, ""); }
void Prefs::SetString(const std::string& key, const std::string& value) { PlayerPrefs::SetString(key, value); }
void Prefs::SetSaveGameName(const std::string& value) { SetString(PlayerPrefsKey::SaveGameFileName, value); }
std::string Prefs::GetSaveGameName() { return GetString(PlayerPrefsKey::SaveGameFileName); }
void Prefs::SetCurrentLanguage(const std::string& key) { SetString(PlayerPrefsKey::CurrentLanguage, key); }

}  // namespace Assets::Scripts
