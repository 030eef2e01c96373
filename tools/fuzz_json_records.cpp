// libFuzzer target for JSON records: any text must read into a record or raise JsonError,
// never another exception, a crash or a hang; and what was read must write back to text that
// reads to the same record (the written form is a fixed point).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/data/date_time.h"
#include "engine/data/json.h"
#include "engine/data/ordered_map.h"

namespace {

enum class Mood : int32_t { Calm = 0, Busy = 1 };

struct Inner {
  int32_t Id = 0;
  std::string Name;
  std::optional<std::vector<int32_t>> Ids;
  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Name", Name);
    v("Ids", Ids);
  }
};

// Every kind of member the game's saved records use.
struct Record {
  int32_t Coin = 1;
  int64_t Ticks = 0;
  uint8_t Small = 0;
  float Ratio = 0.5f;
  double Exact = 0;
  bool Flag = false;
  std::string Text = "x";
  Mood State = Mood::Calm;
  std::vector<int32_t> Found;
  std::vector<std::string> Names;
  std::optional<std::vector<Inner>> Boxes;
  engine::OrderedMap<int32_t, std::string> ByLevel;
  engine::OrderedMap<std::string, Inner> ByName;
  engine::OrderedMap<engine::DateTime, int32_t> ByDay;
  std::map<Mood, float> ByMood;
  std::optional<Inner> Maybe;
  std::shared_ptr<Inner> Shared;
  Inner Nested;
  template <class V>
  void Fields(V& v) {
    v("Coin", Coin);
    v("Ticks", Ticks);
    v("Small", Small);
    v("Ratio", Ratio);
    v("Exact", Exact);
    v("Flag", Flag);
    v("Text", Text);
    v("State", State);
    v("Found", Found);
    v("Names", Names);
    v("Boxes", Boxes);
    v("ByLevel", ByLevel);
    v("ByName", ByName);
    v("ByDay", ByDay);
    v("ByMood", ByMood);
    v("Maybe", Maybe);
    v("Shared", Shared);
    v("Nested", Nested);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Console::SetStderrEnabled(false);  // refusals are answers here, not news
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Record record;
  try {
    engine::ReadJsonInto(text, record);
  } catch (const engine::JsonError&) {
    return 0;
  }
  const std::string written = engine::WriteJson(record);
  Record again;
  engine::ReadJsonInto(written, again);  // throws out of the target if it cannot
  if (engine::WriteJson(again) != written) __builtin_trap();
  return 0;
}
