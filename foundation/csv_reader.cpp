#include "foundation/csv_reader.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/data/utf8.h"

namespace game {
namespace {

// The length of the strict UTF-8 sequence at p (no overlongs, surrogates or values past
// U+10FFFF), or 0 when it is invalid.
inline size_t Utf8SequenceAt(const unsigned char* p, const unsigned char* e) {
  const unsigned char c = *p;
  size_t len;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<size_t>(e - p) < len) return 0;
  if (p[1] < lo || p[1] > hi) return 0;
  for (size_t i = 2; i < len; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return len;
}

bool ValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* e = p + text.size();
  while (p < e) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const size_t len = Utf8SequenceAt(p, e);
    if (len == 0) return false;
    p += len;
  }
  return true;
}

enum class ByteClass : unsigned char { Plain, Comma, LineEnd, NonAscii, Special };

constexpr auto kByteClass = [] {
  std::array<ByteClass, 256> table{};
  for (int c = 0x80; c < 256; ++c) table[c] = ByteClass::NonAscii;
  table[static_cast<unsigned char>('"')] = ByteClass::Special;
  table[static_cast<unsigned char>('\\')] = ByteClass::Special;
  table[static_cast<unsigned char>(',')] = ByteClass::Comma;
  table[static_cast<unsigned char>('\r')] = ByteClass::LineEnd;
  table[static_cast<unsigned char>('\n')] = ByteClass::LineEnd;
  return table;
}();

}  // namespace

std::string_view CsvReader::ReadLine() {
  const size_t n = text_.size();
  const char* data = text_.data();
  const char* begin = data + pos_;
  size_t len = n - pos_;
  // The line ends at the first CR or LF: bound it by the first LF, then look for a CR before it.
  if (const void* lf = std::memchr(begin, '\n', len)) len = static_cast<const char*>(lf) - begin;
  if (const void* cr = std::memchr(begin, '\r', len)) len = static_cast<const char*>(cr) - begin;
  std::string_view line(begin, len);
  pos_ = pos_ + len < n ? pos_ + len + 1 : n;
  unsigned char seen = 0;
  for (size_t i = 0; i < len; ++i) seen |= static_cast<unsigned char>(begin[i]);
  const bool nonAscii = (seen & 0x80) != 0;
  const bool backslash = std::memchr(line.data(), '\\', line.size()) != nullptr;
  if (!backslash && (!nonAscii || ValidUtf8(line))) return line;

  if (nonAscii && !ValidUtf8(line)) {
    lineScratch_ = engine::SanitizeUtf8(line);
  } else {
    lineScratch_.assign(line);
  }
  if (backslash) {
    size_t out = 0;
    for (size_t i = 0; i < lineScratch_.size(); ++i) {
      if (lineScratch_[i] == '\\' && i + 1 < lineScratch_.size() && lineScratch_[i + 1] == 'n') {
        lineScratch_[out++] = '\n';
        ++i;
      } else {
        lineScratch_[out++] = lineScratch_[i];
      }
    }
    lineScratch_.resize(out);
  }
  return lineScratch_;
}

namespace {
#if defined(__SSE2__)
// The bytes of a 16-byte block that interrupt a cell's text: line ends, quotes, backslashes,
// and non-ASCII bytes (their high bit is set).
inline uint32_t StopMask(__m128i v) {
  const __m128i hits = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
  return static_cast<uint32_t>(_mm_movemask_epi8(hits) | _mm_movemask_epi8(v));
}
#endif

// The next byte at or after p that ends or interrupts a quoted cell's text (a quote, a line
// end, a backslash, a non-ASCII byte), or e.
const char* NextInQuotes(const char* p, const char* e) {
#if defined(__SSE2__)
  while (e - p >= 16) {
    const uint32_t mask = StopMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  for (; p < e; ++p) {
    const ByteClass kind = kByteClass[static_cast<unsigned char>(*p)];
    if (kind != ByteClass::Plain && kind != ByteClass::Comma) return p;
  }
  return e;
}
}  // namespace

const char* CsvReader::NextOutsideQuotes(const char* p, const char* e, const char*& cellStart) {
#if defined(__SSE2__)
  // Commas are split off a whole block at a time; the first other byte of interest ends it.
  const __m128i comma = _mm_set1_epi8(',');
  while (e - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const uint32_t stop = StopMask(v);
    uint32_t commas = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma)));
    if (stop != 0) commas &= (1u << __builtin_ctz(stop)) - 1u;
    while (commas != 0) {
      const char* c = p + __builtin_ctz(commas);
      cells_.emplace_back(cellStart, static_cast<size_t>(c - cellStart));
      cellStart = c + 1;
      commas &= commas - 1;
    }
    if (stop != 0) return p + __builtin_ctz(stop);
    p += 16;
  }
#endif
  for (; p < e; ++p) {
    const ByteClass kind = kByteClass[static_cast<unsigned char>(*p)];
    if (kind == ByteClass::Plain) continue;
    if (kind != ByteClass::Comma) return p;
    cells_.emplace_back(cellStart, static_cast<size_t>(p - cellStart));
    cellStart = p + 1;
  }
  return e;
}

bool CsvReader::Next() {
  if (ended_) return false;
  const size_t n = text_.size();
  while (pos_ < n && static_cast<unsigned char>(text_[pos_]) < 0x20) ++pos_;
  if (pos_ >= n) {
    ended_ = true;
    return false;
  }
  cells_.clear();
  if (!carefulOnly_ && FastRecord()) return true;

  // An escape, invalid UTF-8, a record over several lines or text after a closing quote: the
  // line is read again the careful way.
  cells_.clear();
  const std::string_view line = ReadLine();
  if (std::memchr(line.data(), '"', line.size()) != nullptr) return ParseQuoted(line);
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      cells_.push_back(line.substr(start));
      return true;
    }
    cells_.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

