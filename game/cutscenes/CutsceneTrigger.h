#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/saveload/ISaveable.h"

namespace Assets::Scripts {

// A trigger volume that starts a story cutscene the first time the player walks in.
class CutsceneTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;

protected:
    // Remembering triggers fire only while this is false.
    virtual bool CanFire() const { return true; }
    virtual void MarkFired() {}
    virtual void PlayCutscene() = 0;
    virtual const char* OperationName() const = 0;
};

// A trigger that remembers in the save that its cutscene played; when a continued game
// had got past it, the boss is brought back into the house. A game saved while the
// cutscene still played (quit or sent to the background) saves it as not played: what its
// end gives was not given yet, so it plays again.
class RememberingCutsceneTrigger : public CutsceneTrigger, public ISaveable {
public:
    bool isFinishCutScene = false;

    void Describe(engine::Fields& f) override;
    SaveRecord OnSave() override;
    void OnLoad() override;

protected:
    bool CanFire() const override { return !isFinishCutScene; }
    void MarkFired() override;
    // The record just read, after isFinishCutScene was restored.
    virtual void OnLoaded(const SaveRecord& record);
    // The cutscene it starts (its object in the cutscene manager), if there is one.
    virtual engine::GameObject* CutsceneObject() const { return nullptr; }

private:
    bool cutsceneEnded_ = false;
    engine::Subscription endWatch_;
};

}  // namespace Assets::Scripts
