#pragma once
// The arrowed information bubble beside a tapped object (a reward-box button, as a rule): its
// body lies on one side of the object's point (DirType), widens with the entry count, pops in
// with a springy scale and closes by itself after ShowTime seconds of real time, or when its
// owner closes it. Closed -> open at ShowTips/ShowLocalTips; open -> closed at CloseTips
// (at once; the shrink and the callbacks follow 0.3 s later), at InitHide (silently) or at
// auto-close. Opening again during the shrink cancels that shrink and its callbacks.
//
// The object's point is mapped into the effect layer by the scene's effect manager; without
// one (a screen tested alone) through the interface cameras into the bubble's own parent.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace game {

// The side of the object on which the bubble's body lies.
enum class DirType : int32_t { Top = 0, Down = 1, Left = 2, Right = 3 };

class TipsInfoPopup : public engine::Component {
 public:
  // Opens at TipTra's point (mapped into the effect layer) moved by offset, the body on side
  // dir, sized for count entries. Already open: only the countdown restarts.
  void ShowTips(engine::Transform* TipTra, engine::Vec2 offset, DirType dir, int32_t count,
                bool isautoclose, float defaultshowtime, std::function<void()> _onClose,
                std::function<void()> _onShow);
  // The same with the point mapped into ParentRect.
  void ShowLocalTips(engine::Transform* TipTra, engine::RectTransform* ParentRect,
                     engine::Vec2 offset, DirType dir, int32_t count, bool isautoclose,
                     float defaultshowtime, std::function<void()> _onClose,
                     std::function<void()> _onShow);
  // Closes an open bubble: shrink, then onClose, then the opening's close callback (kept for
  // later closes). Nothing at all when closed.
  void CloseTips(std::function<void()> onClose = nullptr);
  // Hidden at once, no callback.
  void InitHide();

  // Offered with no caller.
  void AddAutoCloseTime(float addshowtime);
  void SetInfo(float badgemin, engine::Vec2 offset);
  // The older form: no width, no side; the body kept badgeMinOffset from its ends.
  void ShowTips(engine::Transform* TipTra, engine::Vec2 offset, float BadgeMinOffset,
                bool isautoclose, float defaultshowtime);

  engine::Ref<engine::CanvasGroup> CurGroup;
  engine::Ref<engine::Transform> AnimaHolder;
  engine::Ref<engine::RectTransform> AreaRectTra;
  std::vector<float> DirOffset = std::vector<float>(4, 0.0f);  // by DirType
  float startSize = 166;
  float singleSize = 70;
  bool IsShowTips = false;
  float badgeMinOffset = 150;
  engine::Vec3 pointPos;
  engine::Vec2 pointOffset{0, 50};
  std::vector<engine::Ref<engine::CanvasGroup>> arrowDirGroups;  // by DirType
  float ShowTime = 4;
  bool IsAutoClose = false;
  double startShowTime = 0;
  std::function<void()> onCloseAction;

  template <class V>
  void Fields(V& v) {
    v("CurGroup", CurGroup);
    v("AnimaHolder", AnimaHolder);
    v("AreaRectTra", AreaRectTra);
    v("DirOffset", DirOffset);
    v("startSize", startSize);
    v("singleSize", singleSize);
    v("badgeMinOffset", badgeMinOffset);
    v("arrowDirGroups", arrowDirGroups);
    v("ShowTime", ShowTime);
  }

 protected:
  void Update() override;

 private:
  void Open(engine::Transform* TipTra, const engine::RectTransform* ParentRect, bool local,
            engine::Vec2 offset, DirType dir, int32_t count, bool isautoclose,
            float defaultshowtime, std::function<void()> _onClose, std::function<void()> _onShow);
  // Steps shared by both forms: armed, shown, placed at the object.
  void BeginOpen(engine::Transform* TipTra, const engine::RectTransform* ParentRect, bool local,
                 engine::Vec2 offset, bool isautoclose, float defaultshowtime);
  engine::Vec3 MapPoint(engine::Vec3 world, const engine::RectTransform* rect) const;
  void Pop(std::function<void()> onShow);
};

}  // namespace game
