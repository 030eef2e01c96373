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
    State().items.push_back(item);
  }
  static void Remove(T* item) {
    auto& s = State();
    if (s.visiting == 0) {
      std::erase(s.items, item);
      return;
    }
    std::replace(s.items.begin(), s.items.end(), item, static_cast<T*>(nullptr));
    s.holes = true;
  }
  // Calls f on each instance there when the call began, copying nothing: instances added
  // meanwhile wait for the next call, those removed meanwhile are skipped.
  template <class F>
  static void ForEach(F&& f) {
    auto& s = State();
    ++s.visiting;
    const size_t n = s.items.size();
    for (size_t i = 0; i < n; ++i)
      if (T* item = s.items[i]) f(item);
    if (--s.visiting == 0 && s.holes) {
      s.holes = false;
      std::erase(s.items, static_cast<T*>(nullptr));
    }
  }
  static std::vector<T*> Snapshot() {
    std::vector<T*> out;
    ForEach([&out](T* item) { out.push_back(item); });
    return out;
  }

 private:
  struct ListState {
    std::vector<T*> items;
    int visiting = 0;
    bool holes = false;  // removed while visited: null slots to drop afterwards
  };
  static ListState& State() {
    static ListState state;
    return state;
  }
};

}  // namespace engine
