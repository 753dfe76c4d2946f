#pragma once
#include <map>
#include <string>

#include "game/services/FirebaseController.h"

namespace Assets::Scripts {

// The entry point gameplay code calls; does nothing where no analytics controller exists.
class MyFireBaseTracking {
public:
    static void TrackEvent(const std::string& eventName);
    static void TrackEvent(const std::string& eventName, const std::map<std::string, AnalyticsValue>& anayticDatas);
};

}  // namespace Assets::Scripts
