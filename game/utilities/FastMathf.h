#pragma once
#include <cmath>

namespace Tallowby::Utilities {

struct FastMathf {
    // |a - b| <= threshold in 32-bit floats; the bound itself counts as equal.
    static bool FastApproximately(float a, float b, float threshold) { return std::fabs(a - b) <= threshold; }
};

}  // namespace Tallowby::Utilities
