#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time of day, as the game records moments (a hint unlocked,
// a save written). Text form is ISO 8601: "2024-05-01T13:45:12.25+02:00"; the
// fraction is left out when zero and the offset when it is not known.
// The default value, 0001-01-01T00:00:00, stands for "never".
struct DateTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int microsecond = 0;
    bool hasOffset = false;
    int offsetMinutes = 0;  // east of UTC

    // The current local date and time, with the local UTC offset.
    static DateTime Now();
    // False (out untouched) when text is not an ISO 8601 date-time.
    static bool TryParse(std::string_view text, DateTime& out);

    std::string ToIso8601() const;
    bool IsNever() const { return *this == DateTime{}; }
    bool operator==(const DateTime&) const = default;
};

}  // namespace engine
