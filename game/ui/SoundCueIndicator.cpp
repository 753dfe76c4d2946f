/*
 * Turns boss noises into a short caption. While enabled, it listens to BossNoise::OnCue; Show
 * filters by setting and distance, takes the side from SideOf and writes the translated text with
 * an expiry time, and Update clears the text once that time has passed.
 */
#include "game/ui/SoundCueIndicator.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/enemies/BossFootsteps.h"
#include "game/i18n/LanguageManager.h"
#include "game/player/PlayerController.h"

namespace Assets::Scripts {

void SoundCueIndicator::OnEnable() {
    sub_ = BossNoise::OnCue.Subscribe([this](const engine::Vector3& where, NoiseCue cue) { Show(where, cue); });
    if (caption) caption->text.clear();
}

void SoundCueIndicator::OnDisable() { sub_.Cancel(); }

// Works on the ground plane, ignoring height. Facing (0,0,1) with a noise at (-1,0,0) from the
// listener, dot is 0 and cross is 1, giving "left".
std::string SoundCueIndicator::SideOf(const engine::Vector3& listener, const engine::Vector3& forward,
                                      const engine::Vector3& where) {
    engine::Vector3 to = where - listener;
    to.y = 0;
    engine::Vector3 f{forward.x, 0, forward.z};
    // A noise at the listener's own spot, or a view straight up or down, has no horizontal
    // direction to normalize, so it counts as ahead.
    if (to.sqrMagnitude() < 1e-6f || f.sqrMagnitude() < 1e-6f) return "ahead";
    to = to.normalized();
    f = f.normalized();
    float dot = f.x * to.x + f.z * to.z;
    float cross = f.x * to.z - f.z * to.x;  // Y up, left-handed: positive is to the left
    // 0.7071 is about the cosine of 45 degrees, so the four sides each cover a quarter of the
    // circle.
    if (dot > 0.7071f) return "ahead";
    if (dot < -0.7071f) return "behind";
    return cross > 0 ? "left" : "right";
}

void SoundCueIndicator::Show(const engine::Vector3& where, NoiseCue cue) {
    // The setting is read at each cue, so switching it takes effect from the next noise.
    if (!caption || engine::PlayerPrefs::GetInt(kSettingKey, 0) != 1) return;
    PlayerController* p = PlayerController::Instance();
    if (!p) return;
    // The camera gives the direction the player looks in; the body stands in when there is no
    // camera.
    engine::Transform* eye = p->cameraMain ? p->cameraMain.Get() : p->transform();
    if (engine::Vector3::Distance(eye->position(), where) > maxDistance) return;
    // Indexed by the numeric value of the cue, so the order must match NoiseCue, and a new cue
    // needs its key here.
    static const char* kWhat[] = {"CueFootsteps", "CueLaugh", "CueDoor"};
    const std::string side = SideOf(eye->position(), eye->forward(), where);
    const std::string sideKey = side == "left" ? "CueLeft" : side == "right" ? "CueRight" : side == "behind" ? "CueBehind" : "CueAhead";
    LanguageManager& lang = LanguageManager::Instance();
    caption->text = lang.GetResourceByKey(kWhat[static_cast<int>(cue)]) + " · " + lang.GetResourceByKey(sideKey);
    // A newer cue replaces the text and restarts the time: shown at 10 s with the default 1.5, it
    // goes at 11.5 s.
    hideAt_ = engine::Time::timeAsDouble + showSeconds;
}

void SoundCueIndicator::Update() {
    if (caption && !caption->text.empty() && engine::Time::timeAsDouble >= hideAt_) caption->text.clear();
}

void SoundCueIndicator::Describe(engine::Fields& f) {
    f.Field("caption", caption);
    f.Field("showSeconds", showSeconds);
    f.Field("maxDistance", maxDistance);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::SoundCueIndicator, "SoundCueIndicator");
