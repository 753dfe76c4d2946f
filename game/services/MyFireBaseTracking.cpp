#include "game/services/MyFireBaseTracking.h"

namespace Assets::Scripts {

void MyFireBaseTracking::TrackEvent(const std::string& eventName) {
    if (FirebaseController* c = FirebaseController::Instance()) c->TrackEvent(eventName);
}

void MyFireBaseTracking::TrackEvent(const std::string& eventName,
                                    const std::map<std::string, AnalyticsValue>& anayticDatas) {
    if (anayticDatas.empty()) return;
    if (FirebaseController* c = FirebaseController::Instance()) c->TrackEvent(eventName, anayticDatas);
}

}  // namespace Assets::Scripts
