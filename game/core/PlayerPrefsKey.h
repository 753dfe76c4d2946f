/*
 * Holds the strings under which settings and progress are stored, so that code sharing a value
 * also shares one spelling. The strings are what identifies stored data: changing one makes values
 * saved earlier unreachable, while renaming a constant does not.
 */
#pragma once

namespace Assets::Scripts {

// Names of the stored-settings keys.
struct PlayerPrefsKey {
    static constexpr const char* SaveGameFileName = "SaveGameFileName";
    static constexpr const char* CurrentLanguage = "CurrentLanguage";
    static constexpr const char* ID_LANGUAGE = "IDLanguage";
    static constexpr const char* id_GraphicsQuality = "IDGraphicsQuality";
    static constexpr const char* DisplayFilmGrain = "DisplayFilmGrain";
    static constexpr const char* DisplayChromaticAberration = "DisplayChromaticAberration";
    // The stored string differs from the constant's name, as it does for several other keys here;
    // use the constant, not its name as text.
    static constexpr const char* IsOnSkipIntro = "skipIntro";
    static constexpr const char* Current_Music = "CurrentMusic";
    static constexpr const char* Current_Sound = "CurrentSound";
    static constexpr const char* Current_Game_Mode = "GameMode";
    static constexpr const char* Sensitivity = "Sensitivity";
    static constexpr const char* JoystickSize = "JoystickSize";
    static constexpr const char* IsOnBloodConfig = "IsOnBloodConfig";
    static constexpr const char* IsOnPlayWithScore = "IsOnPlayWithScore";
    static constexpr const char* LifePoint = "LifePoint";
    static constexpr const char* ScoreTime = "ScoreTime";
    // Set to 0 by a new game and by the rescue ending.
    static constexpr const char* HasSaveGame = "HasSaveGame";
    // Used only as a field name of the game-options save record.
    static constexpr const char* RequestGetLifePointCount = "RequestGetLifePointCount";
    // 0 makes items draw new places when a scene starts, 1 leaves them alone. Scene changes that
    // depend on it write it before loading.
    static constexpr const char* IsLoadSaveToContinuesGame = "IsLoadSaveToContinuesGame";
    static constexpr const char* IsInitForFirstGame = "IsInitForFirstGame";
    static constexpr const char* SlotInventory = "SlotInventory";
    // A continue opens the scene named here.
    static constexpr const char* CurrentScenePlaying = "CurrentScenePlaying";
    static constexpr const char* IsOpenSlotInventoryAds = "IsOpenSlotInventoryAds";
    static constexpr const char* IsOpenSlotInventoryBlock = "IsOpenSlotInventoryBlock";
    static constexpr const char* PepperSpray = "PepperSpray";
    static constexpr const char* HasSpecialGun = "HasSpecialGun";
    static constexpr const char* BulletSpecialDefaultCount = "BulletSpecialDefaultCount";
};

}  // namespace Assets::Scripts
