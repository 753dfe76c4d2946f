/*
 * Lets the player set the picture brightness and remembers it. A slider change goes through
 * SetBrightness, which stores the value, hands it to the renderer and repaints the marks, so the
 * three stay in step. Opening the screen only reads the stored value into the slider and the
 * marks. Done records the calibration and, if the opener set the flag, goes on into a new game.
 */
#include "game/ui/UIBrightness.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/Prefs.h"
#include "game/core/SceneFlow.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UIBrightness, "UIBrightness");

namespace Assets::Scripts {

void UIBrightness::ApplyStored() {
    engine::RenderSystem::brightness = Prefs::Exist(BrightnessKey) ? Prefs::GetFloat(BrightnessKey) : 0.0f;
}

bool UIBrightness::IsCalibrated() { return Prefs::GetInt(CalibratedKey, 0) != 0; }

void UIBrightness::Awake() {
    UIBase::Awake();
    if (slider) subs_.push_back(slider->onValueChanged.AddListener([this](float v) { SetBrightness(v); }));
    if (btnDone) subs_.push_back(btnDone->onClick.AddListener([this] { Done(); }));
}

void UIBrightness::OnEnable() {
    const float stored = Prefs::Exist(BrightnessKey) ? Prefs::GetFloat(BrightnessKey) : 0.0f;
    // Without notifying, since a notification would run SetBrightness and store the value just
    // read.
    if (slider) slider->SetValueWithoutNotify(stored);
    PaintMarks(stored);
}

// The marks are interface colours, drawn after the picture: they show the lift the
// renderer adds to the scene, so what the player sets here is what the house looks like.
void UIBrightness::PaintMarks(float value) {
    for (size_t i = 0; i < marks.size() && i < markLevels.size(); ++i)
        if (marks[i]) {
            // A level of 0.02 with a value of 0.05 gives grey 0.07; with -0.05 it clamps to black.
            const float g = std::clamp(markLevels[i] + value, 0.0f, 1.0f);
            marks[i]->color = engine::Color(g, g, g, 1);
        }
}

void UIBrightness::SetBrightness(float value) {
    Prefs::SetFloat(BrightnessKey, value);
    engine::RenderSystem::brightness = value;
    PaintMarks(value);
}

void UIBrightness::Done() {
    Prefs::SetInt(CalibratedKey, 1);
    gameObject()->SetActive(false);
    if (startGameWhenDone) {
        // Cleared before the game starts, so a later opening does not start another one.
        startGameWhenDone = false;
        SceneFlow::NewGame();
    }
}

void UIBrightness::Describe(engine::Fields& f) {
    UIBase::Describe(f);
    f.Field("slider", slider);
    f.Field("marks", marks);
    f.Field("markLevels", markLevels);
    f.Field("btnDone", btnDone);
    f.Field("startGameWhenDone", startGameWhenDone);
    f.Operation("Done", [this] { Done(); });
    f.Operation("SetBrightness", [this](float v) { SetBrightness(v); });
}

}  // namespace Assets::Scripts
