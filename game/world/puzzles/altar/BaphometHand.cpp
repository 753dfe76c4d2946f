/*
 * Swaps the gem in the statue's hand and recolours the beam to match. Taking the red ruby switches
 * the first segment off; setting the quartz switches it on again in the pale colour. Two saved
 * flags, hasRedRuby and HasQuartzRuby, decide what Use accepts and let a loaded hand rebuild the
 * quartz state. Play and load both light the pale beam through LightPaleBeam, which also starts a
 * delayed check of the final segment.
 */
#include "game/world/puzzles/altar/BaphometHand.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "game/core/GameConstant.h"
#include "game/player/PlayerController.h"
#include "game/world/ItemBase.h"
#include "game/world/ItemKinds.h"
#include "game/world/WorldUse.h"
#include "game/world/puzzles/altar/AltarUse.h"
#include "game/world/puzzles/altar/LightBeamFinal.h"
#include "game/world/puzzles/altar/LightBeamListCondition.h"

namespace Assets::Scripts {

engine::Material* BaphometHand::BeamMaterial() {
    if (lightBeamMaterial.empty()) return nullptr;
    auto m = engine::Resources::Load<engine::Material>(lightBeamMaterial);
    return m.get();  // the asset cache keeps it
}

void BaphometHand::SetBeamColor(const engine::Color& c) {
    if (engine::Material* m = BeamMaterial()) m->SetColor(engine::Material::kMainColor, c);
}

void BaphometHand::Awake() {
    if (!boxCollider) boxCollider.Reset(GetComponent<engine::BoxCollider>());
}

void BaphometHand::Start() {
    if (hasRedRuby) {
        // The colour lives in the cached material, not in this component, so red is set outright
        // instead of relying on what the material last held.
        SetBeamColor(kRed);
        SeatRuby();
    }
}

void BaphometHand::SeatRuby() {
    RubyStone* ruby = redRuby.Get();
    if (!ruby) return;
    // Without a BeamPoint child the ruby keeps its position, but its layer is still changed below.
    if (engine::Transform* p = AltarUse::FindDeep(transform(), "BeamPoint"))
        ruby->transform()->SetPosition(p->position());
    ItemBase::SetLayerModel(ruby->gameObject(), WorldUse::OutOfReachLayer());
}

engine::GameObject* BaphometHand::Use(engine::GameObject* itemCaring, engine::Transform* holdItemPosition,
                                      engine::Transform*) {
    if (hasRedRuby) {
        if (RubyStone* ruby = redRuby.Get()) {
            ruby->isShowHintActive = true;
            ruby->Use(itemCaring, holdItemPosition, nullptr);
        }
        // Cleared even when the ruby reference is empty, so the next Use can go on to the quartz
        // branch.
        hasRedRuby = false;
        // If this object carries a LightBeamFirst, disabling it raises the event that puts out the
        // other segments.
        if (lightFirst) lightFirst->SetActive(false);
        AltarUse::Track(GameConstant::Get_red_ruby);
        return itemCaring;
    }
    if (!HasQuartzRuby && AltarUse::Holds<QuartzRuby>(itemCaring)) {
        if (quartzObj) quartzObj->SetActive(true);
        // Must be set before LightPaleBeam: relighting the chain may enable the final segment
        // within that call, and its OnEnable reads this flag.
        HasQuartzRuby = true;
        // The player lets go of the item before it is hidden, so no inactive object stays in hand.
        if (PlayerController* p = PlayerController::Instance()) p->DropItem();
        itemCaring->SetActive(false);
        if (boxCollider) boxCollider->SetEnabled(false);
        LightPaleBeam();
        WorldUse::MarkUsed(gameObject());
        WorldUse::MarkUsed(itemCaring);
        WorldUse::CheckQuestComplete(WorldUse::QuestIdOf(itemCaring));
        AltarUse::Track(GameConstant::Use_quart_ruby);
        return itemCaring;
    }
    return nullptr;
}

void BaphometHand::LightPaleBeam() {
    SetBeamColor(kPale);
    if (lightFirst) lightFirst->SetActive(true);
    StartCoroutine(CheckFinalLater());
}

// The chain relights at once; when it already reached the statue, the light counts
// a moment later.
engine::Routine BaphometHand::CheckFinalLater() {
    // The test looks at the chain as it stands 0.5 s after lighting; a final segment that is dark
    // by then completes nothing.
    co_await engine::WaitForSeconds(kFinalCheckDelay);
    if (lightFinal && lightFinal->gameObject()->activeInHierarchy() && lightBeamCondition)
        lightBeamCondition->CompleteLight();
}

// The lasting effects of setting the quartz, replayed for a loaded game: no item is dropped,
// marked or tracked a second time.
void BaphometHand::ApplyQuartz() {
    if (quartzObj) quartzObj->SetActive(true);
    if (boxCollider) boxCollider->SetEnabled(false);
    LightPaleBeam();
}

std::string BaphometHand::GetKey() { return name(); }

SaveRecord BaphometHand::OnSave() {
    SaveRecord r;
    r.Set("hasRedRuby", hasRedRuby);
    r.Set("hasQuartzRuby", HasQuartzRuby);
    return r;
}

void BaphometHand::OnLoad() {
    auto r = WorldUse::Record(GetKey());
    if (!r) return;
    hasRedRuby = r->Get("hasRedRuby", hasRedRuby);
    HasQuartzRuby = r->Get("hasQuartzRuby", HasQuartzRuby);
    if (HasQuartzRuby) ApplyQuartz();
}

void BaphometHand::Describe(engine::Fields& f) {
    f.Field("redRuby", redRuby);
    f.Field("quartzObj", quartzObj);
    f.Field("boxCollider", boxCollider);
    f.Field("lightFirst", lightFirst);
    f.Field("lightFinal", lightFinal);
    f.Field("lightBeamCondition", lightBeamCondition);
    f.Field("lightBeamMaterial", lightBeamMaterial);
    f.Field("hasRedRuby", hasRedRuby);
    f.Field("HasQuartzRuby", HasQuartzRuby);
}

}  // namespace Assets::Scripts

WM_REGISTER_COMPONENT(Assets::Scripts::BaphometHand, "BaphometHand");
