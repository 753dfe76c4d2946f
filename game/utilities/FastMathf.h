#pragma once
#include <cmath>

namespace Tallowby::Utilities {

struct FastMathf {
    // |a - b| <= threshold; the bound itself counts as equal.
    static bool FastApproximately(double a, double b, double threshold) { return std::fabs(a - b) <= threshold; }
};

}  // namespace Tallowby::Utilities
