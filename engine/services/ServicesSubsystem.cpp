// The service providers outlive scenes but not the runtime: when it stops, their
// workers finish what was asked (the last analytics batch, a score in flight) and end,
// so nothing runs on while the process tears down.
#include "engine/runtime/Subsystem.h"
#include "engine/services/Analytics.h"
#include "engine/services/GameServices.h"

namespace engine {
namespace {
class ServicesSubsystem : public Subsystem {
public:
    void OnStop() override {
        Analytics::SetProvider(nullptr);
        GameServices::SetProvider(nullptr);
    }
};
}  // namespace
}  // namespace engine

WM_REGISTER_SUBSYSTEM(engine::ServicesSubsystem, "services", 200);
