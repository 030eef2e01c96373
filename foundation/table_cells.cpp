/*
 * Turns text cells of downloaded tables into lists, rectangles and colours, and tells whether a
 * picture is already loaded. The integer-list, rectangle and colour parsers all split their cell
 * with SplitListCell first, so separators and empty parts behave alike in them, and malformed
 * parts end in a fallback or are skipped. The loaded-picture answer comes from one shared
 * callback, which has to be set before it can be true.
 */
#include "foundation/table_cells.h"

#include "engine/core/console.h"
#include "engine/core/resettable.h"
#include "engine/data/parse.h"

namespace game {
namespace {

std::function<bool(const std::string&)>& TextureQuery() {
  static engine::Resettable<std::function<bool(const std::string&)>> query;
  return *query;
}

}  // namespace

std::vector<std::string> SplitListCell(std::string_view cell) {
  std::vector<std::string> parts;
  if (cell.empty()) return parts;
  size_t start = 0;
  while (true) {
    // Empty parts are kept: "a##b" gives "a", "" and "b", and a trailing "#" adds an empty last
    // part.
    const size_t sep = cell.find('#', start);
    parts.emplace_back(cell.substr(start, sep == std::string_view::npos ? sep : sep - start));
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  return parts;
}

std::vector<int32_t> ParseIntListCell(std::string_view cell, int32_t badPart, bool skipBad) {
  std::vector<int32_t> values;
  // With badPart 5, "3#x#7" becomes 3, 5, 7; with skipBad it becomes 3, 7, so later values lose
  // their place in the cell.
  for (const auto& part : SplitListCell(cell)) {
    if (auto v = engine::TryParseInt32(part)) {
      values.push_back(*v);
    } else if (!skipBad) {
      values.push_back(badPart);
    }
  }
  return values;
}

PicRect ParseRectCell(std::string_view cell, std::string_view owner) {
  if (cell.empty()) return PicRect::Whole();
  const auto parts = SplitListCell(cell);
  // Read only while ok holds, when all four are set: "250#0#500#1000" gives x 0.25, y 0, width
  // 0.5, height 1.
  float v[4];
  bool ok = parts.size() == 4;
  for (size_t i = 0; ok && i < 4; ++i) {
    auto n = engine::TryParseInt32(parts[i]);
    ok = n.has_value();
    if (ok) v[i] = static_cast<float>(*n) / 1000.0f;
  }
  if (!ok) {
    engine::Console::Warning("bad rectangle cell \"" + std::string(cell) + "\" in " +
                             std::string(owner) + ": the whole picture is used");
    return PicRect::Whole();
  }
  return {v[0], v[1], v[2], v[3]};
}

engine::Color ParseColorCell(std::string_view cell) {
  const auto parts = SplitListCell(cell);
  if (parts.size() < 3) return engine::Color::White();
  float c[3];
  for (size_t i = 0; i < 3; ++i) {
    auto n = engine::TryParseInt32(parts[i]);
    if (!n) return engine::Color::White();
    c[i] = static_cast<float>(*n) / 255.0f;
  }
  return {c[0], c[1], c[2], 1.0f};
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find("..") != std::string_view::npos) return false;
  // As a signed char, bytes from 0x80 up (UTF-8 names) would be negative and fail the
  // control-character test.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

void RowPictureCache::SetIsHaveTexture(std::function<bool(const std::string&)> query) {
  TextureQuery() = std::move(query);
}

bool RowPictureCache::IsHaveTexture(const std::string& name) {
  auto& query = TextureQuery();
  // Calling an empty std::function throws, so an unset query is answered here.
  return query ? query(name) : false;
}

}  // namespace game
