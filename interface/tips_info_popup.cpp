/*
 * Runs a tip bubble through opening, countdown and closing. The entry-count forms go through Open
 * and the older form does its own placement, but both rely on BeginOpen for state and position and
 * on Pop for the scale-in. IsShowTips gates every opening and closing, and it changes before the
 * tween starts, not when it ends. Completion callbacks travel with the scale tween on AnimaHolder,
 * so killing that tween also drops them.
 */
#include "interface/tips_info_popup.h"

#include <cmath>

#include "engine/anim/tweens.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"
#include "foundation/tools.h"
#include "interface/ui_effect_manager.h"

namespace game {

namespace {

constexpr float kPopSeconds = 0.3f;
// Not zero, so the holder's transform stays invertible while shrunk.
constexpr float kShrunk = 0.001f;

const engine::IScreenCamera* CameraOf(const engine::GameObject* go) {
  // The search starts at the object itself, and the nearest canvas wins even if a higher one has
  // another camera.
  for (const engine::GameObject* g = go; g; g = g->parent())
    if (auto* canvas = g->GetComponent<engine::Canvas>()) return canvas->eventCamera();
  return nullptr;
}

}  // namespace

engine::Vec3 TipsInfoPopup::MapPoint(engine::Vec3 world, const engine::RectTransform* rect) const {
  if (const UIEffectManager* effects = UIEffectManager::Instance())
    return rect ? effects->GetUIPosByUICamera(world, rect) : effects->GetUIPosByUICamera(world);
  // The bubble's own parent stands for the effect layer.
  if (!rect && AnimaHolder)
    if (engine::Transform* parent = AnimaHolder->parent())
      rect = dynamic_cast<const engine::RectTransform*>(parent);
  // Reached with no rectangle given and no usable parent: the world point is returned unconverted.
  if (!rect) return world;
  // The target rectangle's camera serves both steps, world to screen and screen to local.
  const engine::IScreenCamera* camera = CameraOf(rect->gameObject());
  const engine::Vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, world);
  engine::Vec2 local;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, local);
  return {local.x, local.y, 0};
}

void TipsInfoPopup::ShowTips(engine::Transform* TipTra, engine::Vec2 offset, DirType dir,
                             int32_t count, bool isautoclose, float defaultshowtime,
                             std::function<void()> _onClose, std::function<void()> _onShow) {
  Open(TipTra, nullptr, false, offset, dir, count, isautoclose, defaultshowtime,
       std::move(_onClose), std::move(_onShow));
}

void TipsInfoPopup::ShowLocalTips(engine::Transform* TipTra, engine::RectTransform* ParentRect,
                                  engine::Vec2 offset, DirType dir, int32_t count, bool isautoclose,
                                  float defaultshowtime, std::function<void()> _onClose,
                                  std::function<void()> _onShow) {
  Open(TipTra, ParentRect, true, offset, dir, count, isautoclose, defaultshowtime,
       std::move(_onClose), std::move(_onShow));
}

void TipsInfoPopup::BeginOpen(engine::Transform* TipTra, const engine::RectTransform* ParentRect,
                              bool local, engine::Vec2 offset, bool isautoclose,
                              float defaultshowtime) {
  IsShowTips = true;
  IsAutoClose = isautoclose;
  ShowTime = defaultshowtime;
  startShowTime = engine::Time::RealtimeSinceStartup();
  Tools::SetGroupState(CurGroup.Get(), true);
  // A shrink still running would hide the group just shown when it completes, so it has to go
  // first.
  if (AnimaHolder) engine::Tweens::Kill(AnimaHolder.Get());
  if (TipTra && AnimaHolder) {
    const engine::Vec3 p = MapPoint(TipTra->position(), local ? ParentRect : nullptr);
    // The offset is added after mapping, so it is in the target's local units. The older ShowTips
    // reads pointPos afterwards to place the body.
    pointPos = {p.x + offset.x, p.y + offset.y, 0};
    AnimaHolder->SetLocalPosition(pointPos);
  }
}

void TipsInfoPopup::Open(engine::Transform* TipTra, const engine::RectTransform* ParentRect,
                         bool local, engine::Vec2 offset, DirType dir, int32_t count,
                         bool isautoclose, float defaultshowtime, std::function<void()> _onClose,
                         std::function<void()> _onShow) {
  // The callbacks of this call are dropped and the first opening's auto-close choice stays.
  if (IsShowTips) {
    ShowTime = defaultshowtime;
    startShowTime = engine::Time::RealtimeSinceStartup();
    return;
  }
  BeginOpen(TipTra, ParentRect, local, offset, isautoclose, defaultshowtime);
  const int32_t side = static_cast<int32_t>(dir);
  if (AreaRectTra) {
    // Set before the rectangle is measured, since the side placement uses the new width. With the
    // default sizes, 3 entries give 166 + 70 * 2 = 306.
    AreaRectTra->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                           startSize + singleSize * static_cast<float>(count - 1));
    const float w = AreaRectTra->rect().width, h = AreaRectTra->rect().height;
    auto gap = [&](int32_t i) {
      return i < static_cast<int32_t>(DirOffset.size()) ? DirOffset[static_cast<size_t>(i)] : 0.0f;
    };
    engine::Vec3 body;
    // Half the body's size plus the gap puts the near edge of a centre-pivoted body that gap away
    // from the point: height 200 and gap 10 give y = 110 for Top.
    switch (dir) {
      case DirType::Top:
        body = {0, h / 2 + gap(0), 0};
        break;
      case DirType::Down:
        body = {0, -h / 2 - gap(1), 0};
        break;
      case DirType::Left:
        body = {-w / 2 - gap(2), 0, 0};
        break;
      case DirType::Right:
        body = {w / 2 + gap(3), 0, 0};
        break;
    }
    AreaRectTra->SetLocalPosition(body);
  }
  for (size_t i = 0; i < arrowDirGroups.size(); ++i)
    Tools::SetGroupState(arrowDirGroups[i].Get(), static_cast<int32_t>(i) == side);
  Pop(std::move(_onShow));
  // Replaces the stored action even when the new one is empty, so an earlier opening's callback
  // does not carry over.
  onCloseAction = std::move(_onClose);
}

