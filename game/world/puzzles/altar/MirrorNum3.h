#pragma once
#include <vector>

#include "game/world/puzzles/altar/AltarMirror.h"

namespace Tallowby::AudioSystem {
class AssignAudio;
}

namespace Assets::Scripts {

// The third mirror, broken into shards scattered over the dark floors; each shard
// goes back into its own place, and with all of them it passes the beam on.
class MirrorNum3 : public AltarMirror {
  public:
    static constexpr size_t kSoundedShards = 4;

    engine::Ref<Tallowby::AudioSystem::AssignAudio> assignAudio;
    std::vector<engine::Ref<engine::GameObject>> mirrorPart;  // the shard shown for partID 1, 2, ...
    engine::Ref<engine::GameObject> lightBeamPre;
    engine::Ref<engine::GameObject> lightBeamNext;
    bool mirrorComplete = false;
    int numOfPart = 0;
    std::vector<int> lstPartActive;

    void Start() override;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void CheckComplete() override;
    bool IsRepaired() const override { return mirrorComplete; }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

  private:
    // The shard's place, or nullptr for an id the mirror has no place for.
    engine::GameObject* PartFor(int partID) const;
};

}  // namespace Assets::Scripts
