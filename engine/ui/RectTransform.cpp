/*
 * Lays widgets out inside their parents and keeps each result until something it depends on
 * changes. The public getters go through Resolve, which checks the kept layout, first resolving
 * the parent and so on up to the top of the tree, and calls Recompute when it is stale. Recompute
 * takes the parent's rectangle, mapping, clip and visibility and derives this widget's own. A
 * version number on each layout tells children whether they must follow, so a recomputation that
 * ends in the same result stops there.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"

WM_REGISTER_COMPONENT(engine::RectTransform, "RectTransform");

namespace engine {

namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give zero size instead of a negative one: spans 0 to 10 and 20
    // to 30 start at 20 and also end at 20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Corners through offset + k * p; a negative scale flips but the rect stays positive.
Rect Map(const Rect& r, Vector2 offset, Vector2 k) {
    const float ax = offset.x + k.x * r.xMin(), bx = offset.x + k.x * r.xMax();
    const float ay = offset.y + k.y * r.yMin(), by = offset.y + k.y * r.yMax();
    return Rect::MinMaxRect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
}

// The canvas a tree top stands in: the nearest one above it with no rect transform of its own.
Canvas* CanvasAbove(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

// With a parent of 1000 by 500 at the origin, centred anchors and pivot, a 100 by 100 sizeDelta
// and an anchoredPosition of (10, 0), the pivot lands at (510, 250) and the rect starts at (460,
// 200).
Rect RectTransform::RectIn(const Rect& p) const {
    float minX = p.x + p.width * anchorMin.x, maxX = p.x + p.width * anchorMax.x;
    float minY = p.y + p.height * anchorMin.y, maxY = p.y + p.height * anchorMax.y;
    float w = (maxX - minX) + sizeDelta.x;
    float h = (maxY - minY) + sizeDelta.y;
    // The pivot sits at the anchors' reference point plus the offset.
    float refX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float refY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {refX - w * pivot.x, refY - h * pivot.y, w, h};
}

RectTransform::Inputs RectTransform::CurrentInputs(const Layout& l) const {
    const Vector3 s = transform()->localScale();
    Inputs in{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, {s.x, s.y}, {}, {}, 0};
    // Only the top of a tree reads the screen and canvas settings; lower widgets learn of changes
    // there through the parent's version. Elsewhere these fields stay zero, so they compare equal.
    if (!l.parent) {
        in.screen = {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
        if (l.root) in.reference = l.root->referenceResolution, in.match = l.root->matchWidthOrHeight;
    }
    return in;
}

const RectTransform::Layout& RectTransform::Resolve() const {
    Layout& l = layout_;
    // The hierarchy is checked first because the kept parent and root pointers are followed below,
    // and they are used only while it has not changed.
    bool fresh = l.hierarchy == GameObject::HierarchyVersion() && l.version != 0;
    // Resolving the parent may recompute it, so its version is read after that.
    if (fresh && l.parent) fresh = l.parent->Resolve().version == l.parentVersion;
    if (fresh) fresh = CurrentInputs(l) == l.in;
    if (!fresh) Recompute(l);
    return l;
}

void RectTransform::Recompute(Layout& l) const {
    // The old result is set aside to decide at the end whether the version has to move.
    const uint64_t previous = l.version;
    const Rect before = l.world, beforeClip = l.clip, beforeLocal = l.local;
    const Vector2 beforeK = l.k, beforeOffset = l.offset;
    const bool beforeShown = l.shown, beforeClipped = l.clipped;
    const float beforeScale = l.scaleFactor;
    Canvas* beforeRoot = l.root;
    Canvas* beforeNearest = l.nearest;

    GameObject* go = gameObject();
    GameObject* up = go->parent();
    l.hierarchy = GameObject::HierarchyVersion();
    l.parent = up ? up->GetComponent<RectTransform>() : nullptr;
    l.ownCanvas = GetComponent<Canvas>();
    const Vector3 s3 = transform()->localScale();
    const Vector2 s{s3.x, s3.y};

    if (l.parent) {
        const Layout& p = l.parent->Resolve();
        l.parentVersion = p.version;
        // The outermost canvas wins as root, while the nearest one prefers this object's own.
        l.root = p.root ? p.root : l.ownCanvas;
        l.nearest = l.ownCanvas ? l.ownCanvas : p.nearest;
        l.scaleFactor = p.scaleFactor;
        // The parent's flag already covers everything above, so activeSelf and the object's own
        // canvas are enough.
        l.shown = p.shown && go->activeSelf() && (!l.ownCanvas || l.ownCanvas->enabled());
        l.local = RectIn(p.local);
        // Scale about the pivot, then through the parent's mapping.
        const Vector2 pp{l.local.x + l.local.width * pivot.x, l.local.y + l.local.height * pivot.y};
        // The offset holds the pivot still: with an unscaled parent, a pivot at 100 and a scale of
        // 2, the offset is -100 and k is 2, so 100 maps to -100 + 200 = 100.
        l.offset = {p.offset.x + p.k.x * pp.x * (1 - s.x), p.offset.y + p.k.y * pp.y * (1 - s.y)};
        l.k = {p.k.x * s.x, p.k.y * s.y};
        l.clipped = p.clipped;
        l.clip = p.clip;
    } else {
        l.parentVersion = 0;
        Canvas* above = up ? CanvasAbove(up) : nullptr;
        l.root = l.ownCanvas ? l.ownCanvas : above;
        // Each canvas found higher up replaces the last, which leaves the outermost.
        for (const GameObject* g = up; g; g = g->parent())
            if (auto* c = g->GetComponent<Canvas>()) l.root = c;
        l.nearest = l.ownCanvas ? l.ownCanvas : above;
        l.scaleFactor = l.root ? l.root->ScaleFactor() : 1.0f;
        // There is no parent layout to inherit from here, so activation and every canvas up the
        // chain are checked directly.
        bool shown = go->activeInHierarchy();
        for (const GameObject* g = go; g && shown; g = g->parent())
            if (auto* c = g->GetComponent<Canvas>()) shown = c->enabled();
        l.shown = shown;
        // The screen in canvas units: 1920 pixels at a scale factor of 1.5 are 1280 units.
        const Rect screen{0, 0, Device::ScreenWidth() / l.scaleFactor, Device::ScreenHeight() / l.scaleFactor};
        if (l.ownCanvas) {
            l.local = screen;  // a canvas covers the screen; its own scale does not apply
            l.offset = {0, 0};
            l.k = {1, 1};
        } else {
            l.local = RectIn(screen);
            const Vector2 pp{l.local.x + l.local.width * pivot.x, l.local.y + l.local.height * pivot.y};
            l.offset = {pp.x * (1 - s.x), pp.y * (1 - s.y)};
            l.k = s;
        }
        l.clipped = false;
        l.clip = {};
    }
    l.world = Map(l.local, l.offset, l.k);
    if (auto* mask = GetComponent<RectMask>(); mask && mask->enabled()) {
        const float f = l.scaleFactor;
        const Rect mine{l.world.x * f, l.world.y * f, l.world.width * f, l.world.height * f};
        // Nested masks narrow the clip step by step, and children inherit the result. The mask's
        // own widget is clipped by it too.
        l.clip = l.clipped ? Intersect(l.clip, mine) : mine;
        l.clipped = true;
    }
    // Taken after parent and root are set, since CurrentInputs chooses what to read by them.
    l.in = CurrentInputs(l);
    // Children compare versions: a new one only when what they read changed.
    const bool same = previous != 0 && before == l.world && beforeShown == l.shown && beforeClipped == l.clipped &&
                      beforeClip == l.clip && beforeRoot == l.root && beforeNearest == l.nearest &&
                      beforeScale == l.scaleFactor && beforeLocal == l.local && beforeK == l.k && beforeOffset == l.offset;
    // One counter serves all widgets, so a version kept from a former parent cannot match a
    // different parent by chance. It hands out 1 first, leaving 0 to mean no kept result.
    static uint64_t versions = 0;
    l.version = same ? previous : ++versions;
}

Rect RectTransform::WorldRect() const { return Resolve().world; }
Rect RectTransform::LocalRect() const { return Resolve().local; }

Rect RectTransform::ScreenRect() const {
    const Layout& l = Resolve();
    const float f = l.scaleFactor;
    return {l.world.x * f, l.world.y * f, l.world.width * f, l.world.height * f};
}

float RectTransform::ScaleFactor() const { return Resolve().scaleFactor; }
Canvas* RectTransform::RootCanvas() const { return Resolve().root; }
Canvas* RectTransform::NearestCanvas() const { return Resolve().nearest; }
bool RectTransform::Shown() const { return Resolve().shown; }
bool RectTransform::ClipRect(Rect& out) const {
    const Layout& l = Resolve();
    // out is left untouched when nothing clips.
    if (l.clipped) out = l.clip;
    return l.clipped;
}

Rect RectTransform::ScreenRectUncached() const {
    // Forget the kept results up the parents, so every level is looked up and laid out again.
    for (const GameObject* g = gameObject(); g; g = g->parent()) {
        auto* rt = g->GetComponent<RectTransform>();
        // The layout chain ends at the first object without a RectTransform, so there is nothing
        // further to forget.
        if (!rt) break;
        // Version 0 fails the check in Resolve and also forces a new version, so children that
        // kept the old one recompute as well.
        rt->layout_.version = 0;
    }
    return ScreenRect();
}

void RectTransform::Describe(Fields& f) {
    f.Field("anchorMin", anchorMin);
    f.Field("anchorMax", anchorMax);
    f.Field("pivot", pivot);
    f.Field("anchoredPosition", anchoredPosition);
    f.Field("sizeDelta", sizeDelta);
}

}  // namespace engine
