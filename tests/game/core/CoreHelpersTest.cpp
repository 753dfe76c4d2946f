/*
 * Pins small helpers: an approximate float comparison, typed access to stored preferences, fixed
 * names and a deep copier. The copier tests declare their own types; a type can be cloned when it
 * lists its members in Describe, and the copy follows nested objects, vectors and shared pointers
 * from there.
 */
#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "game/core/GameConstant.h"
#include "game/core/PlayerPrefsKey.h"
#include "game/core/Prefs.h"
#include "game/utilities/FastMathf.h"
#include "game/utilities/ObjectCopier.h"
#include "support/Harness.h"

using Assets::Scripts::Prefs;
using Assets::Scripts::PlayerPrefsKey;
using Tallowby::Utilities::FastMathf;
using Tallowby::Utilities::ObjectCopier;

namespace {

TEST(FastMathf, BoundIsInclusive) {
    struct Case {
        float a, b, t;
        bool expected;
    };
    // The row with -1 and 1 differs by exactly its tolerance of 2, so equality counts as close.
    // The last row has a above b and differs by 0.02, over its 0.01, so the sign of the difference
    // must not matter.
    const Case cases[] = {
        {1.0, 1.01, 0.01, true},   // at the bound
        {1.0f, 1.0101f, 0.01f, false},  // just above it
        {5.0, 5.0, 0.0, true},
        {-1.0, 1.0, 2.0, true},
        {10.0, 9.98, 0.01, false},
    };
    for (auto& c : cases) EXPECT_EQ(FastMathf::FastApproximately(c.a, c.b, c.t), c.expected) << c.a << " " << c.b;
}

TEST(Prefs, AbsentKeysAndRoundTrips) {
    wmtest::Harness h;
    EXPECT_FALSE(Prefs::Exist("Nope"));
    EXPECT_EQ(Prefs::GetFloat("Nope"), 0.0f);
    EXPECT_EQ(Prefs::GetString("Nope"), "");
    EXPECT_EQ(Prefs::GetInt("Nope", 7), 7);
    Prefs::SetSaveGameName("slot.json");
    EXPECT_EQ(Prefs::GetString(PlayerPrefsKey::SaveGameFileName), "slot.json");
    // The name is read both by key and by its own getter, so setter and getter must agree on the
    // key.
    EXPECT_EQ(Prefs::GetSaveGameName(), "slot.json");
    Prefs::SetCurrentLanguage("Italia");
    EXPECT_EQ(Prefs::GetString("CurrentLanguage"), "Italia");
    EXPECT_EQ(Prefs::BoolToInt(true), 1);
    // A negative number still converts to true; zero is the false value.
    EXPECT_TRUE(Prefs::IntToBool(-3));
    EXPECT_FALSE(Prefs::IntToBool(0));
}

TEST(GameConstant, NamesThatFilesAndServicesRelyOn) {
    // The literals are repeated here so that changing a constant fails the test, since stored data
    // and scenes are found by these strings.
    EXPECT_STREQ(Assets::Scripts::GameConstant::NAME_FILE_SAVE, "Gamedata.json");
    EXPECT_EQ(Assets::Scripts::GameConstant::SceneDarkfloors, "DARKFLOORS");
    EXPECT_EQ(Assets::Scripts::GameConstant::SceneCredit, "CREDITscene");
    EXPECT_STREQ(PlayerPrefsKey::IsOnSkipIntro, "skipIntro");
    EXPECT_STREQ(PlayerPrefsKey::Current_Game_Mode, "GameMode");
    EXPECT_STREQ(PlayerPrefsKey::ID_LANGUAGE, "IDLanguage");
}

struct Inner {
    std::vector<int> values;
    std::string label;
    void Describe(engine::Fields& f) {
        f.Field("values", values);
        f.Field("label", label);
    }
};
struct Outer {
    float speed = 0;
    std::shared_ptr<Inner> inner;
    std::vector<Inner> list;
    void Describe(engine::Fields& f) {
        f.Field("speed", speed);
        f.Field("inner", inner);
        f.Field("list", list);
    }
};
// Has no Describe, so Clone must reject it at run time; the call still compiles.
struct Opaque {
    int x = 0;
};

TEST(ObjectCopier, DeepCopyIsIndependent) {
    Outer o;
    o.speed = 0.1f;
    o.inner = std::make_shared<Inner>(Inner{{1, 2, 3}, "in"});
    o.list = {Inner{{4}, "a"}, Inner{{}, "b"}};
    auto copy = ObjectCopier::Clone(&o);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->speed, 0.1f);
    ASSERT_NE(copy->inner, nullptr);
    EXPECT_NE(copy->inner.get(), o.inner.get()) << "nested objects are copied, not shared";
    EXPECT_EQ(copy->inner->values, (std::vector<int>{1, 2, 3}));
    // The source now holds four values, and the copy must stay at three.
    o.inner->values.push_back(9);
    EXPECT_EQ(copy->inner->values.size(), 3u);
    EXPECT_EQ(copy->list[1].label, "b");
}

TEST(ObjectCopier, NullSourceAndUndescribedType) {
    // Null is accepted and gives null back, unlike the undescribed type below, which throws.
    EXPECT_EQ(ObjectCopier::Clone<Outer>(static_cast<const Outer*>(nullptr)), nullptr);
    Opaque op;
    try {
        ObjectCopier::Clone(&op);
        FAIL() << "an undescribed type must not be copied";
    } catch (const Tallowby::Utilities::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "The type must be serializable.");
        EXPECT_EQ(e.ParamName(), "source");
    }
}

}  // namespace
