/*
 * Shows a long list with just the rows near the viewport, reusing their objects as it scrolls.
 * Layout does the work: it sizes the content for the full count, finds the range of indices in
 * view, retires rows outside it and places a row for each index inside. It runs in LateUpdate and
 * straight after a change of count, a refresh or a jump. bindRow fills a row when it takes a new
 * index or when a rebind was asked for.
 */
#include "engine/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/SceneBuilder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

WM_REGISTER_COMPONENT(engine::RecyclingList, "RecyclingList");

namespace engine {

ScrollRect* RecyclingList::Scroll() const {
    if (ScrollRect* s = scrollRect.Get()) return s;
    return GetComponent<ScrollRect>();
}

float RecyclingList::Stride() const {
    float h = rowHeight;
    if (h <= 0)
        if (GameObject* t = rowTemplate.Get())
            if (auto* rt = t->GetComponent<RectTransform>()) h = rt->sizeDelta.y;
    // A height of 60 with spacing 10 gives 70. The minimum of 1 keeps the divisions in Layout from
    // hitting zero.
    return std::max(1.0f, h) + std::max(0.0f, spacing);
}

void RecyclingList::Awake() {
    // The template is a pattern, never a row on screen.
    if (GameObject* t = rowTemplate.Get()) t->SetActive(false);
}

void RecyclingList::SetCount(int n) {
    count_ = std::max(0, n);
    // Stays set if Layout has to give up early for want of a content, viewport or template, so the
    // rows are bound once it can run.
    rebind_ = true;
    Layout();
}

void RecyclingList::Refresh() {
    rebind_ = true;
    Layout();
}

void RecyclingList::ScrollToIndex(int index) {
    ScrollRect* s = Scroll();
    if (!s) return;
    index = std::clamp(index, 0, std::max(0, count_ - 1));
    // With a stride of 70 and a top padding of 20, index 3 asks for offset 230. An empty list uses
    // index 0.
    s->SetScrollOffset({s->scrollOffset().x, paddingTop + Stride() * static_cast<float>(index)});
    Layout();
}

// Finds only rows that are live now; an index outside the laid out range gives null.
GameObject* RecyclingList::RowAt(int index) const {
    for (const Row& r : rows_)
        if (r.index == index) return r.go.Get();
    return nullptr;
}

void RecyclingList::LateUpdate() { Layout(); }

void RecyclingList::Layout() {
    ScrollRect* s = Scroll();
    RectTransform* content = s ? s->content.Get() : nullptr;
    RectTransform* view = s ? s->ViewportRect() : nullptr;
    GameObject* tmpl = rowTemplate.Get();
    if (!content || !view || !tmpl) return;
    const float stride = Stride();
    const float rowH = stride - std::max(0.0f, spacing);

    // The content spans every row, hanging from the viewport's top edge.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    // The last row has no gap after it: ten rows at stride 70 with spacing 10 take 690, plus the
    // padding.
    const float height = paddingTop + paddingBottom + (count_ > 0 ? stride * static_cast<float>(count_) - spacing : 0.0f);
    content->sizeDelta = {0, height};  // as wide as the viewport

    const float top = s->scrollOffset().y - paddingTop;
    const float viewH = view->LocalRect().height;
    // One extra row is kept on each side. With top at 140, a view 300 high and stride 70, rows 2
    // to 6 are visible and the range is 1 to 7. An empty list ends at -1, so every row goes spare.
    int first = static_cast<int>(std::floor(top / stride)) - 1;
    int last = static_cast<int>(std::ceil((top + viewH) / stride));
    first = std::max(0, first);
    last = std::min(count_ - 1, last);

    // Rows that left the range go spare; their objects are kept for the indices coming in.
    for (auto it = rows_.begin(); it != rows_.end();) {
        GameObject* go = it->go.Get();
        // The row's object was destroyed elsewhere, so there is nothing to keep.
        if (!go) {
            it = rows_.erase(it);
        } else if (it->index < first || it->index > last) {
            go->SetActive(false);
            spare_.push_back(it->go);
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroyed spares are removed before the loop takes one without checking it.
    std::erase_if(spare_, [](const Ref<GameObject>& r) { return !r; });
    for (int i = first; i <= last; ++i) {
        Row* row = nullptr;
        for (Row& r : rows_)
            if (r.index == i) row = &r;
        // A row that keeps its index keeps its content unless a rebind is pending.
        bool fresh = rebind_;
        if (!row) {
            GameObject* go = nullptr;
            if (!spare_.empty()) {
                go = spare_.back().Get();
                spare_.pop_back();
            } else {
                go = Instantiate(tmpl, content->gameObject());
                if (!go) {
                    Debug::LogError("RecyclingList '" + gameObject()->Path() + "': the row template cannot be copied");
                    return;
                }
                go->name = tmpl->name;
            }
            rows_.push_back({i, Ref<GameObject>(go)});
            row = &rows_.back();
            fresh = true;
        }
        GameObject* go = row->go.Get();
        if (auto* rt = go->GetComponent<RectTransform>()) {
            rt->anchorMin = {0, 1};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 1};
            // Y points up and the row hangs from the content's top, so lower rows are more
            // negative: index 3 in the example above sits at -230.
            rt->anchoredPosition = {rt->anchoredPosition.x, -(paddingTop + stride * static_cast<float>(i))};
            rt->sizeDelta = {rt->sizeDelta.x, rowH};
        }
        // Copies of the switched-off template and reused spares are turned on here, before bindRow
        // sees them.
        if (!go->activeSelf()) go->SetActive(true);
        if (fresh && bindRow) bindRow(go, i);
    }
    first_ = first;
    last_ = last;
    rebind_ = false;
}

void RecyclingList::Describe(Fields& f) {
    f.Field("scrollRect", scrollRect);
    f.Field("rowTemplate", rowTemplate);
    f.Field("rowHeight", rowHeight);
    f.Field("spacing", spacing);
    f.Field("paddingTop", paddingTop);
    f.Field("paddingBottom", paddingBottom);
    // Writing the count goes through SetCount, so the rows are bound and laid out again.
    f.Property("count", [this] { return count_; }, [this](int n) { SetCount(n); });
    f.Operation("Refresh", [this] { Refresh(); });
    f.Operation("ScrollToIndex", [this](int i) { ScrollToIndex(i); });
    f.Operation("RowObjects", [this] { return RowObjects(); });
}

}  // namespace engine
