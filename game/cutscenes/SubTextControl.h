#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/cutscenes/SubData.h"

namespace engine {
class PlayableDirector;
class Text;
}  // namespace engine

namespace Assets::Scripts {

// Shows a subtitle track in a text label, line after line, translated into the
// current language. Starts by itself inside the in-game cutscenes.
class SubTextControl : public engine::Component {
public:
    std::shared_ptr<SubData> mySub;
    engine::Ref<engine::GameObject> textSub;  // carries the label
    // Shown only while a line is up: a dark box behind the text keeps it readable over any picture.
    engine::Ref<engine::GameObject> background;
    engine::Ref<engine::Text> label;
    engine::Coroutine displayer;
    // When set, the lines come from this timeline's subtitle track and follow its
    // clock (pauses, jumps and skips included) instead of mySub.
    engine::Ref<engine::PlayableDirector> director;
    // Off for a track something else begins (a call that repeats, the intro's narration).
    bool playOnStart = true;

    void Describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Clears the line and stops the track: no later line shows.
    virtual void SkipCutscene();
    // Begins the track now (a running one is stopped first).
    void BeginTrack();
    engine::Routine DisplaySubtitles();

    // The key of the line shown now; empty between lines.
    const std::string& currentTerm() const { return current_; }
    // The text a key shows: its translation, or the key itself when the term is missing
    // (logged once per key).
    static std::string LineText(const std::string& term);

protected:
    virtual bool StartsByItself() const { return playOnStart; }
    virtual void OnTrackFinished() {}
    void ShowLine(const std::string& term);
    void ClearLine();
    void ApplyStoredLook();

private:
    void FollowDirector();
    std::string current_;
    bool skipped_ = false;
    engine::Subscription languageChanged_;
    engine::Subscription subtitlesChanged_;
};

}  // namespace Assets::Scripts
