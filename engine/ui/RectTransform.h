#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;

// Layout of a widget inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), an offset of the pivot from the anchors
// and a size added to the anchors' span. Canvas units, Y up. The object's
// transform scale (x, y) scales the widget and its children about the pivot.
//
// Widgets ask for their rectangles many times a frame (drawing, hit tests, the
// stick), so the result is kept and reused until an input changes: this widget's
// fields or scale, a parent's result, the screen, the canvas, or the hierarchy
// (parents, activation, components, enabled flags).
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // This widget's unscaled rectangle given its parent's.
    Rect RectIn(const Rect& parent) const;
    // The rectangle in canvas units, scales applied (the canvas itself covers the
    // screen divided by its scale factor).
    Rect WorldRect() const;
    // The same in screen pixels (origin bottom-left).
    Rect ScreenRect() const;
    // The unscaled rectangle in the parent's own units: what children lay out in.
    Rect LocalRect() const;
    // Screen pixels per canvas unit: the root canvas's scale factor (1 outside canvases).
    float ScaleFactor() const;
    // The outermost canvas above or at this widget, nullptr outside any.
    Canvas* RootCanvas() const;
    // The nearest canvas at or above this widget.
    Canvas* NearestCanvas() const;
    // False when an object above is inactive or a canvas on the way up is switched off.
    bool Shown() const;
    // The screen rectangle that masks above this widget clip it to; false when none does.
    bool ClipRect(Rect& out) const;

    // The same rectangle computed afresh, without the kept results (tests, benchmarks).
    Rect ScreenRectUncached() const;

    void Describe(Fields& f) override;

private:
    struct Inputs {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
        Vector2 screen, reference;  // top of a tree only
        float match = 0;
        // Exact, bit for bit: a kept result must follow every change (Vector2's own == is
        // approximate), and comparing the words is far cheaper.
        bool operator==(const Inputs& o) const { return std::memcmp(this, &o, sizeof(Inputs)) == 0; }
    };
    static_assert(sizeof(Inputs) == 17 * sizeof(float), "Inputs is compared as plain words");
    struct Layout {
        uint64_t hierarchy = 0;  // GameObject::HierarchyVersion when resolved
        uint64_t version = 0;    // bumped whenever the result changes
        Inputs in;
        const RectTransform* parent = nullptr;
        uint64_t parentVersion = 0;
        Canvas* root = nullptr;
        Canvas* nearest = nullptr;
        Canvas* ownCanvas = nullptr;
        bool shown = true;
        bool clipped = false;
        Rect clip;        // screen pixels
        Rect local;       // unscaled, in the parent's local space: what children lay out in
        Vector2 offset;   // local -> canvas units: offset + k * p
        Vector2 k{1, 1};
        Rect world;       // canvas units
        float scaleFactor = 1;
    };
    Inputs CurrentInputs(const Layout& l) const;
    const Layout& Resolve() const;
    void Recompute(Layout& l) const;
    mutable Layout layout_;
};

}  // namespace engine
