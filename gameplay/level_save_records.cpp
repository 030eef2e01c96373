#include "gameplay/level_save_records.h"

#include "engine/data/format.h"

namespace game {

std::string SerializableVector3::ToString() const {
  return engine::Format("[{0}, {1}, {2}]", x, y, z);
}

}  // namespace game
