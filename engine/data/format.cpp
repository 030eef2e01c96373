/*
 * Turns a brace pattern and its arguments into text, with optional alignment and a format item for
 * each placeholder. TryFormatArgsInto scans the pattern and passes each argument to
 * TryFormatValue, which chooses the default form, a standard letter item or a custom digit
 * pattern. Numbers that need rounding or layout become decimal digit strings first, are rounded
 * there, and are then laid out by the Append functions or the custom section writer, so no binary
 * arithmetic disturbs the digits. An invalid item or pattern comes back as an empty optional, or
 * false, through every level.
 */
#include "engine/data/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxPrecision = 999;     // digits asked for by one format item
constexpr int kMaxAlignment = 100000;  // width of one aligned placeholder

// A decimal number: 0.d1d2d3... times 10^scale, digits without leading or trailing zeros
// (empty for zero).
struct Decimal {
  bool negative = false;
  std::string digits;
  // Where the point falls relative to the first digit: 12.5 is "125" with scale 2, 1200 is "12"
  // with scale 4, and 0.05 is "5" with scale -1.
  int scale = 0;

  bool IsZero() const { return digits.empty(); }
};

// Restores the digit rule after a change. Leading zeros lower the scale and trailing ones do not:
// "0050" with scale 4 becomes "5" with scale 2, still 50. Zero gets scale 0 but keeps its sign, so
// callers test IsZero before writing a minus.
void TrimZeros(Decimal& n) {
  size_t first = n.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    n.digits.clear();
    n.scale = 0;
    return;
  }
  n.digits.erase(0, first);
  n.scale -= static_cast<int>(first);
  n.digits.erase(n.digits.find_last_not_of('0') + 1);
}

Decimal FromUnsigned(uint64_t value, bool negative) {
  Decimal n;
  n.negative = negative;
  n.digits = std::to_string(value);
  n.scale = static_cast<int>(n.digits.size());
  TrimZeros(n);
  return n;
}

// Reads the mantissa digits and exponent of a to_chars scientific text "-d.ddde+XX".
Decimal FromScientific(const char* begin, const char* end) {
  Decimal n;
  const char* p = begin;
  if (p < end && *p == '-') {
    n.negative = true;
    ++p;
  }
  while (p < end && *p != 'e') {
    if (*p != '.') n.digits.push_back(*p);
    ++p;
  }
  int exp = 0;
  // from_chars does not accept a leading '+', so it is stepped over; a '-' is read as part of the
  // number.
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exp);
  // The exponent counts from after the first digit and the scale from before it, hence the 1:
  // "1.25e+03" gives "125" with scale 4, which is 1250.
  n.scale = exp + 1;
  TrimZeros(n);
  return n;
}

// Exact decimal value of a double (every double has a finite decimal expansion).
Decimal ExactDigits(double v) {
  // A double has at most 767 significant digits, so 780 after the point cut nothing off, and the
  // buffer has room for them with sign and exponent. The value must be finite; callers handle NaN
  // and the infinities first.
  char buf[1100];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 780);
  Decimal n = FromScientific(buf, r.ptr);
  n.negative = std::signbit(v);
  return n;
}

// Gives the fewest digits that read back as the same value of type F. The type matters: 0.1f gives
// "1" here, but widened to double it would need many more digits.
template <class F>
Decimal ShortestDigits(F v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  Decimal n = FromScientific(buf, r.ptr);
  n.negative = std::signbit(v);
  return n;
}

