#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Runtime;

// The game's SDL window with its OpenGL 3.3 core context. One at a time; the
// renderer draws into the current one. Keeps SDL out of this header.
class Window {
public:
    struct Options {
        std::string title = "Wraithmoor";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool resizable = true;
        bool hidden = false;  // tests and screenshots need no visible window
    };

    // Why a window cannot be had: no display at all, or a display without usable GL.
    enum class Failure { None, NoDisplay, NoContext };

    ~Window();
    // Opens the window and makes its context current; nullptr with a one-line reason.
    static std::unique_ptr<Window> Open(const Options& opt, std::string* error, Failure* failure = nullptr);
    static Window* Current();

    // True when SDL_VIDEODRIVER names a driver explicitly (offscreen counts as a display).
    static bool VideoDriverForced();

    // Handles pending window events: close -> quit path, focus -> pause/focus events,
    // resize -> screen size, F11 -> fullscreen, keys -> Input keys, the left mouse
    // button and touch screens -> touches (the widgets hit-test them; the left button
    // is also the key "MouseLeft"), the right
    // button held -> look, gamepads -> the device stick, look and "Gamepad..." keys
    // (the triggers are "GamepadLeftTrigger" and "GamepadRightTrigger").
    // Returns false once the window asked to close.
    bool PumpEvents(Runtime& runtime);
    void Swap();
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void Resize(int width, int height);
    int width() const;   // drawable size in pixels
    int height() const;
    const std::string& driver() const { return driver_; }
    const std::string& glRenderer() const { return renderer_; }
    // The SDL window and GL context as opaque pointers, for the engine's own .cpp files.
    void* nativeWindow() const { return window_; }
    void* glContext() const { return context_; }

    // Events hook for the UI layer: each SDL event is offered first; true consumes it.
    std::function<bool(const void* sdlEvent)> eventFilter;

    // A window position (SDL's, top-left origin, window units) in screen pixels, origin bottom-left.
    Vector2 ToScreen(float x, float y) const;

private:
    Window() = default;
    void RefreshSize();
    bool mouseDown_ = false;
    bool padTriggers_[2] = {false, false};
    Vector2 padMove_, padLook_;
    unsigned long long lastPump_ = 0;
    std::vector<void*> pads_;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool lookHeld_ = false;
    std::string driver_;
    std::string renderer_;
};

// The desktop frame loop: pumps window events, steps one frame with the real elapsed
// time and sleeps to hold Application::targetFrameRate (<= 0: as fast as possible).
// While the application is paused (focus lost) frames stop until it resumes.
// Returns when the window closes or the game quits; the quit path has run by then.
struct WindowedRunOptions {
    // Stop after this many seconds of game time (<= 0: run until closed).
    double stopAt = 0;
    // Fixed frame time instead of the real one (reproducible screenshots).
    float fixedDt = 0;
    // Called after the frame that reached stopAt, before quitting (e.g. a screenshot).
    std::function<void()> onStop;
    // Called before each frame's step (a bot setting its input); false ends the run.
    std::function<bool()> beforeStep;
    // Keep to the target frame rate even with a fixed frame time (a bot a person watches).
    bool pace = false;
};
void RunWindowed(Runtime& runtime, Window& window, const WindowedRunOptions& opt = {});

}  // namespace engine
