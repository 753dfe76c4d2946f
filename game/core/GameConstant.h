/*
 * Keeps the strings that several parts of the game must spell alike, plus two counters. The scene
 * names serve both for loading and for comparing with the active scene, and some are also stored
 * in the preferences as the scene being played. Apart from the save file name, the members are
 * plain static variables with one copy in the whole program, so an assignment in one place is seen
 * everywhere.
 */
#pragma once
#include <string>

namespace Assets::Scripts {

// Shared names: scenes, the save file, analytics events, and two shot counters.
struct GameConstant {
    // Scenes.
    static inline std::string SceneMainMenu = "MainMenu";
    static inline std::string SceneCutSceneIntro = "CUTSCENE_INTRO";
    // The front door stores this as the current scene before loading it, and quitting to the menu
    // saves the game only here and in DARKFLOORS. A renamed scene therefore needs the same change
    // here, letter case included.
    static inline std::string SceneGamePlay = "GamePlay";
    static inline std::string SceneDarkfloors = "DARKFLOORS";
    static inline std::string SceneOutdoor = "OUTDOOR";
    static inline std::string SceneCredit = "CREDITscene";

    // A compile-time constant, unlike the strings around it, so it can't be reassigned while the
    // game runs.
    static constexpr const char* NAME_FILE_SAVE = "Gamedata.json";

    // Analytics events.
    static inline std::string PracticeMode = "practice_mode";
    // Only the value is used as the event name; the spelling of the identifier has no effect on
    // it.
    static inline std::string EsayMode = "easy_mode";
    static inline std::string NormalMode = "normal_mode";
    static inline std::string HardMode = "hard_mode";
    static inline std::string ExtremeMode = "extreme_mode";
    static inline std::string Session_Start = "session_start";
    static inline std::string Skip_Intro = "skip_intro";
    static inline std::string Non_Skip_Intro = "non_skip_intro";
    // Logged by the front door just before it asks for the house, and skipped when there is no
    // scene loader.
    static inline std::string InDoorOpen = "in_door_open";
    static inline std::string Continue = "continue_game";
    static inline std::string PlayerDie = "player_die";
    static inline std::string PictureOpen = "picture_open";
    static inline std::string DoorStoneOpen = "door_stone_open";
    static inline std::string FinishGame = "finish_game";
    static inline std::string Close_blood_mechanism = "close_blood_mechanism";
    static inline std::string Set_first_mirror = "set_first_mirror";
    static inline std::string Set_second_mirror = "set_second_mirror";
    static inline std::string Set_third_mirror = "set_third_mirror";
    static inline std::string Set_fourth_mirror = "set_fourth_mirror";
    // The value breaks the ordinal pattern of the four before it, so these names can't be built
    // from a number.
    static inline std::string Set_five_mirror = "set_five_mirror";
    // This value and the next three use capitals and no underscores, so copy them exactly instead
    // of following the style of the others.
    static inline std::string Mandy_Doll = "MandyDoll";
    static inline std::string Music_Box_Item = "MusicBoxItem";
    static inline std::string Rabit_Doll_Item = "RabitDollItem";
    static inline std::string Snow_Globe_Item = "SnowGlobeItem";
    static inline std::string Lighter = "lighter";
    static inline std::string Screwdriver = "screwdriver";
    static inline std::string Hook = "hook";
    static inline std::string Goat_medal_No1 = "goat_medal_no1";
    static inline std::string Goat_medal_No2 = "goat_medal_no2";
    static inline std::string Goat_medal_No3 = "goat_medal_no3";
    static inline std::string Goat_medal_No4 = "goat_medal_no4";
    static inline std::string Mirror_Bathroom = "mirror_bathroom";
    static inline std::string Mirror_Box_Mandy_Doll = "mirror_box_mandy_doll";
    static inline std::string Get_red_ruby = "get_red_ruby";
    static inline std::string Use_quart_ruby = "use_quart_ruby";
    // Declared but sent by nothing.
    static inline std::string FirtChairItem = "firt_chair_item";
    static inline std::string SecondChairItem = "second_chair_item";
    static inline std::string ThirdChairItem = "third_chair_item";
    static inline std::string FourthChairItem = "fourth_chair_item";
    static inline std::string Cooper_Key = "cooper_key";
    static inline std::string Golden_key = "golden_key";
    static inline std::string Silver_Key = "silver_key";
    static inline std::string Bloodkey = "bloodkey";
    static inline std::string Get_green_ruby = "get_green_ruby";
    static inline std::string Get_quart_ruby = "get_quart_ruby";
    static inline std::string Use_green_ruby = "use_green_ruby";
    static inline std::string Use_red_ruby = "use_red_ruby";
    static inline std::string Get_small_gun = "get_small_gun";
    static inline std::string Use_gun = "use_gun";

    // Attack presses with a gun in hand, for the boss-stun event.
    static inline int Bullet_mini_gun_fire = 0;
    // As statics, both counters outlive a scene change: they start at 0 with the program and then
    // hold their value until some code assigns a new one.
    static inline int Bullet_Magnum_gun_fire = 0;
};

}  // namespace Assets::Scripts
