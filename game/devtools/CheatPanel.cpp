/*
 * Builds the cheat canvas out of values in code, measures the frame rate, and plays a story jump
 * across frames. Awake makes the canvas with an empty, closed panel; Rebuild fills it with buttons
 * for the active scene whenever it opens, or when the scene changes while it is open. A click
 * either runs a cheat and shows the outcome in the status line, or hands over to a bot that Update
 * then drives frame by frame. While that bot exists, the toggle key is not read.
 */
#include "game/devtools/CheatPanel.h"

#include <cstdio>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LoadScene.h"
#include "game/devtools/AutoPlayer.h"
#include "game/devtools/CheatList.h"

namespace Assets::Scripts::DevTools {

using engine::Value;

namespace {
constexpr float kRow = 58, kGap = 8, kCol = 250;

Value V2(float x, float y) {
    Value a = Value::MakeArray();
    a.Append(x);
    a.Append(y);
    return a;
}
Value Colour(float r, float g, float b, float a) {
    Value c = Value::MakeArray();
    for (float v : {r, g, b, a}) c.Append(v);
    return c;
}
Value Comp(const char* type, Value fields) {
    Value c = Value::MakeObject();
    c.Set("type", type);
    c.Set("fields", std::move(fields));
    return c;
}
// A rect anchored at the top-left corner of its parent.
Value TopLeft(float x, float y, float w, float h) {
    Value f = Value::MakeObject();
    f.Set("anchorMin", V2(0, 1));
    f.Set("anchorMax", V2(0, 1));
    f.Set("pivot", V2(0, 1));
    // Callers count y downwards from the parent's top edge, while the anchored position grows
    // upwards, hence the minus.
    f.Set("anchoredPosition", V2(x, -y));
    f.Set("sizeDelta", V2(w, h));
    return f;
}
Value Label(const std::string& text, int size, int alignment) {
    Value f = Value::MakeObject();
    f.Set("text", text);
    f.Set("fontSize", size);
    f.Set("color", Colour(0.93f, 0.91f, 0.86f, 1));
    f.Set("alignment", alignment);
    f.Set("resizeTextForBestFit", true);
    // The label lies over its button, so it must not catch the pointer, or it would get in the way
    // of the press.
    f.Set("raycastTarget", false);
    return f;
}
Value Widget(const std::string& name, Value comps) {
    Value o = Value::MakeObject();
    o.Set("name", name);
    o.Set("layer", "UI");
    o.Set("components", std::move(comps));
    return o;
}
Value Comps(std::initializer_list<Value> list) {
    Value a = Value::MakeArray();
    for (const Value& v : list) a.Append(v);
    return a;
}
std::string ActiveName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
}
// Set by Awake and cleared by OnDestroy, so it follows the life of the component however that was
// created.
CheatPanel* gInstalled = nullptr;
}  // namespace

CheatPanel* CheatPanel::Install() {
    if (gInstalled) return gInstalled;
    engine::GameObject* g = engine::GameObject::Create("CheatPanel");
    // Kept out of the active scene, so the panel outlives scene loads, including the one a story
    // jump starts with.
    engine::SceneManager::MoveToPersistent(g);
    return g->AddComponent<CheatPanel>();
}

void CheatPanel::SetFpsShown(bool shown) {
    // The flag is kept apart from the label, so it can be set before a panel exists; Awake then
    // creates the line in that state.
    fpsShown_ = shown;
    if (gInstalled && gInstalled->fpsLabel_) gInstalled->fpsLabel_->SetActive(shown);
}

void CheatPanel::Awake() {
    gInstalled = this;
    // The canvas: the frame-rate line at the top, the panel on the left, closed.
    Value root = Widget("CheatCanvas", Comps({Comp("Canvas", [] {
                                                    Value f = Value::MakeObject();
                                                    f.Set("sortingOrder", 200);
                                                    f.Set("referenceResolution", V2(1920, 1080));
                                                    f.Set("matchWidthOrHeight", 0.5f);
                                                    return f;
                                                }()),
                                               Comp("RectTransform", Value::MakeObject())}));
    Value children = Value::MakeArray();
    Value fpsRect = Value::MakeObject();
    fpsRect.Set("anchorMin", V2(0.5f, 1));
    fpsRect.Set("anchorMax", V2(0.5f, 1));
    fpsRect.Set("pivot", V2(0.5f, 1));
    fpsRect.Set("anchoredPosition", V2(0, -8));
    fpsRect.Set("sizeDelta", V2(260, 44));
    Value fps = Widget("Fps", Comps({Comp("RectTransform", fpsRect), Comp("Text", Label("", 30, 4))}));
    fps.Set("active", fpsShown_);
    children.Append(fps);
    Value panelRect = Value::MakeObject();
    panelRect.Set("anchorMin", V2(0, 0));
    panelRect.Set("anchorMax", V2(0, 1));
    panelRect.Set("pivot", V2(0, 0.5f));
    panelRect.Set("anchoredPosition", V2(0, 0));
    // Three columns of 250 with four gaps of 8 make 782 across. The height of 0 is relative to
    // anchors that span the parent, so the panel is as tall as the canvas.
    panelRect.Set("sizeDelta", V2(3 * kCol + 4 * kGap, 0));
    Value image = Value::MakeObject();
    image.Set("color", Colour(0.05f, 0.05f, 0.06f, 0.88f));
    Value panel = Widget("Panel", Comps({Comp("RectTransform", panelRect), Comp("Image", image)}));
    panel.Set("active", false);
    children.Append(panel);
    root.Set("children", children);
    engine::GameObject* c = engine::InstantiatePrefabValue(root, "cheat panel", gameObject());
    canvas_.Reset(c);
    if (c) {
        fpsLabel_.Reset(c->FindChild("Fps"));
        panel_.Reset(c->FindChild("Panel"));
    }
}