bool CsvReader::FastRecord() {
  // Most records are one line of valid UTF-8 without escapes: their cells are viewed in place,
  // and only a quoted cell with doubled quotes is copied (into the buffer).
  const char* data = text_.data();
  const char* p = data + pos_;
  const char* e = data + text_.size();
  const char* cellStart = p;
  buf_.clear();
  spans_.clear();
  bufferedCells_.clear();
  auto finish = [&](const char* next) {
    pos_ = static_cast<size_t>(next - data);
    for (size_t i = 0; i < bufferedCells_.size(); ++i) {
      const auto& [begin, end] = spans_[i];
      cells_[bufferedCells_[i]] = std::string_view(buf_.data() + begin, end - begin);
    }
    return true;
  };
  while (true) {
    const char* q = NextOutsideQuotes(p, e, cellStart);
    if (q == e) {
      cells_.emplace_back(cellStart, static_cast<size_t>(q - cellStart));
      return finish(e);
    }
    switch (kByteClass[static_cast<unsigned char>(*q)]) {
      case ByteClass::LineEnd:
        cells_.emplace_back(cellStart, static_cast<size_t>(q - cellStart));
        return finish(q + 1);
      case ByteClass::NonAscii: {
        const size_t len = Utf8SequenceAt(reinterpret_cast<const unsigned char*>(q),
                                          reinterpret_cast<const unsigned char*>(e));
        if (len == 0) return false;
        p = q + len;
        continue;
      }
      default:
        break;
    }
    if (*q != '"') return false;  // an escape
    // A quoted section: the cell is its text (what came before the quote is dropped).
    const char* after = QuotedCell(q + 1, e);
    if (after == nullptr) return false;
    if (after == e) return finish(e);
    if (*after == ',') {
      cellStart = p = after + 1;
      continue;
    }
    if (*after == '\r' || *after == '\n') return finish(after + 1);
    return false;  // text after the closing quote
  }
}

const char* CsvReader::QuotedCell(const char* s, const char* e) {
  const char* start = s;
  size_t bufStart = 0;
  bool buffered = false;
  for (const char* x = s;;) {
    x = NextInQuotes(x, e);
    if (x == e) return nullptr;  // the text ends inside quotes
    if (static_cast<unsigned char>(*x) >= 0x80) {
      const size_t len = Utf8SequenceAt(reinterpret_cast<const unsigned char*>(x),
                                        reinterpret_cast<const unsigned char*>(e));
      if (len == 0) return nullptr;
      x += len;
      continue;
    }
    if (*x != '"') return nullptr;  // a line end inside quotes, or an escape
    if (x + 1 < e && x[1] == '"') {
      if (!buffered) {
        buffered = true;
        bufStart = buf_.size();
      }
      buf_.append(start, static_cast<size_t>(x + 1 - start));  // one quote of the two
      start = x = x + 2;
      continue;
    }
    if (buffered) {
      buf_.append(start, static_cast<size_t>(x - start));
      bufferedCells_.push_back(cells_.size());
      spans_.emplace_back(bufStart, buf_.size());
      cells_.emplace_back();
    } else {
      cells_.emplace_back(start, static_cast<size_t>(x - start));
    }
    return x + 1;
  }
}

bool CsvReader::ParseQuoted(std::string_view line) {
  const size_t n = text_.size();
  buf_.clear();
  spans_.clear();
  auto finish = [this] {
    for (const auto& [begin, end] : spans_) cells_.emplace_back(buf_.data() + begin, end - begin);
    return true;
  };
  size_t i = 0;
  while (true) {
    const size_t start = buf_.size();
    size_t j = i;
    while (j < line.size() && line[j] != ',' && line[j] != '"') ++j;  // short cells
    if (j == line.size()) {
      buf_.append(line.substr(i));
      EndCell(start);
      return finish();
    }
    if (line[j] == ',') {
      buf_.append(line.substr(i, j - i));
      EndCell(start);
      i = j + 1;
      continue;
    }
    // An opening quote: what the cell held before it is dropped.
    i = j + 1;
    if (i == line.size()) {
      EndCell(start);
      return finish();
    }
    while (true) {
      const size_t q = line.find('"', i);
      if (q == std::string_view::npos) {
        buf_.append(line.substr(i));
        if (pos_ >= n) {
          // The text ends inside quotes: the unfinished record is dropped.
          ended_ = true;
          return false;
        }
        buf_.push_back('\n');
        line = ReadLine();
        i = 0;
        continue;
      }
      buf_.append(line.substr(i, q - i));
      if (q + 1 < line.size() && line[q + 1] == '"') {
        buf_.push_back('"');
        i = q + 2;
        continue;
      }
      if (q + 1 == line.size()) {
        EndCell(start);
        return finish();
      }
      if (line[q + 1] == ',') {
        EndCell(start);
        i = q + 2;
        break;
      }
      // Stray text after a closing quote stays in the cell, up to the next comma.
      const size_t comma = line.find(',', q + 1);
      if (comma == std::string_view::npos) {
        buf_.append(line.substr(q + 1));
        EndCell(start);
        return finish();
      }
      buf_.append(line.substr(q + 1, comma - q - 1));
      EndCell(start);
      i = comma + 1;
      break;
    }
  }
}

}  // namespace game
