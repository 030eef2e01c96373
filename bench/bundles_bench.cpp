// Reading a 10,000-record dependency file in either form, and loading 200 small assets
// from one bundle.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <filesystem>
#include <sstream>

#include "content/bundles/asset_bundle_data_reader.h"
#include "engine/content/asset_bundle.h"
#include "engine/core/console.h"

namespace {

constexpr int kRecords = 10000;

void PutInt(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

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
      out += "2\n" + Name(i - 1) + "\n" + Name(i / 2) + "\n";
    } else {
      out += "0\n";
    }
    out += "<\n";
  }
  return out;
}

std::string BinaryForm() {
  std::string out = "ABDB";
  PutInt(out, kRecords, 4);
  for (int i = 0; i < kRecords; ++i) PutString(out, Name(i));
  for (int i = 0; i < kRecords; ++i) {
    const std::string m = "m" + std::to_string(i);
    PutString(out, "Assets/Res/Maps/" + m + "/" + m + ".png");
    PutString(out, "Texture2D");
    PutInt(out, static_cast<uint64_t>(i), 4);
    PutString(out, m + ".png");
    PutString(out, std::string(32, 'a'));
    PutInt(out, 0, 4);
    PutInt(out, static_cast<uint64_t>(1000 + i), 8);
    PutInt(out, 1, 4);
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
  for (auto _ : state) {
    std::istringstream in(bytes);
    auto reader = game::ReadDependencyFile(in);
    if (!reader || reader->Count() != kRecords) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(reader);
  }
}

void BM_ReadDependencyFileText(benchmark::State& state) { ReadForm(state, TextForm()); }
void BM_ReadDependencyFileBinary(benchmark::State& state) { ReadForm(state, BinaryForm()); }

void BM_Load200AssetsFromABundle(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  const auto path = std::filesystem::temp_directory_path() / "spyglass_bench_200.ab";
  std::vector<std::string> bodies;
  for (int i = 0; i < 200; ++i)
    bodies.push_back("{\"row\":" + std::to_string(i) + ",\"pad\":\"" + std::string(200, 'x') +
                     "\"}");
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (int i = 0; i < 200; ++i) {
    zip_source_t* source = zip_source_buffer(zip, bodies[i].data(), bodies[i].size(), 0);
    zip_file_add(zip, ("asset" + std::to_string(i) + ".txt").c_str(), source, ZIP_FL_ENC_UTF_8);
  }
  zip_close(zip);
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
BENCHMARK(BM_Load200AssetsFromABundle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
