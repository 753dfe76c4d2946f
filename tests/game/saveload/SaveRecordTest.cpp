#include <gtest/gtest.h>

#include <limits>

#include "game/saveload/SaveRecord.h"

using Assets::Scripts::SaveRecord;

TEST(SaveRecord, ReadsNameTheFieldThatIsMissingOrMistyped) {
    SaveRecord r;
    r.Set("s", "text").Set("n", nullptr).Set("i", 3);
    try {
        r.Get<int>("s");
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'s'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(r.Get<int>("missing"), std::runtime_error);
    EXPECT_THROW(r.Get<bool>("n"), std::runtime_error);
    EXPECT_EQ(r.Get<int>("missing", 5), 5);
    EXPECT_EQ(r.Get<int>("n", 6), 6);
    EXPECT_THROW(r.Get<engine::Vector3>("i", {}), std::runtime_error);  // present but of the wrong kind
}

TEST(SaveRecord, ConvertsBetweenTheNumberKindsAsAReaderWould) {
    SaveRecord r(engine::Value::Parse(R"({"one": 1, "f": 2.0, "t": true, "big": 1e12})"));
    EXPECT_TRUE(r.Get<bool>("one"));
    EXPECT_EQ(r.Get<int>("f"), 2);
    EXPECT_EQ(r.Get<int>("t"), 1);
    EXPECT_EQ(r.Get<float>("one"), 1.f);
    EXPECT_THROW(r.Get<int>("big"), std::runtime_error);
}

TEST(SaveRecord, NonFiniteFloatsAreKeptAsNull) {
    SaveRecord r;
    r.Set("nan", std::numeric_limits<float>::quiet_NaN());
    r.Set("v", engine::Vector3{1.f, std::numeric_limits<float>::infinity(), 2.f});
    EXPECT_EQ(r.value().Dump(), R"({"nan": null, "v": {"x": 1.0, "y": null, "z": 2.0}})");
    EXPECT_EQ(r.Get<float>("nan", 4.f), 4.f);
    EXPECT_EQ(r.Get<engine::Vector3>("v"), (engine::Vector3{1.f, 0.f, 2.f}));
}

TEST(SaveRecord, ANonObjectIsNoRecord) {
    EXPECT_TRUE(SaveRecord(engine::Value(3)).IsNull());
    EXPECT_TRUE(SaveRecord::Null().IsNull());
    EXPECT_FALSE(SaveRecord().IsNull());
    EXPECT_EQ(SaveRecord().value().Dump(2), "{}");
}
