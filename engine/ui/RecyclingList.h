#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ScrollRect;

// A long list in a scroll view that makes only the rows in sight (plus one above and
// one below): rows are copies of `rowTemplate`, stacked down the content, and as the
// view scrolls, rows that leave it are moved to the indices coming into it and bound
// again. `count` is the number of data items; `bindRow` fills a row for an index.
class RecyclingList : public Component {
public:
    Ref<ScrollRect> scrollRect;   // empty: the one on this object
    Ref<GameObject> rowTemplate;  // kept inactive; copies are made under the content
    float rowHeight = 0;          // 0: the template's own height
    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0;
    // Code fills a row for a data index; called whenever a row takes a new index.
    std::function<void(GameObject* row, int index)> bindRow;

    int count() const { return count_; }
    void SetCount(int n);
    // Binds every row in sight again (the data changed).
    void Refresh();
    void ScrollToIndex(int index);
    // The row showing an index, nullptr when it is not in sight.
    GameObject* RowAt(int index) const;
    // Row objects that exist (in sight and spare): what the list costs.
    int RowObjects() const { return static_cast<int>(rows_.size() + spare_.size()); }
    int firstVisible() const { return first_; }
    int lastVisible() const { return last_; }

    void Awake() override;
    void LateUpdate() override;
    void Describe(Fields& f) override;

    // Lays out and recycles now (normally once a frame, after Update).
    void Layout();

private:
    ScrollRect* Scroll() const;
    float Stride() const;
    struct Row {
        int index;
        Ref<GameObject> go;
    };
    int count_ = 0;
    std::vector<Row> rows_;
    std::vector<Ref<GameObject>> spare_;
    int first_ = 0, last_ = -1;
    bool rebind_ = false;
};

}  // namespace engine
