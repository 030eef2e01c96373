/*
 * Fills one strip cell and runs its timed exits. A fly takes a run number from BeginFly, and its
 * delayed steps check that number through Live, so a step left over from an older move does
 * nothing once the number has changed. Refilling or hiding the cell raises the number and drops
 * the callback, while starting another fly first runs the earlier callback. A fly ends in
 * FinishFly, reached through SlideOut or directly when there is no animator to play.
 */
#include "screens/find_ui_item.h"

#include <algorithm>
#include <set>

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/resettable.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"

namespace game {

namespace {

constexpr float kLeaveSlideTime = 0.4f;

// Names whose missing picture was reported: a strip refills its cells after every find, and
// one line per name is enough.
engine::Resettable<std::set<std::string>> sReportedMissing;

bool InMatchMode() {
  GameManager* director = GameManager::Instance();
  return director && director->curGameType == GameType::Match;
}

bool Contains(const std::vector<std::string>* names, const std::string& name) {
  return names && std::find(names->begin(), names->end(), name) != names->end();
}

// Without a map the target is 0, and UpdateFindInfo then shows the found mark even for a count of
// 0, because 0 < 0 is false.
int32_t TargetOf(const std::string& name) {
  MapController* map = MapController::Instance();
  return map ? map->GetItemTargetCount(name) : 0;
}

}  // namespace

void FindUIItem::Awake() {
  if (!clickbtn) return;
  engine::Ref<FindUIItem> self(this);
  clickbtn->onClick.AddListener([self] {
    if (self) self->OnClickBtn();
  });
}

// ---- filling ----

engine::Vec2 FindUIItem::PictureBox(const engine::Sprite* sp) {
  if (sp && (sp->width() > 100 || sp->height() > 100)) return GameDefine::ImageMaxSize;
  return GameDefine::ImageMinSize;
}

void FindUIItem::SetPicture(const std::string& name, bool logMissing) {
  MapController* map = MapController::Instance();
  engine::SpritePtr sp = map ? map->GetItemSprite(name) : nullptr;
  // The name is recorded only when logMissing is set, so a quiet call from a fly cell does not use
  // up the one report for that name.
  if (!sp && logMissing && sReportedMissing->insert(name).second)
    PVLog::LogError("Not Find Sprite:" + name);
  if (!curImage) return;
  curImage->SetSprite(sp);
  // Without a picture the image would draw its plain colour: an empty picture draws nothing.
  curImage->SetEnabled(sp != nullptr);
  curImage->SetPreserveAspect(true);
  if (engine::RectTransform* rt = curImage->rectTransform()) rt->SetSizeDelta(PictureBox(sp.get()));
}

void FindUIItem::SetCount(int32_t found, int32_t target) {
  if (countLabel) countLabel->SetText(std::to_string(found) + "/" + std::to_string(target));
}

void FindUIItem::PlayCell(const char* state) {
  if (curAnimator) curAnimator->Play(state, 0, 0);
}

void FindUIItem::PlayMarker(const char* state) {
  if (curMatchAnimator) curMatchAnimator->Play(state, 0, 0);
}

void FindUIItem::UpdateInfo(int32_t index, const std::string& name, int32_t findcount,
                            const std::vector<std::string>* selectnames) {
  mIsFly = false;
  onFlyFinish_ = nullptr;
  ++flyRun_;  // a refill ends any move under way without its callback
  RealIndex = index;
  curItemName = name;
  SetPicture(name, true);
  targetCount = TargetOf(name);
  // The name and target must be set by now: UpdateFindInfo refuses a name other than curItemName
  // and compares with targetCount. The pair marker comes after it because both marker methods
  // rewrite the label it has just filled.
  UpdateFindInfo(name, false, findcount);
  if (AnimaPosTra) {
    engine::Tweens::Kill(AnimaPosTra.Get());
    AnimaPosTra->SetLocalPosition({});
  }
  if (!InMatchMode()) {
    Tools::SetGroupState(matchGroup.Get(), false);
  } else if (Contains(selectnames, name)) {
    ShowMatchInfo();
  } else {
    HideMatchInfo(name);
  }
  Tools::SetGroupState(curGroup.Get(), true);
}

// A null return tells the caller that this cell shows another name. With a target of 3, a count of
// 2 writes "2/3"; a count of 3 leaves the label's text alone and swaps the count group for the
// found mark.
FindUIItem* FindUIItem::UpdateFindInfo(const std::string& name, bool isplayanima,
                                       int32_t findcount) {
  if (name != curItemName) return nullptr;
  if (findcount == -1) {
    MapController* map = MapController::Instance();
    findcount = map ? map->GetItemFindCount(name) : 0;
  }
  findCount = findcount;
  const bool remaining = findCount < targetCount;
  if (remaining) SetCount(findCount, targetCount);
  Tools::SetGroupState(countGroup.Get(), remaining);
  Tools::SetGroupState(completeGroup.Get(), !remaining);
  PlayCell(isplayanima ? "OnFind" : "Idle");
  return this;
}

// ---- pair marker ----

void FindUIItem::ShowMatchInfo() {
  Tools::SetGroupState(matchGroup.Get(), true);
  PlayMarker("Mid");
  SetCount(1, targetCount);
  Tools::SetGroupState(countGroup.Get(), true);
}

void FindUIItem::HideMatchInfo(const std::string& name) {
  if (name != curItemName) return;
  Tools::SetGroupState(matchGroup.Get(), false);
  PlayMarker("Hide");
  SetCount(0, targetCount);
}

// Refills the cell in place for the same name: unlike UpdateInfo it keeps RealIndex and findCount,
// and a selected half moves in with "ToMid" instead of standing at "Mid" at once.
void FindUIItem::addMatchInfo(const std::string& name,
                              const std::vector<std::string>* selectnames) {
  if (name != curItemName) return;
  mIsFly = false;
  onFlyFinish_ = nullptr;
  ++flyRun_;
  SetPicture(name, true);
  targetCount = TargetOf(name);
  const bool selected = Contains(selectnames, name);
  SetCount(selected ? 1 : 0, targetCount);
  Tools::SetGroupState(matchGroup.Get(), selected);
  Tools::SetGroupState(countGroup.Get(), true);
  Tools::SetGroupState(completeGroup.Get(), false);
  PlayMarker(selected ? "ToMid" : "Hide");
  Tools::SetGroupState(curGroup.Get(), true);
}

// ---- moves ----

uint32_t FindUIItem::BeginFly(engine::Vec3 startpos, std::function<void()> onfinish) {
  if (mIsFly && onFlyFinish_) {
    // Moved out before it is called, so the callback runs once even if it starts a fly on this
    // same cell.
    std::function<void()> earlier = std::move(onFlyFinish_);
    onFlyFinish_ = nullptr;
    earlier();
  }
  mIsFly = true;
  const uint32_t run = ++flyRun_;
  onFlyFinish_ = std::move(onfinish);
  // An older slide still driving the transform would pull the cell away from startpos.
  engine::Tweens::Kill(transform());
  transform()->SetLocalPosition(startpos);
  return run;
}

// Say run 7 ends and its callback begins run 8: flyRun_ is then 8, so the flag stays set for the
// new move.
void FindUIItem::FinishFly(uint32_t run) {
  if (!Live(run)) return;
  std::function<void()> done = std::move(onFlyFinish_);
  onFlyFinish_ = nullptr;
  if (done) done();
  // The callback may have started another move on this cell.
  if (run == flyRun_) mIsFly = false;
}

void FindUIItem::SlideOut(uint32_t run, float endx, float movetime) {
  // Checked here as well as at the end, because the delayed step after "ToFill" calls in without
  // testing the run itself.
  if (!Live(run)) return;
  engine::Ref<FindUIItem> self(this);
  engine::Tweens::LocalMoveX(transform(), endx, movetime).OnComplete([self, run] {
    if (!self || !self->Live(run)) return;
    Tools::SetGroupState(self->curGroup.Get(), false);
    self->FinishFly(run);
  });
}

// The found animation plays in place for its own length, then the cell slides for 0.4 s. Only
// endpos.x is used, so the cell keeps the height of startpos.
void FindUIItem::ShowFlyItem(engine::Vec3 startpos, engine::Vec3 endpos, const std::string& name,
                             std::function<void()> onfinish) {
  curItemName = name;
  SetPicture(name, false);
  Tools::SetGroupState(completeGroup.Get(), true);
  Tools::SetGroupState(curGroup.Get(), true);
  Tools::SetGroupState(countGroup.Get(), false);
  const uint32_t run = BeginFly(startpos, std::move(onfinish));
  if (!curAnimator) {
    // Nothing to play: the item is gone at once, and the spare cell with it.
    Tools::SetGroupState(curGroup.Get(), false);
    FinishFly(run);
    return;
  }
  PlayCell("OnFind");
  engine::Ref<FindUIItem> self(this);
  const float endx = endpos.x;
  Tools::StartDelayShow(this, Tools::getAnimationLength(curAnimator.Get(), "OnFind"),
                        [self, run, endx] {
                          if (!self || !self->Live(run)) return;
                          Tools::SetGroupState(self->completeGroup.Get(), false);
                          self->SlideOut(run, endx, kLeaveSlideTime);
                        });
}

// Three stages follow one another, each started by the end of the one before: "OnFind" on the
// cell, "ToFill" on the marker, then the slide out. A run replaced in between stops the chain at
// its next check.
void FindUIItem::completeMatchInfo(engine::Vec3 startpos, engine::Vec3 endpos,
                                   const std::string& name, std::function<void()> onfinish) {
  curItemName = name;
  SetPicture(name, true);
  targetCount = TargetOf(name);
  Tools::SetGroupState(countGroup.Get(), false);
  Tools::SetGroupState(completeGroup.Get(), true);
  Tools::SetGroupState(matchGroup.Get(), true);
  PlayMarker("Mid");
  const uint32_t run = BeginFly(startpos, std::move(onfinish));
  Tools::SetGroupState(curGroup.Get(), true);
  PlayCell("OnFind");
  engine::Ref<FindUIItem> self(this);
  const float endx = endpos.x;
  Tools::StartDelayShow(
      this, Tools::getAnimationLength(curAnimator.Get(), "OnFind"), [self, run, endx] {
        if (!self || !self->Live(run)) return;
        self->PlayMarker("ToFill");
        Tools::StartDelayShow(self.Get(),
                              Tools::getAnimationLength(self->curMatchAnimator.Get(), "ToFill"),
                              [self, run, endx] {
                                if (self) self->SlideOut(run, endx, kLeaveSlideTime);
                              });
      });
}

void FindUIItem::ShowMatchFlyItem(engine::Vec3 startpos, engine::Vec3 endpos,
                                  const std::string& name, float movetime,
                                  std::function<void()> onfinish) {
  curItemName = name;
  SetPicture(name, false);
  Tools::SetGroupState(curGroup.Get(), true);
  SetCount(0, 2);
  Tools::SetGroupState(countGroup.Get(), false);
  Tools::SetGroupState(completeGroup.Get(), false);
  Tools::SetGroupState(matchGroup.Get(), false);
  PlayMarker("Hide");
  const uint32_t run = BeginFly(startpos, std::move(onfinish));
  SlideOut(run, endpos.x, movetime);
}

// The cell jumps by offset while its content is shifted back by the same amount, so nothing seems
// to move until the tween brings the content to 0. With an offset of 100 the cell goes from 0 to
// 100 and the content from 0 to -100. Content still at -40 from an earlier move goes to -140,
// which keeps the motion unbroken.
void FindUIItem::NextMoveAnima(float offset, float movetime) {
  engine::Vec3 p = transform()->localPosition();
  p.x += offset;
  transform()->SetLocalPosition(p);
  if (!AnimaPosTra) return;
  engine::Tweens::Kill(AnimaPosTra.Get());
  engine::Vec3 inner = AnimaPosTra->localPosition();
  inner.x -= offset;
  AnimaPosTra->SetLocalPosition(inner);
  engine::Tweens::LocalMoveX(AnimaPosTra.Get(), 0, movetime);
}

// ---- entering and taps ----

void FindUIItem::InitClickCallBack(std::function<void(FindUIItem*)> callback) {
  OnClickCall = std::move(callback);
  gameObject()->SetActive(false);
}

void FindUIItem::OnClickBtn() {
  if (OnClickCall) OnClickCall(this);
}

void FindUIItem::PlayEnter() {
  gameObject()->SetActive(true);
  PlayCell("EnterNew");
}

void FindUIItem::PlayShow() { PlayCell("Show"); }

// Hides by the group only and leaves the object active. Raising the run number makes steps still
// waiting fail their Live check, so the dropped move cannot finish later.
void FindUIItem::InitHide() {
  Tools::SetGroupState(curGroup.Get(), false);
  mIsFly = false;
  onFlyFinish_ = nullptr;
  ++flyRun_;
}

}  // namespace game
