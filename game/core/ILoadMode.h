#pragma once

namespace Assets::Scripts {

// Something placed when its scene starts fresh.
class ILoadMode {
public:
    virtual ~ILoadMode() = default;
    virtual void LoadMode() = 0;
};

}  // namespace Assets::Scripts
