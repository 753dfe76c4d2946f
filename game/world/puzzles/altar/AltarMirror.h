#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace Assets::Scripts {

// What the five mirrors share: each listens for any segment of the beam lighting up
// and answers with its completion check, which passes the beam on once it is mended.
class AltarMirror : public engine::Component, public IUse, public ISaveable {
  public:
    void Awake() override;
    // Whether the mirror is mended; when it is, lights what follows a lit incoming segment.
    virtual void CheckComplete() = 0;
    // Whether it is mended, for the console and tests.
    virtual bool IsRepaired() const = 0;
    std::string GetKey() override;
    void Describe(engine::Fields& f) override;

  protected:
    // Turns the mirror to halve the angle between the beam coming in and the one going out.
    void FaceBeams(engine::GameObject* pre, engine::GameObject* next);

  private:
    engine::Subscription beamEnabled_;
};

}  // namespace Assets::Scripts
