/*
 * Collects rectangles whose layout is out of date and rebuilds each one's subtree. Marking climbs
 * to the outermost enclosing group and queues that root once, guarded by its layoutMarked_ flag. A
 * rebuild collects the layout components into a tree of nodes, then runs Calculate and Control
 * over it for width and again for height. The queue and the flags must change together, since a
 * flag left set would keep its root from being queued again.
 */
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Holds Ref entries because an object can die between marking and the pass; readers check Get()
// for null.
std::vector<Ref<RectTransform>>& Marked() {
  static std::vector<Ref<RectTransform>> marked;
  return marked;
}

// The root of the rebuild running now, if any.
const RectTransform* g_rebuilding = nullptr;

template <class I>
bool HasActive(const RectTransform* rect) {
  for (auto& c : rect->gameObject()->components())
    if (c->IsAlive() && c->isActiveAndEnabled() && ComponentCast<I>(c.get())) return true;
  return false;
}

template <class F>
void ForChildren(const RectTransform* rect, F f) {
  GameObject* g = rect->gameObject();
  for (size_t i = 0; i < g->childCount(); ++i) {
    GameObject* ch = g->GetChild(i);
    if (!ch->IsAlive() || !ch->activeInHierarchy()) continue;
    if (auto* r = ComponentCast<RectTransform>(ch->transform())) f(r);
  }
}

// The layout parts of one object, found once per rebuild.
struct Node {
  std::vector<ILayoutElement*> elements;
  std::vector<ILayoutController*> controllers;  // self controllers first
  bool hasGroup = false;
  std::vector<Node> children;
};

Node Collect(RectTransform* rect) {
  Node n;
  size_t selfCount = 0;
  for (auto& c : rect->gameObject()->components()) {
    if (!c->IsAlive()) continue;
    Component* comp = c.get();
    // Noted before the enabled check, so a disabled group still lets Collect and Calculate pass
    // through to the objects below.
    if (ComponentCast<ILayoutGroup>(comp)) n.hasGroup = true;
    if (!comp->isActiveAndEnabled()) continue;
    if (auto* e = ComponentCast<ILayoutElement>(comp)) n.elements.push_back(e);
    if (auto* ctl = ComponentCast<ILayoutController>(comp)) {
      // Self controllers go in after the earlier ones, keeping component order. Components group
      // G, self A, self B end up as A, B, G.
      if (ComponentCast<ILayoutSelfController>(comp))
        n.controllers.insert(n.controllers.begin() + static_cast<long>(selfCount++), ctl);
      else
        n.controllers.push_back(ctl);
    }
  }
  // Only objects that take part in layout look further down; deeper layouts are roots of
  // their own.
  if (!n.elements.empty() || n.hasGroup || !n.controllers.empty())
    ForChildren(rect, [&](RectTransform* ch) { n.children.push_back(Collect(ch)); });
  return n;
}

// Children go first because a parent's sizes may be worked out from theirs. An object with neither
// an element nor a group ends the descent.
void Calculate(Node& n, bool horizontal) {
  if (n.elements.empty() && !n.hasGroup) return;
  for (auto& ch : n.children) Calculate(ch, horizontal);
  for (auto* e : n.elements) {
    if (horizontal)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

// Parents go first, so a child's controllers see the rectangle its parent has just given it. An
// object without an active controller ends the descent, even if deeper objects have some.
void Control(Node& n, bool horizontal) {
  if (n.controllers.empty()) return;
  for (auto* c : n.controllers) {
    if (horizontal)
      c->SetLayoutHorizontal();
    else
      c->SetLayoutVertical();
  }
  for (auto& ch : n.children) Control(ch, horizontal);
}

int Depth(const RectTransform* r) {
  int d = 0;
  for (GameObject* g = r->gameObject()->parent(); g; g = g->parent()) ++d;
  return d;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (!rect || !rect->IsAlive() || !rect->gameObject() || !rect->gameObject()->IsAlive()) return;
  RectTransform* root = rect;
  // The climb needs an unbroken chain of groups. For an item in group A inside group B the root is
  // B; a plain rectangle between A and B would stop it at A.
  for (RectTransform* p = rect->parentRect(); p; p = p->parentRect()) {
    if (!HasActive<ILayoutGroup>(p)) break;
    root = p;
  }
  // With no enclosing group and no controller of its own, there is nothing here to place or size.
  if (root == rect && !HasActive<ILayoutController>(root)) return;
  if (root->layoutMarked_) return;
  root->layoutMarked_ = true;
  Marked().emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect || !rect->IsAlive()) return;
  // Kept and put back at the end, so a rebuild started inside another leaves IsInRebuild answering
  // for the outer one again.
  const RectTransform* outer = g_rebuilding;
  g_rebuilding = rect;
  Node root = Collect(rect);
  // Widths are final before heights are asked for, because a height can depend on the width, as
  // with wrapped text.
  Calculate(root, true);
  Control(root, true);
  Calculate(root, false);
  Control(root, false);
  g_rebuilding = outer;
}

bool LayoutRebuilder::IsInRebuild(const RectTransform* rect) {
  return g_rebuilding && rect && rect->gameObject() &&
         rect->gameObject()->IsChildOf(g_rebuilding->gameObject());
}

void LayoutRebuilder::RebuildMarked() {
  // Rebuilding may mark more (a resized child group); a few rounds settle it. The lists'
  // memory is reused from pass to pass.
  static std::vector<Ref<RectTransform>> list;
  static std::vector<RectTransform*> live;
  for (int round = 0; round < 4 && !Marked().empty(); ++round) {
    // Swapping leaves the queue empty, so marks made during this round collect there for the next
    // one and do not disturb this loop.
    list.swap(Marked());
    live.clear();
    for (auto& r : list)
      if (RectTransform* p = r.Get()) {
        // Cleared before the rebuild, so that the rebuild itself can mark this root again.
        p->layoutMarked_ = false;
        if (p->gameObject()->activeInHierarchy()) live.push_back(p);
      }
    list.clear();
    // Outer roots run before the ones nested in them, whose size they may change; equal depths
    // keep the order of marking.
    std::stable_sort(live.begin(), live.end(),
                     [](auto* a, auto* b) { return Depth(a) < Depth(b); });
    for (size_t i = 0; i < live.size(); ++i) ForceRebuildLayoutImmediate(live[i]);
  }
  live.clear();
  // Whatever is still marked after four rounds is dropped, which bounds the work when layouts keep
  // marking each other.
  Clear();
}

size_t LayoutRebuilder::MarkedCount() { return Marked().size(); }

void LayoutRebuilder::Clear() {
  for (auto& r : Marked())
    if (RectTransform* p = r.Get()) p->layoutMarked_ = false;
  Marked().clear();
}

}  // namespace engine
