#pragma once
// The live instances of one engine component kind, in creation order, advanced once a frame
// in the animate phase. Instances join in their constructor and leave in their destructor
// (which runs at the end of the frame), so the pass never sees a freed instance.

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

template <class T>
class FrameList {
 public:
  // T::TickAll() is called once a frame from the first Add on.
  static void Add(T* item) {
    static const int systemId = Runtime::Get().AddSystem(Phase::Animate, [] { T::TickAll(); });
    (void)systemId;
    Items().push_back(item);
  }
  static void Remove(T* item) { std::erase(Items(), item); }
  static std::vector<T*> Snapshot() { return Items(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
