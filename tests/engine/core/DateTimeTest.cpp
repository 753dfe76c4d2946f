/*
 * Checks that DateTime text survives a round trip, that the usual ISO 8601 variants are read, and
 * that malformed text is refused without touching the output.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"

using engine::DateTime;

TEST(DateTime, TextReadsBackEqual) {
    const DateTime cases[] = {
        DateTime{},
        DateTime{2024, 2, 29, 23, 59, 59, 0, false, 0},
        DateTime{2024, 5, 1, 13, 45, 12, 250000, true, 120},
        DateTime{1999, 12, 31, 0, 0, 0, 1, true, -570},
        DateTime::Now(),
    };
    for (const DateTime& d : cases) {
        SCOPED_TRACE(d.ToIso8601());
        DateTime back;
        ASSERT_TRUE(DateTime::TryParse(d.ToIso8601(), back));
        EXPECT_EQ(back, d);
    }
    EXPECT_EQ(DateTime{}.ToIso8601(), "0001-01-01T00:00:00");
    // The last field is the offset in minutes: -570 is 9 * 60 + 30 west, written -09:30. The 1
    // before the flag is a microsecond, hence .000001.
    EXPECT_EQ((DateTime{1999, 12, 31, 0, 0, 0, 1, true, -570}).ToIso8601(), "1999-12-31T00:00:00.000001-09:30");
}

TEST(DateTime, ReadsTheCommonForms) {
    // Digits past the microsecond are cut, not rounded: .1234567 reads as 123456. An offset of
    // +07:00 becomes 420 minutes, and text without one leaves the offset flag unset.
    struct Case {
        const char* text;
        DateTime want;
    } cases[] = {
        {"2024-05-01", DateTime{2024, 5, 1}},
        {"2024-05-01T13:45", DateTime{2024, 5, 1, 13, 45}},
        {"2024-05-01T13:45:12Z", DateTime{2024, 5, 1, 13, 45, 12, 0, true, 0}},
        {"2024-05-01T13:45:12.1234567+07:00", DateTime{2024, 5, 1, 13, 45, 12, 123456, true, 420}},
        {"2024-05-01 13:45:12+0200", DateTime{2024, 5, 1, 13, 45, 12, 0, true, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTime got;
        ASSERT_TRUE(DateTime::TryParse(c.text, got));
        EXPECT_EQ(got, c.want);
    }
}

TEST(DateTime, RejectsWhatIsNotADate) {
    for (const char* text : {"", "yesterday", "2023-02-29", "2024-13-01", "2024-05-01T24:00:00", "2024-05-01T10:00:00.",
                             "2024-05-01T10:00:00+5", "2024-05-01T10:00:00Zjunk", "24-05-01"}) {
        SCOPED_TRACE(text);
        // Preset to a known date, so a failed parse that wrote even part of its result would show.
        DateTime out{2000, 1, 1};
        EXPECT_FALSE(DateTime::TryParse(text, out));
        EXPECT_EQ(out, (DateTime{2000, 1, 1}));
    }
}
