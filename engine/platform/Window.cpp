/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into Input calls and runs
 * the frame loop. Window::Open reports failures by kind and publishes the window as the current
 * one only once everything has worked. Each turn of RunWindowed pumps events, steps the runtime,
 * swaps the buffers and waits out the rest of the frame. Pointer positions are converted to
 * drawable pixels with y pointing up before they reach Input. Held buttons, sticks and triggers
 * are remembered in the Window between events, because SDL reports only changes.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {
// Set at the end of a successful Open and cleared by that window's destructor; not an owner.
Window* g_window = nullptr;

// SDL key names to the names Input uses ("Left Shift" -> "LeftShift").
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT: return "LeftShift";
        case SDLK_RSHIFT: return "RightShift";
        case SDLK_LCTRL: return "LeftControl";
        case SDLK_RCTRL: return "RightControl";
        case SDLK_LALT: return "LeftAlt";
        case SDLK_RALT: return "RightAlt";
        case SDLK_UP: return "UpArrow";
        case SDLK_DOWN: return "DownArrow";
        case SDLK_LEFT: return "LeftArrow";
        case SDLK_RIGHT: return "RightArrow";
        case SDLK_RETURN: return "Return";
        default: break;
    }
    // Other keys keep SDL's own name without its spaces, so "Page Up" becomes "PageUp".
    std::string n = SDL_GetKeyName(key);
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    return n;
}

// Gamepad buttons are keys named "Gamepad..." so shortcuts bind them like any key.
const char* PadButtonName(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "GamepadA";
        case SDL_CONTROLLER_BUTTON_B: return "GamepadB";
        case SDL_CONTROLLER_BUTTON_X: return "GamepadX";
        case SDL_CONTROLLER_BUTTON_Y: return "GamepadY";
        case SDL_CONTROLLER_BUTTON_BACK: return "GamepadBack";
        case SDL_CONTROLLER_BUTTON_START: return "GamepadStart";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "GamepadLeftStick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "GamepadRightStick";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "GamepadLeftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "GamepadRightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "GamepadDpadUp";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "GamepadDpadDown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "GamepadDpadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "GamepadDpadRight";
        // Null marks a button that is not passed on, and PumpEvents skips it.
        default: return nullptr;
    }
}

// The mouse and real fingers use separate id ranges so that both can be down at once without one
// moving the other's touch.
constexpr int kMouseFinger = 1000;      // the left button drives the widgets as a finger would
constexpr int kTouchFingerBase = 2000;  // real touch screens
constexpr float kPadDeadZone = 0.15f;
constexpr float kPadLookSpeed = 900.0f;  // pixels of look per second at full right-stick deflection

// Maps SDL's axis range of -32768 to 32767 onto -1 to 1. The clamp is for the lowest value, which
// would otherwise come out slightly below -1.
float PadAxis(int raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // Worn sticks seldom rest at exactly zero. Past the zone the rest is stretched to full range:
    // 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and 1 stays 1.
    if (std::abs(v) < kPadDeadZone) return 0;
    // Rescale so the stick starts from zero at the edge of the dead zone.
    return (v - std::copysign(kPadDeadZone, v)) / (1 - kPadDeadZone);
}
}  // namespace

// A driver named in the environment is taken as deliberate, so Open then skips its display checks
// and accepts drivers that show nothing.
bool Window::VideoDriverForced() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d && *d;
}

