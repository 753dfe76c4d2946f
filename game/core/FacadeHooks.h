#pragma once
#include <functional>
#include <string>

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
    // Reward service (ads issue): whether a placement's reward is ready, the bullet
    // reward, and the game-start call of the front door. Absent: nothing is offered.
    static inline std::function<bool(const std::string&)> isRewardAvailable;
    static inline std::function<void(int)> getBulletByAds;
    static inline std::function<void()> startGameAds;
    // Analytics (analytics issue): one named event.
    static inline std::function<void(const std::string&)> logEvent;
    // The low-passage flag of the interactive world (posture buttons are ignored inside).
    static inline std::function<bool()> isInWallBreak;

    static void InitAds() { if (initAds) initAds(); }
    static void InitGameServices() { if (initGameServices) initGameServices(); }
    static void SetJoystickSize(float v) { if (setJoystickSize) setJoystickSize(v); }
    static void SetPlayerSensitivity(float v) { if (setPlayerSensitivity) setPlayerSensitivity(v); }
    static bool IsRewardAvailable(const std::string& placement) { return isRewardAvailable && isRewardAvailable(placement); }
    static void GetBulletByAds(int type) { if (getBulletByAds) getBulletByAds(type); }
    static void StartGameAds() { if (startGameAds) startGameAds(); }
    static void LogEvent(const std::string& name) { if (logEvent) logEvent(name); }
    static bool IsInWallBreak() { return isInWallBreak && isInWallBreak(); }
};

}  // namespace Assets::Scripts
