#include "foundation/csv_reader.h"

#include <cstring>

#include "engine/data/utf8.h"

namespace game {

std::string_view CsvReader::ReadLine() {
  const size_t n = text_.size();
  const char* data = text_.data();
  size_t end = pos_;
  bool nonAscii = false;
  bool backslash = false;
  for (; end < n; ++end) {
    const unsigned char c = static_cast<unsigned char>(data[end]);
    if (c == '\r' || c == '\n') break;
    nonAscii |= c >= 0x80;
    backslash |= c == '\\';
  }
  std::string_view line(data + pos_, end - pos_);
  pos_ = end < n ? end + 1 : end;
  if (!nonAscii && !backslash) return line;

  if (nonAscii && !engine::IsValidUtf8(line)) {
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

bool CsvReader::Next() {
  if (ended_) return false;
  const size_t n = text_.size();
  while (pos_ < n && static_cast<unsigned char>(text_[pos_]) < 0x20) ++pos_;
  if (pos_ >= n) {
    ended_ = true;
    return false;
  }
  buf_.clear();
  cells_.clear();
  std::string_view line = ReadLine();
  size_t i = 0;
  while (true) {
    const size_t start = buf_.size();
    size_t j = i;
    while (j < line.size() && line[j] != ',' && line[j] != '"') ++j;
    if (j == line.size()) {
      buf_.append(line.substr(i));
      EndCell(start);
      return true;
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
      return true;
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
        return true;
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
        return true;
      }
      buf_.append(line.substr(q + 1, comma - q - 1));
      EndCell(start);
      i = comma + 1;
      break;
    }
  }
}

}  // namespace game
