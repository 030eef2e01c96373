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
  // carefulOnly reads every record the slow, general way (tests compare the two ways).
  explicit CsvReader(std::string_view text, bool carefulOnly = false)
      : text_(text), carefulOnly_(carefulOnly) {}

  // Parses the next record into the shared buffer; false when the text has no more records.
  // The cells of the previous record are invalid afterwards.
  bool Next();

  // A record always has at least one cell.
  size_t CellCount() const { return cells_.size(); }
  std::string_view Cell(size_t index) const { return cells_[index]; }
  // Bytes of the text read so far.
  size_t Position() const { return pos_; }

 private:
  // A one-line record of valid UTF-8 without escapes, split in place; false (nothing consumed)
  // for any other record.
  bool FastRecord();
  // Adds the cells that end before the next byte other than a comma that the quick way must
  // look at (a line end, a quote, a backslash, a non-ASCII byte), and answers it (or e).
  const char* NextOutsideQuotes(const char* p, const char* e, const char*& cellStart);
  // The quoted cell whose text starts at s: adds it and answers the byte after its closing
  // quote, or none when the careful way must read the record.
  const char* QuotedCell(const char* s, const char* e);
  // The next raw line (terminator consumed), with escapes and invalid bytes fixed.
  std::string_view ReadLine();
  // A record with quotes: cells are built in the buffer.
  bool ParseQuoted(std::string_view line);
  void EndCell(size_t start) { spans_.emplace_back(start, buf_.size()); }

  std::string_view text_;
  bool carefulOnly_ = false;
  size_t pos_ = 0;
  bool ended_ = false;
  std::vector<std::string_view> cells_;  // into the text, the line copy or the buffer
  std::string buf_;
  std::vector<std::pair<size_t, size_t>> spans_;  // buffered cells: their bytes in buf_
  std::vector<size_t> bufferedCells_;             // the fast way: which cells those are
  std::string lineScratch_;
};

}  // namespace game
