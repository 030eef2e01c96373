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

// The bytes of interest in 64 bytes of text, one bit per byte: commas; stops (quotes,
// backslashes, CR, LF), where the quick split must look closer; non-ASCII bytes.
struct Block {
  uint64_t commas, stops, high;
};

#if defined(__SSE2__)
inline uint64_t Bits16(__m128i mask) { return static_cast<uint32_t>(_mm_movemask_epi8(mask)); }

inline void Scan16(const char* p, int at, Block& b) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
  const __m128i stops = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
  b.commas |= Bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8(','))) << at;
  b.stops |= Bits16(stops) << at;
  b.high |= Bits16(v) << at;
}

inline Block ScanBlock(const char* p) {
  Block b{0, 0, 0};
  Scan16(p, 0, b);
  Scan16(p, 16, b);
  Scan16(p, 32, b);
  Scan16(p, 48, b);
  return b;
}
#else
inline Block ScanBlock(const char* p) {
  Block b{0, 0, 0};
  for (int i = 0; i < 64; ++i) {
    const uint64_t bit = uint64_t{1} << i;
    switch (kByteClass[static_cast<unsigned char>(p[i])]) {
      case ByteClass::Comma:
        b.commas |= bit;
        break;
      case ByteClass::NonAscii:
        b.high |= bit;
        break;
      case ByteClass::Plain:
        break;
      default:
        b.stops |= bit;
        break;
    }
  }
  return b;
}
#endif

// The block at p; near the end of the text the bytes are copied out first (nothing is read
// past e) and the end of the text stands as a stop after the last byte.
inline Block ScanAt(const char* p, const char* e) {
  if (e - p >= 64) return ScanBlock(p);
  const size_t n = static_cast<size_t>(e - p);
  char tail[64] = {};
  std::memcpy(tail, p, n);
  Block b = ScanBlock(tail);
  const uint64_t inText = (uint64_t{1} << n) - 1;
  b.commas &= inText;
  b.high &= inText;
  b.stops = (b.stops & inText) | (uint64_t{1} << n);
  return b;
}

// The next quote, line end or backslash at or after p inside a quoted cell, or e; the first
// non-ASCII byte before it is noted in firstHigh when none is noted yet.
const char* NextInQuotes(const char* p, const char* e, const char*& firstHigh) {
#if defined(__SSE2__)
  while (e - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                    _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                       _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                    _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
    const uint32_t stop = static_cast<uint32_t>(_mm_movemask_epi8(stops));
    uint32_t high = static_cast<uint32_t>(_mm_movemask_epi8(v));
    if (stop != 0) high &= (1u << __builtin_ctz(stop)) - 1u;
    if (high != 0 && firstHigh == nullptr) firstHigh = p + __builtin_ctz(high);
    if (stop != 0) return p + __builtin_ctz(stop);
    p += 16;
  }
#endif
  for (; p < e; ++p) {
    const ByteClass kind = kByteClass[static_cast<unsigned char>(*p)];
    if (kind == ByteClass::NonAscii) {
      if (firstHigh == nullptr) firstHigh = p;
    } else if (kind != ByteClass::Plain && kind != ByteClass::Comma) {
      return p;
    }
  }
  return e;
}

}  // namespace

bool CsvReader::Next() {
  if (!NextRecord()) return false;
  if (writable_ != nullptr) TerminateInPlaceCells();
  return true;
}

void CsvReader::TerminateInPlaceCells() {
  // A cell in place is followed by its separator, closing quote or line end, which belong to
  // no cell and have been read: the NUL takes that byte. The text's own end is a NUL already.
  // Locals: a byte written through the text could alias any member, which would be read again.
  const auto begin = reinterpret_cast<std::uintptr_t>(text_.data());
  const size_t size = text_.size(), count = count_;
  const std::string_view* const cells = cells_.data();
  char* const writable = writable_;
  for (size_t i = 0; i < count; ++i) {
    const std::string_view cell = cells[i];
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(cell.data()) - begin;
    if (cell.data() != nullptr && at < size && cell.size() < size - at)
      writable[at + cell.size()] = '\0';
  }
}

bool CsvReader::NextRecord() {
  if (ended_) return false;
  const size_t n = text_.size();
  while (pos_ < n && static_cast<unsigned char>(text_[pos_]) < 0x20) ++pos_;
  if (pos_ >= n) {
    ended_ = true;
    return false;
  }
  count_ = 0;
  if (!carefulOnly_ && FastRecord()) return true;

  // An escape, invalid UTF-8, a record over several lines or text after a closing quote: the
  // line is read again the careful way.
  count_ = 0;
  const std::string_view line = ReadLine();
  if (std::memchr(line.data(), '"', line.size()) != nullptr) return ParseQuoted(line);
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      AddCell(line.substr(start));
      return true;
    }
    AddCell(line.substr(start, comma - start));
    start = comma + 1;
  }
}

