/*
 * Collects a scene's live root objects; the returned pointers stay owned by the scene.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    if (r->IsAlive()) out.push_back(r.get());
  return out;
}

}  // namespace engine
