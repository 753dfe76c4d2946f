#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/BoundEvent.h"

namespace engine {
class Image;
}

namespace Assets::Scripts {

// The first scene's title card: fades its picture in, holds, then runs the calls
// bound to onFinished (the first scene binds DownloadManager.LoadScene there).
class StartupPresentation : public engine::Component {
public:
    float duration = 1.5f;
    engine::Ref<engine::Image> logo;
    engine::BoundEvent onFinished;

    void Start() override;
    void Describe(engine::Fields& f) override;

private:
    engine::Routine Present();
};

}  // namespace Assets::Scripts
