#pragma once
// Layout rebuilds: marked layouts rebuild once in the next canvas pass (layout phase);
// ForceRebuildLayoutImmediate does it now.

#include <cstddef>
#include <vector>

namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  // Marks the outermost layout root above rect (through enclosing layout groups).
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Sizes and places the subtree under rect now.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Rebuilds everything marked so far (the canvas pass calls it).
  static void RebuildMarked();
  // Whether rect lies in the subtree being rebuilt now (its changes are the rebuild's own).
  static bool IsInRebuild(const RectTransform* rect);
  static size_t MarkedCount();
  static void Clear();
};

}  // namespace engine
