/*
 * Shows subtitle lines in a label from one of two sources: DisplaySubtitles walks mySub by the
 * game clock, while FollowDirector shows what the timeline reports as active. Both go through
 * ShowLine and ClearLine, which keep current_, the label's text and the background in step. Awake
 * has to find the label before a line can be written to it. A skip silences the timeline's lines
 * until the component is enabled again or BeginTrack runs.
 */
#include "game/cutscenes/SubTextControl.h"

#include <cmath>

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/i18n/I18nManager.h"
#include "game/ui/StoredSettingSlider.h"

WM_REGISTER_COMPONENT(Assets::Scripts::SubTextControl, "SubTextControl");

namespace Assets::Scripts {

std::string SubTextControl::LineText(const std::string& term) {
    if (term.empty()) return term;
    if (!engine::Localization::TermExists(term)) {
        // Shared by all instances for the life of the program, so a line that repeats does not
        // fill the log.
        static std::set<std::string> reported;
        if (reported.insert(term).second)
            engine::Debug::LogError("Subtitles: no term '" + term + "'; showing its key");
        return term;
    }
    return I18nManager::TextFor(term, {});
}

void SubTextControl::Describe(engine::Fields& f) {
    f.Field("mySub", mySub);
    f.Field("textSub", textSub);
    f.Field("background", background);
    f.Field("director", director);
    f.Field("playOnStart", playOnStart);
    // Can be read but not set: the setter drops its value.
    f.Property(
        "currentTerm", [this] { return current_; }, [](std::string) {});
    f.Operation("SkipCutscene", [this] { SkipCutscene(); });
    f.Operation("DisplaySubtitles", [this] { BeginTrack(); });
}

void SubTextControl::Awake() {
    if (engine::GameObject* go = textSub.Get()) label = go->GetComponent<engine::Text>();
    ApplyStoredLook();
    ClearLine();
}

// The settings screen's subtitle size and backing, held to the sliders' ranges.
void SubTextControl::ApplyStoredLook() {
    const float size = engine::Mathf::Clamp(StoredSettingSlider::Read("SubtitleSize", 1.0f), 0.75f, 1.5f);
    // Scales the size the label has now, so it must run once per label: 20 at a setting of 1.5
    // gives 30, and a second run would give 45.
    if (engine::Text* l = label.Get()) l->fontSize = std::max(1, static_cast<int>(std::lround(l->fontSize * size)));
    if (engine::GameObject* b = background.Get())
        if (auto* img = b->GetComponent<engine::Image>())
            img->color.a = engine::Mathf::Clamp(StoredSettingSlider::Read("SubtitleBackground", img->color.a), 0.0f, 1.0f);
}

void SubTextControl::Start() {
    if (StartsByItself() && !director) BeginTrack();
}

void SubTextControl::FollowDirector() {
    engine::PlayableDirector* d = director.Get();
    if (!d || skipped_) return;
    // Lines do not overlap on screen: the one that began last is shown.
    auto lines = d->ActiveSubtitles();
    if (lines.empty())
        ClearLine();
    else
        ShowLine(lines.back().term);
}

void SubTextControl::OnEnable() {
    // A language picked while a line is up shows it in the new language at once.
    languageChanged_ = engine::Localization::languageChanged().Subscribe([this] {
        if (!current_.empty()) ShowLine(current_);
    });
    skipped_ = false;
    if (engine::PlayableDirector* d = director.Get()) {
        subtitlesChanged_ =
            d->subtitlesChanged.Subscribe([this](engine::PlayableDirector*) { FollowDirector(); });
        // The subscription reports later changes only; this picks up a line that is already
        // active.
        FollowDirector();
    }
}

void SubTextControl::OnDisable() {
    languageChanged_.Cancel();
    subtitlesChanged_.Cancel();
    // A label left behind would stay up; the track goes with it.
    ClearLine();
    if (displayer) StopCoroutine(displayer);
    displayer = {};
}

void SubTextControl::SkipCutscene() {
    skipped_ = true;
    ClearLine();
    if (displayer) StopCoroutine(displayer);
    displayer = {};
}

void SubTextControl::BeginTrack() {
    skipped_ = false;
    if (displayer) StopCoroutine(displayer);
    // A stopped routine can no longer clear its own line, so it is done here.
    ClearLine();
    displayer = StartCoroutine(DisplaySubtitles());
}

void SubTextControl::ShowLine(const std::string& term) {
    // On a language change term is current_ itself, and assigning a string to itself leaves it as
    // it was.
    current_ = term;
    if (engine::Text* l = label.Get()) l->text = LineText(term);
    if (engine::GameObject* b = background.Get()) b->SetActive(true);
}

void SubTextControl::ClearLine() {
    current_.clear();
    if (engine::Text* l = label.Get()) l->text.clear();
    if (engine::GameObject* b = background.Get()) b->SetActive(false);
}

engine::Routine SubTextControl::DisplaySubtitles() {
    // Keep our own copy: the track may be swapped while it plays.
    std::shared_ptr<SubData> track = mySub;
    // A missing or empty track shows nothing and does not reach OnTrackFinished.
    if (!track || track->subs.empty()) co_return;
    // Deadlines count from the start of the track, so a late frame never pushes the
    // later lines back.
    double at = engine::Time::timeAsDouble;
    for (size_t i = 0; i < track->subs.size(); ++i) {
        const Sub& line = track->subs[i];
        // For a track begun at 10, a line with pause 1 and duration 2 is up from 11 to 13, and a
        // next one with pause 0.5 is due at 13.5. Negative times count as 0.
        at += std::max(0.f, line.startAfterTime);
        // A deadline already passed is not waited for, so after a long frame the overdue steps run
        // at once until the track has caught up.
        if (engine::Time::timeAsDouble < at)
            co_await engine::WaitUntil([at] { return engine::Time::timeAsDouble >= at; });
        ShowLine(line.textSub);
        at += std::max(0.f, line.duration);
        if (engine::Time::timeAsDouble < at)
            co_await engine::WaitUntil([at] { return engine::Time::timeAsDouble >= at; });
        ClearLine();
    }
    // Cleared before OnTrackFinished, so an override that begins a new track does not stop the
    // routine it is called from.
    displayer = {};
    OnTrackFinished();
}

}  // namespace Assets::Scripts
