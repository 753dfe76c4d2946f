#pragma once
#include <string>
#include <vector>

#include "game/world/puzzles/altar/AltarMirror.h"

namespace engine {
class BoxCollider;
}

namespace Assets::Scripts {

// One way through a mirror: the segment coming in and the one it lights.
struct PreAndNextLightCouple {
    engine::Ref<engine::GameObject> PreLightBeam;
    engine::Ref<engine::GameObject> NextLightBeam;
    void Describe(engine::Fields& f);
};

// The second mirror, missing the piece Tobias keeps; it splits the beam, so it lights
// every couple whose incoming segment is lit.
class Mirror2Complete : public AltarMirror {
  public:
    std::vector<PreAndNextLightCouple> listLightBeam;
    engine::Ref<engine::GameObject> modelDisplay;
    engine::Ref<engine::BoxCollider> mBoxCollider;
    bool isComplete = false;
    // The split that leads nowhere: when it lights, the player is told so.
    engine::Ref<engine::GameObject> deadEndBeam;
    std::string deadEndHelpText;

    void Awake() override;
    void Start() override;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;
    void CheckComplete() override;
    bool IsRepaired() const override { return isComplete; }
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

  private:
    bool deadEndShown_ = false;
};

}  // namespace Assets::Scripts
