#pragma once
// The material tags of effect-tag texts: "<material=NAME key=value ...>" ... "</material>",
// nestable, each closing tag closing the most recent open one. A tag covers the characters of
// the plain text (every "<...>" removed, then every space) between its opening and closing
// tags, at their own place, one character included. Names: "shadow", "outline", "gradient",
// "underline"; anything else, a name starting with "#", an unmatched pair or an empty one is
// ignored. Numbers read in the invariant format ("." decimals); a colour that does not read
// keeps the tag's default.
//
// Hand-written scanners stand for the patterns (all ASCII):
//   TagReg "</*material[^>]*>", TempTagReg "</*[^>]*>",
//   InterpretInfo::TagReg "<material=([^>\s]+)([^>]*)>", ItemReg "(\w+)=([^\s]+)".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace game {

enum class TagType : int32_t { None = 0, Shadow = 1, Outline = 2, Gradient = 3, Underline = 4 };

struct Tag {
  virtual ~Tag() = default;
  virtual TagType type() const { return TagType::None; }
  virtual void SetValue(const std::string& name, const std::string& value);
  int32_t start = 0;  // plain-text positions, both included
  int32_t end = 0;
};

struct Shadow : Tag {
  TagType type() const override { return TagType::Shadow; }
  void SetValue(const std::string& name, const std::string& value) override;
  engine::Color c = engine::Color::Black();
  float x = 1;
  float y = -1;
};

struct Outline : Shadow {
  TagType type() const override { return TagType::Outline; }
};

struct GradientL : Tag {
  TagType type() const override { return TagType::Gradient; }
  void SetValue(const std::string& name, const std::string& value) override;
  engine::Color from = engine::Color::White();
  engine::Color to = engine::Color::Black();
  float x = 0;  // the gradient's direction; (0, -1) puts `from` at the top
  float y = -1;
};

struct Underline : Tag {
  TagType type() const override { return TagType::Underline; }
  void SetValue(const std::string& name, const std::string& value) override;
  engine::Color c = engine::Color::White();  // white: the text's own colour
  float h = 1.5f;
  std::string e;
  std::string args;
};

// One opening tag waiting for its closing tag.
struct InterpretInfo {
  // The tag for `str`, or none.
  std::unique_ptr<Tag> ToTag() const;
  std::string str;
  int32_t start = 0;
  int32_t end = 0;
};

class TextInterpreter {
 public:
  static constexpr std::string_view TagSuffix = "</material>";

  // The finished tags of a text, in closing order. plainSource() then maps each plain-text
  // position to its character in the text.
  std::vector<std::unique_ptr<Tag>> Parse(std::string_view richText);
  const std::vector<int32_t>& plainSource() const { return plainSource_; }

  // The text without any "<...>" (removed from the first "<" to the next ">" over and over)
  // and without spaces; with, for each character left, its position in the text.
  static std::u32string DelOther(std::u32string_view text, std::vector<int32_t>* source);
  // "(\w+)=([^\s]+)" over a text: the key=value pairs in order.
  static std::vector<std::pair<std::string, std::string>> Items(std::u32string_view text);
  // "</*material[^>]*>" over a text: (start, length) of each match in order.
  static std::vector<std::pair<size_t, size_t>> MaterialTags(std::u32string_view text);

  std::vector<std::unique_ptr<Tag>> close;
  std::vector<InterpretInfo> open;

 private:
  std::vector<int32_t> plainSource_;
};

}  // namespace game