bool CsvReader::FastRecord() {
  // Most records are one line of valid UTF-8 without escapes: their cells are viewed in place,
  // and only a quoted cell with doubled quotes is copied (into the buffer). Commas are split
  // off a whole block at a time; the first stop ends the block's part that is split.
  const char* const e = text_.data() + text_.size();
  const char* p = text_.data() + pos_;
  const char* cellStart = p;
  const char* firstHigh = nullptr;
  buf_.clear();
  spans_.clear();
  bufferedCells_.clear();
  doubledCells_.clear();
  // The count stays local while cells are written: a write through the list could alias it.
  size_t count = count_;
  while (true) {
    const Block b = ScanAt(p, e);
    const uint64_t beforeStop = b.stops != 0 ? (b.stops & (0 - b.stops)) - 1 : ~uint64_t{0};
    const uint64_t high = b.high & beforeStop;
    if (high != 0 && firstHigh == nullptr) firstHigh = p + __builtin_ctzll(high);
    // Room for every comma of the block, the cell after them and a quoted cell.
    if (cells_.size() < count + 66) GrowCells(count + 66);
    std::string_view* const cells = cells_.data();
    for (uint64_t commas = b.commas & beforeStop; commas != 0; commas &= commas - 1) {
      const char* c = p + __builtin_ctzll(commas);
      cells[count++] = std::string_view(cellStart, static_cast<size_t>(c - cellStart));
      cellStart = c + 1;
    }
    if (b.stops == 0) {
      p += 64;
      continue;
    }
    const char* q = p + __builtin_ctzll(b.stops);
    if (q == e || *q == '\r' || *q == '\n') {
      cells[count++] = std::string_view(cellStart, static_cast<size_t>(q - cellStart));
      count_ = count;
      return FinishFast(q, q == e ? e : q + 1, firstHigh);
    }
    if (*q != '"') return false;  // an escape
    // A quoted section: the cell is its text (what came before the quote is dropped).
    count_ = count;
    const char* after = QuotedCell(q + 1, e, firstHigh);
    count = count_;
    if (after == nullptr) return false;
    if (after == e) return FinishFast(e, e, firstHigh);
    if (*after == ',') {
      cellStart = p = after + 1;
      continue;
    }
    if (*after == '\r' || *after == '\n') return FinishFast(after, after + 1, firstHigh);
    return false;  // text after the closing quote
  }
}

bool CsvReader::FinishFast(const char* lineEnd, const char* next, const char* firstHigh) {
  if (firstHigh != nullptr &&
      !ValidUtf8(std::string_view(firstHigh, static_cast<size_t>(lineEnd - firstHigh)))) {
    return false;
  }
  pos_ = static_cast<size_t>(next - text_.data());
  // Doubled quotes are made single where the cell lies, now that the record is known to be
  // read the quick way: the careful way reads the line again as it was. The text only shrinks.
  for (const size_t cell : doubledCells_) {
    const std::string_view raw = cells_[cell];
    char* const out = writable_ + (raw.data() - text_.data());
    const char* in = raw.data();
    const char* const end = in + raw.size();
    char* w = out;
    while (in < end) {
      const auto* quote =
          static_cast<const char*>(std::memchr(in, '"', static_cast<size_t>(end - in)));
      const size_t n = quote == nullptr ? static_cast<size_t>(end - in)
                                        : static_cast<size_t>(quote + 1 - in);  // one of the two
      std::memmove(w, in, n);
      w += n;
      in += quote == nullptr ? n : n + 1;
    }
    cells_[cell] = std::string_view(out, static_cast<size_t>(w - out));
  }
  for (size_t i = 0; i < bufferedCells_.size(); ++i) {
    const auto& [begin, end] = spans_[i];
    cells_[bufferedCells_[i]] = std::string_view(buf_.data() + begin, end - begin);
  }
  return true;
}

const char* CsvReader::QuotedCell(const char* s, const char* e, const char*& firstHigh) {
  const char* start = s;
  size_t bufStart = 0;
  bool buffered = false;
  bool doubled = false;  // in a writable text: made single in place once the record is read
  for (const char* x = s;;) {
    x = NextInQuotes(x, e, firstHigh);
    if (x == e || *x != '"') return nullptr;  // the text or line ends inside quotes, an escape
    if (x + 1 < e && x[1] == '"') {
      if (writable_ != nullptr) {
        doubled = true;
        x += 2;
        continue;
      }
      if (!buffered) {
        buffered = true;
        bufStart = buf_.size();
      }
      buf_.append(start, static_cast<size_t>(x + 1 - start));  // one quote of the two
      start = x = x + 2;
      continue;
    }
    if (doubled) {
      doubledCells_.push_back(count_);
      cells_[count_++] = std::string_view(s, static_cast<size_t>(x - s));
    } else if (buffered) {
      buf_.append(start, static_cast<size_t>(x - start));
      bufferedCells_.push_back(count_);
      spans_.emplace_back(bufStart, buf_.size());
      cells_[count_++] = std::string_view();
    } else {
      cells_[count_++] = std::string_view(start, static_cast<size_t>(x - start));
    }
    return x + 1;
  }
}

bool CsvReader::ParseQuoted(std::string_view line) {
  const size_t n = text_.size();
  buf_.clear();
  spans_.clear();
  auto finish = [this] {
    for (const auto& [begin, end] : spans_)
      AddCell(std::string_view(buf_.data() + begin, end - begin));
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
