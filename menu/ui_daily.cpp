/*
 * Drives the calendar page: today's card, the boxes along a day slider, and a scrolling list of
 * months going back from the current one. Other screens reach it through the hooks set in Awake.
 * UpdateInfo rebuilds everything for the present date, while UpdateTopInfo redraws only the boxes
 * and today's buttons from the state CopyModel fetches. The month blocks share the scroll area of
 * allMonth[0], and OnScrollMove reassigns them to other months as they leave the view. ShowUI
 * locks the start button, and FirstCheckBoxReward has to run afterwards to free it.
 */
#include "menu/ui_daily.h"

#include <algorithm>
#include <cmath>

#include "content/resources_manager.h"
#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "menu/daily_controller.h"
#include "menu/menu_controller.h"

namespace game {

namespace {

constexpr int32_t kMaxMonths = 12;

engine::DateTime FirstOfMonth(engine::DateTime day) {
  // The result can be dereferenced unchecked because every month has a day 1.
  return *engine::DateTime::FromParts(day.Year(), day.Month(), 1);
}

std::string MonthTitle(int32_t month) {
  // month counts from 1 while the name table counts from 0, so January reads entry 0.
  return StrDictionary::GetDictionaryString(GameDefine::MonthNames[static_cast<size_t>(month - 1)],
                                            "{0} Month", month);
}

}  // namespace

void UIDaily::Awake() {
  UIBase::Awake();
  // These hooks hold a bare this, so OnDestroy has to clear them; a later call would otherwise
  // reach a destroyed page.
  MenuController::DailyCheckRefreshInfo = [this] { CheckRefreshInfo(); };
  MenuController::DailyFirstCheckBoxReward = [this] { FirstCheckBoxReward(); };
  DirectorHooks::DailyRefreshInfo = [this](engine::DateTime day) { RefreshInfo(day); };
}

void UIDaily::OnDestroy() {
  MenuController::DailyCheckRefreshInfo = nullptr;
  MenuController::DailyFirstCheckBoxReward = nullptr;
  DirectorHooks::DailyRefreshInfo = nullptr;
}

void UIDaily::Start() {
  // A second Start must not bind again, or one tap would run its handler twice.
  if (buttonsBound_) return;
  buttonsBound_ = true;
  // Both buttons share one handler, so a finished day can be started again.
  for (engine::Button* button : {curStartBtn.Get(), curFinishBtn.Get()})
    if (button) button->onClick.AddListener([this] { OnClickStartBtn(); });
  for (size_t i = 0; i < BoxBtns.size(); ++i)
    if (BoxBtns[i])
      BoxBtns[i]->onClick.AddListener([this, i] { OnClickBox(static_cast<int32_t>(i)); });
}

// ---- the page's operations ----

void UIDaily::ShowUI() {
  // Read before isShow is set: while the page stays shown, another ShowUI does not add the scroll
  // listener a second time.
  const bool first = !isShow;
  isShow = true;
  // Fallback when no spans are given: each pair is the slider value at the start and at the end of
  // one box's stretch of days.
  if (targetSliderValues.empty())
    targetSliderValues = {{0.068f, 0.225f}, {0.336f, 0.518f}, {0.68f, 0.906f}};
  for (size_t i = 0; i < BoxDaysText.size() && i < GameDefine::DailyBox.size(); ++i)
    if (BoxDaysText[i])
      ExpandMethod::SetText(BoxDaysText[i].Get(), StrDictionary::GetDictionaryString(
                                                      "900001", "Day{0}", GameDefine::DailyBox[i]));
  if (!uiRewardTipsPop.popup && TipsPoint) {
    uiRewardTipsPop = MenuBoxCalls::NewRewardTips(TipsPoint.Get());
    if (uiRewardTipsPop.popup) uiRewardTipsPop.popup->InitHide();
  }
  isCanClick = false;
  curTipShowIndex = -1;
  UIBase::ShowUI();
  if (first && !allMonth.empty() && allMonth[0] && allMonth[0]->curWrapCon)
    allMonth[0]->curWrapCon->AddScrollMoveListener([this](engine::Vec2 d) { OnScrollMove(d); });
  UpdateInfo();
}

void UIDaily::CheckRefreshInfo() {
  // The date has moved on since the last UpdateInfo. Today's level, the month list and the cells
  // all depend on it, so the blocks are reset and the page is rebuilt. On the same date only a due
  // box calls for a redraw.
  if (TimeUtil::Now().Date() != CurSelectDay) {
    for (auto& block : allMonth)
      if (block) block->Init();
    UpdateInfo();
    return;
  }
  CopyModel();
  if (BoxDue()) UpdateInfo();
}

void UIDaily::RefreshInfo(engine::DateTime playday) {
  UpdateTopInfo();
  RefreshDay(playday);
  // Comes last because the day just refreshed may have made a box due, and because it frees the
  // start button.
  FirstCheckBoxReward();
}

void UIDaily::RefreshDay(engine::DateTime day) {
  for (auto& block : allMonth)
    if (block) block->RefreshDay(day.Date(), CurSelectDay);
}

void UIDaily::StartPlay(std::shared_ptr<DailyLevelData> curdata, engine::DateTime mcurDay) {
  if (!curdata) return;
  // Worked out before curdata is moved into the call below, which leaves the pointer empty.
  const bool today = IsToday(curdata.get());
  if (GameManager* director = GameManager::Instance())
    director->BeforeDailyStart(std::move(curdata), mcurDay.Date(), today);
}

// Compared by level ID, not by date. Without a level for today the answer is false for any level.
bool UIDaily::IsToday(const DailyLevelData* daydata) const {
  return daydata && curLevelData && daydata->ID == curLevelData->ID;
}

void UIDaily::OnClickStartBtn() {
  // A today without a level (a short month in the table) has nothing to start.
  if (!isCanClick || !curLevelData) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  if (GameManager* director = GameManager::Instance())
    director->BeforeDailyStart(curLevelData, CurSelectDay, true);
}

void UIDaily::OnClickBox(int32_t boxindex) {
  // Boxes below curClaimBox are already claimed and show no preview: with 1 claimed, a tap on box
  // 0 is ignored and box 1 reacts.
  if (boxindex < 0 || boxindex < curClaimBox) return;
  if (boxindex >= static_cast<int32_t>(allBoxData.size()) ||
      !allBoxData[static_cast<size_t>(boxindex)])
    return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  TipsInfoPopup* bubble = uiRewardTipsPop.popup.Get();
  if (!bubble) return;
  // For another box the bubble is hidden so that it can reopen there. For the same box an open
  // bubble is closed and the call ends, which makes repeated taps a toggle.
  if (curTipShowIndex != boxindex) {
    bubble->InitHide();
  } else if (bubble->IsShowTips) {
    bubble->CloseTips();
    return;
  }
  if (bubble->IsShowTips) return;
  curTipShowIndex = boxindex;
  const auto& rewards = allBoxData[static_cast<size_t>(boxindex)]->GetRewards();
  if (uiRewardTipsPop.fill) uiRewardTipsPop.fill(rewards);
  engine::Button* button = boxindex < static_cast<int32_t>(BoxBtns.size())
                               ? BoxBtns[static_cast<size_t>(boxindex)].Get()
                               : nullptr;
  engine::RectTransform* area = !allMonth.empty() && allMonth[0] && allMonth[0]->curWrapCon
                                    ? allMonth[0]->curWrapCon->AreaRect.Get()
                                    : nullptr;
  if (!button) return;
  bubble->ShowLocalTips(button->transform(), area, {-30, 0}, DirType::Left,
                        static_cast<int32_t>(rewards.size()), true, 3, nullptr, nullptr);
}

// ---- box check ----

int32_t UIDaily::BoxSegment(int32_t counter) {
  // Finds the first box whose day count is still above counter. If the boxes stood at 5, 10 and 20
  // days, a counter of 4 would give 0, 5 would give 1 because the comparison is strict, and 20 or
  // more would stay on the last, 2.
  const auto& days = GameDefine::DailyBox;
  for (size_t k = 0; k < days.size(); ++k)
    if (counter < days[k]) return static_cast<int32_t>(k);
  return static_cast<int32_t>(days.size()) - 1;
}

float UIDaily::SliderValueFor(int32_t counter) const {
  if (counter <= 0 || targetSliderValues.empty()) return 0;
  // Limited to the spans on hand, so having fewer spans than boxes does not read past the end.
  const size_t k = static_cast<size_t>(
      std::min<int32_t>(BoxSegment(counter), static_cast<int32_t>(targetSliderValues.size()) - 1));
  const float high = static_cast<float>(GameDefine::DailyBox[k]);
  const float low = k == 0 ? 0.0f : static_cast<float>(GameDefine::DailyBox[k - 1]);
  // The share of the segment covered, capped at 1 beyond the last box. If two boxes stood at 5 and
  // 10 days, a counter of 7 would give f = (7 - 5) / 5 = 0.4, and the default span 0.336 to 0.518
  // would put the slider at 0.336 + 0.182 × 0.4 = 0.4088. At exactly 5 the value jumps from the
  // first span to the start of the second.
  const float f = std::min(1.0f, (static_cast<float>(counter) - low) / (high - low));
  const auto [from, to] = targetSliderValues[k];
  return from + (to - from) * f;
}

void UIDaily::CopyModel() {
  DailyController* model = DailyController::Instance();
  // Without a model the page keeps the values it last had.
  if (!model) return;
  allBoxData = model->allBoxData;
  curSliderNum = model->curSliderNum;
  curClaimBox = model->curClaimBoxNum;
}

bool UIDaily::BoxDue() const {
  DailyController* model = DailyController::Instance();
  return model && model->GetDueBox();
}

// Turns a 1-based box number into its template part. A missing part is logged and comes back as
// null, which the caller passes on, so a gap in the template does not stop the box from being
// opened.
template <class T>
T* UIDaily::BoxPart(std::vector<engine::Ref<T>>& parts, int32_t mBox, const char* what) {
  if (mBox >= 1 && mBox <= static_cast<int32_t>(parts.size()) &&
      parts[static_cast<size_t>(mBox - 1)])
    return parts[static_cast<size_t>(mBox - 1)].Get();
  PVLog::LogError("Calendar box: no " + std::string(what) + " for mBox " + std::to_string(mBox));
  return nullptr;
}

// Opens at most one box per call and keeps the start button locked meanwhile. Once past the first
// test, the lock is released either at once, when nothing is due, or by finish.
void UIDaily::FirstCheckBoxReward() {
  // The box already on screen completes the check it began.
  if (boxOpen_) return;
  isCanClick = false;
  CopyModel();
  DailyController* model = DailyController::Instance();
  std::shared_ptr<DailyBoxData> box = model ? model->GetDueBox() : nullptr;
  if (!box) {
    isCanClick = true;
    return;
  }
  // Has to come before the closed picture is hidden below, because UpdateTopInfo inside it sets
  // the box pictures again from curClaimBox.
  UpdateInfo();
  MenuController* menu = MenuController::Instance();
  if (menu) menu->SetTopCoinState(true, true);
  Tools::SetGroupState(BoxPart(normalBoxs, box->mBox, "closed picture"), false);
  engine::Ref<UIDaily> self(this);
  engine::Ref<engine::CanvasGroup> opened;
  if (engine::CanvasGroup* group = BoxPart(openBoxs, box->mBox, "open picture")) opened = group;
  auto finish = [self] {
    if (!self) return;
    self->boxOpen_ = false;
    self->isCanClick = true;
    // Copies the model again, so a paid box is drawn open and an unpaid one gets its closed
    // picture back.
    self->UpdateTopInfo();
    if (MenuController* m = MenuController::Instance()) m->SetTopCoinState(false, true);
  };
  // Set before the call, so a finish that runs inside OpenBox is not undone afterwards and a
  // repeated check in the meantime returns at once.
  boxOpen_ = true;
  const bool shown = MenuBoxCalls::OpenBox(BoxOpening{
      .source = "daily",
      .boxImage = BoxPart(BoxImages, box->mBox, "box image"),
      .rewards = box->GetRewards(),
      .onStartFly = [opened] { Tools::SetGroupState(opened.Get(), true); },
      .oncomplete = finish,
      // The claim is written where the box pays: both in one store commit.
      .onPaid =
          [](bool) {
            // Captures nothing of the page, so the claim is written even if the page has been
            // destroyed by then.
            DailyController* m = DailyController::Instance();
            if (!m || !m->PayAndClaimBox(nullptr))
              PVLog::LogError("Calendar box paid, but no box was due to claim");
          },
  });
  if (!shown) finish();  // nothing paid: the box stays due for the next arrival
}

// ---- month blocks ----

void UIDaily::UpdateInfo() {
  // Date and level are set first, because UpdateTopInfo and the month blocks read them.
  // CurSelectDay then stays fixed until the next UpdateInfo, even past midnight, which is what
  // CheckRefreshInfo tests for.
  CurSelectDay = TimeUtil::Now().Date();
  CurMonth = FirstOfMonth(CurSelectDay);
  if (curDayText) ExpandMethod::SetText(curDayText.Get(), std::to_string(CurSelectDay.Day()));
  if (curMonthText) ExpandMethod::SetText(curMonthText.Get(), MonthTitle(CurSelectDay.Month()));
  DailyController* model = DailyController::Instance();
  curLevelData = model ? model->GetDailyLevelData(CurSelectDay) : nullptr;
  if (mapImageUI) {
    if (curLevelData) {
      const PicRect r = curLevelData->GetTopPicRect();
      mapImageUI->UpdateMapImage(curLevelData->MapPic(), engine::Rect(r.x, r.y, r.width, r.height),
                                 false);
    } else {
      // Cleared so that the picture of an earlier day does not stay on the card.
      mapImageUI->Clear();
    }
  }
  UpdateTopInfo();

  // Newest first: if today is in May and mStartDay is 1 March, indexes 0, 1 and 2 are May, April
  // and March. A month is listed when its first day is not before mStartDay, up to twelve of them.
  monthList.clear();
  for (engine::DateTime m = CurMonth;
       m >= mStartDay.Date() && static_cast<int32_t>(monthList.size()) < kMaxMonths;
       m = m.AddMonths(-1)) {
    monthList.push_back(m);
    // There is no earlier month to step back to, so the loop ends before AddMonths is tried.
    if (m.Year() == 1 && m.Month() == 1) break;
  }
  // UpdateScrollInfo only ever raises this value, so without the reset a shorter list would keep
  // the old scroll length.
  MaxAreaY = 0;
  UIWrapController* list =
      !allMonth.empty() && allMonth[0] ? allMonth[0]->curWrapCon.Get() : nullptr;
  if (list) list->StartValue = StartValue;
  for (auto& block : allMonth)
    if (block && block->curWrapCon) block->curWrapCon->MaxAreaSize = 0;
  // Scrolling stays off while the blocks are placed and the areas return to the top.
  if (list && list->curScrollRect) list->curScrollRect->SetEnabled(false);
  for (int32_t i = 0; i < static_cast<int32_t>(allMonth.size()); ++i) {
    UpdateMonthItem(i, i);
    if (allMonth[static_cast<size_t>(i)] && allMonth[static_cast<size_t>(i)]->curWrapCon &&
        allMonth[static_cast<size_t>(i)]->curWrapCon->AreaRect)
      allMonth[static_cast<size_t>(i)]->curWrapCon->AreaRect->SetAnchoredPosition({0, 0});
  }
  if (list && list->curScrollRect) list->curScrollRect->SetEnabled(true);
}

void UIDaily::UpdateTopInfo() {
  CopyModel();
  if (boxSlider) boxSlider->SetValue(SliderValueFor(curSliderNum));
  for (size_t i = 0; i < std::max(normalBoxs.size(), openBoxs.size()); ++i) {
    // Boxes are claimed from the front: with 2 claimed, entries 0 and 1 show the open picture and
    // the others the closed one. Each vector has its own bounds test because their lengths may
    // differ.
    const bool opened = static_cast<int32_t>(i) < curClaimBox;
    if (i < openBoxs.size()) Tools::SetGroupState(openBoxs[i].Get(), opened);
    if (i < normalBoxs.size()) Tools::SetGroupState(normalBoxs[i].Get(), !opened);
  }
  if (CurSelectDay < mStartDay.Date()) {
    Tools::SetGroupState(TodayGroup.Get(), false);
    return;
  }
  DailyController* model = DailyController::Instance();
  const bool finished = model && model->IsFinished(CurSelectDay);
  // Without a level today (a short month in the table) neither button is offered.
  Tools::SetGroupState(startgroup.Get(), curLevelData && !finished);
  Tools::SetGroupState(finishgroup.Get(), curLevelData && finished);
  // The bundles of a level still to be played are requested here, ahead of the tap that starts it.
  if (!finished && curLevelData)
    if (ResourcesManager* res = ResourcesManager::Instance())
      res->CheckDownloadBundles(curLevelData->GetAssetNames(), true, nullptr);
  Tools::SetGroupState(TodayGroup.Get(), true);
}

// Assigns a block to a month and works out where it begins. StartValue is used when the next block
// holds no month yet (RealIndex -1) or is the block itself.
void UIDaily::UpdateMonthItem(int32_t index, int32_t realIndex) {
  const int32_t slots = static_cast<int32_t>(allMonth.size());
  if (index < 0 || index >= slots || !allMonth[static_cast<size_t>(index)]) return;
  MonthItem* block = allMonth[static_cast<size_t>(index)].Get();
  MonthItem* neighbour = allMonth[static_cast<size_t>((index + 1) % slots)].Get();
  const int32_t months = static_cast<int32_t>(monthList.size());
  float start = StartValue;
  // Placed against the other block; months between the two (after a long jump) are counted
  // in, so the block lands where its month belongs.
  if (neighbour && neighbour != block && neighbour->RealIndex() != -1) {
    const int32_t other = neighbour->RealIndex();
    if (other < realIndex) {
      // Below the neighbour: begin at its end and add the months strictly between. With the
      // neighbour on 1 and a target of 4, the heights of 2 and 3 are added.
      start = neighbour->ListEnd();
      for (int32_t k = other + 1; k < realIndex; ++k) start += MonthHeight(k, block->RowSize());
    } else if (other > realIndex && realIndex < months) {
      // Above the neighbour: ListStart leaves out its title, so TitleArea is taken off first, then
      // the heights from the target up to the month before the neighbour. For a target of 2 and a
      // neighbour on 4 these are months 2 and 3.
      start = neighbour->ListStart() - MonthItem::TitleArea;
      for (int32_t k = realIndex; k < other; ++k) start -= MonthHeight(k, block->RowSize());
    }
  }
  // An index outside the list hides the block, as happens when there are fewer months than blocks.
  if (realIndex >= 0 && realIndex < months)
    block->UpdateInfo(realIndex, start, monthList[static_cast<size_t>(realIndex)], CurSelectDay);
  else
    block->Hide();
  UpdateScrollInfo();
}

// Counts the days up to CurSelectDay; day numbers the month does not have yield no date and are
// skipped. Cells stand two to a row, rounded up: 17 days take (17 + 1) / 2 = 9 rows, giving
// TitleArea + 9 × rowSize. This must agree with the height a MonthItem really takes, or blocks
// placed across a jump would overlap or leave a gap.
float UIDaily::MonthHeight(int32_t realIndex, float rowSize) const {
  if (realIndex < 0 || realIndex >= static_cast<int32_t>(monthList.size())) return 0;
  const engine::DateTime month = monthList[static_cast<size_t>(realIndex)];
  int32_t days = 0;
  for (int32_t d = 1; d <= 31; ++d)
    if (auto day = engine::DateTime::FromParts(month.Year(), month.Month(), d);
        day && *day <= CurSelectDay)
      ++days;
  return MonthItem::TitleArea + rowSize * static_cast<float>((days + 1) / 2);
}

void UIDaily::UpdateScrollInfo() {
  float smallest = 0, largest = 0;
  bool any = false;
  for (auto& block : allMonth) {
    if (!block) continue;
    smallest = any ? std::min(smallest, block->ListStart()) : block->ListStart();
    largest = any ? std::max(largest, block->ListEnd()) : block->ListEnd();
    any = true;
  }
  if (!any) return;
  // Half the span covered by the blocks together; OnScrollMove uses it as the distance at which a
  // block counts as gone.
  HalfArea = (largest - smallest) / 2;
  // Only grows between two UpdateInfo calls, so scrolling back to newer months does not shorten
  // the area.
  MaxAreaY = std::max(MaxAreaY, largest);
  if (allMonth[0] && allMonth[0]->curWrapCon)
    allMonth[0]->curWrapCon->SetMaxAreaSize(MaxAreaY + 200 + GameDefine::BannerHeight);
}

void UIDaily::OnScrollMove(engine::Vec2) {
  if (allMonth.empty() || !allMonth[0] || !allMonth[0]->curWrapCon) return;
  const int32_t months = static_cast<int32_t>(monthList.size());
  const int32_t slots = static_cast<int32_t>(allMonth.size());
  // Each block that left the view by more than half the blocks' span moves two months on.
  // A long jump takes several such steps; in between the two blocks are put side by side
  // again around the view, so the view never lands in a gap between them.
  for (int32_t step = 0; step < 2 * kMaxMonths; ++step) {
    const float y = allMonth[0]->curWrapCon->getScrollPos().y;
    bool moved = false;
    for (int32_t i = 0; i < slots; ++i) {
      MonthItem* block = allMonth[static_cast<size_t>(i)].Get();
      if (!block || block->RealIndex() < 0) continue;
      // The block's middle measured from the scroll position. Beyond HalfArea it takes a later
      // month, below -HalfArea an earlier one: with two blocks, one on month 0 goes to 2, and one
      // on month 3 goes to 1.
      const float m = y + block->GetMidPos().y;
      int32_t candidate = -1;
      if (m < -HalfArea)
        candidate = block->RealIndex() - slots;
      else if (m > HalfArea)
        candidate = block->RealIndex() + slots;
      // A target outside the list is dropped, so at either end of the calendar the block stays
      // where it is.
      if (candidate < 0 || candidate >= months || candidate == block->RealIndex()) continue;
      MonthItem* other = allMonth[static_cast<size_t>((i + 1) % slots)].Get();
      // The other block already shows that month; taking it too would show it twice.
      if (other && other != block && other->RealIndex() == candidate) continue;
      UpdateMonthItem(i, candidate);
      if (block->curWrapCon) block->curWrapCon->UpdatePos();
      moved = true;
    }
    moved |= KeepBlocksTogether(y);
    // Ends at the first pass that changes nothing; the step limit of 24 keeps the loop finite in
    // any case.
    if (!moved) break;
  }
}

// Brings two blocks back to adjacent months and tells whether one was moved. Blocks that already
// differ by one month, or a block without a month, need nothing.
bool UIDaily::KeepBlocksTogether(float y) {
  if (allMonth.size() != 2 || !allMonth[0] || !allMonth[1]) return false;
  MonthItem* a = allMonth[0].Get();
  MonthItem* b = allMonth[1].Get();
  if (a->RealIndex() < 0 || b->RealIndex() < 0 || std::abs(a->RealIndex() - b->RealIndex()) == 1)
    return false;
  const int32_t months = static_cast<int32_t>(monthList.size());
  // The block nearer the view's middle stays; the other joins it on the side of the middle.
  const bool keepA = std::fabs(y + a->GetMidPos().y) <= std::fabs(y + b->GetMidPos().y);
  MonthItem* kept = keepA ? a : b;
  const int32_t index = keepA ? 1 : 0;
  // A positive sum means the kept block's middle has passed the view's middle, so the following
  // month is needed; otherwise the preceding one. A block kept on 5 thus gets 6 or 4 beside it.
  int32_t target = y + kept->GetMidPos().y > 0 ? kept->RealIndex() + 1 : kept->RealIndex() - 1;
  // At an end of the list the other side is taken: with 8 months and the kept block on 7, target 8
  // becomes 6. If that is outside too, the list has a single month and nothing moves.
  if (target < 0 || target >= months)
    target = target < 0 ? kept->RealIndex() + 1 : kept->RealIndex() - 1;
  if (target < 0 || target >= months) return false;
  UpdateMonthItem(index, target);
  if (MonthItem* moved = allMonth[static_cast<size_t>(index)].Get(); moved && moved->curWrapCon)
    moved->curWrapCon->UpdatePos();
  return true;
}

}  // namespace game
