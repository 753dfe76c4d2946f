/*
 * Rebinds play actions to keys and pad buttons. Clicking a row's button calls Listen, which
 * remembers the row, the device and the frame; Update watches the input in later frames and passes
 * the first fitting press to ControlBindings::Set. The row is then cleared and the captions are
 * read again from ControlBindings. Rows and actions are matched by index.
 */
#include "game/ui/UIControls.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Text.h"
#include "game/i18n/I18nExtension.h"
#include "game/ui/ControlBindings.h"

WM_REGISTER_COMPONENT(Assets::Scripts::UIControls, "UIControls");

namespace Assets::Scripts {

namespace {
void Caption(engine::Button* b, const std::string& text) {
    if (!b) return;
    if (auto* t = b->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
}
// rfind with position 0 can match only at the start, so this is a prefix test.
bool IsPad(const std::string& name) { return name.rfind("Gamepad", 0) == 0; }
}  // namespace

void UIControls::Awake() {
    UIBase::Awake();
    for (size_t i = 0; i < keyButtons.size(); ++i)
        if (keyButtons[i])
            subs_.push_back(
                keyButtons[i]->onClick.AddListener([this, i] { Listen(static_cast<int>(i), false); }));
    for (size_t i = 0; i < padButtons.size(); ++i)
        if (padButtons[i])
            subs_.push_back(
                padButtons[i]->onClick.AddListener([this, i] { Listen(static_cast<int>(i), true); }));
    if (btnReset) subs_.push_back(btnReset->onClick.AddListener([this] { ResetDefaults(); }));
}

void UIControls::OnEnable() {
    // A wait left over from an earlier opening is dropped, so the first press after reopening
    // binds nothing.
    row_ = -1;
    if (message) message->SetText("");
    Refresh();
}

void UIControls::Refresh() {
    const auto& actions = ControlBindings::Actions();
    for (size_t i = 0; i < actions.size(); ++i) {
        if (i < keyButtons.size()) Caption(keyButtons[i].Get(), ControlBindings::Key(actions[i].name));
        if (i < padButtons.size()) Caption(padButtons[i].Get(), ControlBindings::Pad(actions[i].name));
    }
}

void UIControls::Listen(int row, bool pad) {
    // Update indexes the actions with row_ unchecked, so the range is settled here.
    if (row < 0 || row >= static_cast<int>(ControlBindings::Actions().size())) return;
    row_ = row;
    pad_ = pad;
    listenFrame_ = engine::Time::frameCount;
    auto& buttons = pad ? padButtons : keyButtons;
    if (row < static_cast<int>(buttons.size())) Caption(buttons[static_cast<size_t>(row)].Get(), "…");
    if (message) message->SetText(I18nExtension::GetTextI18n(pad ? "PressAButton" : "PressAKey"));
}

void UIControls::Update() {
    // The press that started listening is not the key being bound.
    if (row_ < 0 || listenFrame_ == engine::Time::frameCount) return;
    for (const std::string& name : engine::Input::KeysDown()) {
        // A key pressed while a pad button is awaited is passed over, and the reverse; the wait
        // goes on.
        if (IsPad(name) != pad_) continue;
        if (!engine::KeyShortcut::TakeKeyDown(name)) continue;
        const std::string action = ControlBindings::Actions()[static_cast<size_t>(row_)].name;
        std::string conflict;
        if (ControlBindings::Set(action, pad_, name, &conflict)) {
            if (message) message->SetText("");
        } else if (message) {
            message->SetText(I18nExtension::GetTextI18n(
                "KeyInUse", {{"key", name}, {"action", I18nExtension::GetTextI18n(conflict)}}));
        }
        // A refused press ends the wait as well: the player has to click the row again. Refresh
        // then replaces the ellipsis with the name that is bound.
        row_ = -1;
        Refresh();
        return;
    }
}

void UIControls::ResetDefaults() {
    ControlBindings::ResetDefaults();
    row_ = -1;
    if (message) message->SetText("");
    Refresh();
}

void UIControls::Describe(engine::Fields& f) {
    UIBase::Describe(f);
    f.Field("keyButtons", keyButtons);
    f.Field("padButtons", padButtons);
    f.Field("message", message);
    f.Field("btnReset", btnReset);
    f.Operation("ResetDefaults", [this] { ResetDefaults(); });
    f.Operation("Listen", [this](int row) { Listen(row, false); });
    f.Operation("ListenPad", [this](int row) { Listen(row, true); });
}

}  // namespace Assets::Scripts
