/*
 * Turns each event, screen and user property into a closure and hands it to Send, which runs it at
 * once or queues it until the service is ready. InitializeFirebase starts the dependency check and
 * OnDependencyChecked ends it, draining the queue on success. The two flags firebaseIniting and
 * firebaseInitialized decide which path a send takes. Quitting and destruction flush what the
 * service still holds.
 */
#include "game/services/FirebaseController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/InternetManager.h"

namespace Assets::Scripts {

void FirebaseController::Describe(engine::Fields& f) {
    f.Field("firebaseInitialized", firebaseInitialized);
    f.Field("firebaseIniting", firebaseIniting);
    f.Operation("TrackEvent", [this](std::string name) { TrackEvent(name); });
    f.Operation("TrackScreen", [this](std::string name) { TrackScreen(name); });
    f.Operation("IsFirebaseReady", [this] { return IsFirebaseReady(); });
}

// Having no connection only postpones the check: Send and IsFirebaseReady start it later without
// asking InternetManager.
void FirebaseController::Start() {
    InternetManager* net = InternetManager::Instance();
    if (!net || !net->HasInternet()) {
        engine::Debug::Log("Analytics: no connection at start; the service starts with the first event");
        return;
    }
    engine::Debug::Log("Analytics: starting the service");
    InitializeFirebase();
}

void FirebaseController::InitializeFirebase() {
    // Allows one check at a time. After a failed check both flags are false, so the next send
    // tries again.
    if (firebaseInitialized || firebaseIniting) return;
    // Raised before the call because the callback may run inside it and lower the flag; raising it
    // afterwards would leave it stuck and block later checks.
    firebaseIniting = true;
    try {
        // The answer may come after this component is gone, so the callback tests a Ref instead of
        // using a bare this.
        engine::Ref<FirebaseController> self(this);
        engine::Analytics::Get().CheckDependencies([self](engine::AnalyticsStatus status) {
            if (self) self->OnDependencyChecked(status);
        });
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        firebaseIniting = false;
    }
}

void FirebaseController::OnDependencyChecked(engine::AnalyticsStatus status) {
    // Lowered for either outcome. On failure the queue is kept, waiting for a later check to
    // succeed.
    firebaseIniting = false;
    dependencyStatus = status;
    if (status != engine::AnalyticsStatus::Available) {
        engine::Debug::LogError("Could not resolve all analytics dependencies: status " +
                                std::to_string(static_cast<int>(status)));
        return;
    }
    appInstance = &engine::Analytics::Get();
    appInstance->SetCollectionEnabled(true);
    // Set before the queue is drained, so a send made during the drain goes straight out instead
    // of being queued again.
    firebaseInitialized = true;
    // What was asked for while the check ran goes out now, in order.
    auto queued = std::move(queued_);
    // A moved-from deque has unspecified contents, so it is emptied explicitly.
    queued_.clear();
    for (auto& send : queued) send(*appInstance);
}

void FirebaseController::Send(std::function<void(engine::IAnalytics&)> send) {
    // The check can finish inside this call, so the flag is tested again below. In that case the
    // older queued sends have already gone out, which keeps the order.
    if (!firebaseInitialized) InitializeFirebase();
    if (firebaseInitialized) {
        try {
            appInstance = &engine::Analytics::Get();  // the provider may have been replaced
            send(*appInstance);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Analytics send failed: ") + e.what());
        }
        return;
    }
    // With 256 waiting, the oldest is removed before the new one is added, so the size stays at
    // 256. The error is logged once per component.
    if (queued_.size() >= kMaxQueuedSends) {
        if (!warnedQueueFull_)
            engine::Debug::LogError("Analytics not ready: dropping the oldest waiting events (" +
                                    std::to_string(kMaxQueuedSends) + " kept)");
        warnedQueueFull_ = true;
        queued_.pop_front();
    }
    queued_.push_back(std::move(send));
}

// The name is captured by value because the closure may run long after the caller's string is
// gone.
void FirebaseController::TrackEvent(const std::string& eventName) {
    Send([eventName](engine::IAnalytics& a) { a.LogEvent(eventName); });
}

void FirebaseController::TrackEvent(const std::string& eventName, const std::string& paramsName,
                                    const std::string& paramsValue) {
    Send([=](engine::IAnalytics& a) { a.LogEvent(eventName, {engine::AnalyticsParameter::Of(paramsName, paramsValue)}); });
}

void FirebaseController::TrackEvent(const std::string& eventName, const std::map<std::string, AnalyticsValue>& paramList) {
    std::vector<engine::AnalyticsParameter> params;
    for (auto& [key, value] : paramList) {
        if (auto* i = std::get_if<int>(&value))
            params.push_back(engine::AnalyticsParameter::Of(key, static_cast<int64_t>(*i)));
        else if (auto* d = std::get_if<double>(&value))
            params.push_back(engine::AnalyticsParameter::Of(key, *d));
        else
            params.push_back(engine::AnalyticsParameter::Of(
                key, std::visit(
                         [](const auto& v) -> std::string {
                             using T = std::decay_t<decltype(v)>;
                             // Only int64_t, float, bool and string reach this at run time, but
                             // the visitor must compile for every alternative. The bool branch
                             // comes before to_string, which would give "1" for true; a float 1.5
                             // becomes "1.500000".
                             if constexpr (std::is_same_v<T, std::string>)
                                 return v;
                             else if constexpr (std::is_same_v<T, bool>)
                                 return v ? "True" : "False";
                             else
                                 return std::to_string(v);
                         },
                         value)));
    }
    Send([eventName, params](engine::IAnalytics& a) { a.LogEvent(eventName, params); });
}

void FirebaseController::TrackScreen(const std::string& screenName) {
    Send([screenName](engine::IAnalytics& a) { a.SetCurrentScreen(screenName, screenName); });
}

void FirebaseController::SetUserProperty(const std::string& pName, const std::string& property) {
    Send([pName, property](engine::IAnalytics& a) { a.SetUserProperty(pName, property); });
}

// Pads to three digits so that level texts sort in numeric order: 7 gives "007", 42 gives "042",
// 100 stays "100".
std::string FirebaseController::GetLevelFormat(int level) {
    if (level >= 100) return std::to_string(level);
    if (level >= 10) return "0" + std::to_string(level);
    return "00" + std::to_string(level);
}

// Restaurant-style ids aside, the parts are joined in argument order: 3, 2 and 7 give "3_2_007".
void FirebaseController::SetLastLevelPlayed(int rest_id, int tier, int level) {
    SetUserProperty("LAST_LEVEL_PLAYED", std::to_string(rest_id) + "_" + std::to_string(tier) + "_" + GetLevelFormat(level));
}

void FirebaseController::OnMyFirebaseInitFinished() {
    // A session is not counted while the service is not ready. Otherwise the first call sends "1"
    // and stores 2 for the next.
    if (!firebaseInitialized) return;
    int n = engine::PlayerPrefs::GetInt("SESSION_COUNT", 1);
    engine::PlayerPrefs::SetInt("SESSION_COUNT", n + 1);
    SetUserProperty("SESSION_COUNT", std::to_string(n));
}

// Asking also starts the check, and the answer is true at once only if that check finishes within
// the call.
bool FirebaseController::IsFirebaseReady() {
    if (firebaseInitialized) return true;
    InitializeFirebase();
    return firebaseInitialized;
}

void FirebaseController::OnApplicationQuit() {
    // The batch still in memory goes to the store before the process ends.
    try {
        if (firebaseInitialized) engine::Analytics::Get().Flush();
    } catch (...) {
    }
}

void FirebaseController::OnDestroy() {
    // Only the registered instance flushes, so destroying a duplicate leaves the service alone.
    // Exceptions are swallowed to keep them from escaping teardown.
    if (Instance() == this && firebaseInitialized) {
        try {
            engine::Analytics::Get().Flush();
        } catch (...) {
        }
    }
    appInstance = nullptr;
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::FirebaseController, "FirebaseController");
