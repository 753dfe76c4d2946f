#pragma once

namespace engine {
class Transform;
}

namespace Assets::Scripts {

// What can be put down: the item places itself at the given point.
class IDrop {
public:
    virtual ~IDrop() = default;
    virtual void Drop(engine::Transform* dropItemPoint) = 0;
};

}  // namespace Assets::Scripts
