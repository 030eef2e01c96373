// Reading a 50 MB design table into typed rows, against Python's csv module on the same file:
// the steady read should be at least 6 times as fast as Python's (rows per second), the first
// read in a fresh process at least 4 times as fast as Python's first read in a fresh process.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/console.h"
#include "foundation/data_reader.h"

namespace {

struct BenchRow {
  int32_t ID = 0;
  game::TableText MapName;
  game::TableText mDisplayName;
  game::TableText mPicRect;
  game::TableText mMapAsset;
  game::TableText mSceneAsset;
  game::TableText mFindDataAsset;
  int32_t TutorialItemIndex = 0;
  int32_t TutorialMagnifierIndex = 0;
  game::TableText mTitle;
  game::TableText rewardItemid;
  game::TableText rewardCount;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("MapName", MapName);
    v("mDisplayName", mDisplayName);
    v("mPicRect", mPicRect);
    v("mMapAsset", mMapAsset);
    v("mSceneAsset", mSceneAsset);
    v("mFindDataAsset", mFindDataAsset);
    v("TutorialItemIndex", TutorialItemIndex);
    v("TutorialMagnifierIndex", TutorialMagnifierIndex);
    v("mTitle", mTitle);
    v("rewardItemid", rewardItemid);
    v("rewardCount", rewardCount);
  }
};

constexpr size_t kTargetBytes = 50u * 1024u * 1024u;

// A table shaped like the game's: CR LF lines, a comment row, quoted cells with commas and
// doubled quotes, some non-ASCII text, empty cells.
std::string MakeTable() {
  std::string text;
  text.reserve(kTargetBytes + 4096);
  text += "//,generated table,,,,,,,,,,,\r\n";
  text +=
      "*,ID,MapName,mDisplayName,mPicRect,mMapAsset,mSceneAsset,mFindDataAsset,TutorialItemIndex,"
      "TutorialMagnifierIndex,mTitle,rewardItemid,rewardCount\r\n";
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int32_t id = 1; text.size() < kTargetBytes; ++id) {
    const uint32_t r = next();
    const std::string map = "Map" + std::to_string(r % 1000);
    text += "*,";
    text += std::to_string(id);
    text += "," + map + "," + std::to_string(5000000 + id % 100000) + ",";
    text += std::to_string(r % 500) + "#" + std::to_string(r % 300) + "#1000#600,";
    text += map + "_Map," + map + "_Scene," + map + "_Find_A,";
    text += std::to_string(r % 7) + "," + std::to_string(r % 11) + ",";
    switch (r % 4) {
      case 0:
        text += "\"Find the cup, the key and the \"\"old\"\" lamp\",";
        break;
      case 1:
        text += "Café crème,";
        break;
      case 2:
        text += ",";
        break;
      default:
        text += "A quiet harbour at dawn,";
        break;
    }
    text += "1001#2001,";
    text += std::to_string(r % 200) + "#1\r\n";
  }
  return text;
}

const std::string& Table() {
  static const std::string table = MakeTable();
  return table;
}

// The game's loader hands the table's text to the reader, which keeps it for the rows' texts:
// each read gets a copy of its own, made before its clock starts, as the loader's text is.
game::RowList<BenchRow> ReadOnce(std::string text) {
  return game::DataReader::ReadRows<BenchRow>(std::move(text), "Bench");
}

