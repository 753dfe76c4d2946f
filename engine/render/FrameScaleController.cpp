#include "engine/render/FrameScaleController.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameScaleController::Reset(float ceiling) {
    scale_ = ceiling;
    sum_ = 0;
    frames_ = 0;
    started_ = true;
}

float FrameScaleController::Update(double frameSeconds, double budgetSeconds, float floor, float ceiling) {
    floor = std::min(floor, ceiling);
    if (!started_) Reset(ceiling);
    scale_ = std::clamp(scale_, floor, ceiling);  // the level may have changed under us
    if (!(frameSeconds >= 0) || !(budgetSeconds > 0)) return scale_;
    // A stall (a scene load, the window dragged) says nothing about drawing cost.
    sum_ += std::min(frameSeconds, 4 * budgetSeconds);
    if (++frames_ < kWindow) return scale_;
    const double load = sum_ / frames_ / budgetSeconds;
    sum_ = 0;
    frames_ = 0;
    if (load <= kRoomToSpare && scale_ >= ceiling) return scale_;
    if (load < kTooSlow && load > kRoomToSpare) return scale_;
    // Cost follows the area: the scale that would land the frame at the aim.
    const float wanted = scale_ * static_cast<float>(std::sqrt(kAimAt / std::max(load, 1e-3)));
    float next = std::clamp(wanted, scale_ - kMaxStepDown, scale_ + kMaxStepUp);
    next = std::round(next / kQuantum) * kQuantum;
    // Rounding must not undo the direction asked for.
    if (load >= kTooSlow && next >= scale_) next = scale_ - kQuantum;
    if (load <= kRoomToSpare && next <= scale_) next = scale_ + kQuantum;
    scale_ = std::clamp(next, floor, ceiling);
    return scale_;
}

}  // namespace engine
