#pragma once
#include <string>

#include "engine/core/Component.h"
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

// A trigger that remembers in the save that it fired; when a continued game had
// got past it, the boss is brought back into the house.
class RememberingCutsceneTrigger : public CutsceneTrigger, public ISaveable {
public:
    bool isFinishCutScene = false;

    void Describe(engine::Fields& f) override;
    SaveRecord OnSave() override;
    void OnLoad() override;

protected:
    bool CanFire() const override { return !isFinishCutScene; }
    void MarkFired() override { isFinishCutScene = true; }
    // The record just read, after isFinishCutScene was restored.
    virtual void OnLoaded(const SaveRecord& record);
};

}  // namespace Assets::Scripts
