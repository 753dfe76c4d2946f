#pragma once

namespace Assets::Scripts {

// A plain (non-component) class made once per process on first access to Instance.
// The holder's local static is initialised exactly once, thread-safely.
// T may keep its constructor private and befriend Singleton<T>.
template <class T>
class Singleton {
public:
    static T& Instance() { return Holder::Get(); }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;

private:
    struct Holder {
        static T& Get() {
            static T instance;
            return instance;
        }
    };
};

}  // namespace Assets::Scripts