// Keeps `count` leading digits, rounding half away from zero on the digits held.
void RoundDigits(Decimal& n, int count) {
  // With `count` at or past the end there is nothing to cut, and DigitAt supplies any zeros still
  // wanted.
  if (n.IsZero() || count >= static_cast<int>(n.digits.size())) return;
  // A negative count means the value is below a tenth of the last place kept, so it rounds to
  // zero: 0.004 to one decimal has scale -2 and count -1.
  if (count < 0) {
    n.digits.clear();
    n.scale = 0;
    return;
  }
  // A count of 0 is valid: 0.6 to no decimals looks at the '6', keeps no digits, and the carry
  // below makes it 1.
  bool up = n.digits[count] >= '5';
  n.digits.resize(count);
  if (up) {
    int i = count - 1;
    while (i >= 0 && n.digits[i] == '9') {
      n.digits[i] = '0';
      --i;
    }
    // The carry ran through all the digits kept. 9.96 to two digits goes from "99" to "00" to
    // "100" with scale 2, trimmed to "1", which is 10.
    if (i < 0) {
      n.digits.insert(n.digits.begin(), '1');
      ++n.scale;
    } else {
      ++n.digits[i];
    }
  }
  TrimZeros(n);
}

// Digit i (0-based from the first digit), '0' past the end.
char DigitAt(const Decimal& n, int i) {
  // A negative index also gives '0'. That supplies the zeros after the point in 0.05, whose scale
  // of -1 puts the first decimal at index -1.
  return i >= 0 && i < static_cast<int>(n.digits.size()) ? n.digits[i] : '0';
}

void AppendGrouped(std::string& out, const std::string& intDigits) {
  int len = static_cast<int>(intDigits.size());
  for (int i = 0; i < len; ++i) {
    out.push_back(intDigits[i]);
    // Digits still to come decide the comma, so groups count from the right: "1234567" gets one
    // after the 1 and one after the 4.
    int left = len - 1 - i;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
}

// Fixed form with `decimals` fraction digits; n must already be rounded.
void AppendFixed(std::string& out, const Decimal& n, int decimals, bool grouped) {
  // A value below 1 has a scale of 0 or less and keeps the single '0'. Otherwise there are `scale`
  // digits, with zeros past those held: "12" with scale 4 gives "1200". The caller writes the
  // sign.
  std::string intDigits(n.scale > 0 ? static_cast<size_t>(n.scale) : 1, '0');
  for (int i = 0; i < n.scale; ++i) intDigits[i] = DigitAt(n, i);
  if (grouped) {
    AppendGrouped(out, intDigits);
  } else {
    out += intDigits;
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(n, n.scale + i));
  }
}

void AppendExponent(std::string& out, int exp, int minDigits, char e) {
  out.push_back(e);
  out.push_back(exp < 0 ? '-' : '+');
  // Padding goes between the sign and the digits: exponent 5 with three digits becomes "+005".
  std::string d = std::to_string(exp < 0 ? -exp : exp);
  for (int i = static_cast<int>(d.size()); i < minDigits; ++i) out.push_back('0');
  out += d;
}

// Scientific "d.ddd" + exponent with `decimals` digits after the point; n rounded already.
void AppendScientific(std::string& out, const Decimal& n, int decimals, int minExpDigits, char e,
                      bool trimZeros) {
  out.push_back(DigitAt(n, 0));
  std::string frac;
  for (int i = 1; i <= decimals; ++i) frac.push_back(DigitAt(n, i));
  // When every digit is '0' the search gives npos, and npos + 1 is 0, so the whole text is erased
  // and no point is written.
  if (trimZeros) frac.erase(frac.find_last_not_of('0') + 1);
  if (!frac.empty()) {
    out.push_back('.');
    out += frac;
  }
  // Zero has scale 0, which would come out as exponent -1, so it is set to 0 here.
  AppendExponent(out, n.IsZero() ? 0 : n.scale - 1, minExpDigits, e);
}

// General form: fixed unless the exponent is large or very small.
std::string General(Decimal n, int maxDigits, char e) {
  std::string out;
  if (n.negative && !n.IsZero()) out.push_back('-');
  if (n.IsZero()) {
    out.push_back('0');
    return out;
  }
  // The scale is the exponent plus one, so 0.0001 (scale -3) stays fixed and 0.00001 (scale -4)
  // becomes 1E-05.
  if (n.scale > maxDigits || n.scale < -3) {
    AppendScientific(out, n, static_cast<int>(n.digits.size()) - 1, 2, e, true);
    return out;
  }
  if (n.scale <= 0) {
    out += "0.";
    // A scale of -2 means two zeros between the point and the first digit, as in 0.001.
    for (int i = n.scale; i < 0; ++i) out.push_back('0');
    out += n.digits;
    return out;
  }
  for (int i = 0; i < n.scale; ++i) out.push_back(DigitAt(n, i));
  if (static_cast<int>(n.digits.size()) > n.scale) {
    out.push_back('.');
    out += n.digits.substr(n.scale);
  }
  return out;
}

