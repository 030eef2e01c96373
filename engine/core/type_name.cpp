#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& info) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> raw(
      abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && raw ? raw.get() : info.name();
  // Drop template arguments' namespaces is not needed; drop the outer namespace only.
  size_t depth = 0, cut = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<')
      ++depth;
    else if (c == '>')
      --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':')
      cut = i + 2;
  }
  return full.substr(cut);
}

}  // namespace engine