void BM_ReadTable50MB(benchmark::State& state) {
  size_t rows = 0;
  Table();
  for (auto _ : state) {
    state.PauseTiming();
    std::string text = Table();
    state.ResumeTiming();
    auto read = ReadOnce(std::move(text));
    rows = read.size();
    benchmark::DoNotOptimize(rows);
    // The game keeps its rows: freeing them is not part of reading.
    state.PauseTiming();
    read = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Table().size()));
  state.counters["rows_per_second"] = benchmark::Counter(
      static_cast<double>(rows * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadTable50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

double SecondsOfOneRead(size_t& rows) {
  std::string text = Table();
  auto start = std::chrono::steady_clock::now();
  auto read = ReadOnce(std::move(text));
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  rows = read.size();
  return elapsed.count();
}

std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return output;
  char line[256] = {};
  while (std::fgets(line, sizeof line, pipe)) output += line;
  ::pclose(pipe);
  return output;
}

double Figure(const std::string& output, const char* name) {
  const auto at = output.find(name);
  return at == std::string::npos ? 0.0 : std::atof(output.c_str() + at + std::strlen(name));
}

struct PythonFigures {
  double firstStreamed = 0;  // the first read of a fresh Python process
  double streamed = 0;       // best of three
  double kept = 0;           // best of three
};

// Python's csv module on the same file, in a fresh process: rows streamed (its first read, and
// the best of three), and rows kept in a list as the data manager keeps them; zeros when Python
// cannot be run.
PythonFigures PythonRowsPerSecond(const std::string& path) {
  const std::string script = std::string(SPYGLASS_SOURCE_DIR) + "/bench/table_reader_bench.py";
  const std::string output = Run("python3 '" + script + "' '" + path + "'");
  std::printf("  python csv: %s", output.c_str());
  return {Figure(output, "first_streamed_rows_per_second="),
          Figure(output, " streamed_rows_per_second="), Figure(output, "kept_rows_per_second=")};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

constexpr const char* kFirstReadFlag = "--first-read-only";
// Only this process's reads, each timed, for profiling the parse: "--reads N".
constexpr const char* kReadsFlag = "--reads";

}  // namespace

int main(int argc, char** argv) {
  engine::Console::SetStderrEnabled(false);
  // A child of the rounds below: the first read of a fresh process, which also pays for the
  // first touch of the rows' memory (as the game's start-up does).
  if (argc == 2 && std::string(argv[1]) == kFirstReadFlag) {
    Table();
    size_t rows = 0;
    const double seconds = SecondsOfOneRead(rows);
    std::printf("first_read_rows_per_second=%.0f\n", static_cast<double>(rows) / seconds);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == kReadsFlag) {
    Table();
    std::vector<double> seconds;
    size_t rows = 0;
    for (int i = 0, n = std::max(1, std::atoi(argv[2])); i < n; ++i)
      seconds.push_back(SecondsOfOneRead(rows));
    std::printf("first %.1f ms, median %.1f ms, best %.1f ms of %zu reads of %zu rows\n",
                seconds[0] * 1e3, Median(seconds) * 1e3,
                *std::min_element(seconds.begin(), seconds.end()) * 1e3, seconds.size(), rows);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  Table();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto path = std::filesystem::temp_directory_path() / "spyglass_table_bench.csv";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(Table().data(), static_cast<std::streamsize>(Table().size()));
  }
  // Rounds side by side: a fresh process's first read, this process's steady read (best of
  // three, into memory earlier reads freed), and a fresh Python process on the same file. Like
  // for like: the first read against Python's first read, the steady one against its best of
  // three. The machine may be shared: the medians of the rounds' ratios are the figures.
  constexpr int kRounds = 3;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<double> firstRatios, firstToBestRatios, steadyRatios, keptRatios;
  size_t rows = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::printf("round %d\n", round + 1);
    const double first =
        Figure(Run("'" + self + "' " + kFirstReadFlag), "first_read_rows_per_second=");
    double steadySeconds = 1e300;
    for (int i = 0; i < 3; ++i) steadySeconds = std::min(steadySeconds, SecondsOfOneRead(rows));
    const double steady = static_cast<double>(rows) / steadySeconds;
    std::printf("  DataReader first read: rows_per_second=%.0f\n", first);
    std::printf("  DataReader steady (best of 3): rows_per_second=%.0f\n", steady);
    const PythonFigures python = PythonRowsPerSecond(path.string());
    if (python.firstStreamed > 0 && python.streamed > 0 && python.kept > 0 && first > 0) {
      firstRatios.push_back(first / python.firstStreamed);
      firstToBestRatios.push_back(first / python.streamed);
      steadyRatios.push_back(steady / python.streamed);
      keptRatios.push_back(steady / python.kept);
    }
  }
  std::printf("table: %.1f MB, %zu data rows\n", Table().size() / 1048576.0, rows);
  if (!steadyRatios.empty()) {
    const double first = Median(firstRatios), steady = Median(steadyRatios);
    std::printf(
        "median ratio to python csv streamed: steady %.2f (goal: at least 6), first read "
        "%.2f (goal: at least 4): %s\n",
        steady, first, steady >= 6 && first >= 4 ? "goal met" : "goal missed");
    std::printf("median ratio of the first read to python's best of three: %.2f\n",
                Median(firstToBestRatios));
    std::printf("median ratio to python csv kept: steady %.2f\n", Median(keptRatios));
  } else {
    std::printf("python3 could not be run: no ratios\n");
  }
  std::error_code ec;
  if (!std::getenv("SPYGLASS_KEEP_BENCH_TABLE")) std::filesystem::remove(path, ec);
  return 0;
}
