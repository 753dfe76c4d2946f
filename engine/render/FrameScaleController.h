#pragma once

namespace engine {

// Holds the frame rate on software GL by drawing the scene at a lower resolution
// when frames run over their budget, and back up when there is room. Pixel shading
// dominates there, so the cost follows the scaled area (scale squared).
//
// Bounded: the scale stays between the quality level's floor and its own scale.
// Smooth: it moves at most once per window of frames, by small steps, with a dead
// band between "too slow" and "room to spare" so it does not flicker between two sizes.
class FrameScaleController {
public:
    static constexpr const char* kPrefsKey = "DynamicRenderScale";  // int 0/1, on by default

    static constexpr int kWindow = 10;            // frames averaged before each decision
    static constexpr double kTooSlow = 0.92;      // share of the budget that calls for less
    static constexpr double kRoomToSpare = 0.70;  // share of the budget that allows more
    static constexpr double kAimAt = 0.82;        // share of the budget a change aims for
    static constexpr float kMaxStepDown = 0.10f;
    static constexpr float kMaxStepUp = 0.05f;
    static constexpr float kQuantum = 0.025f;     // scales are multiples of this (fewer target sizes)

    // Starts over at the ceiling (a new level, the controller switched on).
    void Reset(float ceiling);
    // One frame took frameSeconds of work against budgetSeconds; floor and ceiling
    // are the quality level's. Returns the scale for the next frame.
    float Update(double frameSeconds, double budgetSeconds, float floor, float ceiling);
    float scale() const { return scale_; }

private:
    float scale_ = 1.0f;
    double sum_ = 0;
    int frames_ = 0;
    bool started_ = false;
};

}  // namespace engine
