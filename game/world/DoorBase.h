#pragma once
#include <memory>
#include <string>

#include "game/quests/QuestObject.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// What every door has: its number, its quest and its lock and unlock sounds.
class DoorBase : public QuestObject {
public:
    int IDDoor = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    std::shared_ptr<engine::AudioClip> audioClipLock;
    std::shared_ptr<engine::AudioClip> audioClipUnLock;
    std::string Name;  // not read

    virtual int GetIDDoor() const { return IDDoor; }
    virtual std::string GetName() const;
    void PlaySoundLock();
    void PlaySoundUnlock();
    void Describe(engine::Fields& f) override;

private:
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace Assets::Scripts
