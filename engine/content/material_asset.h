#pragma once
// Materials as data (".mat" among the built-in resources and in bundles):
//
//   {"shader": "UI/Gray", "floats": {"_Gray": 1}, "colors": {"_Tint": [1, 1, 1, 1]},
//    "vectors": {"_ClipRect": [-1e4, -1e4, 1e4, 1e4]}}
//
// Parameters with a value of the wrong kind or a number that is not finite are refused with
// the record's name in the error; unknown members are ignored.

#include <memory>
#include <string>

#include "engine/world/material.h"

namespace engine {

// None, with `error` set, when the text is not such a record.
std::shared_ptr<Material> ReadMaterial(const std::string& name, const std::string& text,
                                       std::string* error);

}  // namespace engine
