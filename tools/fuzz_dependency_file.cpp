// libFuzzer target for the dependency file readers (both forms): any input must read or be
// refused without a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "content/bundles/asset_bundle_data_reader.h"
#include "engine/core/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Console::SetStderrEnabled(false);  // refusals are answers here, not news
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(bytes);
    auto reader = game::ReadDependencyFile(in);
    if (reader) {
      for (const game::AssetBundleData* record : reader->Records()) {
        reader->GetAssetAndAllDep(record->shortName);
      }
    }
  }
  // Each reader on its own too, whatever the magic says.
  game::AssetBundleDataReader text;
  std::istringstream textIn(bytes);
  text.Read(textIn);
  game::AssetBundleDataBinaryReader binary;
  std::istringstream binaryIn(bytes);
  binary.Read(binaryIn);
  return 0;
}
