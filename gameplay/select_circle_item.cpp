/*
 * Lifts a selected item out of its place in the scene, pairs it with a circle, and puts both back
 * on release. InitInfo comes first, as it sets the parent the circle returns to. SetSelectCircle
 * records the item's parent, sibling index and local pose in MatchItem before moving anything, and
 * DisSelectCircle restores from that record. One circle holds one item at a time.
 */
#include "gameplay/select_circle_item.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/core/transform.h"
#include "foundation/pv_log.h"
#include "gameplay/item.h"

namespace game {

namespace {
constexpr float kSizeRate = 120;
constexpr float kMaxScale = 1.5f;
}  // namespace

void SelectCircleItem::InitInfo(engine::Transform* parenttra) {
  initPartent = parenttra;
  if (engine::GameObject* circle = selectCircleObj.Get()) circle->SetActive(false);
  if (engine::Transform* t = selectCircleTra.Get(); t && parenttra) t->SetParent(parenttra, false);
  MatchItem = ItemParentInfo{};
}

// The longer side of the sprite divided by maxrate, kept between 1 and 1.5. With a rate of 120, a
// side of 60 gives 1, 150 gives 1.25 and 240 gives 1.5. No sprite gives 1.
float SelectCircleItem::SizeScale(const MapItemInfo& iteminfo, float maxrate,
                                  const engine::SpritePtr& itemsp) {
  if (!itemsp) {
    PVLog::LogError("Not Find Sprite:" + iteminfo.itemName);
    return 1;
  }
  const float size = std::max(itemsp->width(), itemsp->height()) / maxrate;
  return std::clamp(size, 1.0f, kMaxScale);
}

void SelectCircleItem::SetCircleSize(const MapItemInfo& iteminfo, float maxrate,
                                     engine::SpritePtr itemsp) {
  const float s = SizeScale(iteminfo, maxrate, itemsp);
  if (engine::Transform* size = selectSizeObj.Get()) size->SetLocalScale({s, s, s});
}

void SelectCircleItem::SetSelectCircle(Item* curfinditem, const MapItemInfo& iteminfo,
                                       engine::SpritePtr itemsp) {
  // MatchItem has room for one item, so the previous one must be put back before its record is
  // overwritten.
  DisSelectCircle(true);
  engine::Transform* circle = selectCircleTra.Get();
  if (!curfinditem || !circle) return;
  engine::Transform* itemTra = curfinditem->transform();
  MatchItem.curItem = curfinditem;
  MatchItem.itemName = iteminfo.itemName;
  // Read before either SetParent below, which would change all four values.
  MatchItem.parentTra = itemTra->parent();
  MatchItem.posIndex = itemTra->GetSiblingIndex();
  MatchItem.pos = itemTra->localPosition();
  MatchItem.rotate = itemTra->localEulerAngles();
  if (engine::GameObject* shown = selectCircleObj.Get()) shown->SetActive(true);

  if (engine::Transform* mount = curfinditem->rootPoint.Get()) {
    // The item goes up to the selection layer; the circle sits behind it at its mount.
    itemTra->SetParent(initPartent.Get(), true);
    circle->SetParent(mount, false);
    circle->SetLocalPosition({});
    if (engine::Transform* anchor = curfinditem->posPoint.Get())
      circle->SetPosition(anchor->position());
    circle->SetAsFirstSibling();
    SetCircleSize(iteminfo, kSizeRate, itemsp);
    return;
  }
  // The circle goes to the item's anchor and the item inside it, last, so the two pulse together.
  circle->SetPosition(curfinditem->GetPos());
  itemTra->SetParent(circle, true);
  itemTra->SetAsLastSibling();
  const float s = SizeScale(iteminfo, kSizeRate, itemsp);
  if (engine::Transform* size = selectSizeObj.Get()) size->SetLocalScale({s, s, s});
  // A larger circle swings less: s of 1 pulses up to 1.5, 1.25 up to 1.2, and 1.5 not at all.
  if (itemsp) ScaleAnima(circle, kMaxScale / s);
}

// Does nothing when no item is held. The item name stays in MatchItem after release, which lets
// the callback at the end still use it.
void SelectCircleItem::DisSelectCircle(bool isRemove) {
  Item* item = MatchItem.curItem.Get();
  if (!item) return;
  StopScaleAnima();
  engine::Transform* itemTra = item->transform();
  itemTra->SetParent(MatchItem.parentTra.Get(), false);
  // The index counts within the parent, so it can only be set once the item is back under its own.
  itemTra->SetSiblingIndex(MatchItem.posIndex);
  itemTra->SetLocalPosition(MatchItem.pos);
  itemTra->SetLocalEulerAngles(MatchItem.rotate);
  MatchItem.curItem.Reset();
  if (engine::Transform* circle = selectCircleTra.Get()) {
    // The circle may be hanging under the item's mount; left there it would follow that item.
    circle->SetParent(initPartent.Get(), false);
    circle->SetLocalScale({1, 1, 1});
  }
  if (engine::GameObject* shown = selectCircleObj.Get()) shown->SetActive(false);
  if (isRemove) {
    if (const auto& stop = StopMatchItemAnima.get()) stop(MatchItem.itemName);
  }
}

void SelectCircleItem::ScaleAnima(engine::Transform* scaletra, float scaleratio) {
  if (!scaletra) return;
  ScaleItemTra = scaletra;
  // An earlier tween on the same transform would fight this one. The loop count of -1 never ends,
  // so StopScaleAnima has to stop it.
  engine::Tweens::Kill(scaletra);
  engine::Tweens::Scale(scaletra, scaleratio, 0.6f)
      .SetEase(engine::Ease::OutQuad)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void SelectCircleItem::StopScaleAnima() {
  if (engine::Transform* t = ScaleItemTra.Get()) {
    engine::Tweens::Kill(t);
    // The tween can be killed in mid-pulse, so the scale is put back by hand.
    t->SetLocalScale({1, 1, 1});
  }
}

void SelectCircleItem::FindMatchItem() {
  StopScaleAnima();
  // Passing false releases the item without calling StopMatchItemAnima.
  DisSelectCircle(false);
}

void SelectCircleItem::UnloadItem() {
  StopScaleAnima();
  DisSelectCircle(false);
  MatchItem.curItem.Reset();
}

}  // namespace game
