#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Selectable;

// Keyboard and gamepad navigation inside a screen: the arrows (or the pad's d-pad)
// move the focus to the nearest widget in that direction, Return/Space (pad A)
// presses it and Escape (pad B) runs `onCancel` (a screen's close). Of several open
// screens only the one opened last navigates. The focused widget is drawn with a
// highlight; touches leave the focus where it is.
class UINavigator : public Component {
  public:
    Ref<Selectable> firstSelected;  // empty: the top-left widget
    UIEvent<> onCancel;

    // The widget with the focus of the navigating screen, nullptr when none.
    static Selectable* Focused();
    // The navigator that takes keys now (the last one enabled), nullptr when none.
    static UINavigator* Current();

    Selectable* focused() const { return focused_.Get(); }
    void Focus(Selectable* s);
    // The widgets that can take the focus now, in layout order (top to bottom, left to right).
    std::vector<Selectable*> Candidates() const;
    // Moves the focus one step; (0,1) is up. Returns whether it moved.
    bool Move(int dx, int dy);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Describe(Fields& f) override;

  private:
    void Sideways(int dx);
    Ref<Selectable> focused_;
    int enabledFrame_ = -1;
};

}  // namespace engine