void CheatPanel::OnDestroy() {
    // Only the registered panel clears the pointer; destroying another one must not unregister it.
    if (gInstalled == this) gInstalled = nullptr;
}

bool CheatPanel::IsOpen() const { return panel_ && panel_->activeSelf(); }

void CheatPanel::Open(bool open) {
    if (!panel_) return;
    // Filled before it is shown, so the buttons fit the scene that is active now and the status
    // line starts empty.
    if (open) Rebuild();
    panel_->SetActive(open);
}

engine::GameObject* CheatPanel::AddButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                                          float x, float y, float w) {
    Value button = Widget(name, Comps({Comp("RectTransform", TopLeft(x, y, w, kRow)), Comp("Button", Value::MakeObject())}));
    Value text = Widget("Label", Comps({Comp("RectTransform",
                                             [] {
                                                 Value f = Value::MakeObject();
                                                 f.Set("anchorMin", V2(0, 0));
                                                 f.Set("anchorMax", V2(1, 1));
                                                 // With anchors spanning the button, this is an
                                                 // inset: on a button 250 by 58 the text gets 238 by
                                                 // 52.
                                                 f.Set("sizeDelta", V2(-12, -6));
                                                 return f;
                                             }()),
                                        Comp("Text", Label(label, 26, 4))}));
    Value kids = Value::MakeArray();
    kids.Append(text);
    button.Set("children", kids);
    return engine::InstantiatePrefabValue(button, "cheat button", parent);
}

void CheatPanel::Status(const std::string& text) {
    // Until the first Rebuild there is no status line, and the message is dropped.
    if (status_)
        if (auto* t = status_->GetComponent<engine::Text>()) t->SetText(text);
}

// One column each: the scene's places, its items, and the story steps with the frame-rate switch.
void CheatPanel::Rebuild() {
    engine::GameObject* panel = panel_.Get();
    if (!panel) return;
    // What AddListener returned for the old buttons is let go first, then the buttons go. A click
    // handler must therefore not call Rebuild, as that would drop the handler while it runs.
    clicks_.clear();
    // Counting down keeps the remaining indices right whether or not a destroyed child leaves the
    // list at once.
    for (size_t i = panel->childCount(); i-- > 0;) engine::Object::Destroy(panel->GetChild(i));
    const std::string scene = ActiveName();
    // Update compares this with the active scene to notice that the buttons are out of date.
    builtFor_ = scene;
    auto list = CheatList::Load();
    Value title = Widget("Title", Comps({Comp("RectTransform", TopLeft(kGap, kGap, 3 * kCol + 2 * kGap, 50)),
                                         Comp("Text", Label("Cheats: " + scene + "   (" + toggleKey + " closes)", 28, 3))}));
    engine::InstantiatePrefabValue(title, "cheat title", panel);
    Value status = Widget("Status", Comps({Comp("RectTransform", TopLeft(kGap, kGap + 50, 3 * kCol + 2 * kGap, 40)),
                                          Comp("Text", Label("", 22, 3))}));
    status_.Reset(engine::InstantiatePrefabValue(status, "cheat status", panel));
    // Title and status end at 8 + 50 + 40 = 98, so the columns start at 108 and their rows follow
    // every 66: 108, 174, 240.
    const float top = kGap + 100;
    float y = top;
    for (const std::string& place : CheatList::In(list->places, scene)) {
        engine::GameObject* b = AddButton(panel, "Teleport_" + place, "Go: " + place, kGap, y, kCol);
        y += kRow + kGap;
        // The handler captures the name by value, because the list it came from is gone by the
        // time of a click.
        if (auto* btn = b ? b->GetComponent<engine::Button>() : nullptr)
            clicks_.push_back(btn->onClick.AddListener([this, place] {
                std::string why;
                Status(Cheats::Teleport(place, &why) ? "at " + place : why);
            }));
    }
    y = top;
    for (const std::string& item : CheatList::In(list->items, scene)) {
        engine::GameObject* b = AddButton(panel, "Spawn_" + item, "Bring: " + item, 2 * kGap + kCol, y, kCol);
        y += kRow + kGap;
        if (auto* btn = b ? b->GetComponent<engine::Button>() : nullptr)
            clicks_.push_back(btn->onClick.AddListener([this, item] {
                std::string why;
                Status(Cheats::Spawn(item, &why) ? item + " is at your feet" : why);
            }));
    }
    y = top;
    if (engine::GameObject* b = AddButton(panel, "Fps", "Frame rate on/off", 3 * kGap + 2 * kCol, y, kCol))
        if (auto* btn = b->GetComponent<engine::Button>())
            clicks_.push_back(btn->onClick.AddListener([] { SetFpsShown(!fpsShown_); }));
    y += kRow + kGap;
    // Story steps two to a row, so the whole list fits the screen.
    const float half = (kCol - kGap) / 2;
    int n = 0;
    for (int step : list->storySteps) {
        // The third column starts at 3 * 8 + 2 * 250 = 524. Its half buttons are 121 wide, so even
        // n sits at 524 and odd n at 653, ending at 774, one gap short of the panel's edge.
        const float x = 3 * kGap + 2 * kCol + (n % 2) * (half + kGap);
        engine::GameObject* b = AddButton(panel, "Story_" + std::to_string(step), "Step " + std::to_string(step), x, y, half);
        // The row moves down only after its second button; n was still the old count when x was
        // worked out above.
        if (++n % 2 == 0) y += kRow + kGap;
        if (auto* btn = b ? b->GetComponent<engine::Button>() : nullptr)
            clicks_.push_back(btn->onClick.AddListener([this, step] { JumpToStory(step); }));
    }
}

