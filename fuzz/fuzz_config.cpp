// Configuration assets decoded into every record type the game ships, then used
// the way the game uses them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/render/Material.h"
#include "engine/services/Analytics.h"
#include "engine/services/Reachability.h"
#include "engine/services/RewardedAds.h"
#include "game/audio/PoolManager.h"
#include "game/audio/PoolableType.h"
#include "game/core/BossLevelConfig.h"
#include "game/core/EnemyData.h"
#include "game/core/GunConfig.h"
#include "game/core/InitDefaultData.h"
#include "game/core/MaxLifePoint.h"
#include "game/core/PlayerData.h"
#include "game/core/SavePointLevelConfig.h"
#include "game/cutscenes/SubData.h"
#include "game/quests/HintItem.h"
#include "game/saveload/SerializationSettings.h"

namespace {
// Parses the input once and hands the same object to each record type in turn. Decode makes a
// default T, lets its Describe drive DecodeFields, and returns the asset when no errors came back,
// null otherwise. A boss or gun config that decodes is then queried with a run of keys; for the
// other types the decode itself is the test. Refused input is a normal outcome, so a run fails by
// crashing, not by a null.
template <class T>
std::shared_ptr<T> Decode(const engine::Value& fields) {
    auto asset = std::make_shared<T>();
    engine::DecodeContext ctx;
    auto errors = engine::DecodeFields([&](engine::Fields& f) { asset->Describe(f); }, fields, ctx);
    return errors.empty() ? asset : nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;
    using namespace Assets::Scripts;
    engine::Value v;
    try {
        v = engine::Value::Parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    // Records are read by field name, so a top-level number, string or array ends here.
    if (!v.IsObject()) return 0;
    // Taken out once, before the first Decode, because all the record types share v.
    v.Erase("type");
    // Eight modes, -1 to 6, so a negative one is asked for as well.
    if (auto boss = Decode<BossLevelConfig>(v))
        for (int mode = -1; mode <= 6; ++mode) (void)boss->GetLevelBossInfo(mode);
    // The casts pass -1 to 4 whether or not the enum names those values.
    if (auto gun = Decode<GunConfig>(v))
        for (int b = -1; b <= 4; ++b) {
            (void)gun->GetDameByKey(static_cast<BulletTypeEnum>(b));
            (void)gun->GetTimeToHeal(static_cast<BulletTypeEnum>(b));
        }
    (void)Decode<EnemyData>(v);
    (void)Decode<InitDefaultData>(v);
    (void)Decode<MaxLifePoint>(v);
    (void)Decode<PlayerData>(v);
    (void)Decode<SavePointLevelConfig>(v);
    (void)Decode<SerializationSettings>(v);
    (void)Decode<Tallowby::PoolSystem::PoolableType>(v);
    (void)Decode<Tallowby::PoolSystem::PoolManager>(v);
    (void)Decode<engine::Material>(v);
    (void)Decode<engine::ReachabilityConfig>(v);
    (void)Decode<engine::AnalyticsConfig>(v);
    (void)Decode<engine::RewardedPlacements>(v);
    (void)Decode<DataForHint>(v);
    (void)Decode<SubData>(v);
    quiet.Clear();
    return 0;
}
