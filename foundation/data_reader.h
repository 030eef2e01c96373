#pragma once
// Reads one design table (CSV text) into typed rows: a plain list, a table keyed by one field,
// or a table grouped by an integer field. A row record lists its columns with the field
// visitor (`template <class V> void Fields(V& v) { v("ID", ID); ... }`); a column fills the
// field of exactly its name. Fields may be text, 32-bit integers, floats or enumerations.
//
// Header record: the first whose first cell contains '*'; its other cells name the columns.
// Data rows: later records whose first cell is not empty and contains '*'. Other records are
// comments. Rows are shared (std::shared_ptr): every caller sees the manager's own records.
// The rows of one read live together in a few large blocks that the read's rows share, so a
// table of many rows costs a handful of allocations, not one per row. The read keeps the
// table's text: TableText fields view their cells in it, most of them in place.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/type_name.h"
#include "engine/data/parse.h"
#include "foundation/csv_reader.h"
#include "foundation/table_text.h"

namespace game {

template <class T>
using RowList = std::vector<std::shared_ptr<T>>;

// Rows by key, iterated in file order.
template <class K, class T>
class KeyedTable {
 public:
  // False (and nothing added) when the key is present already.
  bool Add(const K& key, std::shared_ptr<T> row) {
    if (!index_.emplace(key, items_.size()).second) return false;
    items_.emplace_back(key, std::move(row));
    return true;
  }
  // None when the key is absent.
  std::shared_ptr<T> Get(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : items_[it->second].second;
  }
  bool Contains(const K& key) const { return index_.count(key) != 0; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    items_.clear();
    index_.clear();
  }
  const std::vector<std::pair<K, std::shared_ptr<T>>>& Items() const { return items_; }
  RowList<T> Rows() const {
    RowList<T> rows;
    rows.reserve(items_.size());
    for (const auto& item : items_) rows.push_back(item.second);
    return rows;
  }

 private:
  std::vector<std::pair<K, std::shared_ptr<T>>> items_;
  std::unordered_map<K, size_t> index_;
};

// Rows by group, groups in order of first appearance, each group's rows in file order.
template <class K, class T>
class GroupedTable {
 public:
  void Add(const K& key, std::shared_ptr<T> row) {
    auto [it, added] = index_.emplace(key, groups_.size());
    if (added) groups_.emplace_back(key, RowList<T>{});
    groups_[it->second].second.push_back(std::move(row));
  }
  // The group's own list; none when the group does not occur.
  const RowList<T>* Get(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &groups_[it->second].second;
  }
  size_t size() const { return groups_.size(); }
  bool empty() const { return groups_.empty(); }
  void clear() {
    groups_.clear();
    index_.clear();
  }
  const std::vector<std::pair<K, RowList<T>>>& Groups() const { return groups_; }

 private:
  std::vector<std::pair<K, RowList<T>>> groups_;
  std::unordered_map<K, size_t> index_;
};

namespace data_reader_detail {
class RowTexts;
}

class DataReader {
 public:
  using TextLoader = std::function<std::optional<std::string>(const std::string& name)>;

  // Where table texts come from. The bundle loader answers from the loaded "Data" bundle (the
  // resource facade sets it; unset means no bundle). The built-in loader answers built-in
  // resources by path ("Data/LevelData"); by default it reads the packaged folder, else the
  // assets/ folder of the source tree.
  static void SetBundleTableLoader(TextLoader loader);
  static void SetBuiltinLoader(TextLoader loader);
  static std::optional<std::string> DefaultBuiltinText(const std::string& path);

  // The text of a table: "LocalizationBase" from the built-in resource of that path only;
  // any other name from the data bundle, else from the built-in "Data/" + name.
  static std::optional<std::string> GetTableText(const std::string& fileName);

  // Reading
  // The rows of a table in file order; none when no text is found.
  template <class T>
  static std::optional<RowList<T>> LoadImportData(const std::string& fileName);
  // Rows of a text handed over; the rows keep it as the buffer of their texts.
  template <class T>
  static RowList<T> ReadRows(std::string text, std::string_view fileName);
  // Rows of a text already at hand (tools, tests), read from a copy of it.
  template <class T>
  static RowList<T> ParseRows(std::string_view text, std::string_view fileName) {
    return ReadRows<T>(std::string(text), fileName);
  }

