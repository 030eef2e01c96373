#pragma once
// A material: a shader by name and named float, colour and vector parameters. Renderers share
// a material until one asks for its own copy; a copy starts with the same parameters.
//
// Gray: a picture drawn with a material whose "_Gray" value is 1 shows in grays, 0 in its own
// colours, between the two in part. Items swap to a twin material named "<name>_Gray"; maps
// move the value itself.

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Material {
 public:
  Material() = default;
  Material(std::string materialName, std::string shader)
      : name(std::move(materialName)), shaderName(std::move(shader)) {}
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  // An independent copy with the same name, shader and parameters.
  static std::shared_ptr<Material> Copy(const Material& source) {
    return std::make_shared<Material>(source);
  }

  // Parameters: a float or a colour under a name. Reading a missing one gives 0 (or clear).
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property) const;
  void SetColor(const std::string& property, Color value) { colors_[property] = value; }
  Color GetColor(const std::string& property) const;
  // Four floats under a name (a clipping rectangle, say); a missing one reads as zeros.
  void SetVector(const std::string& property, Vec4 value) { vectors_[property] = value; }
  Vec4 GetVector(const std::string& property) const;
  bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }
  bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
  bool HasVector(const std::string& property) const { return vectors_.count(property) > 0; }
  bool HasProperty(const std::string& property) const {
    return HasFloat(property) || HasColor(property) || HasVector(property);
  }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, Vec4>& vectors() const { return vectors_; }

  static constexpr const char* kGrayProperty = "_Gray";
  static constexpr const char* kGraySuffix = "_Gray";

  std::string name;
  std::string shaderName;

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, Vec4> vectors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
