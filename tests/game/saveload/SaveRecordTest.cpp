/*
 * Checks save records from three sides: fields set in code or parsed from JSON, typed reads, and
 * printed text. A read converts, takes the caller's default or throws, depending on what is
 * stored. The last test runs a table of records through both the direct writer and the value's own
 * printing and compares the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/saveload/SaveRecord.h"

using Assets::Scripts::SaveRecord;

// Missing and null behave alike: a plain Get throws, and a Get with a default returns the default.
// A default does not excuse a field that holds the wrong kind.
TEST(SaveRecord, ReadsNameTheFieldThatIsMissingOrMistyped) {
    SaveRecord r;
    r.Set("s", "text").Set("n", nullptr).Set("i", 3);
    // Caught by hand because the message matters: it has to carry the field name in quotes.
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
    // 1e12 is far beyond a 32-bit int, so the read throws rather than handing back a truncated
    // number.
    EXPECT_THROW(r.Get<int>("big"), std::runtime_error);
}

// Null reads back differently by place: a scalar takes the caller's default, here 4, while a null
// vector component becomes 0, so {1, inf, 2} returns as {1, 0, 2}.
TEST(SaveRecord, NonFiniteFloatsAreKeptAsNull) {
    SaveRecord r;
    r.Set("nan", std::numeric_limits<float>::quiet_NaN());
    r.Set("v", engine::Vector3{1.f, std::numeric_limits<float>::infinity(), 2.f});
    EXPECT_EQ(r.value().Dump(), R"({"nan": null, "v": {"x": 1.0, "y": null, "z": 2.0}})");
    EXPECT_EQ(r.Get<float>("nan", 4.f), 4.f);
    EXPECT_EQ(r.Get<engine::Vector3>("v"), (engine::Vector3{1.f, 0.f, 2.f}));
}

// A record built from the number 3 is null, but a default-built one is an empty object and prints
// as {}.
TEST(SaveRecord, ANonObjectIsNoRecord) {
    EXPECT_TRUE(SaveRecord(engine::Value(3)).IsNull());
    EXPECT_TRUE(SaveRecord::Null().IsNull());
    EXPECT_FALSE(SaveRecord().IsNull());
    EXPECT_EQ(SaveRecord().value().Dump(2), "{}");
}

// The save writer prints records straight from their fields: the text must be exactly what
// the record's value prints, for every kind of field and at any depth in the document.
TEST(SaveRecord, WrittenTextIsWhatItsValuePrints) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::pair<const char*, SaveRecord>> cases;
    cases.emplace_back("empty", SaveRecord());
    {
        SaveRecord r;
        r.Set("b", true).Set("i", -7).Set("f", 0.1f).Set("whole", 3.0f).Set("nan", std::nanf(""));
        r.Set("v", engine::Vector3{1.5f, -inf, 1e-7f}).Set("s", "plain").Set("esc", "quote \" tab\t \xC3\xA9");
        r.Set("none", nullptr).Set("date", engine::DateTime{2024, 2, 29, 8, 0, 0});
        r.Set("names", std::vector<std::string>{"a", "b"}).Set("ids", std::vector<int>{}).Set("ints", std::vector<int>{1, 2});
        r.SetValue("raw", engine::Value::Parse(R"({"deep": [1, {"x": null}], "e": {}})"));
        r.Set("i", 8);  // replaced in place, keeps its position
        cases.emplace_back("every kind", std::move(r));
    }
    cases.emplace_back("read from a file", SaveRecord(engine::Value::Parse(R"({"a": 1, "v": {"x": 1.0}})")));
    {
        // Mixes a parsed field with one set afterwards, so both origins have to print in one text.
        SaveRecord r(engine::Value::Parse(R"({"a": 1})"));
        r.Set("b", engine::Vector3{0, 1, 2});
        cases.emplace_back("read, then changed", std::move(r));
    }
    // Four records, two indents and two depths make 16 comparisons; the trace names the
    // combination that failed.
    for (auto& [name, record] : cases)
        for (int indent : {-1, 2})
            for (int depth : {0, 2}) {
                SCOPED_TRACE(std::string(name) + " indent " + std::to_string(indent) + " depth " + std::to_string(depth));
                std::string written, printed;
                record.WriteJson(written, indent, depth);
                record.value().DumpTo(printed, indent, depth);
                EXPECT_EQ(written, printed);
                EXPECT_EQ(record.ToValue(), record.value());
            }
    // Index 1 is the "every kind" record, so a case inserted before it would shift these reads.
    // They expect the replaced 8, not -7, and 0 where minus infinity was stored.
    EXPECT_EQ(cases[1].second.Get<int>("i"), 8);
    EXPECT_EQ(cases[1].second.Get<engine::Vector3>("v"), (engine::Vector3{1.5f, 0.f, 1e-7f}));
    EXPECT_EQ(cases[1].second.Get<std::vector<int>>("ints"), (std::vector<int>{1, 2}));
    EXPECT_EQ(cases[1].second.Get<engine::DateTime>("date"), (engine::DateTime{2024, 2, 29, 8, 0, 0}));
}
