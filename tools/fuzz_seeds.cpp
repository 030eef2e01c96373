// Writes seed inputs for the dependency file fuzzer: fuzz_seeds DIR
#include <filesystem>
#include <fstream>

#include "tools/packer.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  std::vector<tools::PackedRecord> records;
  for (int i = 0; i < 4; ++i) {
    tools::PackedRecord r;
    r.assetPath = "Assets/Res/Maps/M" + std::to_string(i) + "/m" + std::to_string(i) + ".png";
    r.fullName = tools::ConvertToABName(r.assetPath) + ".ab";
    r.shortName = "m" + std::to_string(i) + ".png";
    r.md5 = std::string(32, 'f');
    r.size = 100 * i;
    r.typePath = "Texture2D";
    if (i > 0) r.dependencies.push_back(records.back().fullName);
    records.push_back(r);
  }
  records[0].dependencies.push_back(records[3].fullName);  // a cycle
  std::ofstream(dir / "seed.txt", std::ios::binary) << tools::WriteDepText(records);
  const auto binary = tools::WriteDepBinary(records);
  std::ofstream(dir / "seed.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(binary.data()),
             static_cast<std::streamsize>(binary.size()));
  return 0;
}
