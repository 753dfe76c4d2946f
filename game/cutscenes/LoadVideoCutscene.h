#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class VideoPlayer;
}

namespace Assets::Scripts {

// A pre-rendered cutscene: plays a video file from the persistent data folder when
// its object is switched on, then switches the cutscene off (and, after the first
// ending's video, hands over to the wake-up cutscene).
class LoadVideoCutscene : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoComponent;  // with its own AudioSource on the same object
    std::string videoName;                            // file name within the persistent data folder
    engine::Ref<engine::GameObject> objectCutScene;   // switched off at the end

    void Describe(engine::Fields& f) override;
    void OnEnable() override;

    void PlayStreamingClip(const std::string& videoFile);
    // True once the routine has finished the cutscene (played, or failed and finished anyway).
    bool finished() const { return finished_; }

private:
    engine::Routine Playing();
    void Finish();
    engine::Coroutine routine_;
    bool finished_ = false;
};

}  // namespace Assets::Scripts
