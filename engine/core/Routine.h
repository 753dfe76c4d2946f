#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for; read by the scheduler in World.
struct RoutineWait {
    enum class Kind { None, Frame, Seconds, Realtime, FixedUpdate, Until, While, Child };
    Kind kind = Kind::None;
    double until = 0;            // Seconds / Realtime deadline
    int64_t frame = 0;           // frame the wait began in
    std::function<bool()> pred;  // Until / While
    uint64_t child = 0;          // Child routine id
};

// A resumable routine: a C++20 coroutine started with Component::StartCoroutine.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        // co_await Routine: run the inner routine to its end, then go on.
        struct ChildAwaiter {
            uint64_t id;
            bool await_ready() const noexcept { return id == 0; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
        template <class A>
        A&& await_transform(A&& a) {
            return std::forward<A>(a);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// Returned by StartCoroutine; 0 means none.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

namespace detail {
int64_t CurrentFrame();
double CurrentTime();
double CurrentRealtime();
uint64_t StartChildRoutine(Routine child);  // 0 when it finished at once
}  // namespace detail

// Awaitables. Each records what the routine waits for; the scheduler resumes it.
struct BasicWait {
    RoutineWait w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        w.frame = detail::CurrentFrame();
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
};

struct NextFrame : BasicWait {
    NextFrame() { w.kind = RoutineWait::Kind::Frame; }
};
struct WaitForSeconds : BasicWait {
    explicit WaitForSeconds(float s) {
        w.kind = RoutineWait::Kind::Seconds;
        w.until = detail::CurrentTime() + s;
    }
};
struct WaitForSecondsRealtime : BasicWait {
    explicit WaitForSecondsRealtime(float s) {
        w.kind = RoutineWait::Kind::Realtime;
        w.until = detail::CurrentRealtime() + s;
    }
};
struct WaitForFixedUpdate : BasicWait {
    WaitForFixedUpdate() { w.kind = RoutineWait::Kind::FixedUpdate; }
};
struct WaitUntil : BasicWait {
    explicit WaitUntil(std::function<bool()> pred) {
        w.kind = RoutineWait::Kind::Until;
        w.pred = std::move(pred);
    }
};
struct WaitWhile : BasicWait {
    explicit WaitWhile(std::function<bool()> pred) {
        w.kind = RoutineWait::Kind::While;
        w.pred = std::move(pred);
    }
};

}  // namespace engine
