/*
 * Converts between the clock, calendar fields and ISO 8601 text. Parsing walks one position
 * through the text: Digits and Expect advance it only on success, and TryParse chains them,
 * checking ranges as it goes. TryParse fills a local value and copies it out only at the end, so a
 * failed parse changes nothing for the caller.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, since it indexes the table as m - 1; TryParse checks the month before it
// calls this.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads exactly n digits.
bool Digits(std::string_view s, size_t& pos, int n, int& out) {
    if (pos + static_cast<size_t>(n) > s.size()) return false;
    int v = 0;
    for (int i = 0; i < n; ++i) {
        char c = s[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<size_t>(n);
    out = v;
    return true;
}
bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    // Keeps only the part below one second, brought into 0 to 999999 even when the clock reads
    // before the epoch.
    auto us = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
    d.microsecond = static_cast<int>(us < 0 ? us + 1000000 : us);
    d.hasOffset = true;
    d.offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return d;
}

std::string DateTime::ToIso8601() const {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    std::string out(buf, static_cast<size_t>(n));
    if (microsecond > 0) {
        // Pads to six digits, then drops trailing zeros: 250000 becomes ".250000" and then ".25".
        // The value is above zero here, so the loop stops at a digit before it reaches the point.
        std::snprintf(buf, sizeof buf, ".%06d", microsecond);
        std::string frac(buf);
        while (frac.back() == '0') frac.pop_back();
        out += frac;
    }
    if (hasOffset) {
        // The sign is written on its own, because / and % on a negative number would both give
        // negative parts: -330 becomes "-05:30".
        int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
        out += buf;
    }
    return out;
}

bool DateTime::TryParse(std::string_view s, DateTime& out) {
    DateTime d;
    size_t p = 0;
    if (!Digits(s, p, 4, d.year) || !Expect(s, p, '-') || !Digits(s, p, 2, d.month) || !Expect(s, p, '-') ||
        !Digits(s, p, 2, d.day))
        return false;
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return false;
    // A date alone is accepted and leaves the time at midnight.
    if (p < s.size()) {
        if (s[p] != 'T' && s[p] != ' ') return false;
        ++p;
        if (!Digits(s, p, 2, d.hour) || !Expect(s, p, ':') || !Digits(s, p, 2, d.minute)) return false;
        if (p < s.size() && s[p] == ':' && !(++p, Digits(s, p, 2, d.second))) return false;
        if (d.hour > 23 || d.minute > 59 || d.second > 59) return false;
        if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
            ++p;
            int digits = 0, us = 0;
            while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
                // Digits past the sixth are consumed but not used, so the fraction is cut, not
                // rounded.
                if (digits < 6) us = us * 10 + (s[p] - '0');
                ++digits;
                ++p;
            }
            if (digits == 0) return false;
            // Scales a short fraction to microseconds: ".25" gives 25, and four steps make it
            // 250000.
            for (int i = digits; i < 6; ++i) us *= 10;
            d.microsecond = us;
        }
        if (p < s.size()) {
            if (s[p] == 'Z') {
                ++p;
                d.hasOffset = true;
                d.offsetMinutes = 0;
            } else if (s[p] == '+' || s[p] == '-') {
                int sign = s[p] == '-' ? -1 : 1;
                ++p;
                int oh = 0, om = 0;
                if (!Digits(s, p, 2, oh)) return false;
                // The colon is optional, so "+05:30" and "+0530" both give 330.
                if (p < s.size() && s[p] == ':') ++p;
                if (!Digits(s, p, 2, om) || oh > 23 || om > 59) return false;
                d.hasOffset = true;
                d.offsetMinutes = sign * (oh * 60 + om);
            }
        }
    }
    if (p != s.size()) return false;
    out = d;
    return true;
}

}  // namespace engine
