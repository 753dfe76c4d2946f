#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/FrameScaleController.h"

namespace {

using engine::FrameScaleController;

constexpr double kBudget = 1.0 / 90;

// A frame whose cost is a fixed part plus pixel shading that follows the scaled area.
struct Machine {
    double fixed;   // seconds
    double pixels;  // seconds at scale 1
    double Frame(float scale) const { return fixed + pixels * scale * scale; }
};

struct Trace {
    float lowest = 10, highest = 0;
    int changes = 0;
    float biggestStep = 0;
    int framesBetweenChanges = 1 << 30;
};

Trace Drive(FrameScaleController& c, const Machine& m, int frames, float floor, float ceiling) {
    Trace r;
    int sinceChange = 0;
    for (int i = 0; i < frames; ++i) {
        const float before = c.scale();
        const float after = c.Update(m.Frame(before), kBudget, floor, ceiling);
        ++sinceChange;
        if (after != before) {
            ++r.changes;
            r.biggestStep = std::max(r.biggestStep, std::fabs(after - before));
            r.framesBetweenChanges = std::min(r.framesBetweenChanges, sinceChange);
            sinceChange = 0;
        }
        r.lowest = std::min(r.lowest, after);
        r.highest = std::max(r.highest, after);
    }
    return r;
}

TEST(FrameScaleController, HoldsTheBudgetWithinTheLevelsBoundsAndMovesSmoothly) {
    struct Case {
        const char* name;
        Machine machine;
        float floor, ceiling;
        float settlesAtMost, settlesAtLeast;  // where the scale ends up
    };
    const Case cases[] = {
        // Room to spare: the level's own scale, never above it.
        {"quiet machine", {0.002, 0.004}, 0.65f, 1.0f, 1.0f, 1.0f},
        // 1.5x over budget at full scale: drops until the frame fits.
        {"busy machine", {0.002, 0.0145}, 0.65f, 1.0f, 0.85f, 0.70f},
        // Hopeless: stops at the floor instead of going below it.
        {"far too slow", {0.002, 0.08}, 0.65f, 1.0f, 0.65f, 0.65f},
        // A cheaper level has its own bounds.
        {"low level", {0.002, 0.03}, 0.5f, 0.6f, 0.6f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameScaleController ctl;
        ctl.Reset(c.ceiling);
        Trace r = Drive(ctl, c.machine, 600, c.floor, c.ceiling);
        EXPECT_GE(r.lowest, c.floor);
        EXPECT_LE(r.highest, c.ceiling);
        EXPECT_LE(ctl.scale(), c.settlesAtMost + 1e-4f);
        EXPECT_GE(ctl.scale(), c.settlesAtLeast - 1e-4f);
        EXPECT_LE(r.biggestStep, FrameScaleController::kMaxStepDown + 1e-4f);
        if (r.changes > 1) {
            EXPECT_GE(r.framesBetweenChanges, FrameScaleController::kWindow);
        }
        if (ctl.scale() > c.floor + 1e-4f) {
            // Where it settled, the frame fits the budget.
            EXPECT_LT(c.machine.Frame(ctl.scale()), kBudget);
        }
        // Once settled it stays: no flicker between two sizes.
        Trace later = Drive(ctl, c.machine, 600, c.floor, c.ceiling);
        EXPECT_EQ(later.changes, 0);
    }
}

TEST(FrameScaleController, ClimbsBackSlowlyWhenTheLoadGoes) {
    FrameScaleController ctl;
    ctl.Reset(1.0f);
    Drive(ctl, {0.002, 0.08}, 300, 0.65f, 1.0f);
    ASSERT_NEAR(ctl.scale(), 0.65f, 1e-4f);
    Trace back = Drive(ctl, {0.002, 0.004}, 600, 0.65f, 1.0f);
    EXPECT_NEAR(ctl.scale(), 1.0f, 1e-4f);
    EXPECT_LE(back.biggestStep, FrameScaleController::kMaxStepUp + 1e-4f);
    EXPECT_GE(back.changes, 7);  // 0.35 in steps of at most 0.05
}

TEST(FrameScaleController, OneStallDoesNotThrowTheScaleAway) {
    FrameScaleController ctl;
    ctl.Reset(1.0f);
    const Machine m{0.002, 0.004};
    Drive(ctl, m, 100, 0.65f, 1.0f);
    ctl.Update(2.0, kBudget, 0.65f, 1.0f);  // a two-second frame (a load, a dragged window)
    Trace r = Drive(ctl, m, 100, 0.65f, 1.0f);
    EXPECT_EQ(ctl.scale(), 1.0f);
    EXPECT_EQ(r.lowest, 1.0f);
}

TEST(FrameScaleController, ALevelChangeClampsAtOnce) {
    FrameScaleController ctl;
    ctl.Reset(1.0f);
    EXPECT_FLOAT_EQ(ctl.Update(0.001, kBudget, 0.5f, 0.6f), 0.6f);
    // Nonsense times change nothing.
    EXPECT_FLOAT_EQ(ctl.Update(-1, kBudget, 0.5f, 0.6f), 0.6f);
    EXPECT_FLOAT_EQ(ctl.Update(NAN, kBudget, 0.5f, 0.6f), 0.6f);
    EXPECT_FLOAT_EQ(ctl.Update(0.01, 0, 0.5f, 0.6f), 0.6f);
}

}  // namespace
