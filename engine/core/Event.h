#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Unsubscribes when destroyed; subscribers keep it as a member.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Cancel();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    ~Subscription() { Cancel(); }
    void Cancel() {
        if (cancel_) {
            auto c = std::move(cancel_);
            cancel_ = nullptr;
            c();
        }
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// A static event owned by its publisher. Handlers added or removed while it is
// being raised take effect from the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Handler h) {
        auto id = nextId_++;
        state_->handlers.push_back({id, std::make_shared<Handler>(std::move(h))});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) std::erase_if(s->handlers, [id](const Entry& e) { return e.id == id; });
        });
    }

    void Invoke(Args... args) const {
        auto snapshot = state_->handlers;
        for (auto& e : snapshot) {
            // Skip handlers removed by an earlier handler of this raise.
            bool still = false;
            for (auto& cur : state_->handlers)
                if (cur.id == e.id) {
                    still = true;
                    break;
                }
            if (still) (*e.fn)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }
    size_t SubscriberCount() const { return state_->handlers.size(); }
    void Clear() { state_->handlers.clear(); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> fn;
    };
    struct State {
        std::vector<Entry> handlers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    uint64_t nextId_ = 1;
};

}  // namespace engine
