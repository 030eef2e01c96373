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

#include <algorithm>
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
  // Also ends every cell read in place with a NUL, written over the separator or line end
  // after it once its record is read, so the cells can be kept as C strings in the text.
  struct TerminateCells {};
  CsvReader(std::string& text, TerminateCells) : text_(text), writable_(text.data()) {}

  // Parses the next record into the shared buffer; false when the text has no more records.
  // The cells of the previous record are invalid afterwards.
  bool Next();

  // A record always has at least one cell.
  size_t CellCount() const { return count_; }
  std::string_view Cell(size_t index) const { return cells_[index]; }
  // Bytes of the text read so far.
  size_t Position() const { return pos_; }

 private:
  bool NextRecord();
  void TerminateInPlaceCells();
  // A one-line record of valid UTF-8 without escapes, split in place 64 bytes at a time; false
  // (nothing consumed) for any other record.
  bool FastRecord();
  // The quoted cell whose text starts at s: adds it and answers the byte after its closing
  // quote, or none when the careful way must read the record. Notes the first non-ASCII byte.
  const char* QuotedCell(const char* s, const char* e, const char*& firstHigh);
  // Ends a quick record whose line ends at lineEnd and the next begins at next; false when the
  // line's bytes from firstHigh on are not valid UTF-8.
  bool FinishFast(const char* lineEnd, const char* next, const char* firstHigh);
  // The next raw line (terminator consumed), with escapes and invalid bytes fixed.
  std::string_view ReadLine();
  // A record with quotes: cells are built in the buffer.
  bool ParseQuoted(std::string_view line);
  void AddCell(std::string_view cell) {
    if (count_ == cells_.size()) GrowCells(count_ + 1);
    cells_[count_++] = cell;
  }
  void GrowCells(size_t least) { cells_.resize(std::max(least, cells_.size() * 2)); }
  void EndCell(size_t start) { spans_.emplace_back(start, buf_.size()); }

  std::string_view text_;
  bool carefulOnly_ = false;
  char* writable_ = nullptr;  // the text, when its cells are to be terminated
  size_t pos_ = 0;
  bool ended_ = false;
  // The record's cells are the first count_, into the text, the line copy or the buffer; the
  // list only grows, so the quick way writes cells without a check each.
  std::vector<std::string_view> cells_;
  size_t count_ = 0;
  std::string buf_;
  std::vector<std::pair<size_t, size_t>> spans_;  // buffered cells: their bytes in buf_
  std::vector<size_t> bufferedCells_;             // the quick way: which cells those are
  std::vector<size_t> doubledCells_;  // the quick way in a writable text: cells with "" inside
  std::string lineScratch_;
};

}  // namespace game
