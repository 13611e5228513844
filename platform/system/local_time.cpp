// Local date and time: from the system's calendar clock and time zone, or from the manual clock's own
// calendar while one is in force; and the date-time text patterns.
#include <time.h>

#include <chrono>
#include <cstdio>

#include "pylplatform/system/clock.h"

namespace plat {

namespace {

// Turns calendar dates into milliseconds since 1 January 1970 and back, so that a manual clock can
// keep its calendar as a base plus elapsed ticks. LocalNow asks the manual clock in force first,
// and otherwise the system clock in the system's time zone. FormatDateTime writes a date as text
// by replacing the field letters in a pattern.
constexpr std::int64_t kMsPerDay = 86'400'000;

// No time zone or daylight saving enters here. The month must be 1 to 12; a day past the month's
// end runs on, so 30 February 2023 counts as 2 March.
std::int64_t ToCivilMs(const DateTime& when) {
    using namespace std::chrono;
    const sys_days day =
        year{when.Year} / month{static_cast<unsigned>(when.Month)} / std::chrono::day{static_cast<unsigned>(when.Day)};
    return static_cast<std::int64_t>(day.time_since_epoch().count()) * kMsPerDay +
           ((when.Hour * 60LL + when.Minute) * 60LL + when.Second) * 1000LL + when.Millisecond;
}

DateTime FromCivilMs(std::int64_t ms) {
    using namespace std::chrono;
    // Plain division would round towards zero and leave a negative rest. With ms = -1 the day is
    // -1 and the rest 86,399,999, which reads 23:59:59.999 on 31 December 1969.
    const auto dayCount = (ms >= 0 ? ms : ms - (kMsPerDay - 1)) / kMsPerDay;  // floor division
    std::int64_t rest = ms - dayCount * kMsPerDay;
    const year_month_day ymd{sys_days{days{dayCount}}};
    DateTime when;
    when.Year = static_cast<int>(ymd.year());
    when.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    when.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    when.Millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    when.Second = static_cast<int>(rest % 60);
    rest /= 60;
    when.Minute = static_cast<int>(rest % 60);
    when.Hour = static_cast<int>(rest / 60);
    return when;
}

void AppendNumber(std::string& out, int value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    out += buffer;
}

}  // namespace

// Stores the date together with the tick at which it held; LocalTime adds the ticks since then. A
// base of 12:00:00 set at tick 500 reads 12:00:01 at tick 1500.
void ManualClock::SetLocalTime(const DateTime& when) {
    localBaseMs_.store(ToCivilMs(when));
    localBaseTick_.store(Now());
}

DateTime ManualClock::LocalTime() const {
    return FromCivilMs(localBaseMs_.load() + TickDiff(Now(), localBaseTick_.load()));
}

DateTime LocalNow() {
    if (const ManualClock* manual = ActiveManualClock()) return manual->LocalTime();
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    if (::localtime_r(&seconds, &parts) == nullptr) return DateTime{};
    DateTime when;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
    when.Year = parts.tm_year + 1900;
    when.Month = parts.tm_mon + 1;
    when.Day = parts.tm_mday;
    when.Hour = parts.tm_hour;
    when.Minute = parts.tm_min;
    when.Second = parts.tm_sec;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    when.Millisecond = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return when;
}

std::string FormatDateTime(const DateTime& when, std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("YYYY")) {
            AppendNumber(out, when.Year, 4);
            i += 4;
            continue;
        }
        // Stays -1 when no field starts here, and the character is then copied as it stands.
        // Minutes are NN because MM is the month: "MMDD-HHNN" gives "0305-0709" for 5 March,
        // 07:09.
        int value = -1;
        if (rest.starts_with("MM")) value = when.Month;
        if (rest.starts_with("DD")) value = when.Day;
        if (rest.starts_with("HH")) value = when.Hour;
        if (rest.starts_with("NN")) value = when.Minute;
        if (rest.starts_with("SS")) value = when.Second;
        if (value >= 0) {
            AppendNumber(out, value, 2);
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

}  // namespace plat
