#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

std::vector<Ref<RectTransform>>& Marked() {
  static std::vector<Ref<RectTransform>> marked;
  return marked;
}

template <class I>
bool HasActive(const RectTransform* rect) {
  for (auto& c : rect->gameObject()->components())
    if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

template <class I>
bool HasAny(const RectTransform* rect) {
  for (auto& c : rect->gameObject()->components())
    if (c->IsAlive() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

template <class I>
std::vector<I*> Active(const RectTransform* rect) {
  std::vector<I*> out;
  for (auto& c : rect->gameObject()->components())
    if (c->IsAlive() && c->isActiveAndEnabled())
      if (auto* i = dynamic_cast<I*>(c.get())) out.push_back(i);
  return out;
}

template <class F>
void ForChildren(const RectTransform* rect, F f) {
  GameObject* g = rect->gameObject();
  for (size_t i = 0; i < g->childCount(); ++i) {
    GameObject* ch = g->GetChild(i);
    if (!ch->IsAlive() || !ch->activeInHierarchy()) continue;
    if (auto* r = dynamic_cast<RectTransform*>(ch->transform())) f(r);
  }
}

void Calculate(RectTransform* rect, bool horizontal) {
  auto elements = Active<ILayoutElement>(rect);
  if (elements.empty() && !HasAny<ILayoutGroup>(rect)) return;
  ForChildren(rect, [&](RectTransform* ch) { Calculate(ch, horizontal); });
  for (auto* e : elements) {
    if (horizontal)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

void Control(RectTransform* rect, bool horizontal) {
  auto controllers = Active<ILayoutController>(rect);
  if (controllers.empty()) return;
  auto run = [&](ILayoutController* c) {
    if (horizontal)
      c->SetLayoutHorizontal();
    else
      c->SetLayoutVertical();
  };
  for (auto* c : controllers)
    if (dynamic_cast<ILayoutSelfController*>(c)) run(c);
  for (auto* c : controllers)
    if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
  ForChildren(rect, [&](RectTransform* ch) { Control(ch, horizontal); });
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
  for (RectTransform* p = rect->parentRect(); p; p = p->parentRect()) {
    if (!HasActive<ILayoutGroup>(p)) break;
    root = p;
  }
  if (root == rect && !HasActive<ILayoutController>(root)) return;
  auto& m = Marked();
  for (auto& r : m)
    if (r.Get() == root) return;
  m.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  if (!rect || !rect->IsAlive()) return;
  Calculate(rect, true);
  Control(rect, true);
  Calculate(rect, false);
  Control(rect, false);
}

void LayoutRebuilder::RebuildMarked() {
  // Rebuilding may mark more (a resized child group); a few rounds settle it.
  for (int round = 0; round < 4 && !Marked().empty(); ++round) {
    std::vector<Ref<RectTransform>> list;
    list.swap(Marked());
    std::vector<RectTransform*> live;
    for (auto& r : list)
      if (RectTransform* p = r.Get())
        if (p->gameObject()->activeInHierarchy()) live.push_back(p);
    std::stable_sort(live.begin(), live.end(),
                     [](auto* a, auto* b) { return Depth(a) < Depth(b); });
    for (auto* r : live) ForceRebuildLayoutImmediate(r);
  }
  Marked().clear();
}

size_t LayoutRebuilder::MarkedCount() { return Marked().size(); }
void LayoutRebuilder::Clear() { Marked().clear(); }

}  // namespace engine
