/*
 * Plays a burst of small elements that pop out around a start point, wait, and move to an end
 * point, with one callback after the last landing. Show takes elements from a pool or copies the
 * template, and Launch gives each its delays and tweens. Each landing lowers playingCount, and
 * DespawnItem ends the burst when none is left. DespawnAll puts the elements back in the pool for
 * the next Show.
 */
#include "interface/item_effect_move.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/content/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "foundation/tools.h"

namespace game {

void SingleFlyItemEffect::Hide() {
  for (auto& ps : psArr)
    if (ps) ps->Clear();
}

void ItemEffectMove::Init() {
  if (isInitPool) return;
  isInitPool = true;
  if (!itemTemplate) return;
  // The template itself becomes the first pooled element, so a burst of one needs no copy.
  if (auto* first = itemTemplate->gameObject()->GetComponent<SingleFlyItemEffect>())
    itemEffectPool.emplace_back(first);
  itemTemplate->gameObject()->SetActive(false);
}

SingleFlyItemEffect* ItemEffectMove::GetItem() {
  SingleFlyItemEffect* item = nullptr;
  // A pooled Ref may have outlived its object, so entries are popped until a live one turns up.
  while (!item && !itemEffectPool.empty()) {
    item = itemEffectPool.back().Get();
    itemEffectPool.pop_back();
  }
  if (!item && itemTemplate) {
    engine::GameObject* copy =
        engine::ObjectTemplate::Copy(itemTemplate->gameObject(), gameObject());
    if (copy) {
      copy->transform()->SetLocalPosition({});
      copy->transform()->SetLocalEulerAngles({});
      copy->transform()->SetLocalScale(itemTemplate->localScale());
      item = copy->GetComponent<SingleFlyItemEffect>();
    }
  }
  if (item) currItemEffect.emplace_back(item);
  return item;
}

void ItemEffectMove::Show(engine::Vec3 startPos, engine::Vec3 endPos,
                          std::function<void()> onComplete, int64_t num) {
  Init();
  // One burst at a time: one still flying ends now, and its caller hears of it.
  if (!currItemEffect.empty()) {
    // The callback is taken out and the old elements are pooled before it runs, so it finds its
    // burst already ended and cannot be called a second time.
    std::function<void()> earlier = std::move(running_);
    running_ = nullptr;
    // Delayed steps of the old burst must stop before its elements are reused, or they would show
    // or move them in the new one.
    StopAllRoutines();
    DespawnAll();
    if (earlier) earlier();
  }
  transform()->SetPosition(startPos);
  engine::Vec3 landing{};
  if (itemTemplate) {
    // Setting the world position and reading back the local one converts endPos to local
    // coordinates. It comes after this transform has moved, because moving the parent later would
    // shift the result.
    itemTemplate->SetPosition(endPos);
    landing = itemTemplate->localPosition();
  }
  // A num of zero or less means the configured count, itself held to at least zero: num 0 with
  // count 8 launches 8.
  const int64_t n = num > 0 ? num : std::max<int64_t>(count, 0);
  playingCount = playCount = n;
  totalTime_ = 0;
  if (n == 0) {
    if (onComplete) onComplete();
    return;
  }
  running_ = std::move(onComplete);
  for (int64_t i = 0; i < n; ++i) {
    SingleFlyItemEffect* item = GetItem();
    if (!item) {
      // No element to fly (no template): this one counts as landed.
      DespawnItem(running_);
      continue;
    }
    Launch(item, static_cast<float>(i), landing);
  }
}

void ItemEffectMove::Launch(SingleFlyItemEffect* item, float k, engine::Vec3 landing) {
  engine::GameObject* go = item->gameObject();
  engine::Transform* t = item->transform();
  go->SetActive(false);
  const float appearDelay = std::max(0.0f, itemAppearDelayTime * k);
  engine::Ref<engine::GameObject> element(go);
  Tools::StartDelayShow(this, appearDelay, [this, element] {
    if (!element) return;
    element->SetActive(true);
    PlaySound();
  });
  t->SetLocalPosition({});
  // Starting from zero scale at the centre, the element grows while it moves out to its random
  // scatter point.
  t->SetLocalScale({0, 0, 0});
  // Durations are never negative, whatever the random spread.
  const float d = std::max(0.0f, isRandomTime ? engine::Random::Range(appearTime - appearTimeOffset,
                                                                      appearTime + appearTimeOffset)
                                              : appearTime);
  const float s = isRandomScale ? engine::Random::Range(itemStartScale - itemStartScaleOffset,
                                                        itemStartScale + itemStartScaleOffset)
                                : itemStartScale;
  auto ease = [this](engine::Tween tween) {
    if (itemScaleCurve.length() > 0)
      tween.SetEase(itemScaleCurve);
    else
      tween.SetEase(engine::Ease::OutBack);
  };
  ease(engine::Tweens::Scale(t, {s, s, s}, d).SetDelay(appearDelay));
  const engine::Vec3 scatter{engine::Random::Range(-range.x, range.x),
                             engine::Random::Range(-range.y, range.y), 0};
  ease(engine::Tweens::LocalMove(t, scatter, d).SetDelay(appearDelay));
  // Measured from the launch, not from the element's appearance: with d 0.3, idleTime 0.2 and
  // flyDelayTime 0.1, element 2 leaves after 0.7 s.
  const float flyAt = std::max(0.0f, d + idleTime + flyDelayTime * k);
  const float fly = std::max(0.0f, flyTime);
  engine::Tweens::Scale(t, {itemEndScale, itemEndScale, itemEndScale}, fly * 0.5f)
      .SetEase(engine::Ease::Linear)
      .SetDelay(flyAt);
  engine::Ref<SingleFlyItemEffect> self(item);
  Tools::StartDelayShow(this, flyAt, [this, self, landing, fly] {
    if (!self) return;
    engine::Transform* tr = self->transform();
    engine::Tween flight;
    if (effectType == EffectType::Coin) {
      const engine::Vec3 from = tr->localPosition();
      engine::Vec3 mid = engine::Vec3::Lerp(from, landing, 0.5f);
      // Lowering the midpoint by 200 bends the coin's path: from y 0 to y 400 the middle point
      // lies at y 0 instead of 200.
      mid.y -= 200;
      flight = engine::Tweens::LocalPath(tr, {mid, landing}, fly, 10);
    } else {
      flight = engine::Tweens::LocalMove(tr, landing, fly);
    }
    flight.SetEase(engine::Ease::InSine).OnComplete([this, self] {
      DespawnItem(running_);
      if (self) self->gameObject()->SetActive(false);
    });
  });
  // Random durations can let an earlier element finish last, so the longest time is kept.
  totalTime_ = std::max(totalTime_, d + idleTime + fly + flyDelayTime * k);
}

void ItemEffectMove::DespawnItem(const std::function<void()>& onComplete) {
  const int64_t before = playingCount;
  --playingCount;
  // The count before this landing decides: three elements give 3, 2 and 1, and only the last goes
  // on to end the burst.
  if (before >= 2) return;
  // The argument may be running_ itself, as it is for the callers here, so it is copied before
  // running_ is cleared.
  std::function<void()> done = onComplete;
  running_ = nullptr;
  DespawnAll();
  if (done) done();
}

void ItemEffectMove::DespawnAll() {
  engine::Tweens::Kill(transform());
  for (auto& ref : currItemEffect) {
    SingleFlyItemEffect* item = ref.Get();
    if (!item) continue;
    // Tweens end before the element is pooled, so none keeps moving it in its next use.
    engine::Tweens::Kill(item->transform());
    item->gameObject()->SetActive(false);
    item->transform()->SetLocalScale({itemStartScale, itemStartScale, itemStartScale});
    item->Hide();
    itemEffectPool.push_back(ref);
  }
  currItemEffect.clear();
}

}  // namespace game