void CheatPanel::JumpToStory(int step) {
    engine::Runtime* rt = engine::Runtime::Current();
    // One jump at a time: a request during a running one is ignored. This call only begins the
    // jump and Update carries it on, unlike the console's story command, which runs the bot to its
    // end before returning.
    if (!rt || bot_) return;
    AutoPlayer::Options o;
    o.until = step;
    o.saveAtUntil = false;
    o.story = false;
    // The fallback covers a clock that stands still, where deltaTime is 0. Update passes the
    // current frame time on before each of the bot's turns.
    o.dt = engine::Time::deltaTime > 0 ? engine::Time::deltaTime : 1.0f / 90.0f;
    bot_ = std::make_unique<AutoPlayer>(*rt, o);
    // Closing only hides the panel and does not rebuild it, so the button whose click led here,
    // and its handler, stay alive until this returns.
    Open(false);
    // A new game starts at the main menu.
    if (ActiveName() != "MainMenu") {
        if (LoadScene* loader = LoadScene::Instance())
            loader->Load("MainMenu");
        else
            rt->scenes().LoadNow("MainMenu");
    }
    // A bot that could not start is dropped at once; otherwise it would block the toggle key and
    // later jumps.
    if (!bot_->Start()) bot_.reset();
}

void CheatPanel::Update() {
    // The frame rate over half a second of real time.
    ++fpsFrames_;
    // Unscaled time keeps the figure true while the game is paused or slowed.
    fpsTime_ += engine::Time::unscaledDeltaTime;
    if (fpsTime_ >= 0.5f) {
        // Divided by the time really gathered, not by 0.5: 31 frames in 0.51 seconds show as 61
        // fps. The figure is kept up to date while the line is hidden; only the text is skipped.
        fps_ = static_cast<float>(fpsFrames_) / fpsTime_;
        fpsFrames_ = 0;
        fpsTime_ = 0;
        if (fpsShown_ && fpsLabel_)
            if (auto* t = fpsLabel_->GetComponent<engine::Text>()) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.0f fps", fps_);
                t->SetText(buf);
            }
    }
    if (bot_) {
        // The bot plays with the frames: its input for the next one.
        bot_->SetFrameTime(engine::Time::deltaTime);
        // False means the run is over, whether it got to the step or failed. The result is read
        // before Finish, and the bot is released only after the log line has taken its step and
        // failure text.
        if (!bot_->BeforeFrame()) {
            const bool ok = bot_->summary().stoppedAtUntil;
            bot_->Finish();
            engine::Debug::Log(ok ? "Cheat panel: at story step " + std::to_string(bot_->currentStep() - 1)
                                  : "Cheat panel: the story jump stopped: " + bot_->summary().failure);
            bot_.reset();
        }
        // The keys belong to the bot for this frame, the one in which it ends included.
        return;
    }
    // Opening already rebuilds, so the scene check is needed only on frames without the key press.
    if (engine::Input::GetKeyDown(toggleKey)) Open(!IsOpen());
    else if (IsOpen() && builtFor_ != ActiveName()) Rebuild();
}

void CheatPanel::Describe(engine::Fields& f) {
    f.Field("toggleKey", toggleKey);
    f.Operation("Open", [this](bool open) { Open(open); });
    f.Operation("JumpToStory", [this](int step) { JumpToStory(step); });
    // The empty setter makes this read-only in effect: a write is ignored, and the panel is opened
    // or closed through the Open operation.
    f.Property("IsOpen", [this] { return IsOpen(); }, [](bool) {});
}

}  // namespace Assets::Scripts::DevTools

WM_REGISTER_COMPONENT(Assets::Scripts::DevTools::CheatPanel, "CheatPanel");