  // Keyed: none when the table is absent; empty when T has no field `keyName` of type K. A
  // duplicate or empty text key keeps the first row and logs four lines.
  template <class K, class T>
  static std::optional<KeyedTable<K, T>> LoadTable(const std::string& fileName,
                                                   std::string_view keyName);
  template <class K, class T>
  static std::optional<KeyedTable<K, T>> LoadTable(const std::optional<RowList<T>>& list,
                                                   std::string_view keyName);

  // Grouped: never none; empty when the table is absent or T has no such field.
  template <class K, class T>
  static GroupedTable<K, T> LoadTableList(const std::string& fileName, std::string_view keyName);
  template <class K, class T>
  static GroupedTable<K, T> LoadTableList(const std::optional<RowList<T>>& list,
                                          std::string_view keyName);

  template <class K, class T>
  static std::shared_ptr<T> GetTableRow(const std::optional<KeyedTable<K, T>>& table,
                                        const K& key) {
    return table ? table->Get(key) : nullptr;
  }
  template <class K, class T>
  static const RowList<T>* GetTableList(const GroupedTable<K, T>& table, const K& key) {
    return table.Get(key);
  }

  // Conversion failures (an information line each; the field becomes zero).
  static void LogConversionError(std::string_view fileName, std::string_view field,
                                 std::string_view cell, std::string_view rowId,
                                 std::string_view error, bool isEnum);

 private:
  template <class T>
  static int32_t FieldIndex(std::string_view name);
  template <class T, class K>
  static std::optional<K> ReadKey(T& row, int32_t fieldIndex);
  template <class M>
  static void Convert(M& member, std::string_view cell, std::string_view fileName,
                      std::string_view field, std::string_view rowId);
  // Convert, with the usual cells (texts, plain digits) taken the quick way.
  template <class M>
  static void Fill(M& member, std::string_view cell, data_reader_detail::RowTexts& texts,
                   std::string_view fileName, std::string_view field, std::string_view rowId);
  static void LogDuplicateKey(std::string_view keyName, const std::string& typeName,
                              size_t position, std::string_view key);
};

// ---------------------------------------------------------------------------------------------

namespace data_reader_detail {

// Memory for row blocks: large blocks are mapped straight from the system and made present in
// one go, small ones come from the heap.
void* AllocateRowBlock(size_t bytes);
void FreeRowBlock(void* block, size_t bytes);

// The texts of one read: the table's text, in which the line reader ends each cell read in
// place with a NUL, and copies of the cells it had to rebuild (doubled quotes, fixed lines).
class RowTexts {
 public:
  explicit RowTexts(std::string text) : text_(std::move(text)) {}
  RowTexts(const RowTexts&) = delete;
  RowTexts& operator=(const RowTexts&) = delete;
  std::string& Text() { return text_; }
  // The cell into a text field: viewed where it lies when that is in the table's text and a
  // NUL ends it there, else a copy kept with the read.
  void Keep(TableText& member, std::string_view cell) {
    const auto at = reinterpret_cast<std::uintptr_t>(cell.data()) -
                    reinterpret_cast<std::uintptr_t>(text_.data());
    if (at < text_.size() && cell.size() <= text_.size() - at &&
        text_.data()[at + cell.size()] == '\0') {
      member.AssignInPlace(cell.data(), cell.size());
    } else {
      member.AssignInPlace(Copy(cell), cell.size());
    }
  }

