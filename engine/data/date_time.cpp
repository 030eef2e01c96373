/*
 * Does calendar and span arithmetic on a signed 64-bit tick count. Parts become ticks through
 * DateToDays, and GetDate splits ticks back into year, month and day. The Try shifts do the work:
 * amounts given as doubles pass through UnitsToTicks to TryAddTicks, which checks the range, while
 * months and years rebuild the date from its parts. The plain shifts wrap the Try forms in
 * Saturate. Both parsers end in FromParts, so an impossible date in a text gives none.
 */
#include "engine/data/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

// Entry m - 1 holds the days before month m. The thirteenth entry closes December, so a month's
// length is the difference of two neighbours: February has 59 - 31 = 28.
constexpr int32_t kDaysToMonth365[13] = {0,   31,  59,  90,  120, 151, 181,
                                         212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[13] = {0,   31,  60,  91,  121, 152, 182,
                                         213, 244, 274, 305, 335, 366};

// The longer cycles hold one day more than their parts: 4 * 36524 + 1 = 146097, and 4 * 365 + 1 =
// 1461. GetDate has to treat those extra days separately.
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r;
  // A sum overflows only when both operands have the same sign, so the sign of b tells which end
  // was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// A double count of units as ticks, rounded to the nearest tick; none when it cannot fit.
std::optional<int64_t> UnitsToTicks(double value, int64_t ticksPerUnit) {
  if (!std::isfinite(value)) return std::nullopt;
  // Whole units are multiplied as integers and only the fraction as a double, which keeps large
  // values exact to the tick. For 1.5 seconds this gives 10,000,000 + 5,000,000 ticks.
  double whole = std::trunc(value);
  // 2^63 ticks is about 29,000 years: anything beyond that is out of every range we use.
  if (std::fabs(whole) * static_cast<double>(ticksPerUnit) >= 9.2e18) return std::nullopt;
  int64_t wholeTicks = static_cast<int64_t>(whole) * ticksPerUnit;
  int64_t fracTicks = std::llround((value - whole) * static_cast<double>(ticksPerUnit));
  int64_t r;
  if (__builtin_add_overflow(wholeTicks, fracTicks, &r)) return std::nullopt;
  return r;
}

TimeSpan SaturatingSpan(double value, int64_t ticksPerUnit) {
  // NaN must be caught first: UnitsToTicks returns none for it, and the sign test below would then
  // turn it into MinValue. Infinities do go that way and saturate by sign.
  if (std::isnan(value)) return TimeSpan::Zero();
  if (auto t = UnitsToTicks(value, ticksPerUnit)) return TimeSpan(*t);
  return value > 0 ? TimeSpan::MaxValue() : TimeSpan::MinValue();
}

// Days since 0001-01-01, which is day 0. The month must be 1 to 12, as it indexes the table. For
// 1970-01-01, y is 1969 and the sum is 718685 + 492 - 19 + 4 = 719162.
int64_t DateToDays(int32_t year, int32_t month, int32_t day) {
  const int32_t* table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

// Digits come out lowest first, so they are buffered and written backwards. The value must not be
// negative. Width is a minimum: 7 at width 2 gives 07, while 123 is written in full.
void AppendDigits(std::string& out, int64_t value, int width) {
  char buf[20];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

// Reads exactly `count` ASCII digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, int count, int32_t& value) {
  // The position moves only after the whole group has been read; on failure value may hold part of
  // the number.
  if (pos + count > text.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// The parts need only be digits read from a text; FromParts rejects values such as month 13 or 30
// February. The fraction is added last because it is finer than the millisecond FromParts takes.
std::optional<DateTime> FromValidatedParts(int32_t year, int32_t month, int32_t day, int32_t hour,
                                           int32_t minute, int32_t second, int64_t fractionTicks) {
  auto base = DateTime::FromParts(year, month, day, hour, minute, second);
  if (!base) return std::nullopt;
  return base->TryAddTicks(fractionTicks);
}

}  // namespace

// ---- TimeSpan

TimeSpan TimeSpan::FromDays(double days) { return SaturatingSpan(days, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return SaturatingSpan(hours, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return SaturatingSpan(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return SaturatingSpan(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return SaturatingSpan(milliseconds, TicksPerMillisecond);
}

TimeSpan TimeSpan::FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                             int64_t milliseconds) {
  // Summing in 128 bits keeps every product and partial sum exact, so large parts of opposite sign
  // can cancel before the range is checked.
  __int128 t = static_cast<__int128>(days) * TicksPerDay +
               static_cast<__int128>(hours) * TicksPerHour +
               static_cast<__int128>(minutes) * TicksPerMinute +
               static_cast<__int128>(seconds) * TicksPerSecond +
               static_cast<__int128>(milliseconds) * TicksPerMillisecond;
  if (t > INT64_MAX) return MaxValue();
  if (t < INT64_MIN) return MinValue();
  return TimeSpan(static_cast<int64_t>(t));
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  return TimeSpan(SaturatingAdd(ticks_, other.ticks_));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t r;
  // Overflow when subtracting a positive span means the result fell below the minimum; with a
  // negative one it rose above the maximum.
  if (__builtin_sub_overflow(ticks_, other.ticks_, &r))
    r = other.ticks_ > 0 ? INT64_MIN : INT64_MAX;
  return TimeSpan(r);
}

TimeSpan TimeSpan::operator-() const {
  // The lowest value has no positive counterpart in 64 bits, so it becomes MaxValue, one tick
  // short of its magnitude.
  return ticks_ == INT64_MIN ? MaxValue() : TimeSpan(-ticks_);
}

// Days and fraction appear only when not zero: -90 minutes gives -01:30:00, and 25 hours gives
// 1.01:00:00.
std::string TimeSpan::ToString() const {
  std::string out;
  // Work on the magnitude as unsigned so MinValue is safe.
  uint64_t mag = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  if (ticks_ < 0) out.push_back('-');
  uint64_t days = mag / TicksPerDay;
  uint64_t rest = mag % TicksPerDay;
  if (days > 0) {
    out += std::to_string(days);
    out.push_back('.');
  }
  AppendDigits(out, static_cast<int64_t>(rest / TicksPerHour), 2);
  out.push_back(':');
  AppendDigits(out, static_cast<int64_t>(rest / TicksPerMinute % 60), 2);
  out.push_back(':');
  AppendDigits(out, static_cast<int64_t>(rest / TicksPerSecond % 60), 2);
  uint64_t frac = rest % TicksPerSecond;
  if (frac > 0) {
    out.push_back('.');
    AppendDigits(out, static_cast<int64_t>(frac), 7);
  }
  return out;
}

// ---- DateTime

bool DateTime::IsLeapYear(int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
  // FromParts relies on this 0 to reject a bad year or month before the month is used as a table
  // index.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
  const int32_t* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return table[month] - table[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int32_t year, int32_t month, int32_t day, int32_t hour,
                                            int32_t minute, int32_t second, int32_t millisecond) {
  int32_t dim = DaysInMonth(year, month);
  if (dim == 0 || day < 1 || day > dim) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  int64_t ticks = DateToDays(year, month, day) * TimeSpan::TicksPerDay +
                  hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                  second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
  return DateTime(ticks);
}

// Range gate for computed tick counts; TryAddTicks and the shifts built on it pass through here.
std::optional<DateTime> DateTime::FromTicks(int64_t ticks) {
  if (ticks < MinTicks || ticks > MaxTicks) return std::nullopt;
  return DateTime(ticks);
}

// Peels off 400-year, 100-year, 4-year and single-year cycles, leaving n as the zero-based day of
// the year. For 0400-12-31, n is 146096: y100 comes out as 4 and is held at 3, y4 is 24, y1 comes
// out as 4 and is held at 3, which leaves 365. The year is 300 + 96 + 3 + 1 = 400, and the leap
// table gives month 12, day 365 - 335 + 1 = 31.
void DateTime::GetDate(int32_t& year, int32_t& month, int32_t& day) const {
  int64_t n = ticks_ / TimeSpan::TicksPerDay;
  int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int64_t y100 = n / kDaysPer100Years;
  // Without this the extra day would count as a fifth century and land in the following year.
  if (y100 == 4) y100 = 3;  // last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int64_t y1 = n / 365;
  if (y1 == 4) y1 = 3;  // last day of a leap cycle
  n -= y1 * 365;
  year = static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  const int32_t* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  int32_t m = 1;
  while (n >= table[m]) ++m;
  month = m;
  day = static_cast<int32_t>(n - table[m - 1] + 1);
}

int32_t DateTime::Year() const {
  int32_t y, m, d;
  GetDate(y, m, d);
  return y;
}

int32_t DateTime::Month() const {
  int32_t y, m, d;
  GetDate(y, m, d);
  return m;
}

int32_t DateTime::Day() const {
  int32_t y, m, d;
  GetDate(y, m, d);
  return d;
}

DayOfWeek DateTime::GetDayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

int32_t DateTime::DayOfYear() const {
  int32_t y, m, d;
  GetDate(y, m, d);
  const int32_t* table = IsLeapYear(y) ? kDaysToMonth366 : kDaysToMonth365;
  // 1 March is 59 + 1 = 60 in a common year and 60 + 1 = 61 in a leap year.
  return table[m - 1] + d;
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }

std::optional<DateTime> DateTime::TryAddTicks(int64_t ticks) const {
  int64_t r;
  // Catches 64-bit overflow before FromTicks applies the much narrower calendar range.
  if (__builtin_add_overflow(ticks_, ticks, &r)) return std::nullopt;
  return FromTicks(r);
}

std::optional<DateTime> DateTime::TryAdd(TimeSpan span) const { return TryAddTicks(span.Ticks()); }

std::optional<DateTime> DateTime::TryAddMonths(int32_t months) const {
  int32_t y, m, d;
  GetDate(y, m, d);
  // Zero-based month index counted from January of the current year, widened so that extreme month
  // counts cannot overflow.
  int64_t i = static_cast<int64_t>(m) - 1 + months;
  int64_t year = y;
  int64_t month;
  if (i >= 0) {
    month = i % 12 + 1;
    year += i / 12;
  } else {
    // Division truncates towards zero, so negative indexes need their own formula. One month
    // before January gives i = -1: month 12 + 0 = 12 and year + (-12 / 12), the previous December.
    // Two months before gives i = -2: month 11, also one year back.
    month = 12 + (i + 1) % 12;
    year += (i - 11) / 12;
  }
  if (year < 1 || year > 9999) return std::nullopt;
  int32_t dim = DaysInMonth(static_cast<int32_t>(year), static_cast<int32_t>(month));
  // The clamp comes after the target year is known, since February's length depends on it: 31
  // January plus one month is 28 or 29 February.
  if (d > dim) d = dim;
  int64_t days = DateToDays(static_cast<int32_t>(year), static_cast<int32_t>(month), d);
  return DateTime(days * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay);
}

std::optional<DateTime> DateTime::TryAddYears(int32_t years) const {
  int32_t y, m, d;
  GetDate(y, m, d);
  // Widened before adding, so a huge shift is caught by the range test instead of overflowing.
  int64_t year = static_cast<int64_t>(y) + years;
  if (year < 1 || year > 9999) return std::nullopt;
  if (m == 2 && d == 29 && !IsLeapYear(static_cast<int32_t>(year))) d = 28;
  int64_t days = DateToDays(static_cast<int32_t>(year), m, d);
  // The date is rebuilt from whole days, so the time of day is added back unchanged.
  return DateTime(days * TimeSpan::TicksPerDay + ticks_ % TimeSpan::TicksPerDay);
}

std::optional<DateTime> DateTime::TryAddDays(double days) const {
  // Fractions of a day count: 1.5 moves the time by 36 hours.
  auto t = UnitsToTicks(days, TimeSpan::TicksPerDay);
  return t ? TryAddTicks(*t) : std::nullopt;
}

std::optional<DateTime> DateTime::TryAddHours(double hours) const {
  auto t = UnitsToTicks(hours, TimeSpan::TicksPerHour);
  return t ? TryAddTicks(*t) : std::nullopt;
}

std::optional<DateTime> DateTime::TryAddMinutes(double minutes) const {
  auto t = UnitsToTicks(minutes, TimeSpan::TicksPerMinute);
  return t ? TryAddTicks(*t) : std::nullopt;
}

std::optional<DateTime> DateTime::TryAddSeconds(double seconds) const {
  auto t = UnitsToTicks(seconds, TimeSpan::TicksPerSecond);
  return t ? TryAddTicks(*t) : std::nullopt;
}

std::optional<DateTime> DateTime::TryAddMilliseconds(double milliseconds) const {
  auto t = UnitsToTicks(milliseconds, TimeSpan::TicksPerMillisecond);
  return t ? TryAddTicks(*t) : std::nullopt;
}

namespace {
// The saturated end for a shift in the direction of `positive`.
DateTime Saturate(const std::optional<DateTime>& r, bool positive) {
  // Callers pass the direction of the shift because an empty result does not tell which end was
  // passed. A zero shift stays in range, so its direction does not matter.
  if (r) return *r;
  return positive ? DateTime::MaxValue() : DateTime::MinValue();
}
}  // namespace

DateTime DateTime::Add(TimeSpan span) const { return Saturate(TryAdd(span), span.Ticks() > 0); }
DateTime DateTime::AddYears(int32_t years) const { return Saturate(TryAddYears(years), years > 0); }
DateTime DateTime::AddMonths(int32_t months) const {
  return Saturate(TryAddMonths(months), months > 0);
}
// NaN shifts nowhere.
DateTime DateTime::AddDays(double v) const {
  // Without the NaN test the empty result would saturate to MinValue, since NaN > 0 is false.
  // Infinities saturate by sign.
  return std::isnan(v) ? *this : Saturate(TryAddDays(v), v > 0);
}
DateTime DateTime::AddHours(double v) const {
  return std::isnan(v) ? *this : Saturate(TryAddHours(v), v > 0);
}
DateTime DateTime::AddMinutes(double v) const {
  return std::isnan(v) ? *this : Saturate(TryAddMinutes(v), v > 0);
}
DateTime DateTime::AddSeconds(double v) const {
  return std::isnan(v) ? *this : Saturate(TryAddSeconds(v), v > 0);
}
DateTime DateTime::AddMilliseconds(double v) const {
  return std::isnan(v) ? *this : Saturate(TryAddMilliseconds(v), v > 0);
}

// Fractions of a second are dropped, so parsing this text back gives the time cut to the whole
// second.
std::string DateTime::ToStoredString() const {
  int32_t y, m, d;
  GetDate(y, m, d);
  std::string out;
  out.reserve(19);
  AppendDigits(out, d, 2);
  out.push_back('/');
  AppendDigits(out, m, 2);
  out.push_back('/');
  AppendDigits(out, y, 4);
  out.push_back(' ');
  AppendDigits(out, Hour(), 2);
  out.push_back(':');
  AppendDigits(out, Minute(), 2);
  out.push_back(':');
  AppendDigits(out, Second(), 2);
  return out;
}

std::optional<DateTime> DateTime::ParseStored(std::string_view text) {
  size_t pos = 0;
  int32_t d, m, y, hh, mm, ss;
  // Each read starts where the last one stopped, and the first failure ends the chain. The final
  // position test rejects trailing text.
  if (!ReadDigits(text, pos, 2, d) || !Expect(text, pos, '/') || !ReadDigits(text, pos, 2, m) ||
      !Expect(text, pos, '/') || !ReadDigits(text, pos, 4, y) || !Expect(text, pos, ' ') ||
      !ReadDigits(text, pos, 2, hh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mm) ||
      !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, ss) || pos != text.size()) {
    return std::nullopt;
  }
  return FromValidatedParts(y, m, d, hh, mm, ss, 0);
}

std::string DateTime::ToIsoString() const {
  int32_t y, m, d;
  GetDate(y, m, d);
  std::string out;
  out.reserve(27);
  AppendDigits(out, y, 4);
  out.push_back('-');
  AppendDigits(out, m, 2);
  out.push_back('-');
  AppendDigits(out, d, 2);
  out.push_back('T');
  AppendDigits(out, Hour(), 2);
  out.push_back(':');
  AppendDigits(out, Minute(), 2);
  out.push_back(':');
  AppendDigits(out, Second(), 2);
  int64_t frac = ticks_ % TimeSpan::TicksPerSecond;
  if (frac > 0) {
    out.push_back('.');
    AppendDigits(out, frac, 7);
    while (out.back() == '0') out.pop_back();
  }
  return out;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  size_t pos = 0;
  int32_t y, m, d, hh, mm, ss;
  if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, m) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d) || !Expect(text, pos, 'T') ||
      !ReadDigits(text, pos, 2, hh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mm) ||
      !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, ss)) {
    return std::nullopt;
  }
  int64_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int digits = 0;
    // Up to eight digits are read so that the test below can tell a fraction that is too long from
    // a valid one of seven.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 8) {
      fraction = fraction * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0 || digits > 7) return std::nullopt;
    // Scales the digits to ticks: .25 is read as 25 and padded five times to 2,500,000.
    for (int i = digits; i < 7; ++i) fraction *= 10;
  }
  // A zone suffix such as Z also ends up here and is rejected.
  if (pos != text.size()) return std::nullopt;
  return FromValidatedParts(y, m, d, hh, mm, ss, fraction);
}