std::unique_ptr<Window> Window::Open(const Options& opt, std::string* error, Failure* failure) {
    // Both out parameters are optional; the null result is what tells the caller that opening
    // failed.
    auto fail = [&](Failure f, const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        if (failure) *failure = f;
        return nullptr;
    };
    if (failure) *failure = Failure::None;
    // Checked before SDL starts, so a machine with neither an X11 nor a Wayland display gets a
    // plain answer without loading video at all.
    if (!VideoDriverForced()) {
        const char* x = std::getenv("DISPLAY");
        const char* w = std::getenv("WAYLAND_DISPLAY");
        if (!(x && *x) && !(w && *w)) return fail(Failure::NoDisplay, "no display");
    }
    // Video stays initialised once up: shutting it down unloads the GL driver, and a
    // later window (tests open many) would load it again.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(Failure::NoDisplay, std::string("no display (") + SDL_GetError() + ")");
    // Gamepads are optional: without the subsystem the keyboard and touches still work.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::LogWarning(std::string("no gamepad support: ") + SDL_GetError());
    // Copied into a string because SDL may return null when no driver is active.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL may settle on a driver without visible output by itself. Unless it was asked for, that
    // counts as having no display.
    if (!VideoDriverForced() && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(Failure::NoDisplay, "no display");
    }

#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps memory past exit from JIT code the leak checker
    // cannot walk: check our own allocations now, and not again in this process.
    __lsan_do_leak_check();
#endif
    // These attributes must be set before SDL_CreateWindow, because the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed, the drawable can have more pixels than the window's nominal size;
    // RefreshSize and ToScreen deal with the difference.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (opt.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* win = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, opt.width), std::max(1, opt.height), flags);
    if (!win) {
        // The message is copied first, since the cleanup calls may replace SDL's error text.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(Failure::NoContext, "cannot open a window: " + why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(Failure::NoContext, "cannot create an OpenGL 3.3 core context: " + why);
    }
    // GL calls act on the thread's current context, so this has to precede the swap interval and
    // the renderer query.
    SDL_GL_MakeCurrent(win, ctx);
    // The frame loop paces itself; vsync would fight a target frame rate above the display's.
    SDL_GL_SetSwapInterval(0);

    std::unique_ptr<Window> w(new Window());
    w->window_ = win;
    w->context_ = ctx;
    w->fullscreen_ = opt.fullscreen;
    w->driver_ = driver;
    using GetStringFn = const unsigned char* (*)(unsigned int);
    // Looked up through SDL, so no GL loader has to be ready yet. The renderer name is simply left
    // unset if the lookup or the query gives nothing.
    if (auto fn = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString")))
        if (const unsigned char* s = fn(0x1F01 /* GL_RENDERER */)) w->renderer_ = reinterpret_cast<const char*>(s);
    Screen::fullScreen = opt.fullscreen;
    // Needs window_ to be set; from here on Screen holds the size actually granted, which may
    // differ from the one requested.
    w->RefreshSize();
    g_window = w.get();
    return w;
}

// The context goes before the window it was created for. SDL's video subsystem is left running for
// a later window.
Window::~Window() {
    // The test keeps an older window from clearing the pointer to a newer one.
    if (g_window == this) g_window = nullptr;
    for (void* pad : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

Window* Window::Current() { return g_window; }

void Window::RefreshSize() {
    int w = 0, h = 0;
    // Asks for pixels, not window units, because that is what rendering works in.
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    // Falls back to the window size when the driver reports no drawable size.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    Device::SetScreenSize(w, h);
}

int Window::width() const { return Screen::width; }
int Window::height() const { return Screen::height; }

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(window_), std::max(1, width), std::max(1, height));
    RefreshSize();
    // Some drivers (offscreen) report the new size only through the window size.
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    if (w != Screen::width || h != Screen::height) {
        Device::SetScreenSize(w, h);
    }
}

// The flags and the stored preference change only after SDL accepts the switch, so a refused one
// leaves them matching the real window.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning(std::string("fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    Screen::fullScreen = on;
    // Only marks the settings as changed; PlayerPrefs writes the file later.
    PlayerPrefs::SetInt("Fullscreen", on ? 1 : 0);
    // The switch usually changes the drawable size, so it is read again now and not only when the
    // resize event arrives.
    RefreshSize();
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

// Drains the whole queue once per frame and returns false when the user asked to close. A close
// request does not cut the drain short, so the events behind it are still handled.
bool Window::PumpEvents(Runtime& runtime) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The filter sees each event first; returning true swallows it, even a quit.
        if (eventFilter && eventFilter(&e)) continue;
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: open = false; break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Whatever was held is let go (the runtime releases it in Input too).
                        mouseDown_ = lookHeld_ = false;
                        padMove_ = padLook_ = {};
                        padTriggers_[0] = padTriggers_[1] = false;
                        // Focus goes first and pause second; on the way back the order is
                        // reversed. The tests on Application keep repeated events from notifying
                        // the runtime twice.
                        if (Application::isFocused) runtime.SetApplicationFocused(false);
                        if (!Application::isPaused) runtime.SetApplicationPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (Application::isPaused) runtime.SetApplicationPaused(false);
                        if (!Application::isFocused) runtime.SetApplicationFocused(true);
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so Input gets one press and one release however long a
                // key is held.
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                // F11 toggles fullscreen and is still passed on to Input as an ordinary key.
                if (down && e.key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen_);
                Input::SetKey(KeyName(e.key.keysym.sym), down);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                Input::SetMousePosition(p);
                // The left button is a finger on the widgets (buttons, stick, look area);
                // the right one looks around from anywhere.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    // Remembered because motion events move the finger only while it is down.
                    mouseDown_ = down;
                    Input::SetTouch(kMouseFinger, p, down);
                    Input::SetKey("MouseLeft", down);
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    // Stored only; the motion events that follow turn it into looking.
                    lookHeld_ = down;
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                const Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                Input::SetMousePosition(p);
                // Without this a drag would stay at the point where the button went down.
                if (mouseDown_) Input::SetTouch(kMouseFinger, p, true);
                // Looking needs a held button so the cursor stays free for the menus.
                if (lookHeld_) Input::AddLook(Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)));
                break;
            }
            case SDL_MOUSEWHEEL: {
                // With natural scrolling the system reports reversed values; multiplying by -1
                // restores the usual direction.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::AddScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // already seen as the mouse
                // SDL gives finger positions as fractions of the window from the top left, so they
                // are scaled to pixels and y is turned over. On a 1000-pixel-high screen, 0.25
                // from the top becomes 750.
                const Vector2 p{e.tfinger.x * static_cast<float>(Screen::width),
                                (1.0f - e.tfinger.y) * static_cast<float>(Screen::height)};
                // The device's finger id is reduced to a small range: id 1003 becomes touch 2003.
                // A motion event counts as still down; only FINGERUP releases.
                Input::SetTouch(kTouchFingerBase + static_cast<int>(e.tfinger.fingerId % 1000), p, e.type != SDL_FINGERUP);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here "which" is a device index, while in the removal event it is an instance id.
                // That is why removal searches the open pads by instance id.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = pads_.begin(); it != pads_.end(); ++it) {
                    auto* pad = static_cast<SDL_GameController*>(*it);
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
                        SDL_GameControllerClose(pad);
                        pads_.erase(it);
                        // An unplugged pad sends no centring events, so its last deflection would
                        // otherwise go on moving the player or turning the view.
                        padMove_ = {};
                        padLook_ = {};
                        Input::SetJoystick({});
                        // Leaves the search loop at once, as erase has invalidated the iterator.
                        break;
                    }
                }
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // Computed for each axis, though the triggers use the raw value below, without the
                // dead zone.
                const float v = PadAxis(e.caxis.value);
                switch (e.caxis.axis) {
                    // SDL's y axis grows downwards, so it is negated to make pushing up positive.
                    // Each event carries one axis; padMove_ keeps the other, so both are passed on
                    // together.
                    case SDL_CONTROLLER_AXIS_LEFTX: padMove_.x = v; Input::SetJoystick(padMove_); break;
                    case SDL_CONTROLLER_AXIS_LEFTY: padMove_.y = -v; Input::SetJoystick(padMove_); break;
                    // Only stored: a stick held still sends no events, so the look is added after
                    // the loop instead.
                    case SDL_CONTROLLER_AXIS_RIGHTX: padLook_.x = v; break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: padLook_.y = -v; break;
                    // Triggers are keys, pressed past halfway and released below a third.
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                        const int i = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
                        const float t = static_cast<float>(e.caxis.value) / 32767.0f;
                        // Two thresholds stop a trigger resting near one of them from flickering.
                        // At 0.4 a held trigger stays held, while a released one stays released.
                        const bool held = padTriggers_[i] ? t > 0.33f : t > 0.5f;
                        // Input hears only of changes, not of every small movement of the trigger.
                        if (held != padTriggers_[i]) {
                            padTriggers_[i] = held;
                            Input::SetKey(i == 0 ? "GamepadLeftTrigger" : "GamepadRightTrigger", held);
                        }
                        break;
                    }
                    default: break;
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* name = PadButtonName(e.cbutton.button))
                    Input::SetKey(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default: break;
        }
    }
    // A held right stick turns the view at a steady speed whatever the frame rate.
    const Uint64 now = SDL_GetPerformanceCounter();
    // lastPump_ is zero before the first pump, when no elapsed time is known yet.
    if (lastPump_ && (padLook_.x != 0 || padLook_.y != 0)) {
        // The cap limits the jump after a stall. At full deflection a frame of 1/60 s turns 900 /
        // 60 = 15 pixels, and no frame turns more than 90 on an axis.
        const float dt = std::min(0.1f, static_cast<float>(static_cast<double>(now - lastPump_) /
                                                           static_cast<double>(SDL_GetPerformanceFrequency())));
        Input::AddLook(padLook_ * (kPadLookSpeed * dt));
    }
    // Updated with the stick at rest too, so the first frame of a new push counts only its own
    // time.
    lastPump_ = now;
    return open;
}

