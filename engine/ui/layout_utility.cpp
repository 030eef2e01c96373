/*
 * Answers what size a rectangle asks for by polling the active layout elements on its object. For
 * each property the highest priority with a non-negative value decides, and the largest value wins
 * among equals. Property applies this rule to one getter, while GetSizes applies it to three
 * properties in one pass, so a change to the rule has to be made in both.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <climits>

#include "engine/core/game_object.h"
#include "engine/ui/component_cast.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Returns the fallback when the object is absent or no element has an opinion.
template <class F>
float Property(const RectTransform* rect, F get, float fallback) {
  if (!rect || !rect->gameObject()) return fallback;
  int32_t best = INT32_MIN;
  float value = fallback;
  for (auto& c : rect->gameObject()->components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    auto* e = ComponentCast<ILayoutElement>(c.get());
    if (!e) continue;
    int32_t p = e->layoutPriority();
    if (p < best) continue;
    float v = get(*e);
    // Skipped before best is raised, so an element without an opinion does not block lower ones:
    // priority 1 with -1 and priority 0 with 64 give 64.
    if (v < 0) continue;
    if (p > best) {
      value = v;
      best = p;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                   : Property(
                         rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  float p = axis == 0 ? Property(
                            rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                      : Property(
                            rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
  // Never below the minimum: a minimum of 100 and a preferred size of 60 give 100.
  return std::max(GetMinSize(rect, axis), p);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                   : Property(
                         rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

// The outputs are zeroed first, so a null rectangle or one without an object yields three zeros.
void LayoutUtility::GetSizes(const RectTransform* rect, int axis, float& min, float& preferred,
                             float& flexible) {
  min = 0;
  preferred = 0;
  flexible = 0;
  if (!rect || !rect->gameObject()) return;
  // Per property: the highest priority with an opinion decides, the largest value among equals.
  int32_t best[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
  // Each property keeps its own best priority, so one element can decide the minimum while another
  // decides the preferred size.
  float* out[3] = {&min, &preferred, &flexible};
  for (auto& c : rect->gameObject()->components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    auto* e = ComponentCast<ILayoutElement>(c.get());
    if (!e) continue;
    int32_t p = e->layoutPriority();
    float v[3] = {axis == 0 ? e->minWidth() : e->minHeight(),
                  axis == 0 ? e->preferredWidth() : e->preferredHeight(),
                  axis == 0 ? e->flexibleWidth() : e->flexibleHeight()};
    for (int k = 0; k < 3; ++k) {
      if (p < best[k] || v[k] < 0) continue;
      if (p > best[k]) {
        *out[k] = v[k];
        best[k] = p;
      } else if (v[k] > *out[k]) {
        *out[k] = v[k];
      }
    }
  }
  // Has to wait until the loop ends, as a later component can still change either value.
  preferred = std::max(min, preferred);
}

// A null rectangle counts as ignoring, so callers leave it out. One active ignorer that says yes
// is enough; priorities play no part.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
  if (!rect || !rect->gameObject()) return true;
  for (auto& c : rect->gameObject()->components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (auto* i = ComponentCast<ILayoutIgnorer>(c.get()))
      if (i->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace engine
