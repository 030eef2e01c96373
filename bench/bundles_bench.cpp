// Reading a 10,000-record dependency file in either form, and loading 200 small assets
// from one bundle. Hostile dependency files: a chain of records up to the reader's size limit,
// read and walked (time per byte stays flat: linear), and a megabyte that names one long name
// a hundred thousand times (the heap held stays a small multiple of the input).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zip.h>

#include <filesystem>
#include <sstream>

#include "content/bundles/asset_bundle_data_reader.h"
#include "engine/content/asset_bundle.h"
#include "engine/core/console.h"

namespace {

// Builds dependency files in memory, as text or as binary, and times game::ReadDependencyFile on
// them. Both builders describe the same records, with record i depending on i - 1 and i / 2, so
// the two forms can be compared. Inputs are made before the timed loops start, and a result of the
// wrong size marks the run as an error instead of giving a figure. The last benchmark stands
// apart: it writes a zip into the temp folder and loads it through engine::AssetBundle.
constexpr int kRecords = 10000;

// Writes the lowest bytes of value, least significant first, whatever the machine's own byte
// order: 1000 in 4 bytes gives E8 03 00 00.
void PutInt(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The length goes first, seven bits to a byte from the low end, the top bit set while more follow:
// 200 gives C8 01. The do-while lets an empty string still write its one zero length byte.
void PutString(std::string& out, const std::string& text) {
  uint64_t n = text.size();
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    out.push_back(static_cast<char>(n ? (b | 0x80) : b));
  } while (n);
  out += text;
}

std::string Name(int i) {
  return "assets.res.maps.m" + std::to_string(i) + ".m" + std::to_string(i) + ".png.ab";
}

std::string TextForm() {
  std::string out = "ABDT1\n";
  for (int i = 0; i < kRecords; ++i) {
    const std::string m = "m" + std::to_string(i);
    out += "Assets/Res/Maps/" + m + "/" + m + ".png\nTexture2D\n" + Name(i) + "\n" + m + ".png\n" +
           std::string(32, 'a') + "\n0\n" + std::to_string(1000 + i) + "\n1\n";
    if (i > 0) {
      // Dependencies are spelled out as full names here. Record 1 names record 0 twice, since 1 -
      // 1 and 1 / 2 are both 0.
      out += "2\n" + Name(i - 1) + "\n" + Name(i / 2) + "\n";
    } else {
      out += "0\n";
    }
    out += "<\n";
  }
  return out;
}

std::string BinaryForm(int records = kRecords) {
  std::string out = "ABDB";
  PutInt(out, static_cast<uint64_t>(records), 4);
  // The name table precedes the records, which point into it by index. Entry i has to be record
  // i's own bundle name, because both the record and its dependents use i to mean it.
  for (int i = 0; i < records; ++i) PutString(out, Name(i));
  for (int i = 0; i < records; ++i) {
    const std::string m = "m" + std::to_string(i);
    PutString(out, "Assets/Res/Maps/" + m + "/" + m + ".png");
    PutString(out, "Texture2D");
    PutInt(out, static_cast<uint64_t>(i), 4);
    PutString(out, m + ".png");
    PutString(out, std::string(32, 'a'));
    PutInt(out, 0, 4);
    PutInt(out, static_cast<uint64_t>(1000 + i), 8);
    PutInt(out, 1, 4);
    // The count, then that many table indices: record 5 writes 2, 4, 2, and record 0 writes just a
    // zero.
    PutInt(out, i > 0 ? 2 : 0, 4);
    if (i > 0) {
      PutInt(out, static_cast<uint64_t>(i - 1), 4);
      PutInt(out, static_cast<uint64_t>(i / 2), 4);
    }
  }
  return out;
}

void ReadForm(benchmark::State& state, const std::string& bytes) {
  engine::Console::SetStderrEnabled(false);
  // Copying the bytes into the stream and freeing the reader at the end of the body are timed
  // along with the read.
  for (auto _ : state) {
    std::istringstream in(bytes);
    auto reader = game::ReadDependencyFile(in);
    if (!reader || reader->Count() != kRecords) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reader);
  }
}

void BM_ReadDependencyFileText(benchmark::State& state) { ReadForm(state, TextForm()); }
void BM_ReadDependencyFileBinary(benchmark::State& state) { ReadForm(state, BinaryForm()); }

// Reads either form, with the bytes the heap gained by it (glibc's count of allocated bytes).
std::unique_ptr<game::AssetBundleDataReader> ReadCountingHeap(const std::string& bytes,
                                                              size_t* heap) {
  // The caller's reader from the previous iteration is already destroyed here, so the difference
  // belongs to one read and does not pile up over iterations.
  const size_t before = mallinfo2().uordblks;
  std::istringstream in(bytes);
  auto reader = game::ReadDependencyFile(in);
  *heap = mallinfo2().uordblks - before;
  return reader;
}

