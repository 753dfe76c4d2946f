/*
 * Checks how JSON text turns into values and back. Parsing is tested for member order, repeated
 * keys, malformed input and number ranges. Writing is tested against an exact indented layout,
 * which must also survive being parsed and written again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Value.h"

using engine::Value;

TEST(Value, ParseKeepsFileOrderAndARepeatedKeyTakesTheLastValue) {
    std::string text = "{\"z\": 1, \"a\": [true, null, \"s\"], \"z\": 2";
    for (int i = 0; i < 40; ++i) text += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
    text += ", \"k3\": \"again\"}";
    Value v = Value::Parse(text);
    ASSERT_TRUE(v.IsObject());
    // "z", "a" and k0 to k39 make 42 members; the repeated "z" and "k3" replace values and add
    // none.
    EXPECT_EQ(v.size(), 42u);
    EXPECT_EQ(v.AsObject()[0].first, "z");
    EXPECT_EQ(v["z"].AsInt(), 2);
    // The order is z, a, k0, k1, k2, k3, so the repeat left "k3" at index 5.
    EXPECT_EQ(v.AsObject()[5].first, "k3");  // repeated beyond the first members too
    EXPECT_EQ(v["k3"].AsString(), "again");
    EXPECT_EQ(v["a"].size(), 3u);
    EXPECT_EQ(v["a"][2].AsString(), "s");
}

TEST(Value, ParseReportsMalformedText) {
    for (const char* bad : {"", "{", "{\"a\": }", "[1,]", "{\"a\": 1} x", "nul"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Value::Parse(bad), std::runtime_error);
    }
}

TEST(Value, WholeFloatsReadAsIntegersOnlyWithinRange) {
    EXPECT_EQ(Value::Parse("3.0").AsInt(), 3);
    // -9e18 still fits in 64 bits, whose lower limit is about -9.22e18. The numbers below are too
    // large, except 2.5, which isn't whole.
    EXPECT_EQ(Value::Parse("-9.0e18").AsInt(), static_cast<int64_t>(-9e18));
    for (const char* text : {"2.58889e19", "-1e19", "1e300", "2.5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Value::Parse(text).AsInt(), std::runtime_error);
    }
}

TEST(Value, IndentedTextIsTheSaveLayout) {
    Value v = Value::MakeObject();
    v.Set("f", Value(0.1f));
    // A whole float keeps its ".0" in the text, which sets it apart from an integer.
    v.Set("whole", Value(3.0f));
    v.Set("d", Value(0.1));
    v.Set("text", Value("a \"q\" \xC3\xA9\n"));
    v.Set("empty", Value::MakeObject());
    v.Set("list", Value(Value::Array{Value(1), Value(-2)}));
    EXPECT_EQ(v.Dump(2), "{\n  \"f\": 0.1,\n  \"whole\": 3.0,\n  \"d\": 0.1,\n  \"text\": \"a \\\"q\\\" \xC3\xA9\\n\",\n"
                         "  \"empty\": {},\n  \"list\": [\n    1,\n    -2\n  ]\n}");
    EXPECT_EQ(Value::Parse(v.Dump(2)).Dump(2), v.Dump(2));
}
