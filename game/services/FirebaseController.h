#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/services/Analytics.h"
#include "game/core/SingletonPersistent.h"

namespace Assets::Scripts {

// A parameter value of a map-based event: ints become 64-bit integers, doubles floating
// point, everything else its text.
using AnalyticsValue = std::variant<int, double, int64_t, float, bool, std::string>;

// Owns the connection to the analytics service: the dependency check, the ready flag,
// and every send (events, the screen, user properties).
class FirebaseController : public SingletonPersistent<FirebaseController> {
public:
    static constexpr int kMaxLogSize = 16382;
    // Sends made before the service is ready wait here, oldest first, up to this many.
    static constexpr size_t kMaxQueuedSends = 256;

    engine::AnalyticsStatus dependencyStatus = engine::AnalyticsStatus::UnavailableOther;
    bool firebaseInitialized = false;
    bool firebaseIniting = false;
    engine::IAnalytics* appInstance = nullptr;

    void Describe(engine::Fields& f) override;
    void Start() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, const std::string& paramsName, const std::string& paramsValue);
    void TrackEvent(const std::string& eventName, const std::map<std::string, AnalyticsValue>& paramList);
    void TrackScreen(const std::string& screenName);
    void SetUserProperty(const std::string& pName, const std::string& property);
    void SetLastLevelPlayed(int rest_id, int tier, int level);
    static std::string GetLevelFormat(int level);
    void OnMyFirebaseInitFinished();
    bool IsFirebaseReady();

    size_t QueuedSends() const { return queued_.size(); }

private:
    void InitializeFirebase();
    void OnDependencyChecked(engine::AnalyticsStatus status);
    // Runs the send when ready; otherwise starts a check and keeps it for later.
    void Send(std::function<void(engine::IAnalytics&)> send);
    std::deque<std::function<void(engine::IAnalytics&)>> queued_;
    bool warnedQueueFull_ = false;
};

}  // namespace Assets::Scripts