bool IsInteger(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::Signed || a.kind() == FormatArg::Kind::Unsigned;
}

bool IsFloating(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::Float || a.kind() == FormatArg::Kind::Double;
}

double FloatingValue(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::Float ? static_cast<double>(a.floatValue()) : a.doubleValue();
}

uint64_t Magnitude(const FormatArg& a) {
  if (a.kind() == FormatArg::Kind::Unsigned) return a.unsignedValue();
  int64_t v = a.signedValue();
  // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it as
  // signed would overflow.
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

bool IsNegativeInteger(const FormatArg& a) {
  return a.kind() == FormatArg::Kind::Signed && a.signedValue() < 0;
}

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

std::string DefaultForm(const FormatArg& a) {
  switch (a.kind()) {
    case FormatArg::Kind::Signed:
      return std::to_string(a.signedValue());
    case FormatArg::Kind::Unsigned:
      return std::to_string(a.unsignedValue());
    case FormatArg::Kind::Bool:
      return a.boolValue() ? "True" : "False";
    case FormatArg::Kind::Text:
      return std::string(a.text());
    case FormatArg::Kind::Float: {
      float f = a.floatValue();
      if (!std::isfinite(f)) return NonFinite(f);
      Decimal n = ShortestDigits(f);
      // The limit rises with the digits needed: 16777216 has eight and stays fixed, while 10000000
      // has one digit and scale 8, above the limit of 7, and becomes 1E+07.
      return General(n, std::max(static_cast<int>(n.digits.size()), 7), 'E');
    }
    case FormatArg::Kind::Double: {
      double d = a.doubleValue();
      if (!std::isfinite(d)) return NonFinite(d);
      Decimal n = ShortestDigits(d);
      return General(n, std::max(static_cast<int>(n.digits.size()), 15), 'E');
    }
  }
  return {};
}

// Rounding starts from the exact value, not the shortest text: the double written 2.675 is
// slightly below that, so two decimals give 2.67. Text and booleans never get here, as
// TryFormatValue returns their default form first.
Decimal ExactOf(const FormatArg& a) {
  if (IsInteger(a)) return FromUnsigned(Magnitude(a), IsNegativeInteger(a));
  return ExactDigits(FloatingValue(a));
}

// ---- custom patterns

// Splits a pattern into at most three sections at ';' outside quotes and escapes.
std::vector<std::string_view> Sections(std::string_view item) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < item.size(); ++i) {
    char c = item[i];
    if (c == '\\') {
      // Skips the escaped character, so "\;" does not split.
      ++i;
    } else if (c == '\'' || c == '"') {
      size_t close = item.find(c, i + 1);
      // An unclosed quote takes the rest of the pattern into this section; ScanCustom refuses it
      // if the section is used.
      i = close == std::string_view::npos ? item.size() : close;
    } else if (c == ';' && out.size() < 2) {
      out.push_back(item.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last section takes whatever is left, further ';' included: "a;b;c;d" splits into "a", "b"
  // and "c;d".
  out.push_back(item.substr(start));
  return out;
}

// What a first pass over a section must know before any digit is written, since the number of
// placeholders and the scaling depend on characters further right.
struct CustomLayout {
  int intPlaceholders = 0;
  int firstIntZero = -1;  // placeholder index of the first '0' before the point
  int fracPlaceholders = 0;
  int lastFracZero = 0;  // fraction placeholders up to and including the last '0'
  bool hasPoint = false;
  bool grouped = false;
  int scaleAdjust = 0;  // powers of ten from '%' and trailing commas
};

// Returns false for a trailing backslash or an unclosed quote. FormatCustomSection relies on that
// check when it steps over escapes and quotes without testing again.
bool ScanCustom(std::string_view s, CustomLayout& l) {
  int pendingCommas = 0;  // commas right after the last integer placeholder
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    switch (c) {
      case '#':
      case '0':
        if (l.hasPoint) {
          ++l.fracPlaceholders;
          if (c == '0') l.lastFracZero = l.fracPlaceholders;
        } else {
          // A comma means grouping only when another integer placeholder follows it, as in
          // "#,##0". Commas after the last one each divide by a thousand, so "0,," shows 1234567
          // as 1.
          if (pendingCommas > 0) l.grouped = true;
          pendingCommas = 0;
          if (c == '0' && l.firstIntZero < 0) l.firstIntZero = l.intPlaceholders;
          ++l.intPlaceholders;
        }
        break;
      case '.':
        if (!l.hasPoint) {
          l.hasPoint = true;
          l.scaleAdjust -= 3 * pendingCommas;
          pendingCommas = 0;
        }
        break;
      case ',':
        if (!l.hasPoint && l.intPlaceholders > 0) ++pendingCommas;
        break;
      case '%':
        l.scaleAdjust += 2;
        break;
      case '\\':
        if (i + 1 >= s.size()) return false;
        ++i;
        break;
      case '\'':
      case '"': {
        size_t close = s.find(c, i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      default:
        break;
    }
  }
  if (!l.hasPoint) l.scaleAdjust -= 3 * pendingCommas;
  return true;
}

// Writes one section. 1234.5 in "#,##0.00" has integer digits "1234" and fraction "5"; the first
// placeholder writes "1,", the next three "2", "3" and "4", then come the point, the "5" and a '0'
// forced by the last placeholder. withSign is false for the negative and zero sections, whose
// pattern supplies any sign itself.
std::optional<std::string> FormatCustomSection(Decimal n, std::string_view s, bool withSign,
                                               bool* roundedToZero) {
  CustomLayout l;
  if (!ScanCustom(s, l)) return std::nullopt;
  // Zero must keep scale 0: with a '%' it would otherwise get scale 2 and print two integer
  // digits.
  if (!n.IsZero()) n.scale += l.scaleAdjust;
  // Rounding comes before the split, so a carry reaches the integer part: 9.96 in "0.0" becomes
  // 10.0.
  RoundDigits(n, n.scale + l.fracPlaceholders);
  if (roundedToZero) *roundedToZero = n.IsZero();

  // Every place from the first '0' onward is filled, so "#0##" writes at least three digits.
  // Without a '0' there may be none: 0.5 in "#.0" gives ".5".
  int minInt = l.firstIntZero < 0 ? 0 : l.intPlaceholders - l.firstIntZero;
  std::string intDigits;
  for (int i = 0; i < n.scale; ++i) intDigits.push_back(DigitAt(n, i));
  while (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(intDigits.begin(), '0');
  std::string frac;
  for (int i = 0; i < l.fracPlaceholders; ++i) frac.push_back(DigitAt(n, n.scale + i));
  // Trailing zeros go here, and those the pattern insists on return through lastFracZero: in
  // "0.0#", 2 gives "2.0".
  frac.erase(frac.find_last_not_of('0') + 1);

  std::string out;
  if (withSign && n.negative && !n.IsZero()) out.push_back('-');
  int len = static_cast<int>(intDigits.size());
  int cursor = 0;    // next integer digit to write
  int intSeen = 0;   // integer placeholders passed
  int fracSeen = 0;  // fraction placeholders passed
  bool inFraction = false;
  // Writes integer digits up to index `last`, with grouping commas. Nothing happens when that
  // index is negative or already passed.
  auto writeIntThrough = [&](int last) {
    for (; cursor <= last && cursor < len; ++cursor) {
      out.push_back(intDigits[cursor]);
      int left = len - 1 - cursor;
      if (l.grouped && left > 0 && left % 3 == 0) out.push_back(',');
    }
  };
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    switch (c) {
      case '#':
      case '0':
        if (!inFraction) {
          // Placeholders line up with the digits from the right, and the first takes any surplus:
          // 12345 in "#-##" gives "123-45". With fewer digits than placeholders, the early ones
          // write nothing.
          writeIntThrough(len - l.intPlaceholders + intSeen);
          ++intSeen;
        } else {
          if (fracSeen < static_cast<int>(frac.size())) {
            out.push_back(frac[fracSeen]);
          } else if (fracSeen < l.lastFracZero) {
            out.push_back('0');
          }
          ++fracSeen;
        }
        break;
      case '.':
        if (!inFraction) {
          writeIntThrough(len - 1);
          inFraction = true;
          // The point is dropped when no fraction follows: 3 in "0.##" gives "3".
          if (!frac.empty() || l.lastFracZero > 0) out.push_back('.');
        }
        break;
      case ',':
        break;
      case '\\':
        out.push_back(s[++i]);
        break;
      case '\'':
      case '"': {
        size_t close = s.find(c, i + 1);
        out.append(s.substr(i + 1, close - i - 1));
        i = close;
        break;
      }
      default:
        // '%' lands here and is written as itself, its scaling already applied: 0.25 in "0%" gives
        // "25%".
        out.push_back(c);
        break;
    }
  }
  if (!inFraction) writeIntThrough(len - 1);
  return out;
}

std::optional<std::string> FormatCustom(const FormatArg& a, std::string_view item) {
  if (IsFloating(a) && !std::isfinite(FloatingValue(a))) return NonFinite(FloatingValue(a));
  Decimal n = ExactOf(a);
  // Custom patterns see at most 7 significant digits of a float and 15 of a double. This hides the
  // binary tail, so 0.1f in "0.##########" gives 0.1.
  if (a.kind() == FormatArg::Kind::Float) RoundDigits(n, 7);
  if (a.kind() == FormatArg::Kind::Double) RoundDigits(n, 15);
  auto sections = Sections(item);
  bool zeroSection = sections.size() >= 3 && !sections[2].empty();
  if (n.IsZero() && zeroSection) return FormatCustomSection(n, sections[2], false, nullptr);
  // A value that rounds to zero in its own section takes the zero section.
  bool toZero = false;
  // An empty second section does not count: the first is used, with an automatic minus. For -0.4
  // in "0;-0;zero" the second section rounds to zero, so the result is "zero".
  bool negativeSection = n.negative && sections.size() >= 2 && !sections[1].empty();
  auto r = FormatCustomSection(n, sections[negativeSection ? 1 : 0], !negativeSection, &toZero);
  if (r && toZero && zeroSection)
    return FormatCustomSection(Decimal{}, sections[2], false, nullptr);
  return r;
}

// ---- standard items

std::optional<std::string> FormatStandard(const FormatArg& a, char letter, int precision) {
  // A precision of -1 means none was given, and each letter then applies its own default.
  char upper = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
  if (IsFloating(a) && !std::isfinite(FloatingValue(a))) {
    if (upper == 'D' || upper == 'X') return std::nullopt;
    return NonFinite(FloatingValue(a));
  }
  switch (upper) {
    case 'D': {
      if (!IsInteger(a)) return std::nullopt;
      std::string digits = std::to_string(Magnitude(a));
      std::string out = IsNegativeInteger(a) ? "-" : "";
      // Zeros go between the sign and the digits, and the sign is not counted: -5 with D3 gives
      // "-005".
      for (int i = static_cast<int>(digits.size()); i < precision; ++i) out.push_back('0');
      return out + digits;
    }
    case 'X': {
      if (!IsInteger(a)) return std::nullopt;
      uint64_t u = a.kind() == FormatArg::Kind::Unsigned ? a.unsignedValue()
                                                         : static_cast<uint64_t>(a.signedValue());
      // Cuts the sign extension back to the argument's own width, so an 8-bit -1 gives FF. A
      // 64-bit value is left alone, since shifting by 64 is undefined.
      if (a.bits() < 64) u &= (uint64_t{1} << a.bits()) - 1;
      const char* hex = letter == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
      std::string digits;
      // Runs at least once, so zero gives "0".
      do {
        digits.insert(digits.begin(), hex[u & 15]);
        u >>= 4;
      } while (u != 0);
      while (static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
      return digits;
    }
    case 'F':
    case 'N': {
      int decimals = precision < 0 ? 2 : precision;
      Decimal n = ExactOf(a);
      // Scale plus decimals is the number of leading digits to keep: 1234.567 with N1 keeps 4 + 1,
      // giving 1,234.6.
      RoundDigits(n, n.scale + decimals);
      // The sign is chosen after rounding, so -0.004 with F2 gives "0.00" without a minus.
      std::string out = n.negative && !n.IsZero() ? "-" : "";
      AppendFixed(out, n, decimals, upper == 'N');
      return out;
    }
    case 'P': {
      int decimals = precision < 0 ? 2 : precision;
      Decimal n = ExactOf(a);
      // Multiplies by a hundred by moving the point, which is exact: 0.1234 with P1 gives "12.3
      // %".
      if (!n.IsZero()) n.scale += 2;
      RoundDigits(n, n.scale + decimals);
      std::string out = n.negative && !n.IsZero() ? "-" : "";
      AppendFixed(out, n, decimals, true);
      return out + " %";
    }
    case 'E': {
      int decimals = precision < 0 ? 6 : precision;
      Decimal n = ExactOf(a);
      // One digit stands before the point, hence the 1: 12345.678 with E2 keeps three digits and
      // gives 1.23E+004.
      RoundDigits(n, decimals + 1);
      std::string out = n.negative && !n.IsZero() ? "-" : "";
      AppendScientific(out, n, decimals, 3, letter, false);
      return out;
    }
    case 'G':
    case 'R': {
      // Without a positive precision the shortest form is used. With one, that precision also
      // limits the fixed form, so 1234 with G2 gives 1.2E+03.
      if (precision <= 0 || upper == 'R') return DefaultForm(a);
      Decimal n = ExactOf(a);
      RoundDigits(n, precision);
      return General(n, precision, letter == 'g' ? 'e' : 'E');
    }
    default:
      return std::nullopt;
  }
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  // Counts the bytes that do not continue a UTF-8 sequence, so a two-byte letter counts once.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

// The text of an argument may point at its own textChar_. A plain member copy would still point
// into the other object and dangle once that is gone, so the view is aimed at this object's
// character.
FormatArg::FormatArg(const FormatArg& other)
    : kind_(other.kind_), bits_(other.bits_), text_(other.text_), textChar_(other.textChar_) {
  std::memcpy(&u_, &other.u_, sizeof(u_));
  if (kind_ == Kind::Text && other.text_.data() == &other.textChar_) text_ = {&textChar_, 1};
}

std::optional<std::string> TryFormatValue(const FormatArg& value, std::string_view item) {
  if (item.empty()) return DefaultForm(value);
  // Text and booleans ignore the item, even one that would be invalid for a number.
  if (value.kind() == FormatArg::Kind::Text || value.kind() == FormatArg::Kind::Bool) {
    return DefaultForm(value);
  }
  // A letter followed only by digits is a standard item; anything else is a custom pattern.
  if (IsAsciiLetter(item[0])) {
    bool standard = true;
    int precision = item.size() > 1 ? 0 : -1;
    for (size_t i = 1; i < item.size(); ++i) {
      if (!IsDigit(item[i])) {
        standard = false;
        break;
      }
      // Stops at one past the limit, so a long run of digits cannot overflow the int and is still
      // refused below.
      precision = std::min(precision * 10 + (item[i] - '0'), kMaxPrecision + 1);
    }
    if (standard) {
      if (precision > kMaxPrecision) return std::nullopt;
      return FormatStandard(value, item[0], precision);
    }
  }
  return FormatCustom(value, item);
}

std::string ToInvariantString(const FormatArg& value) { return DefaultForm(value); }

bool TryFormatArgsInto(std::string& out, std::string_view pattern,
                       std::span<const FormatArg> args) {
  // The pattern or a text argument may be out's own text: then it is built aside.
  auto inOut = [&out](std::string_view v) {
    // The capacity is the bound, not the size, because building the result may overwrite any of
    // that storage. std::less and std::less_equal order pointers that may belong to unrelated
    // buffers.
    return !v.empty() && std::less_equal<const char*>()(out.data(), v.data()) &&
           std::less<const char*>()(v.data(), out.data() + out.capacity());
  };
  bool aliased = inOut(pattern);
  for (const FormatArg& a : args)
    if (a.kind() == FormatArg::Kind::Text && inOut(a.text())) aliased = true;
  if (aliased) {
    // The inner call writes to a fresh string that no argument refers to, so it takes the direct
    // route, and `out` stays unchanged if it fails. On the direct route a failure can leave
    // partial text in `out`.
    std::string aside;
    if (!TryFormatArgsInto(aside, pattern, args)) return false;
    out = std::move(aside);
    return true;
  }
  // No reserve: most results are short texts that fit in the string itself, or in the
  // storage `out` had already.
  out.clear();
  size_t i = 0;
  const size_t n = pattern.size();
  while (i < n) {
    char c = pattern[i];
    if (c == '}') {
      if (i + 1 < n && pattern[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      return false;  // a lone closing brace
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && pattern[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // A placeholder: index, optional alignment, optional item.
    ++i;
    // The index is required: "{}" and "{ 0}" are refused.
    if (i >= n || !IsDigit(pattern[i])) return false;
    size_t index = 0;
    while (i < n && IsDigit(pattern[i])) {
      index = index * 10 + static_cast<size_t>(pattern[i] - '0');
      // Checked at each digit, so a long number is refused before it can overflow.
      if (index >= 1'000'000) return false;
      ++i;
    }
    while (i < n && pattern[i] == ' ') ++i;
    long width = 0;
    bool left = false;
    if (i < n && pattern[i] == ',') {
      ++i;
      while (i < n && pattern[i] == ' ') ++i;
      if (i < n && pattern[i] == '-') {
        left = true;
        ++i;
      }
      if (i >= n || !IsDigit(pattern[i])) return false;
      while (i < n && IsDigit(pattern[i])) {
        width = width * 10 + (pattern[i] - '0');
        if (width > kMaxAlignment) return false;
        ++i;
      }
      while (i < n && pattern[i] == ' ') ++i;
    }
    // Copied rather than viewed, because doubled braces shrink to one. In "{0:0}}}" the first two
    // closing braces become a literal, the item is "0}", and 5 gives "5}".
    std::string item;
    if (i < n && pattern[i] == ':') {
      ++i;
      while (true) {
        if (i >= n) return false;
        char d = pattern[i];
        if (d == '}') {
          if (i + 1 < n && pattern[i + 1] == '}') {
            item.push_back('}');
            i += 2;
            continue;
          }
          break;
        }
        if (d == '{') {
          if (i + 1 < n && pattern[i + 1] == '{') {
            item.push_back('{');
            i += 2;
            continue;
          }
          return false;
        }
        item.push_back(d);
        ++i;
      }
    }
    if (i >= n || pattern[i] != '}') return false;
    ++i;
    if (index >= args.size()) return false;
    auto text = TryFormatValue(args[index], item);
    if (!text) return false;
    size_t len = CodePoints(*text);
    // Comparing first avoids unsigned wraparound, and text wider than the field is kept whole.
    // "{0,-6:F1}" with 2.25 gives "2.3" and three spaces.
    size_t pad = static_cast<size_t>(width) > len ? static_cast<size_t>(width) - len : 0;
    if (!left) out.append(pad, ' ');
    out += *text;
    if (left) out.append(pad, ' ');
  }
  return true;
}

std::optional<std::string> TryFormatArgs(std::string_view pattern,
                                         std::span<const FormatArg> args) {
  std::string out;
  if (!TryFormatArgsInto(out, pattern, args)) return std::nullopt;
  return out;
}

}  // namespace engine
