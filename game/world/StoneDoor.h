#pragma once
#include "game/world/DoorController.h"

namespace Assets::Scripts {

// A door that slides back along its local z once a puzzle unlocks it.
class StoneDoor : public DoorController {
public:
    void Update() override;

protected:
    void Step(float dt) override;
    void SnapToRest() override;
};

}  // namespace Assets::Scripts
