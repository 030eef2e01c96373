// libFuzzer target for the assets of a content bundle. The input is a list of entries, each
// a name byte (one of kNames), a two-byte length and that many bytes; they are packed into a
// zip in memory, opened as a bundle, every entry is loaded and every template instantiated.
// Any content must load or be refused with a line, never throw, crash, recurse or hang.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/anim_registration.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/object_template.h"
#include "engine/content/register_ui.h"
#include "engine/content/world_registration.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

// Names an atlas can point at (pictures, other atlases, itself) and one of every kind.
const char* const kNames[] = {
    "main.prefab", "atlas.spriteatlas", "other.spriteatlas", "pic.png",      "photo.jpg",
    "click.wav",   "clip.anim",         "panel.controller",  "cat.skeleton", "panel.prefab",
    "table.csv",   "pic2.png",          "look.mat"};
constexpr size_t kNameCount = sizeof(kNames) / sizeof(kNames[0]);

using Entries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

Entries Split(const uint8_t* data, size_t size) {
  Entries entries;
  size_t at = 0;
  while (at + 3 <= size && entries.size() < 16) {
    const std::string name = kNames[data[at] % kNameCount];
    const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
    entries.emplace_back(name, std::vector<uint8_t>(data + at + 3, data + at + 3 + length));
    at += 3 + length;
  }
  return entries;
}

// The entries as zip bytes, stored uncompressed; empty when libzip refuses (a name twice).
std::vector<uint8_t> Zip(const Entries& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  std::vector<uint8_t> out;
  if (buffer == nullptr) return out;
  zip_source_keep(buffer);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  bool ok = zip != nullptr;
  for (size_t i = 0; ok && i < entries.size(); ++i) {
    const auto& [name, bytes] = entries[i];
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index =
        source == nullptr ? -1 : zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) {
      if (source != nullptr) zip_source_free(source);
      ok = false;
    } else {
      zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
  }
  if (zip != nullptr) {
    if (ok && zip_close(zip) == 0) {
      if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t length = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        out.resize(length > 0 ? static_cast<size_t>(length) : 0);
        if (zip_source_read(buffer, out.data(), out.size()) != length) out.clear();
        zip_source_close(buffer);
      }
    } else {
      zip_discard(zip);
    }
  }
  zip_source_free(buffer);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Console::SetStderrEnabled(false);
    engine::RegisterUiComponents();
    engine::RegisterWorldComponents();
    engine::RegisterAnimComponents();
    return true;
  }();
  (void)ready;
  std::vector<uint8_t> zip = Zip(Split(data, size));
  if (zip.empty()) return 0;
  auto bundle = engine::AssetBundle::LoadFromMemory(std::move(zip));
  if (!bundle) return 0;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    engine::LoadedAsset asset = bundle->LoadAsset(name);
    if (auto source = asset.As<engine::ObjectTemplate>()) {
      engine::GameObject* copy = source->Instantiate(true);
      if (copy == nullptr) __builtin_trap();
    }
  }
  engine::Runtime::Get().Step(1.0f / 60);  // hooks of what was made run once
  bundle->Unload(true);
  engine::Runtime::Get().Reset();
  return 0;
}
