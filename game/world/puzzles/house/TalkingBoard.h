#pragma once
// The talking-board table in the chapel: four objects set on its chairs and three
// candles lit with the lighter wake the board.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/saveload/ISaveable.h"
#include "game/world/IUse.h"

namespace engine {
class Animator;
class BoxCollider;
class Light;
}  // namespace engine

namespace Assets::Scripts {

class OuijaTable : public engine::Component, public ISaveable {
public:
    bool isAllCandleLightUp = false;
    bool isAllTableHadItems = false;
    int requireCandleNumber = 3;
    int numOfCandle = 0;
    int requireItemNumber = 4;
    int numOfItem = 0;
    std::vector<engine::Ref<engine::Light>> lightGroup;
    engine::Ref<engine::Light> lightCandle;
    engine::Ref<engine::Animator> ouijaClosetTableAnim;
    engine::Ref<engine::Animator> ouijaAnim;
    float defaultInsensity = 1;
    bool isComplete = false;

    void CandelUpdate();
    void UpdateItemOnChair();
    // The flicker's factor for the count of objects now on the chairs; 0 for none.
    static float FlickerFactor(int count);

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Start() override;
    void Describe(engine::Fields& f) override;

private:
    void CheckTable();
    void SetLights(bool on);
    engine::Routine Flicker(float factor);
    engine::Routine PlayAgainIfItsCutsceneDidNotEnd();
    bool wired_ = false;
    void Wire();
};

class OuijaChair : public engine::Component, public IUse, public ISaveable {
public:
    engine::Ref<engine::GameObject> itemDisplay;
    std::string requireItemName;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<OuijaTable> ouijaTable;
    std::string helpText;
    bool isActive = false;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Start() override;
    void Describe(engine::Fields& f) override;

private:
    void EnsureDisplay();
    // Without an authored display the chair shows a copy of its object's look.
    void BuildDisplay();
};

class CandleControl : public engine::Component, public IUse, public ISaveable {
public:
    engine::Ref<OuijaTable> ouijaTable;
    engine::Ref<engine::GameObject> Fire;
    bool isActive = false;

    engine::GameObject* Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                            engine::Transform* charactorPos) override;

    std::string GetKey() override;
    SaveRecord OnSave() override;
    void OnLoad() override;

    void Awake() override;
    void Describe(engine::Fields& f) override;

private:
    void LightUp();
    // A candle built without its flame gets one: a small glowing tip with a light.
    void BuildFire();
};

}  // namespace Assets::Scripts
