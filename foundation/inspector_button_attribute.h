#pragma once
// An editor-only marker with a button label; nothing reads it at run time.

#include <string>

namespace game {

struct InspectorButtonAttribute {
  InspectorButtonAttribute() = default;
  explicit InspectorButtonAttribute(std::string name) : Name(std::move(name)) {}
  std::string Name;
};

}  // namespace game
