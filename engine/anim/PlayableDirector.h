#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/BoundEvent.h"

namespace engine {

enum class PlayState { Stopped = 0, Playing = 1, Paused = 2 };
// What happens at the end: hold the last frame (and keep playing), stop, or start over.
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

// Plays a timeline (content/timelines/NAME.json). Track bindings are object paths,
// resolved when playback starts; a missing bound object is logged and the other
// tracks play. Advanced once per frame after the animators.
class PlayableDirector : public Component {
public:
    PlayableDirector();
    ~PlayableDirector() override;

    bool playOnAwake = true;  // plays each time the object is activated
    DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
    // Track name -> object path, over the timeline's own bindings.
    std::map<std::string, std::string> bindings;
    BoundEvent onStopped;
    Event<PlayableDirector*> stopped;
    // Raised when the set of shown subtitle entries changes.
    Event<PlayableDirector*> subtitlesChanged;

    const std::string& playableAsset() const { return assetName_; }
    void SetPlayableAsset(const std::string& name);
    const TimelineAsset* asset() const { return asset_.get(); }

    void Play();
    void Pause();
    void Resume();
    void Stop();
    // Applies the current time to the bound objects now.
    void Evaluate();
    // Resolves the bindings again (after objects were swapped or moved).
    void RebuildGraph();

    double time() const { return time_; }
    // Setting the time of a playing or paused timeline moves its objects at once.
    void SetTime(double t);
    double duration() const;
    PlayState state() const { return state_; }

    // The subtitle entries shown at the current time, in start order.
    std::vector<SubtitleEntry> ActiveSubtitles() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Describe(Fields& f) override;

    void Advance(float dt);
    static const std::vector<PlayableDirector*>& Enabled();

    struct Bound;

private:
    bool Bind();
    void Unbind();
    // Applies time t; from is where the last frame left off (signals and events in (from, t] fire when firing).
    void EvaluateRange(double from, double t, bool firing);
    void StopPlayback(bool postPlayback);
    void StopAudio();
    void PauseAudio(bool pause);
    void UpdateSubtitles(double t);

    std::string assetName_;
    std::string label_;  // names this director in error lines
    std::shared_ptr<const TimelineAsset> asset_;
    std::vector<std::unique_ptr<Bound>> bound_;
    bool isBound_ = false;
    uint64_t bindGeneration_ = 0;
    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    double cursor_ = 0;
    std::vector<int> shownSubtitles_;
    bool listed_ = false;
};

}  // namespace engine
