#pragma once
// The line parser of the design tables. The dialect, in short:
// - a line ends at the first CR or at LF (one byte), so CR LF is a line and then an empty line;
// - before a record begins every byte below 0x20 is skipped;
// - backslash + "n" in a line becomes a line break, quoted or not;
// - commas separate cells; a double quote opens a quoted section (text of the cell before it is
//   dropped), where commas and line breaks belong to the cell and "" is one quote; a quote
//   followed by a comma closes the cell, a quote at the end of the line ends the record;
// - a line that ends inside quotes continues on the next line, joined with one line break;
//   an opening quote that is the last character of its line gives an empty cell and ends the
//   record; text that ends inside quotes drops the unfinished record;
// - each line is decoded on its own; invalid UTF-8 becomes U+FFFD.
// Tables are downloaded content: nothing here trusts the input.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  // Parses the next record into the shared buffer; false when the text has no more records.
  // The cells of the previous record are invalid afterwards.
  bool Next();

  // A record always has at least one cell.
  size_t CellCount() const { return cells_.size(); }
  std::string_view Cell(size_t index) const { return cells_[index]; }

 private:
  // The next raw line (terminator consumed), with escapes and invalid bytes fixed.
  std::string_view ReadLine();
  // A record with quotes: cells are built in the buffer.
  bool ParseQuoted(std::string_view line);
  void EndCell(size_t start) { spans_.emplace_back(start, buf_.size()); }

  std::string_view text_;
  size_t pos_ = 0;
  bool ended_ = false;
  std::vector<std::string_view> cells_;  // into the text, the line copy or the buffer
  std::string buf_;
  std::vector<std::pair<size_t, size_t>> spans_;
  std::string lineScratch_;
};

}  // namespace game
