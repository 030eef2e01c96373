/*
 * Turns the scroll position into row placement, reusing a few row objects for a long list.
 * PrepareRows has to run first, because it sets the row count, content length and direction that
 * the other steps read; ResetPos then fills the rows. From there each scroll event passes through
 * OnScrollMove to UpdateItem, which places a row and calls the owner. MoveToPos and SetToPos shift
 * the content itself, after stopping any movement in progress.
 */
#include "interface/ui_wrap_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tweens.h"
#include "engine/content/object_template.h"
#include "engine/core/console.h"
#include "interface/event_trigger_listener.h"

namespace game {

namespace {

// Returns a reference, so callers can assign one coordinate and leave the others as they are.
float& Axis(engine::Vec3& v, bool vertical) { return vertical ? v.y : v.x; }
float Axis(const engine::Vec3& v, bool vertical) { return vertical ? v.y : v.x; }

}  // namespace

void UIWrapController::Start() {
  if (!curScrollRect) return;
  // Remembers the view that was really subscribed to. The public curScrollRect may be reassigned
  // later, and OnDestroy must remove the listener id from the view that issued it.
  listenedTo_ = curScrollRect.Get();
  valueListener_ =
      curScrollRect->onValueChanged.AddListener([this](engine::Vec2 d) { OnScrollMove(d); });
  viewRect = curScrollRect->viewRect();
}

void UIWrapController::OnDestroy() {
  if (listenedTo_) listenedTo_->onValueChanged.RemoveListener(valueListener_);
  KillMove();
}

bool UIWrapController::IsVertical() const { return curScrollRect && curScrollRect->vertical; }
bool UIWrapController::IsHorizontal() const {
  return curScrollRect && !curScrollRect->vertical && curScrollRect->horizontal;
}

std::vector<engine::GameObject*> UIWrapController::PrepareRows(int32_t MaxNum,
                                                               OnInitializeItem initItem,
                                                               bool stopMove) {
  if (stopMove && curScrollRect) curScrollRect->SetEnabled(false);
  if (!RectGroup && curScrollRect)
    RectGroup = curScrollRect->gameObject()->GetComponent<engine::CanvasGroup>();
  onInitializeItem = std::move(initItem);
  MaxItemNum = std::max(0, MaxNum);
  // With StartValue 0, ItemSize 100 and 20 entries the content is 2000 long.
  MaxAreaSize = StartValue + ItemSize * static_cast<float>(MaxItemNum);
  const bool vertical = IsVertical();
  if (AreaRect)
    AreaRect->SetSizeDelta(vertical ? engine::Vec2{0, MaxAreaSize} : engine::Vec2{MaxAreaSize, 0});
  if (!viewRect && curScrollRect) viewRect = curScrollRect->viewRect();
  if (AreaRect) {
    const engine::Vec2 pivot = AreaRect->pivot();
    // The comparison is exact: a pivot of 1 gives -1, and every other pivot, 0.5 included, gives
    // 1.
    DirFlag = (vertical ? pivot.y : pivot.x) == 1.0f ? -1.0f : 1.0f;
  }
  // With LoopNum 7, 20 entries use 7 rows and 3 entries use 3; a negative LoopNum gives 0.
  ShowNum = std::max(0, std::min(MaxItemNum, LoopNum));

  // Destroyed rows are dropped first, so the first survivor can act as the original and later rows
  // move down to lower slots. If none survives there is nothing to copy, and ShowNum ends at 0.
  std::erase_if(AllItems, [](const engine::Ref<engine::GameObject>& row) { return !row; });
  engine::GameObject* original = AllItems.empty() ? nullptr : AllItems[0].Get();
  while (original && static_cast<int32_t>(AllItems.size()) < ShowNum) {
    engine::GameObject* copy = engine::ObjectTemplate::Copy(original, original->parent());
    if (!copy) {
      engine::Console::Error("UIWrapController: row \"" + original->name() +
                             "\" could not be copied; the list keeps " +
                             std::to_string(AllItems.size()) + " rows");
      break;
    }
    if (copy->parent() != original->parent())
      copy->transform()->SetParent(original->parent() ? original->parent()->transform() : nullptr,
                                   false);
    copy->SetAsLastSibling();
    AllItems.push_back(copy);
  }
  // Rows that could not be made are slots that do not exist.
  ShowNum = std::min(ShowNum, static_cast<int32_t>(AllItems.size()));

  std::vector<engine::GameObject*> rows;
  for (size_t i = 0; i < AllItems.size(); ++i) {
    const bool used = static_cast<int32_t>(i) < ShowNum;
    // Rows left over from a longer list are switched off rather than destroyed, so a later call
    // can use them again.
    AllItems[i]->SetActive(used);
    if (used) rows.push_back(AllItems[i].Get());
  }
  return rows;
}

void UIWrapController::ResetPos(bool isZero) {
  if (isZero && AreaRect) AreaRect->SetAnchoredPosition({0, 0});
  for (int32_t i = 0; i < ShowNum; ++i) UpdateItem(i, i);
  if (curScrollRect) curScrollRect->SetEnabled(true);
}

void UIWrapController::UpdateItem(int32_t index, int32_t realIndex) {
  if (index < 0 || index >= ShowNum || index >= static_cast<int32_t>(AllItems.size())) return;
  engine::GameObject* row = AllItems[static_cast<size_t>(index)].Get();
  if (!row) return;
  // The 0.5 aims at the middle of the entry's span. With StartValue 0, ItemSize 100 and DirFlag
  // -1, entry 3 lands at -350.
  const float d = (StartValue + (static_cast<float>(realIndex) + 0.5f) * ItemSize) * DirFlag;
  row->transform()->SetLocalPosition(IsVertical() ? engine::Vec3{0, d, 0} : engine::Vec3{d, 0, 0});
  if (onInitializeItem) onInitializeItem(index, realIndex);
}

void UIWrapController::UpdateItems() {
  for (int32_t i = 0; i < ShowNum; ++i) UpdateItem(i, i);
}

engine::Vec3 UIWrapController::getScrollPos() const {
  engine::Vec3 content = AreaRect ? AreaRect->localPosition() : engine::Vec3{};
  engine::Vec3 view = viewRect ? viewRect->localPosition() : engine::Vec3{};
  return content + view * -DirFlag;
}

// A row further than half a loop from the centre jumps by whole loops. Take ItemSize 100, LoopNum
// 7, DirFlag -1, 20 entries and scroll position 500: slot 0 at -50 sums to 450, beyond the half
// loop of 350, so it moves by 700 to -750 and becomes entry 7.
void UIWrapController::OnScrollMove(engine::Vec2) {
  const bool vertical = IsVertical();
  if (!vertical && !IsHorizontal()) return;
  // Written as a negated test so that a NaN ItemSize is rejected too.
  if (!(ItemSize > 0) || LoopNum <= 0) return;
  const float p = Axis(getScrollPos(), vertical);
  const float loop = ItemSize * static_cast<float>(LoopNum);
  const float half = loop * 0.5f;
  // Keeps infinities and NaN out of the divisions and the correcting loops below.
  if (!std::isfinite(p) || !std::isfinite(loop)) return;
  for (int32_t i = 0; i < ShowNum && i < static_cast<int32_t>(AllItems.size()); ++i) {
    engine::GameObject* row = AllItems[static_cast<size_t>(i)].Get();
    if (!row) continue;
    const float y = Axis(row->transform()->localPosition(), vertical);
    float moved = y;
    // The whole number of loops that brings the row back into the window, in one step
    // (a far jump needs many), then a nudge against rounding.
    if (p + y < -half) {
      moved = y + std::ceil((-half - p - y) / loop) * loop;
      while (p + moved < -half) moved += loop;
    } else if (p + y > half) {
      moved = y - std::ceil((p + y - half) / loop) * loop;
      while (p + moved > half) moved -= loop;
    } else {
      continue;
    }
    const float a = std::fabs(moved);
    // At the ends of the list a jump may leave the content, and the row then stays put. At scroll
    // position 0 in the same example, slot 6 at -650 would go to 50, on the wrong side of the
    // origin, so it keeps entry 6.
    if (a < StartValue || a > MaxAreaSize || moved * DirFlag < 0) continue;
    // Inverts the placement formula in UpdateItem: 750 gives entry 7. The result stays a double
    // until its range is checked, so an oversized value never reaches the integer cast.
    const double r = std::nearbyint((a - StartValue - 0.5 * ItemSize) / ItemSize);
    if (r < 0 || r > static_cast<double>(MaxItemNum) - 1) continue;
    UpdateItem(i, static_cast<int32_t>(r));
  }
}

// Content no longer than the view has nowhere to go, so the target is 0. With DirFlag -1, ItemSize
// 100, content 2000 and view 500 the limit is 1500: entry 3 gives 300, while entry 18 gives 1800
// and is held at 1500.
float UIWrapController::TargetFor(int32_t index, bool horizontal) const {
  if (!AreaRect || !viewRect) return 0;
  const float L = horizontal ? AreaRect->rect().width : AreaRect->rect().height;
  const float V = horizontal ? viewRect->rect().width : viewRect->rect().height;
  float target = 0;
  if (L > V) {
    const float lim = -DirFlag * (L - V);
    target = -DirFlag * ItemSize * static_cast<float>(index);
    // The limit changes sign with DirFlag, and std::clamp needs its lower bound first, hence the
    // two forms.
    target = DirFlag == 1 ? std::clamp(target, lim, 0.0f) : std::clamp(target, 0.0f, lim);
  }
  return target;
}

void UIWrapController::SetGroupInput(bool on) {
  if (!RectGroup) return;
  RectGroup->interactable = on;
  RectGroup->blocksRaycasts = on;
}

void UIWrapController::KillMove() {
  if (AreaRect) engine::Tweens::Kill(AreaRect->transform());
}

float UIWrapController::MoveToPos(int32_t index, float movetime, bool iscenter,
                                  std::function<void()> oncomplete) {
  StopMove();
  // Must come before input is blocked: a killed move gives input back through its kill handler,
  // which would otherwise undo the block for the new move.
  KillMove();
  SetGroupInput(false);
  const bool horizontal = curScrollRect && curScrollRect->horizontal;
  const bool vertical = curScrollRect && curScrollRect->vertical;
  if ((!horizontal && !vertical) || !AreaRect) {
    SetGroupInput(true);  // nothing will move: the list must not stay blocked
    return 0;
  }
  float target = TargetFor(index, horizontal);
  if (iscenter) {
    const float V = viewRect ? (horizontal ? viewRect->rect().width : viewRect->rect().height) : 0;
    target += DirFlag * (-0.5f * V);
  }
  // The tween may outlast this component, so its handlers hold a checked reference instead of a
  // bare this.
  engine::Ref<UIWrapController> self(this);
  auto release = [self] {
    if (self) self->SetGroupInput(true);
  };
  engine::Transform* t = AreaRect->transform();
  if (movetime != 0) {
    engine::Tween tween = horizontal ? engine::Tweens::LocalMoveX(t, target, movetime)
                                     : engine::Tweens::LocalMoveY(t, target, movetime);
    tween.SetEase(engine::Ease::OutQuad)
        .OnComplete([release, oncomplete = std::move(oncomplete)] {
          release();
          if (oncomplete) oncomplete();
        })
        .OnKill(release);
  } else {
    engine::Vec3 p = t->localPosition();
    Axis(p, !horizontal) = target;
    p.z = 0;
    t->SetLocalPosition(p);
    // Input returns before the callback runs, so a move started from inside the callback keeps its
    // own block.
    release();
    if (oncomplete) oncomplete();
  }
  return target;
}

void UIWrapController::SetToPos(int32_t index) {
  StopMove();
  KillMove();
  const bool horizontal = curScrollRect && curScrollRect->horizontal;
  const bool vertical = curScrollRect && curScrollRect->vertical;
  if ((!horizontal && !vertical) || !AreaRect) return;
  engine::Transform* t = AreaRect->transform();
  engine::Vec3 p = t->localPosition();
  Axis(p, !horizontal) = TargetFor(index, horizontal);
  p.z = 0;
  t->SetLocalPosition(p);
  // Recycles the rows for the new position within this call instead of waiting for a scroll event.
  // The delta is ignored, so an empty one will do.
  OnScrollMove({});
}

void UIWrapController::SetMaxAreaSize(float newsize) {
  if (!AreaRect) return;
  AreaRect->SetSizeDelta(IsVertical() ? engine::Vec2{0, newsize} : engine::Vec2{newsize, 0});
}

void UIWrapController::AddScrollMoveListener(std::function<void(engine::Vec2)> movefun) {
  if (curScrollRect) curScrollRect->onValueChanged.AddListener(std::move(movefun));
}

void UIWrapController::AddScrollDragListener(std::function<void(engine::Vec2)> movefun) {
  if (!curScrollRect) return;
  EventTriggerListener::Get(curScrollRect->gameObject())->onDrag =
      [movefun = std::move(movefun)](engine::GameObject*, engine::Vec2 delta) {
        if (movefun) movefun(delta);
      };
}

engine::Rect UIWrapController::GetViewRectSize() const {
  return viewRect ? viewRect->rect() : engine::Rect{};
}

void UIWrapController::StopMove() {
  if (curScrollRect) curScrollRect->StopMovement();
}

void UIWrapController::SetPosToRealIndex(int32_t realIndex) {
  if (!AreaRect) return;
  // The negated form of the row position in UpdateItem: with StartValue 0, ItemSize 100 and
  // DirFlag -1, entry 3 puts the content at 350, which brings that row's position to the parent's
  // origin. Nothing is clamped here.
  const float d = -(StartValue + (static_cast<float>(realIndex) + 0.5f) * ItemSize) * DirFlag;
  AreaRect->transform()->SetLocalPosition(IsVertical() ? engine::Vec3{0, d, 0}
                                                       : engine::Vec3{d, 0, 0});
}

}  // namespace game
