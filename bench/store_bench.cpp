// Key-value store and JSON record speed: 100,000 sets and gets with one flush; a 1 MB record
// written and read.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "engine/data/kv_store.h"
#include "gameplay/map_level_data.h"

namespace {

// Gives each user a folder of its own under the system's temporary directory and deletes it, with
// everything inside, when the object goes out of scope.
struct TempFile {
  std::filesystem::path folder;
  TempFile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "spyglass-bench-XXXXXX").string();
    // mkdtemp writes the unique suffix over the six X's in place, so it needs the writable buffer
    // of a local string, not a literal.
    folder = ::mkdtemp(pattern.data());
  }
  ~TempFile() { std::filesystem::remove_all(folder); }
};

void StoreSetsGetsAndOneFlush(benchmark::State& state) {
  std::vector<std::string> keys;
  for (int i = 0; i < 100'000; ++i) keys.push_back("Key_" + std::to_string(i));
  for (auto _ : state) {
    // Declared before the store, so it is destroyed after it: the store is gone before its folder
    // is removed. A new folder in every pass means the sets start from a new file; creating and
    // removing it is timed too.
    TempFile tmp;
    engine::KeyValueStore store(tmp.folder / "store.sqlite3");
    for (int i = 0; i < 100'000; ++i) store.SetInt(keys[i], i);
    // The values 0 to 99,999 add up to 4,999,950,000, which does not fit in 32 bits.
    int64_t sum = 0;
    for (int i = 0; i < 100'000; ++i) sum += store.GetInt(keys[i], 0);
    store.Flush();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(StoreSetsGetsAndOneFlush)->Unit(benchmark::kMillisecond);

// The level layouts are the largest records the game reads.
using Layout = game::MapLevelData;

// Adds items until the JSON text reaches 1,048,576 bytes, or 100,000 items at the latest. The size
// is tested after items 256, 512, 768 and so on, so the text can pass the mark by up to 256 items'
// worth.
Layout MegabyteLayout() {
  Layout layout;
  for (int i = 0; i < 100'000; ++i) {
    game::MapItemInfo p;
    p.ID = "Item_" + std::to_string(i);
    p.itemName = "Cup";
    p.FindIndex = i;
    p.posAndrota = {i * 0.1f, -i * 0.37f, 12.5f};
    p.sortOrder = i % 40;
    p.AnimaPointPath = "Scene/Anim/Part" + std::to_string(i % 7);
    layout.ItemsList.push_back(p);
    // Checked every 256 items only, to keep building cheap.
    if (i % 256 == 255 && engine::WriteJson(layout).size() >= (1u << 20)) break;
  }
  return layout;
}

void JsonWriteMegabyte(benchmark::State& state) {
  Layout layout = MegabyteLayout();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = engine::WriteJson(layout);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  // Every pass writes the same layout, so the last text's size times the passes gives the total
  // bytes.
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}
BENCHMARK(JsonWriteMegabyte)->Unit(benchmark::kMillisecond);

void JsonReadMegabyte(benchmark::State& state) {
  std::string text = engine::WriteJson(MegabyteLayout());
  for (auto _ : state) {
    auto layout = engine::ReadJson<Layout>(text);
    benchmark::DoNotOptimize(layout);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size() * state.iterations()));
}
BENCHMARK(JsonReadMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
