#pragma once
#include <functional>

namespace Assets::Scripts {

// Calls from the start-up and settings components into managers that arrive
// with later parts of the game. Each hook stays empty (and its call does
// nothing) until the owning manager's .cpp fills it from a static initialiser:
//   initAds             -> AdsManager::Instance().Init()
//   initGameServices    -> GameServicesManager::Instance().Init()
//   setJoystickSize     -> if a GameManager is present: GameManager::Instance()->SetJoystickSize(v)
//   setPlayerSensitivity-> if a player is present: PlayerController::Instance()->sensitivity = v
class FacadeHooks {
public:
    static inline std::function<void()> initAds;
    static inline std::function<void()> initGameServices;
    static inline std::function<void(float)> setJoystickSize;
    static inline std::function<void(float)> setPlayerSensitivity;

    static void InitAds() { if (initAds) initAds(); }
    static void InitGameServices() { if (initGameServices) initGameServices(); }
    static void SetJoystickSize(float v) { if (setJoystickSize) setJoystickSize(v); }
    static void SetPlayerSensitivity(float v) { if (setPlayerSensitivity) setPlayerSensitivity(v); }
};

}  // namespace Assets::Scripts