// A chain as long as the input allows: record i depends on i - 1 and i / 2, so the walk from
// the last record lists every one.
void BM_ReadAndWalkAChainOfSize(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  const auto target = static_cast<size_t>(state.range(0));
  // A first guess from the size of 1,000 records, 146,450 bytes: for 1 MiB the whole-number
  // division gives 7, so 7,000 records.
  int records = static_cast<int>(target / BinaryForm(1000).size() * 1000);
  std::string bytes = BinaryForm(records);
  // Those 7,000 records take 1,058,450 bytes, over the 1,048,576 allowed, so one pass drops 2 %
  // and leaves 6,860 records in 1,037,170 bytes.
  while (bytes.size() > target) {  // longer names as the numbers grow
    records -= records / 50;
    bytes = BinaryForm(records);
  }
  const std::string last = "m" + std::to_string(records - 1) + ".png";
  size_t heap = 0;
  for (auto _ : state) {
    auto reader = ReadCountingHeap(bytes, &heap);
    // The expected size counts the asset itself along with its dependencies. Most records are
    // reached by two routes, so the sizes match only if each is listed once.
    if (!reader || reader->GetAssetAndAllDep(last).size() != static_cast<size_t>(records))
      state.SkipWithError("read or walk incomplete");
    benchmark::DoNotOptimize(reader);
  }
  // The fit uses the real input size, which the trimming above leaves somewhat below the requested
  // one.
  state.SetComplexityN(static_cast<int64_t>(bytes.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["records"] = records;
  state.counters["heap_per_input_byte"] = static_cast<double>(heap) / bytes.size();
}

// One record naming a half-megabyte name 130,000 times: copies would ask for 65 GB.
void BM_ReadOneNameRepeated(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  const std::string longName(512 * 1024, 'n');
  const int repeats = 130000;
  std::string bytes = "ABDB";
  // This count is of names, not records: two names are followed by a single record, which is why
  // Count() has to be 1 below.
  PutInt(bytes, 2, 4);
  PutString(bytes, Name(0));
  PutString(bytes, longName);
  PutString(bytes, "Assets/Res/Maps/m0/m0.png");
  PutString(bytes, "Texture2D");
  PutInt(bytes, 0, 4);
  PutString(bytes, "m0.png");
  PutString(bytes, std::string(32, 'a'));
  PutInt(bytes, 0, 4);
  PutInt(bytes, 1000, 8);
  PutInt(bytes, 1, 4);
  PutInt(bytes, repeats, 4);
  // Each index is 1, the long name. At 4 bytes apiece they add 520,000 bytes to the name's
  // 524,288, so the input stays near one megabyte.
  for (int i = 0; i < repeats; ++i) PutInt(bytes, 1, 4);
  size_t heap = 0;
  for (auto _ : state) {
    auto reader = ReadCountingHeap(bytes, &heap);
    if (!reader || reader->Count() != 1) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reader);
  }
  state.counters["input_bytes"] = static_cast<double>(bytes.size());
  state.counters["heap_per_input_byte"] = static_cast<double>(heap) / bytes.size();
}

void BM_Load200AssetsFromABundle(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  const auto path = std::filesystem::temp_directory_path() / "spyglass_bench_200.ab";
  std::vector<std::string> bodies;
  for (int i = 0; i < 200; ++i)
    bodies.push_back("{\"row\":" + std::to_string(i) + ",\"pad\":\"" + std::string(200, 'x') +
                     "\"}");
  int error = 0;
  // Truncating replaces a file left by an earlier run instead of adding to its entries.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (int i = 0; i < 200; ++i) {
    // The final 0 leaves ownership with bodies: libzip reads the buffers only when zip_close
    // writes the archive, so the strings must stay alive and unmoved until then.
    zip_source_t* source = zip_source_buffer(zip, bodies[i].data(), bodies[i].size(), 0);
    zip_file_add(zip, ("asset" + std::to_string(i) + ".txt").c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(zip);
  // Opening the bundle and unloading it are part of the measured time, not just the 200 loads.
  for (auto _ : state) {
    auto bundle = engine::AssetBundle::LoadFromFile(path.string());
    size_t total = 0;
    for (const std::string& name : bundle->GetAllAssetNames()) {
      total += bundle->LoadAsset<engine::TextAsset>(name)->bytes.size();
    }
    bundle->Unload(false);
    benchmark::DoNotOptimize(total);
  }
  std::filesystem::remove(path);
}

BENCHMARK(BM_ReadDependencyFileText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDependencyFileBinary)->Unit(benchmark::kMillisecond);
// Four sizes, 1, 4, 16 and 64 MiB, fitted against a straight line.
BENCHMARK(BM_ReadAndWalkAChainOfSize)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 64 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneNameRepeated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load200AssetsFromABundle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
