/*
 * Passes event names, with or without data, to the analytics controller when there is one.
 */
#include "game/services/MyFireBaseTracking.h"

#include "game/core/FacadeHooks.h"

namespace Assets::Scripts {

namespace {
// The flag exists so that its initialiser runs at start-up and installs the logEvent hook.
const bool g_hooked = [] {
    FacadeHooks::logEvent = [](const std::string& name) { MyFireBaseTracking::TrackEvent(name); };
    return true;
}();
}  // namespace

void MyFireBaseTracking::TrackEvent(const std::string& eventName) {
    if (FirebaseController* c = FirebaseController::Instance()) c->TrackEvent(eventName);
}

void MyFireBaseTracking::TrackEvent(const std::string& eventName,
                                    const std::map<std::string, AnalyticsValue>& anayticDatas) {
    // With an empty map nothing is sent, not even the name.
    if (anayticDatas.empty()) return;
    if (FirebaseController* c = FirebaseController::Instance()) c->TrackEvent(eventName, anayticDatas);
}

}  // namespace Assets::Scripts