std::optional<DateTime> DateTime::FromUnixMilliseconds(int64_t milliseconds) {
  // The limits are checked in the caller's unit, before the multiplication, so neither it nor the
  // sum can overflow.
  constexpr int64_t kMin = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
  constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
  if (milliseconds < kMin || milliseconds > kMax) return std::nullopt;
  return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond);
}

std::optional<DateTime> DateTime::FromUnixSeconds(int64_t seconds) {
  constexpr int64_t kMin = -UnixEpochTicks / TimeSpan::TicksPerSecond;
  constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
  if (seconds < kMin || seconds > kMax) return std::nullopt;
  return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond);
}

namespace {
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  // Integer division truncates towards zero. One tick before 1970 gives quotient 0 with a
  // remainder, which this lowers to second -1.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

int64_t DateTime::ToUnixSeconds() const {
  return FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerSecond);
}

int64_t DateTime::ToUnixMilliseconds() const {
  return FloorDiv(ticks_ - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::SystemUtcNow() {
  using namespace std::chrono;
  // The ratio makes one count equal to one 100 ns tick, so the result adds directly to the epoch's
  // tick count.
  int64_t sinceEpoch = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(
                           system_clock::now().time_since_epoch())
                           .count();
  return Saturate(DateTime().TryAddTicks(UnixEpochTicks + sinceEpoch), sinceEpoch > 0);
}

DateTime DateTime::SystemLocalNow() {
  DateTime utc = SystemUtcNow();
  // The offset is looked up for the same instant that was read, so both agree across a daylight
  // saving change.
  return utc.Add(LocalUtcOffsetAt(utc.ToUnixSeconds()));
}

TimeSpan LocalUtcOffsetAt(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // If the system cannot convert the instant, local time is taken as equal to UTC.
  if (localtime_r(&t, &local) == nullptr) return TimeSpan::Zero();
  // The field holds seconds east of UTC, so 3600 becomes plus one hour and zones to the west come
  // out negative.
  return TimeSpan::FromParts(0, 0, 0, local.tm_gmtoff);
}

TimeSpan LocalUtcOffsetNow() {
  return LocalUtcOffsetAt(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

}  // namespace engine
