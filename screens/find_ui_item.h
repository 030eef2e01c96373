#pragma once
// One cell of the level screen's item strip: an item name's picture with its count
// "found/target" or a found mark, and in Match mode the pair marker that tells whether one half
// of the pair is selected on the map. The level screen decides which entry each cell shows and
// when cells move; the cell fills itself and plays its own moves.
//
// Positions are local positions in the strip's space. Every fly move (ShowFlyItem,
// completeMatchInfo, ShowMatchFlyItem) hides the cell at its end and runs its finish callback
// before IsFly clears. A fly started on a cell still busy in an earlier one first finishes the
// earlier one (its callback runs), so no landing is lost.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/sprite.h"

namespace game {

class FindUIItem : public engine::Component {
 public:
  // Filling
  // The cell shows entry `index` for `name`; selected names (may be none) light the pair marker.
  void UpdateInfo(int32_t index, const std::string& name, int32_t findcount,
                  const std::vector<std::string>* selectnames);
  // The count for `name` (-1: the map's count); the cell itself when it shows that name.
  FindUIItem* UpdateFindInfo(const std::string& name, bool isplayanima, int32_t findcount);

  // Pair marker (Match)
  void ShowMatchInfo();
  void HideMatchInfo(const std::string& name);
  void addMatchInfo(const std::string& name, const std::vector<std::string>* selectnames);

  // Moves
  // A completed pair leaves the strip (a fly cell).
  void completeMatchInfo(engine::Vec3 startpos, engine::Vec3 endpos, const std::string& name,
                         std::function<void()> onfinish);
  // A fully found item leaves the strip (the spare cell).
  void ShowFlyItem(engine::Vec3 startpos, engine::Vec3 endpos, const std::string& name,
                   std::function<void()> onfinish);
  // A selected item slides to the front of the strip (a fly cell).
  void ShowMatchFlyItem(engine::Vec3 startpos, engine::Vec3 endpos, const std::string& name,
                        float movetime, std::function<void()> onfinish);
  // One slot to the right, the content sliding after it so it leaves its place smoothly.
  void NextMoveAnima(float offset, float movetime);

  // Entering and taps
  // Stores the tap handler; the cell stays inactive until it enters.
  void InitClickCallBack(std::function<void(FindUIItem*)> callback);
  void OnClickBtn();
  void PlayEnter();
  void PlayShow();
  void InitHide();
  bool IsFly() const { return mIsFly; }

  // The picture box of a sprite: 100 by 100 when it is wider or taller than 100, else 90 by
  // 90 (a missing picture too).
  static engine::Vec2 PictureBox(const engine::Sprite* sp);

  // Template fields
  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::Button> clickbtn;
  engine::Ref<engine::Text> countLabel;
  engine::Ref<engine::Image> curImage;
  engine::Ref<engine::Animator> curAnimator;
  engine::Ref<engine::Animator> curMatchAnimator;
  engine::Ref<engine::CanvasGroup> countGroup;
  engine::Ref<engine::CanvasGroup> completeGroup;
  // State
  std::string curItemName;
  int32_t targetCount = 0;
  int32_t findCount = 0;
  std::function<void(FindUIItem*)> OnClickCall;
  int32_t RealIndex = 0;
  // Template fields
  engine::Ref<engine::CanvasGroup> matchGroup;
  engine::Ref<engine::Transform> AnimaPosTra;

  template <class V>
  void Fields(V& v) {
    v("curGroup", curGroup);
    v("clickbtn", clickbtn);
    v("countLabel", countLabel);
    v("curImage", curImage);
    v("curAnimator", curAnimator);
    v("curMatchAnimator", curMatchAnimator);
    v("countGroup", countGroup);
    v("completeGroup", completeGroup);
    v("matchGroup", matchGroup);
    v("AnimaPosTra", AnimaPosTra);
  }

 protected:
  void Awake() override;  // binds the button

 private:
  // Sets the picture by the fit rule; logs a missing one when asked (once per name).
  void SetPicture(const std::string& name, bool logMissing);
  void SetCount(int32_t found, int32_t target);
  void PlayCell(const char* state);
  void PlayMarker(const char* state);
  // A new fly on this cell: an earlier one still running finishes first; the cell is put at
  // startpos. Returns the run's number, which the delayed steps check.
  uint32_t BeginFly(engine::Vec3 startpos, std::function<void()> onfinish);
  // Slides to endx in movetime, then hides and finishes the run.
  void SlideOut(uint32_t run, float endx, float movetime);
  void FinishFly(uint32_t run);
  bool Live(uint32_t run) const { return mIsFly && run == flyRun_; }

  bool mIsFly = false;
  uint32_t flyRun_ = 0;
  std::function<void()> onFlyFinish_;
};

}  // namespace game
