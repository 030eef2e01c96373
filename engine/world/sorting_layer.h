#pragma once
// The project's sorting layers by name, drawn in list order: a higher value draws later (on
// top). "Default" is always there. Unknown names sort as "Default".

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  static constexpr const char* kDefault = "Default";

  // Appends a layer above the others; adding an existing name changes nothing.
  static void Add(const std::string& name);
  // Replaces the list; "Default" is put first when the list lacks it.
  static void SetLayers(const std::vector<std::string>& names);
  static const std::vector<std::string>& Layers();
  static bool Exists(const std::string& name);
  // Position in the draw order; the value of "Default" for an unknown name.
  static int32_t GetLayerValueFromName(const std::string& name);
  // Back to "Default" alone (start-up and tests).
  static void Reset();
};

}  // namespace engine
