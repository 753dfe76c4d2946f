/*
 * Checks the authored configuration assets and the lookup rules of their types. Some tests load
 * the assets through Resources and compare values with one another, such as fewer lives in each
 * harder mode, so retuning a number can break them even when no code changes. The others fill
 * objects in memory and pin how a mode or bullet type selects its record, what a duplicate does
 * and what an unmatched key returns.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Fields.h"
#include "game/core/BossLevelConfig.h"
#include "game/core/EnemyData.h"
#include "game/core/GameModeEnum.h"
#include "game/core/GunConfig.h"
#include "game/core/MaxLifePoint.h"
#include "game/core/PlayerData.h"
#include "game/core/SavePointLevelConfig.h"
#include "game/saveload/SerializationSettings.h"

namespace Assets::Scripts {
namespace {

using engine::Resources;

TEST(ConfigAssets, EveryAuthoredAssetLoads) {
    // Drops cached assets so the loads below do not reuse what an earlier test left behind.
    Resources::ClearCache();
    EXPECT_TRUE(Resources::Load<BossLevelConfig>("BossLevelConfig"));
    EXPECT_TRUE(Resources::Load<GunConfig>("GunConfig"));
    EXPECT_TRUE(Resources::Load<MaxLifePoint>("MaxLifePoint"));
    EXPECT_TRUE(Resources::Load<SavePointLevelConfig>("SavePointLevelConfig"));
    EXPECT_TRUE(Resources::Load<PlayerData>("PlayerData"));
    EXPECT_TRUE(Resources::Load<SerializationSettings>("SerializationSettings"));
    auto enemy = Resources::Load<EnemyData>("EnemyData");
    ASSERT_TRUE(enemy);
    // The pointer is dereferenced next, so a null one has to stop the test here.
    ASSERT_NE(enemy->First(), nullptr);
    EXPECT_GT(enemy->First()->chasingSpeed, 0.f);
    // Of another type: nothing.
    EXPECT_FALSE(Resources::Load<GunConfig>("PlayerData"));
}

TEST(ConfigAssets, AuthoredModesGetHarderInOrder) {
    auto boss = Resources::Load<BossLevelConfig>("BossLevelConfig");
    auto lives = Resources::Load<MaxLifePoint>("MaxLifePoint");
    auto savePoints = Resources::Load<SavePointLevelConfig>("SavePointLevelConfig");
    auto player = Resources::Load<PlayerData>("PlayerData");
    auto enemy = Resources::Load<EnemyData>("EnemyData");
    ASSERT_TRUE(boss && lives && savePoints && player && enemy);
    // Starts at 1 because each mode is compared with the one below it: 0-1, 1-2, 2-3 and 3-4.
    for (int mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        EXPECT_GT(boss->GetLevelBossInfo(mode).chasingSpeed, boss->GetLevelBossInfo(mode - 1).chasingSpeed);
        EXPECT_LT(boss->GetLevelBossInfo(mode).timeToOpenDoor, boss->GetLevelBossInfo(mode - 1).timeToOpenDoor);
        // GetByMode returns an optional here, which holds a value for modes 0 to 4, so the loop
        // must stay in that range.
        EXPECT_LT(*lives->GetByMode(mode), *lives->GetByMode(mode - 1));
        EXPECT_LT(savePoints->GetByMode(mode)->timeCountDown, savePoints->GetByMode(mode - 1)->timeCountDown);
    }
    // A player can outrun the boss up to Normal.
    float baseChase = enemy->First()->chasingSpeed;
    // The boss record's speed is a factor on the enemy's base speed, not a speed by itself. Mode 2
    // is Normal; harder modes are not held to this limit.
    EXPECT_LT(baseChase * boss->GetLevelBossInfo(2).chasingSpeed, player->StandSpeed);
    EXPECT_GT(player->StandSpeed, player->CrouchSpeed);
}

TEST(ConfigAssets, ModeValueSelectsItsRecordAndAnyOtherPlaysAsEasy) {
    BossLevelConfig boss;
    // Each record gets its own value, so the vision returned identifies the record chosen.
    boss.PracticeMode.vision = 0.5f;
    boss.EasyMode.vision = 1.f;
    boss.NormalMode.vision = 2.f;
    boss.HardMode.vision = 3.f;
    boss.ExtremeMode.vision = 4.f;
    MaxLifePoint lives{};
    lives.Practice = 10, lives.Easy = 11, lives.Normal = 12, lives.Hard = 13, lives.Extreme = 14;
    SavePointLevelConfig savePoints;
    // The last three rows lie outside 0 to 4: the boss lookup falls back to Easy, vision 1, while
    // the other two report no match.
    struct Case {
        int mode;
        float vision;
        std::optional<int> lives;
        const LevelSavePointInfo* savePoint;
    } cases[] = {
        {0, 0.5f, 10, &savePoints.PracticeMode}, {1, 1.f, 11, &savePoints.EasyMode},
        {2, 2.f, 12, &savePoints.NormalMode},    {3, 3.f, 13, &savePoints.HardMode},
        {4, 4.f, 14, &savePoints.ExtremeMode},   {7, 1.f, std::nullopt, nullptr},
        {-1, 1.f, std::nullopt, nullptr},        {5, 1.f, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(boss.GetLevelBossInfo(c.mode).vision, c.vision);
        EXPECT_EQ(lives.GetByMode(c.mode), c.lives);
        // Compares addresses, so the lookup must return the record inside savePoints and not a
        // copy.
        EXPECT_EQ(savePoints.GetByMode(c.mode), c.savePoint);
    }
}

TEST(ConfigAssets, GunLookupUsesTheFirstMatchAndZeroWhenMissing) {
    GunConfig gun;
    engine::DecodeContext ctx;
    // Bullet type 1 appears twice, with 25 before 99, so the expected 25 shows that the first
    // match wins.
    engine::DecodeDescribed(engine::Value::Parse(R"({"data": [
        {"bulletType": 1, "dame": 25, "timeToHeal": 20.5},
        {"bulletType": 2, "dame": 100, "timeToHeal": 45},
        {"bulletType": 1, "dame": 99, "timeToHeal": 1}]})"),
                            gun, ctx);
    EXPECT_EQ(gun.GetDameByKey(BulletTypeEnum::Normal), 25);
    EXPECT_EQ(gun.GetTimeToHeal(BulletTypeEnum::Normal), 20.5f);
    EXPECT_EQ(gun.GetDameByKey(BulletTypeEnum::Special), 100);
    EXPECT_EQ(gun.GetDameByKey(BulletTypeEnum::Default), 0);
    EXPECT_EQ(gun.GetTimeToHeal(BulletTypeEnum::Default), 0.f);
    GunConfig empty;
    EXPECT_EQ(empty.GetDameByKey(BulletTypeEnum::Normal), 0);
    EXPECT_EQ(empty.GetTimeToHeal(BulletTypeEnum::Normal), 0.f);
}

}  // namespace
}  // namespace Assets::Scripts
