// Writes seed inputs for the fuzz targets: fuzz_seeds DIR SOURCE_DIR writes DIR/<target>/...
// from the demo content under SOURCE_DIR/assets and a few made here.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "tools/packer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Builds starting inputs for the fuzz targets and writes them under one folder per target. Picture
// and Wav make media in memory, and PutEntry frames bundle assets in the layout that Split in the
// bundle target reads back. Output goes through the two Write overloads, which create the parent
// folders and replace an existing file. The bundle seeds share one run of common entries, which
// has to be complete before the template seeds copy it.
void Write(const fs::path& file, const Bytes& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Goes through the binary overload, so embedded NULs and "\r\n" reach the file as given.
void Write(const fs::path& file, const std::string& text) {
  Write(file, Bytes(text.begin(), text.end()));
}

// A file that cannot be opened reads as empty bytes, not as an error.
Bytes Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Picture(int w, int h, int channels, bool jpeg) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h * channels));
  // The product wraps at 256 (i = 7 gives 259, stored as 3), so neighbouring bytes differ and the
  // picture is not one flat colour.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
  Bytes out;
  // The stb writers may hand over their output in several pieces, so the sink appends to the
  // buffer passed as its context.
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (jpeg) {
    stbi_write_jpg_to_func(sink, &out, w, h, channels, pixels.data(), 80);
  } else {
    stbi_write_png_to_func(sink, &out, w, h, channels, pixels.data(), w * channels);
  }
  return out;
}

// A PCM WAV with `extra` chunk bytes before its data.
Bytes Wav(uint16_t channels, uint16_t bits, uint32_t frames, const std::string& extra) {
  Bytes out;
  // Writes the low n bytes of v, lowest first, as RIFF wants its numbers.
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t data = frames * channels * (bits / 8);
  tag("RIFF");
  // The RIFF size counts what follows it: "WAVE" (4), the fmt chunk with its header (24), the
  // extra chunks, the data header (8) and the samples. Mono, 16 bits, 441 frames: 882 sample
  // bytes, so 4 + 24 + 0 + 8 + 882 = 918.
  put(4 + 24 + static_cast<uint32_t>(extra.size()) + 8 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(channels, 2);
  put(22050, 4);
  put(22050 * channels * (bits / 8), 4);
  put(channels * (bits / 8), 2);
  put(bits, 2);
  out.insert(out.end(), extra.begin(), extra.end());
  tag("data");
  put(data, 4);
  // 0x80 is the midpoint of unsigned 8-bit samples, so those clips are silent; a 16-bit sample
  // becomes 0x8080, a constant -32640.
  out.resize(out.size() + data, 0x80);
  return out;
}

// Level defaults to 2, above the threshold of 1, so the condition on the "Any" transition holds
// without a parameter being set.
const char* kController = R"({"clips": [
  {"name": "ShowUp", "length": 0.5, "events": [{"time": 0.5, "function": "OnFinishShowUp"}],
   "curves": [{"path": "", "type": "Transform", "field": "localScale.x",
               "keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]}]},
  {"name": "Idle", "length": 1, "loop": true}],
 "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Level", "type": "Int", "default": 2}],
 "layers": [{"name": "Base Layer", "defaultState": "ShowUp",
   "states": [{"name": "ShowUp", "clip": "ShowUp"}, {"name": "Idle", "clip": "Idle", "speed": 2}],
   "transitions": [{"from": "ShowUp", "to": "Idle", "hasExitTime": true, "exitTime": 1},
     {"from": "Any", "to": "ShowUp", "conditions": [{"parameter": "Level", "mode": "Greater",
                                                     "threshold": 1}]}]}]})";
// Keys are objects here and plain arrays in kController, so the seeds cover both ways of writing a
// curve.
const char* kClip = R"({"name": "Pulse", "length": 1, "loop": true,
  "events": [{"time": 0.25, "function": "Tick", "parameter": "x"}],
  "curves": [{"path": "Body", "type": "Transform", "field": "localScale.y",
              "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]}]})";
const char* kSkeleton = R"({"name": "cat", "animations": [
  {"name": "Idle", "duration": 1, "events": [{"time": 0.5, "name": "blink"}]},
  {"name": "A", "duration": 2, "events": [{"time": 1, "name": "hit", "int": 3, "string": "paw"}]}]})";

