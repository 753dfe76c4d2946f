#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Assets::Scripts {

// For events bound in scene files: once per installation, or every time.
class FirebaseTracking : public engine::Component {
public:
    void Describe(engine::Fields& f) override;
    // Sends eventName the first time only; the stored settings remember it under that key.
    void TrackingEvent(const std::string& eventName);
    void TrackingEvents(const std::string& eventName);
};

}  // namespace Assets::Scripts