void TipsInfoPopup::Pop(std::function<void()> onShow) {
  if (!AnimaHolder) {
    if (onShow) onShow();
    return;
  }
  // Starting from the shrunk scale makes the pop look the same after an interrupted shrink or a
  // finished one.
  AnimaHolder->SetLocalScale({kShrunk, kShrunk, kShrunk});
  engine::Tweens::Scale(AnimaHolder.Get(), 1.0f, kPopSeconds)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([onShow = std::move(onShow)] {
        if (onShow) onShow();
      });
}

void TipsInfoPopup::ShowTips(engine::Transform* TipTra, engine::Vec2 offset, float BadgeMinOffset,
                             bool isautoclose, float defaultshowtime) {
  // Unlike the other form, a call while open does not restart the countdown.
  if (IsShowTips || !TipTra) return;
  BeginOpen(TipTra, nullptr, false, offset, isautoclose, defaultshowtime);
  if (AreaRectTra) {
    const float w = AreaRectTra->rect().width, p = pointPos.x, b = BadgeMinOffset;
    engine::Vec2 at = AreaRectTra->anchoredPosition();
    // The body moves against the holder to stay near the middle, while the point keeps at least b
    // from the body's ends. For w = 400 and b = 150 the shift is limited to 50: p = 30 gives -30,
    // p = 120 gives -50. At w = 300 or less there is no room to shift, so the body is centred on
    // the point.
    if (w <= 2 * b) {
      at = {0, 0};
    } else if (b <= w / 2 - std::fabs(p)) {
      at.x = -p;
    } else {
      at.x = -(p < 0 ? -1.0f : (p > 0 ? 1.0f : 0.0f)) * (w / 2 - b);
    }
    AreaRectTra->SetAnchoredPosition3D({at.x, at.y, 0});
  }
  Pop(nullptr);
}

void TipsInfoPopup::CloseTips(std::function<void()> onClose) {
  if (!IsShowTips) return;
  // Cleared before the shrink, so neither Update nor a second call can start another close. Input
  // stops at once too, while the bubble is still visible.
  IsAutoClose = false;
  IsShowTips = false;
  if (CurGroup) {
    CurGroup->interactable = false;
    CurGroup->blocksRaycasts = false;
  }
  // The tween can outlive the popup, so the callback holds a checked reference instead of a bare
  // this.
  engine::Ref<TipsInfoPopup> self(this);
  auto finish = [self, onClose = std::move(onClose)] {
    if (!self) return;
    // Hidden before the callbacks run, so a callback that reopens the bubble does not have it
    // hidden again.
    Tools::SetGroupState(self->CurGroup.Get(), false);
    if (onClose) onClose();
    // Checked again because onClose may have destroyed the popup.
    if (self && self->onCloseAction) {
      auto stored = self->onCloseAction;  // kept: it runs again at a later close
      stored();
    }
  };
  if (!AnimaHolder) {
    finish();
    return;
  }
  // Closing during the pop also cancels the opening's pending onShow.
  engine::Tweens::Kill(AnimaHolder.Get());
  engine::Tweens::Scale(AnimaHolder.Get(), kShrunk, kPopSeconds)
      .SetEase(engine::Ease::InBack)
      .OnComplete(std::move(finish));
}

void TipsInfoPopup::InitHide() {
  Tools::SetGroupState(CurGroup.Get(), false);
  IsAutoClose = false;
  IsShowTips = false;
  // Drops a pending shrink with its close callbacks. The scale stays where it stopped until the
  // next Pop resets it.
  if (AnimaHolder) engine::Tweens::Kill(AnimaHolder.Get());
}

void TipsInfoPopup::Update() {
  // With ShowTime 4, a bubble opened at 10.0 s closes on the first update at or after 14.0 s.
  if (IsAutoClose && IsShowTips &&
      engine::Time::RealtimeSinceStartup() - startShowTime >= static_cast<double>(ShowTime))
    CloseTips();
}

void TipsInfoPopup::AddAutoCloseTime(float addshowtime) {
  // Extends the limit, not the start time: 4 s plus 2 s means 6 s from the opening. The next
  // opening overwrites it.
  if (IsShowTips && IsAutoClose) ShowTime += addshowtime;
}

void TipsInfoPopup::SetInfo(float badgemin, engine::Vec2 offset) {
  badgeMinOffset = badgemin;
  pointOffset = offset;
}

}  // namespace game