// Mouse events come in window units from the top left, while Screen is in drawable pixels from the
// bottom left. In an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100)
// = (200, 1100).
Vector2 Window::ToScreen(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
    // A zero window size falls back to a scale of 1 and avoids dividing by zero.
    const float sx = ww > 0 ? static_cast<float>(Screen::width) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(Screen::height) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(Screen::height) - y * sy};
}

// Runs until the runtime quits, the window closes, a callback stops it or stopAt is reached. A
// positive fixedDt makes each step the same length regardless of the clock, and such runs go on
// while the application is paused.
void RunWindowed(Runtime& runtime, Window& window, const WindowedRunOptions& opt) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!runtime.hasQuit()) {
        Uint64 frameStart = SDL_GetPerformanceCounter();
        if (!window.PumpEvents(runtime) || Application::quitRequested) break;
        // The wait is given no event to fill, so whatever wakes it stays queued for the next
        // PumpEvents.
        if (Application::isPaused && opt.fixedDt <= 0) {
            // Nothing runs while the game is in the background; wake up for events.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarted so that time spent in the background does not arrive as one huge step on
            // return.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        // Measured from one frame start to the next, so the pacing wait below counts as part of
        // the step.
        float dt = opt.fixedDt > 0 ? opt.fixedDt
                                   : static_cast<float>(static_cast<double>(frameStart - last) / freq);
        last = frameStart;
        // Returning false ends the run before this frame is simulated or shown.
        if (opt.beforeStep && !opt.beforeStep()) break;
        runtime.Step(dt);
        // The swap is inside the frame time reported next, while the pacing wait is not, so the
        // renderer sees the cost of the work and not the target rate.
        window.Swap();
        // Fixed-step runs (pictures for files and tests) keep the level's own scale.
        if (auto* rs = RenderSystem::Current(); rs && opt.fixedDt <= 0)
            rs->ReportFrameTime(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq);
        // The small tolerance absorbs rounding in the summed time; otherwise sixty steps of 1/60
        // could land just under 1 and cost an extra frame. The check follows the swap, so onStop
        // runs after the last picture is shown.
        if (opt.stopAt > 0 && Time::timeAsDouble + 1e-6 >= opt.stopAt) {
            if (opt.onStop) opt.onStop();
            break;
        }
        // Fixed-step runs go as fast as they can unless pacing is requested.
        if (opt.fixedDt > 0 && !opt.pace) continue;
        int target = Application::targetFrameRate;
        // No positive target means no frame cap.
        if (target <= 0) continue;
        // In seconds: a target of 60 allows about 16.7 ms, counted from the start of the frame.
        const double budget = 1.0 / target;
        // SDL_Delay may oversleep, so the clock is read again each time round. With 5 ms left it
        // sleeps about 3 and spins the rest; a frame already over budget leaves at once.
        for (;;) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
            double left = budget - spent;
            if (left <= 0) break;
            // Sleep the coarse part, spin the last two milliseconds for an even pace.
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.002) * 1000.0));
        }
    }
    // Each way out of the loop comes through here, so the runtime is told to quit even when only
    // the window was closed.
    runtime.Quit();
}

}  // namespace engine

