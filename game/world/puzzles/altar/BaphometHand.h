#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class BoxCollider;
struct Material;
}  // namespace engine

namespace Assets::Scripts {

class LightBeamFinal;
class LightBeamListCondition;
class RubyStone;

// The statue's raised hand. It holds the red ruby that lights the red beam; the
// player takes the ruby (the beam dies) and sets the pale quartz in its place,
// which lights the pale beam through every mended mirror.
class BaphometHand : public engine::Component, public IUse, public ISaveable {
  public:
    static constexpr float kFinalCheckDelay = 0.5f;
    static inline const engine::Color kRed{1, 0.1134841f, 0, 1};
    static inline const engine::Color kPale{1, 0.7948527f, 0.6839622f, 1};

    engine::Ref<RubyStone> redRuby;
    engine::Ref<engine::GameObject> quartzObj;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::GameObject> lightFirst;
    engine::Ref<LightBeamFinal> lightFinal;
    engine::Ref<LightBeamListCondition> lightBeamCondition;
    std::string lightBeamMaterial = "LightBeam";  // the shared material every segment draws with
    bool hasRedRuby = true;
    bool HasQuartzRuby = false;

    void Awake() override;
    void Start() override;
    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;
    void Describe(engine::Fields& f) override;

    // The beam's material, or nullptr when the asset is missing.
    engine::Material* BeamMaterial();

  private:
    void SetBeamColor(const engine::Color& c);
    void LightPaleBeam();
    void ApplyQuartz();
    engine::Routine CheckFinalLater();
    // The red ruby sits in the palm, out of the look ray's reach: the hand hands it over.
    void SeatRuby();
};

}  // namespace Assets::Scripts
