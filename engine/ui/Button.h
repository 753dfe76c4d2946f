#pragma once
#include <string>

#include "engine/runtime/Console.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A button: a click runs the calls bound in the scene ("onClick") and the code listeners.
class Button : public Selectable, public IPressable {
public:
    UIEvent<> onClick;

    // A player's click: nothing happens unless the button is interactable.
    // Returns false with the reason when it did nothing.
    bool Press(std::string& why) override;
    bool Click();

    void Describe(Fields& f) override;
};

}  // namespace engine
