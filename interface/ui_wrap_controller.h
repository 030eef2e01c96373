#pragma once
// The recycling list beside a scroll view: it sizes the scroll content for any number of
// entries and keeps at most LoopNum row objects; whenever the content moves, rows that left
// the recycling window (LoopNum x ItemSize, centred on getScrollPos()) are carried to the other
// end, placed for their new entry and handed to the owner's row callback (row slot, entry).
//
// Entry r sits at StartValue + (r + 0.5) x ItemSize from the content's origin, on the side of
// DirFlag (-1 when the content's pivot is 1 along the axis: a list growing down from the top).
// The list scrolls vertically when the view does, else horizontally. Templates place the
// viewport so that getScrollPos() is the content's offset from the view's centre: for a list
// growing down, the viewport's pivot at its top edge and the content's pivot at its top.
//
// Rows are copies of row 0 (from the template that made it) under row 0's parent.
// An ItemSize or LoopNum of 0 or less recycles nothing (a template error, never a hang).
// A scripted move (MoveToPos) makes the list inert until it ends; whatever ends it (its
// tween completing, a jump or another move killing it) gives input back.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace game {

class UIWrapController : public engine::Component {
 public:
  using OnInitializeItem = std::function<void(int32_t wrapIndex, int32_t realIndex)>;

  // Sizes the content for MaxNum entries, makes rows up to min(MaxNum, LoopNum) (copies of row
  // 0) and returns each active row's T, row slot i at i; rows are not filled. stopMove
  // freezes the scroll view until ResetPos.
  template <class T>
  std::vector<T*> InitWarp(int32_t MaxNum, OnInitializeItem initItem, bool stopMove);
  // Back to the start (isZero) and every row filled for entries 0, 1, ...; scrolling again.
  void ResetPos(bool isZero);
  // Places row slot `index` for entry `realIndex` and runs the row callback; other slots
  // are ignored.
  void UpdateItem(int32_t index, int32_t realIndex);
  // Recycles rows for the content's current position (the scroll view calls it on every move).
  virtual void OnScrollMove(engine::Vec2 delta);
  // Brings entry `index` to the start (or centre) of the view over movetime seconds (at once
  // for 0, oncomplete included); returns the target coordinate.
  float MoveToPos(int32_t index, float movetime, bool iscenter, std::function<void()> oncomplete);
  void SetToPos(int32_t index);
  // The content's length along the axis; MaxAreaSize stays.
  void SetMaxAreaSize(float newsize);
  void AddScrollMoveListener(std::function<void(engine::Vec2)> movefun);
  // Replaces the scroll view object's drag handler of its event hub.
  void AddScrollDragListener(std::function<void(engine::Vec2)> movefun);
  engine::Rect GetViewRectSize() const;
  void StopMove();
  // Content local position + viewport local position x (-DirFlag).
  engine::Vec3 getScrollPos() const;

  // Offered with no caller.
  void UpdatePos() { OnScrollMove({}); }
  void UpdateItems();
  void SetPosToRealIndex(int32_t realIndex);

  OnInitializeItem onInitializeItem;
  engine::Ref<engine::ScrollRect> curScrollRect;
  engine::Ref<engine::RectTransform> viewRect;
  engine::Ref<engine::RectTransform> AreaRect;
  engine::Ref<engine::CanvasGroup> RectGroup;
  std::vector<engine::Ref<engine::GameObject>> AllItems;
  float StartValue = 0;
  float ItemSize = 100;
  float MaxAreaSize = 0;
  int32_t MaxItemNum = 0;
  int32_t LoopNum = 7;
  float DirFlag = 1;
  int32_t ShowNum = 0;

  template <class V>
  void Fields(V& v) {
    v("curScrollRect", curScrollRect);
    v("viewRect", viewRect);
    v("AreaRect", AreaRect);
    v("RectGroup", RectGroup);
    v("AllItems", AllItems);
    v("StartValue", StartValue);
    v("ItemSize", ItemSize);
    v("LoopNum", LoopNum);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Steps of InitWarp that do not depend on T; the rows' objects, slot order.
  std::vector<engine::GameObject*> PrepareRows(int32_t MaxNum, OnInitializeItem initItem,
                                               bool stopMove);
  bool IsVertical() const;
  bool IsHorizontal() const;
  // Target of a scripted move along the axis (0 for a list that scrolls in neither).
  float TargetFor(int32_t index, bool horizontal) const;
  void SetGroupInput(bool on);
  void KillMove();

  int valueListener_ = 0;
  engine::Ref<engine::ScrollRect> listenedTo_;
};

template <class T>
std::vector<T*> UIWrapController::InitWarp(int32_t MaxNum, OnInitializeItem initItem,
                                           bool stopMove) {
  std::vector<T*> out;
  for (engine::GameObject* row : PrepareRows(MaxNum, std::move(initItem), stopMove))
    out.push_back(row->GetComponent<T>());
  return out;
}

}  // namespace game