// One entry of the bundle assets target: its name's index, a two-byte length, the bytes.
void PutEntry(Bytes& out, int nameIndex, const Bytes& bytes) {
  // The length field has two bytes, so longer content is cut to 65535 bytes; writing the full size
  // would make Split take content bytes for the next entry's header.
  const size_t length = std::min<size_t>(bytes.size(), 0xFFFF);
  out.push_back(static_cast<uint8_t>(nameIndex));
  out.push_back(static_cast<uint8_t>(length));
  out.push_back(static_cast<uint8_t>(length >> 8));
  out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

// Takes the output folder first and the source tree second; with either missing it returns 2 and
// writes nothing.
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const fs::path dir(argv[1]);
  const fs::path assets = fs::path(argv[2]) / "assets";

  // The dependency file of a small packed set, in both forms, with a cycle.
  std::vector<tools::PackedRecord> records;
  // Each record depends on the one before it, which is still records.back() because r is pushed
  // last. Together with the link from record 0 to record 3 below, this closes the ring 0, 3, 2, 1,
  // 0.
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
  records[0].dependencies.push_back(records[3].fullName);
  Write(dir / "dependency_file/seed.txt", tools::WriteDepText(records));
  Write(dir / "dependency_file/seed.bin", tools::WriteDepBinary(records));

  // Tables: the demo set, and one of the target's own row.
  std::error_code ec;
  // With the error code, a missing folder gives an empty range instead of an exception, and the
  // run goes on without the demo tables.
  for (const auto& entry : fs::directory_iterator(assets / "Data", ec))
    Write(dir / "tables" / entry.path().filename(), Read(entry.path()));
  // The column names are FuzzRow's fields, so the cells bind to them. The rows hold a quoted
  // comma, doubled quotes, a line break inside a cell, a CRLF ending, a repeated id, a weight that
  // is no number and the lowest int32.
  Write(dir / "tables/fuzz_row.csv",
        "id,name,weight,kind,items,rect,color\n*,id,name,weight,kind,items,rect,color\n"
        "*,1,a,0.5,1,1#2#3,0#0#500#500,255#0#0\n*,1,\"b,\"\"c\"\nd\",x,Match,,,\r\n"
        "*,-2147483648,e\\nf,1e38,9,#,1#2,1#2#3#4\n");

  // JSON records with every member kind.
  Write(dir / "json_records/full.json",
        R"({"Coin":5,"Ticks":-9000000000,"Small":255,"Ratio":21.6,"Exact":1e-300,"Flag":true,)"
        R"("Text":"h\u00e9llo","State":1,"Found":[1,2,3],"Names":["a",""],)"
        R"("Boxes":[{"Id":1,"Name":"b","Ids":null},{"Ids":[7]}],"ByLevel":{"1":"x","-5":"y"},)"
        R"("ByName":{"k":{"Id":2}},"ByDay":{"2024-02-29T00:00:00.0000000":3},)"
        R"("ByMood":{"0":1.5,"1":-0.0},"Maybe":null,"Shared":{"Id":3},"Nested":{"Ids":[4]}})");
  Write(dir / "json_records/empty.json", "{}");

  // Bundle assets: templates of the demo, a picture and its atlas, a clip, animation data and
  // a material.
  Bytes bundle;
  // The index is a position in the target's kNames: 3 is "pic.png", the texture the atlas below
  // refers to. Reordering kNames would give these bytes other names.
  PutEntry(bundle, 3, Picture(8, 4, 4, false));
  // Both sprites fit the 8 by 4 picture; "lid" ends exactly at its edges (4 + 4 = 8, 2 + 2 = 4).
  PutEntry(bundle, 1,
           Text(R"({"texture": "pic.png", "sprites": [{"name": "cup", "x": 1, "y": 0, "w": 2, )"
                R"("h": 2}, {"name": "lid", "x": 4, "y": 2, "w": 4, "h": 2}]})"));
  // Names another atlas as its texture, so that the loader meets an atlas where a picture is
  // usual.
  PutEntry(bundle, 2, Text(R"({"texture": "atlas.spriteatlas", "sprites": [{"name": "a"}]})"));
  PutEntry(bundle, 5, Wav(1, 16, 441, ""));
  PutEntry(bundle, 6, Text(kClip));
  PutEntry(bundle, 7, Text(kController));
  PutEntry(bundle, 8, Text(kSkeleton));
  PutEntry(
      bundle, 12,
      Text(R"({"shader": "UI/Gray", "floats": {"_Gray": 1}, "colors": {"_Color": [1, 0.5, 0]},)"
           R"( "vectors": {"_Clip": [0, 0, 1, 1]}})"));
  int templates = 0;
  for (const auto& entry : fs::directory_iterator(assets / "Resources/UI", ec)) {
    // Directory order is unspecified, so which twelve templates become seeds depends on the file
    // system.
    if (templates >= 12) break;
    // Each seed gets its own copy of the common entries, so a template finds the assets beside it.
    // That makes nine entries, within the sixteen that Split accepts.
    Bytes one = bundle;
    PutEntry(one, 0, Read(entry.path()));
    Write(dir / "bundle_assets" / entry.path().filename(), one);
    ++templates;
  }
  Write(dir / "bundle_assets/assets_only", bundle);

  // Pictures and clips.
  Write(dir / "pictures/rgba.png", Picture(8, 4, 4, false));
  Write(dir / "pictures/gray.png", Picture(5, 3, 1, false));
  Write(dir / "pictures/rgb.jpg", Picture(16, 16, 3, true));
  Write(dir / "clips/mono16.wav", Wav(1, 16, 441, ""));
  // The extra chunk has an odd length of 5, so a pad byte follows it: 4 + 4 + 5 + 1 = 14. The
  // count is passed because the text holds NULs.
  Write(dir / "clips/stereo8.wav", Wav(2, 8, 100, std::string("LIST\x05\0\0\0abcde\0", 14)));

  // Interface text: four setting bytes, then the text.
  Write(
      dir / "markup/tags.txt",
      std::string("\x20\x01\x40\x44", 4) +
          "<b>Find</b> the <size=40>cup</size> <color=#ff0000aa>now</color> <color=red>or</color> "
          "<i><material=2>never</material></i>\\nand wrap this line where it must go");
  // Decoded by the markup target: font size 1 + 16 = 17, overflow both ways, rich text on, line
  // spacing 0.5 + 0.25 = 0.75.
  Write(dir / "markup/plain.txt",
        std::string("\x10\x06\xFF\x10", 4) + "Level 12 \xC3\xA9t\xC3\xA9");
  return 0;
}