 private:
  const char* Copy(std::string_view cell);
  std::string text_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* free_ = nullptr;
  size_t left_ = 0;
};

// The rows of one read, made in place in blocks that grow as the table does. Each row's
// shared_ptr shares ownership of the whole arena, which lives while any row is held.
template <class T>
class RowArena {
 public:
  explicit RowArena(std::string text) : texts_(std::move(text)) {}
  RowTexts& Texts() { return texts_; }
  RowArena(const RowArena&) = delete;
  RowArena& operator=(const RowArena&) = delete;
  ~RowArena() {
    for (Block& b : blocks_) {
      for (size_t i = 0; i < b.used; ++i) b.rows[i].~T();
      FreeRowBlock(b.rows, b.capacity * sizeof(T));
    }
  }
  // Whether the next row needs a new block.
  bool Full() const { return blocks_.empty() || blocks_.back().used == blocks_.back().capacity; }
  // A default row at the end of the arena. Expected is a guess of the rows still to come.
  T* Emplace(size_t expected) {
    if (Full()) Grow(expected);
    Block& b = blocks_.back();
    T* row = new (b.rows + b.used) T();
    ++b.used;
    return row;
  }

 private:
  struct Block {
    T* rows;
    size_t used;
    size_t capacity;
  };
  static_assert(alignof(T) <= 16, "row blocks are aligned for ordinary records");
  void Grow(size_t expected) {
    // The first block fits a small table; later ones grow with the guess, up to a limit.
    constexpr size_t kFirst = 64, kLargest = 1u << 16;
    size_t capacity = blocks_.empty() ? kFirst : blocks_.back().capacity * 2;
    capacity = std::min(std::max(capacity, std::min(expected, kLargest)), kLargest);
    blocks_.reserve(blocks_.size() + 1);
    auto* rows = static_cast<T*>(AllocateRowBlock(capacity * sizeof(T)));
    blocks_.push_back({rows, 0, capacity});
  }
  std::vector<Block> blocks_;
  RowTexts texts_;  // destroyed after the rows that view it
};

// Up to nine plain digits, the usual integer cell, read without the general parser.
inline bool PlainDigits(std::string_view cell, int32_t& out) {
  if (cell.empty() || cell.size() > 9) return false;
  int32_t value = 0;
  for (char c : cell) {
    const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
    if (digit > 9) return false;
    value = value * 10 + static_cast<int32_t>(digit);
  }
  out = value;
  return true;
}

// A cell's text into a fresh (empty) field: a text of at most 15 bytes whose next 15 bytes
// lie in `within` and can be read moves in one fixed-size copy (every string's short buffer
// holds 15), without a library call. False when the quick way does not apply.
__attribute__((flatten)) inline bool AssignFreshText(std::string& member, std::string_view cell,
                                                     std::string_view within) {
  constexpr size_t kShort = 15;
  const auto at = reinterpret_cast<std::uintptr_t>(cell.data()) -
                  reinterpret_cast<std::uintptr_t>(within.data());
  if (!member.empty() || cell.size() > kShort || within.size() < kShort ||
      at > within.size() - kShort) {
    return false;
  }
  member.resize(kShort);
  std::memcpy(member.data(), cell.data(), kShort);
  member.resize(cell.size());
  return true;
}

template <class T>
std::vector<std::string_view> FieldNamesOf() {
  std::vector<std::string_view> names;
  T probe{};
  auto visitor = [&](std::string_view name, auto&) { names.push_back(name); };
  probe.Fields(visitor);
  return names;
}

// Enumeration names, when a header declares them:
//   std::optional<E> EnumFromName(E*, std::string_view name);
template <class E>
concept HasEnumNames = requires(E* tag, std::string_view name) {
  { EnumFromName(tag, name) } -> std::same_as<std::optional<E>>;
};

}  // namespace data_reader_detail

template <class T>
int32_t DataReader::FieldIndex(std::string_view name) {
  const auto names = data_reader_detail::FieldNamesOf<T>();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int32_t>(i);
  return -1;
}

template <class M>
void DataReader::Convert(M& member, std::string_view cell, std::string_view fileName,
                         std::string_view field, std::string_view rowId) {
  if constexpr (std::is_same_v<M, std::string>) {
    member.assign(cell);
  } else if constexpr (std::is_same_v<M, TableText>) {
    member = cell;
  } else if constexpr (std::is_same_v<M, int32_t>) {
    if (auto v = engine::TryParseInt32(cell)) {
      member = *v;
    } else {
      member = 0;
      LogConversionError(fileName, field, cell, rowId, "not a 32-bit decimal integer", false);
    }
  } else if constexpr (std::is_same_v<M, float>) {
    if (auto v = engine::TryParseFloat(cell)) {
      member = *v;
    } else {
      member = 0;
      LogConversionError(fileName, field, cell, rowId, "not a number", false);
    }
  } else if constexpr (std::is_enum_v<M>) {
    using U = std::underlying_type_t<M>;
    if constexpr (data_reader_detail::HasEnumNames<M>) {
      if (auto named = EnumFromName(static_cast<M*>(nullptr), cell)) {
        member = *named;
        return;
      }
    }
    auto v = engine::TryParseInt64(cell);
    if (v && std::in_range<U>(*v)) {
      member = static_cast<M>(static_cast<U>(*v));
    } else {
      member = static_cast<M>(0);
      LogConversionError(fileName, field, cell, rowId,
                         "not a value name or number of " + engine::TypeName<M>(), true);
    }
  } else {
    static_assert(!sizeof(M*), "a table column must be text, int32_t, float or an enumeration");
  }
}

template <class M>
__attribute__((always_inline)) inline void DataReader::Fill(M& member, std::string_view cell,
                                                            data_reader_detail::RowTexts& texts,
                                                            std::string_view fileName,
                                                            std::string_view field,
                                                            std::string_view rowId) {
  if constexpr (std::is_same_v<M, TableText>) {
    texts.Keep(member, cell);
    return;
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (data_reader_detail::AssignFreshText(member, cell, texts.Text())) return;
  } else if constexpr (std::is_same_v<M, int32_t>) {
    if (data_reader_detail::PlainDigits(cell, member)) return;
  }
  Convert(member, cell, fileName, field, rowId);
}

template <class T>
RowList<T> DataReader::ReadRows(std::string source, std::string_view fileName) {
  RowList<T> rows;
  // The text moves into the arena first: a short text's bytes move with the string.
  auto arena = std::make_shared<data_reader_detail::RowArena<T>>(std::move(source));
  data_reader_detail::RowTexts& texts = arena->Texts();
  std::string& text = texts.Text();
  CsvReader reader(text, CsvReader::TerminateCells{});
  bool header = false;
  while (reader.Next()) {
    if (reader.Cell(0).find('*') != std::string_view::npos) {
      header = true;
      break;
    }
  }
  if (!header) {
    engine::Console::Warning("table " + std::string(fileName) + " has no header row");
    return rows;
  }

  // Columns resolved to fields once: the record cell (1-based) that fills each field, and any
  // further cells of a column name given twice (a later cell wins, as in cell order).
  const auto fieldNames = data_reader_detail::FieldNamesOf<T>();
  const size_t columnCount = reader.CellCount() - 1;
  std::vector<size_t> cellOfField(fieldNames.size(), 0);
  std::vector<std::pair<size_t, size_t>> extraCells;  // field, cell
  for (size_t c = 0; c < columnCount; ++c) {
    const std::string_view column = reader.Cell(c + 1);
    for (size_t f = 0; f < fieldNames.size(); ++f) {
      if (fieldNames[f] == column) {
        if (cellOfField[f] == 0) {
          cellOfField[f] = c + 1;
        } else {
          extraCells.emplace_back(f, c + 1);
        }
        break;
      }
    }
  }
  bool warnedExtra = false;
  const size_t bodyStart = reader.Position();

  while (reader.Next()) {
    const std::string_view first = reader.Cell(0);
    if (first.empty() || first.find('*') == std::string_view::npos) continue;
    const size_t cellCount = reader.CellCount();
    if (!warnedExtra) {
      for (size_t c = columnCount + 1; c < cellCount; ++c) {
        if (!reader.Cell(c).empty()) {
          warnedExtra = true;
          engine::Console::Warning("table " + std::string(fileName) +
                                   " has cells beyond its last column; they are ignored");
          break;
        }
      }
    }
    const std::string_view rowId = cellCount > 1 ? reader.Cell(1) : std::string_view();
    // Rows still to come, guessed from the bytes per row so far: the list and the arena grow
    // in a few steps to about the table's size. The guess never reserves more than a row per
    // 16 bytes of text; tables of shorter rows grow as usual past that.
    size_t expected = 0;
    if (rows.size() == rows.capacity() || arena->Full()) {
      const size_t perRow = (reader.Position() - bodyStart) / (rows.size() + 1);
      expected = (text.size() - reader.Position()) / std::max<size_t>(1, perRow);
    }
    if (rows.size() == rows.capacity()) {
      const size_t least = std::max<size_t>(64, rows.size() * 2);
      const size_t guess = rows.size() < 64 ? 0 : rows.size() + expected + expected / 8;
      rows.reserve(std::clamp(guess, least, std::max(least, text.size() / 16)));
    }
    T* row = arena->Emplace(expected);
    size_t f = 0;
    // Inlined into the record's field list, so each field's conversion is known in place.
    auto fill = [&](std::string_view name, auto& member) __attribute__((always_inline)) {
      const size_t c = cellOfField[f];
      if (c != 0 && c < cellCount) {
        const std::string_view cell = reader.Cell(c);
        if (!cell.empty()) Fill(member, cell, texts, fileName, name, rowId);
      }
      if (!extraCells.empty()) {
        for (const auto& [field, extra] : extraCells) {
          if (field != f || extra >= cellCount) continue;
          const std::string_view cell = reader.Cell(extra);
          if (!cell.empty()) Fill(member, cell, texts, fileName, name, rowId);
        }
      }
      ++f;
    };
    row->Fields(fill);
    rows.emplace_back(arena, row);
  }
  return rows;
}

template <class T>
std::optional<RowList<T>> DataReader::LoadImportData(const std::string& fileName) {
  auto text = GetTableText(fileName);
  if (!text) return std::nullopt;
  return ReadRows<T>(std::move(*text), fileName);
}

template <class T, class K>
std::optional<K> DataReader::ReadKey(T& row, int32_t fieldIndex) {
  std::optional<K> key;
  int32_t f = 0;
  auto visitor = [&](std::string_view, auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (std::is_same_v<M, K>) {
      if (f == fieldIndex) key = member;
    } else if constexpr (std::is_same_v<K, std::string> && std::is_same_v<M, TableText>) {
      if (f == fieldIndex) key = member.str();
    }
    ++f;
  };
  row.Fields(visitor);
  return key;
}

template <class K, class T>
std::optional<KeyedTable<K, T>> DataReader::LoadTable(const std::optional<RowList<T>>& list,
                                                      std::string_view keyName) {
  if (!list) return std::nullopt;
  KeyedTable<K, T> table;
  const int32_t keyField = FieldIndex<T>(keyName);
  if (keyField < 0) return table;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& row = (*list)[i];
    auto key = ReadKey<T, K>(*row, keyField);
    if (!key) return KeyedTable<K, T>{};  // the key field is not of type K
    bool emptyKey = false;
    if constexpr (std::is_same_v<K, std::string>) emptyKey = key->empty();
    if (emptyKey || !table.Add(*key, row)) {
      if constexpr (std::is_same_v<K, std::string>) {
        LogDuplicateKey(keyName, engine::TypeName<T>(), i, *key);
      } else {
        LogDuplicateKey(keyName, engine::TypeName<T>(), i, std::to_string(*key));
      }
    }
  }
  return table;
}

template <class K, class T>
std::optional<KeyedTable<K, T>> DataReader::LoadTable(const std::string& fileName,
                                                      std::string_view keyName) {
  return LoadTable<K, T>(LoadImportData<T>(fileName), keyName);
}

template <class K, class T>
GroupedTable<K, T> DataReader::LoadTableList(const std::optional<RowList<T>>& list,
                                             std::string_view keyName) {
  GroupedTable<K, T> table;
  if (!list) return table;
  const int32_t keyField = FieldIndex<T>(keyName);
  if (keyField < 0) return table;
  for (const auto& row : *list) {
    auto key = ReadKey<T, K>(*row, keyField);
    if (!key) return GroupedTable<K, T>{};
    table.Add(*key, row);
  }
  return table;
}

template <class K, class T>
GroupedTable<K, T> DataReader::LoadTableList(const std::string& fileName,
                                             std::string_view keyName) {
  return LoadTableList<K, T>(LoadImportData<T>(fileName), keyName);
}

}  // namespace game
