/*
 * Declares the component that counts medals towards a door, with its saved state and the two
 * constants that set when it unlocks.
 */
#pragma once
// The goat head beside the chapel's stone door: its medals unlock the door.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

class DoorController;

class GoatHead : public engine::Component, public IUse, public ISaveable {
public:
    // Compared with numOfPart at the end of each Use.
    static constexpr int kPartsToUnlock = 3;
    // Seconds between OnLoad and the UnLock call it schedules.
    static constexpr float kUnlockDelayOnLoad = 1.5f;

    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    int numOfPart = 0;
    std::vector<engine::Ref<engine::GameObject>> headParts;  // index = partID - 1
    engine::Ref<DoorController> doorToUnLock;
    // Ids in the order they were set; OnLoad walks it to show the medals again, and its length
    // decides whether a new one sounds.
    std::vector<int> lstPartActive;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void UnLock();

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    void Wire();
    // Not saved, since the places must be looked up afresh in each new object.
    bool wired_ = false;
};

}  // namespace Assets::Scripts
