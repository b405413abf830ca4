// Dates and times of the civil calendar and the meter clock: frozen at a
// time, or the host's local time plus an offset. Seconds are counted from
// 1970-01-01 with no time zone, so that a date and time the meter is given
// read back as given.
#include <dlt645/meter.h>

#include <cstdio>
#include <ctime>

namespace dlt645::meter {
namespace {

// Days from 1970-01-01 to y-m-d of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) noexcept {
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted to round down: year -1 falls
    // in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March 1 is day 0 and February 29 is day 365; the 153 / 5 term gives the days of the whole
    // months before m.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    // For that date era is 4, yoe 369 and doy 306, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same years from March.
void CivilFromDays(int64_t z, int &year, int &month, int &day) noexcept {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399; undivided by this correction it would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp 0 is March, so 10 and 11 are January and February, which the next line moves to the
    // following year: doy 306 gives mp 10, January 1.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Local wall-clock fields are counted as if they had no zone, so the result is not Unix time and
// jumps when the host's zone offset changes.
int64_t HostSeconds() noexcept {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second may be reported as 60, which IsValid would refuse.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return ToSeconds(t);
}

// Takes digits only, no sign or space, and leaves out unchanged on failure.
bool Digits(std::string_view text, size_t at, size_t count, int &out) noexcept {
    if (at + count > text.size()) return false;
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

int DaysInMonth(int year, int month) noexcept {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsValid(const DateTime &t) noexcept {
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
           t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59;
}

int WeekDay(const DateTime &t) noexcept {
    const int64_t days = DaysFromCivil(t.year, t.month, t.day);
    // 1970-01-01 was a Thursday (4).
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int64_t ToSeconds(const DateTime &t) noexcept {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

DateTime FromSeconds(int64_t seconds) noexcept {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Rounds down for times before 1970: -1 becomes day -1 and second 86399, 1969-12-31T23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string DateTimeText(const DateTime &t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

bool ParseDateTimeText(std::string_view text, DateTime &out) noexcept {
    // YYYY-MM-DDThh:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return false;
    }
    DateTime t;
    if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) ||
        !Digits(text, 8, 2, t.day) || !Digits(text, 11, 2, t.hour) ||
        !Digits(text, 14, 2, t.minute) || !Digits(text, 17, 2, t.second)) {
        return false;
    }
    // Right digits can still name no date, such as 2023-02-29; out is written only after this
    // check.
    if (!IsValid(t)) return false;
    out = t;
    return true;
}

MeterClock MeterClock::Frozen(const DateTime &at) noexcept {
    MeterClock clock;
    clock.running_ = false;
    clock.seconds_ = ToSeconds(at);
    return clock;
}

MeterClock MeterClock::RunningFrom(const DateTime &at) noexcept {
    MeterClock clock;
    clock.running_ = true;
    // For a running clock seconds_ is an offset from the host, for a frozen one the time itself.
    // Set at 1600 with the host at 1000, it holds 600 and reads 1700 when the host reaches 1100.
    clock.seconds_ = ToSeconds(at) - HostSeconds();
    return clock;
}

MeterClock MeterClock::Host() noexcept {
    MeterClock clock;
    clock.running_ = true;
    clock.seconds_ = 0;
    return clock;
}

int64_t MeterClock::NowSeconds() const noexcept {
    return running_ ? HostSeconds() + seconds_ : seconds_;
}

DateTime MeterClock::Now() const noexcept { return FromSeconds(NowSeconds()); }

void MeterClock::Set(const DateTime &t) noexcept {
    // Setting keeps the mode: a running clock goes on from t, a frozen one stays at t.
    seconds_ = running_ ? ToSeconds(t) - HostSeconds() : ToSeconds(t);
}

}  // namespace dlt645::meter
