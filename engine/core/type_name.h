#pragma once
// Type names as text: the class name without its namespace ("PlayerprefsManager").

#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const std::type_info& info);

template <class T>
const std::string& TypeName() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}

}  // namespace engine
