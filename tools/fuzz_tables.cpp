// libFuzzer target for the design tables: the line parser, the binding of cells to a row's
// fields (numbers, enumerations, text), keyed and grouped loads, and the list, rectangle and
// colour cells. Any text must read or be refused without a crash, a hang or a throw, and the
// quick split must agree with the careful one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/console.h"
#include "foundation/csv_reader.h"
#include "foundation/data_reader.h"
#include "foundation/table_cells.h"

namespace {

enum class FuzzKind : int32_t { None = 0, Find = 1, Match = 2 };

struct FuzzRow {
  int32_t id = 0;
  game::TableText name;
  float weight = 0;
  FuzzKind kind = FuzzKind::None;
  game::TableText items;  // "#" list
  std::string rect;       // thousandths
  std::string color;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("weight", weight);
    v("kind", kind);
    v("items", items);
    v("rect", rect);
    v("color", color);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Console::SetStderrEnabled(false);  // refusals are answers here, not news
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The quick split must give exactly the careful one's records.
  game::CsvReader reader(text), careful(text, true);
  while (true) {
    const bool more = reader.Next();
    if (more != careful.Next()) __builtin_trap();
    if (!more) break;
    if (reader.CellCount() == 0) __builtin_trap();  // a record has a cell always
    if (reader.CellCount() != careful.CellCount()) __builtin_trap();
    for (size_t i = 0; i < reader.CellCount(); ++i)
      if (reader.Cell(i) != careful.Cell(i)) __builtin_trap();
  }

  // Ending the cells read in place with NULs must not change any cell.
  std::string owned(text);
  game::CsvReader terminated(owned, game::CsvReader::TerminateCells{}), again(text, true);
  while (true) {
    const bool more = terminated.Next();
    if (more != again.Next()) __builtin_trap();
    if (!more) break;
    if (terminated.CellCount() != again.CellCount()) __builtin_trap();
    for (size_t i = 0; i < terminated.CellCount(); ++i)
      if (terminated.Cell(i) != again.Cell(i)) __builtin_trap();
  }

  const std::optional<game::RowList<FuzzRow>> rows =
      game::DataReader::ParseRows<FuzzRow>(text, "Fuzz");
  for (const auto& row : *rows) {
    game::SplitListCell(row->items);
    game::ParseIntListCell(row->items, 0, true);
    game::ParseIntListCell(row->items, -1, false);
    game::ParseRectCell(row->rect, row->name);
    game::ParseColorCell(row->color);
  }
  auto byId = game::DataReader::LoadTable<int32_t, FuzzRow>(rows, "id");
  auto byName = game::DataReader::LoadTable<std::string, FuzzRow>(rows, "name");
  auto byKind = game::DataReader::LoadTableList<FuzzKind, FuzzRow>(rows, "kind");
  if (!byId || !byName || byId->size() > rows->size() || byKind.size() > rows->size())
    __builtin_trap();
  return 0;
}
