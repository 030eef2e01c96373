/*
 * Runs the album window from opening to destruction. ShowUI resets the state, builds the list of
 * the first tab and, after a short delay, enters CheckCollectBox, which comes back through its own
 * callbacks until no box is due; only then does isCanClick free the tabs and the back button.
 * BuildList copies the model's entries, and OnWrapItem fills the recycled rows from that copy.
 * Scrolling feeds ReadList, which goes to the model on a tab change or on leaving. OnCloseUI runs
 * the opener's callback, clears the model and destroys the window.
 */
#include "menu/ui_collect.h"

#include <algorithm>
#include <cmath>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/time.h"
#include "engine/data/format.h"
#include "engine/ui/layout_rebuilder.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/game_setting_data.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "menu/collect_controller.h"
#include "menu/collect_window_calls.h"
#include "menu/menu_controller.h"
#include "menu/ui_cat_new.h"

namespace game {

namespace {

constexpr int32_t kCat = static_cast<int32_t>(CollectType::Cat);
constexpr int32_t kFlowers = static_cast<int32_t>(CollectType::Flowers);
constexpr float kInfoTime = 5;     // seconds the entry bubble stays
constexpr float kInfoRise = 70;    // the bubble's point above the cell
constexpr float kInfoMargin = 30;  // the bubble's body keeps this far from the screen edges
constexpr float kListExtra = 250;  // room under the last row, over the bottom board

void PlayButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

void UICollect::Start() {
  if (BackBtn) BackBtn->onClick.AddListener([this] { OnClickBack(); });
  if (BoxBtn) BoxBtn->onClick.AddListener([this] { OnClickBox(); });
}

void UICollect::ShowUI(std::function<void()> onFinishedCall) {
  UIBase::ShowUI();
  OnCloseCallBack = std::move(onFinishedCall);
  // A reward box opened before this call now carries an old serial, so its closing answer is
  // ignored.
  ++boxSerial_;
  const CollectWindowCalls& calls = *CollectWindowLinks::Slots;
  // The preview is made once per window and kept. An unlinked slot is reported and the album opens
  // without a preview.
  if (!uiRewardTipsPop) {
    if (calls.MakeRewardTips)
      uiRewardTipsPop = calls.MakeRewardTips(transform());
    else
      CollectWindowLinks::Missing("MakeRewardTips");
  }
  if (uiRewardTipsPop && calls.HideRewardTips) calls.HideRewardTips(uiRewardTipsPop.Get());
  const RowList<CatLevelData>* cats = DataManager::GetCatLevelDataList();
  // The cat tab needs both the setting and at least one cat row; otherwise Flowers is the first
  // tab.
  isShowCat = GameSettingData::IsShowFindCat() && cats && !cats->empty();
  // Tabs and back stay locked from here until EndBoxRound, so the delayed CheckCollectBox at the
  // end of this method has to run to free them.
  isCanClick = false;
  CurSelectType = isShowCat ? kCat : kFlowers;
  // Taken through EffectPos like the row positions in UpdateReadState, since the two heights are
  // compared there.
  if (BottomBord) BottomPos = EffectPos(BottomBord.Get());
  CollectController* model = CollectController::Instance();
  if (model) model->LoadDownLoadAtlas(nullptr);
  // The rows that fit in the view plus one: a view 900 high with rows of 200 gives int(4.5) + 1 =
  // 5. The size test also keeps the division from a zero row height.
  if (curWrapCon && curWrapCon->ItemSize > 0) {
    const engine::Rect view = curWrapCon->GetViewRectSize();
    curWrapCon->LoopNum = static_cast<int32_t>(view.height / curWrapCon->ItemSize) + 1;
  }
  HideInfo();
  BuildList(CurSelectType);
  MarkRowsUnread();
  for (const auto& tab : TypeList) {
    if (!tab) continue;
    const int32_t type = tab->curCollectType;
    // The cat tab follows isShowCat; another tab is offered only when the model holds entries of
    // its type.
    const bool needshow = type == kCat ? isShowCat : model && !model->GetItemsByType(type).empty();
    tab->InitInfo(CurSelectType, needshow);
  }
  // A second ShowUI on the same window must not add the listeners again, or each scroll would be
  // handled twice.
  if (curWrapCon && !listening_) {
    listening_ = true;
    curWrapCon->AddScrollMoveListener([this](engine::Vec2) { UpdateReadState(); });
    curWrapCon->AddScrollDragListener([this](engine::Vec2 delta) {
      // The bubble is placed once and does not follow its cell, so a vertical drag of more than 5
      // hides it; smaller jitter leaves it up.
      if (std::fabs(delta.y) > 5) HideInfo();
    });
  }
  // Run once by hand, so rows already in view count as seen without waiting for a scroll.
  UpdateReadState();
  UpdateSelectType();
  UpdateSliderInfo(false, nullptr);
  engine::Ref<UICollect> self(this);
  Tools::StartDelayShow(this, 0.3f, [self] {
    if (self) self->CheckCollectBox();
  });
}

// Falls back to the plain world position when there is no effect manager. Two heights can be
// compared only if both came through here.
engine::Vec3 UICollect::EffectPos(engine::Transform* t) const {
  if (UIEffectManager* fx = UIEffectManager::Instance())
    return fx->GetUIPosByUICamera(t->position());
  return t->position();
}

// ---- the list ----

void UICollect::BuildList(int32_t type) {
  // Both lists are emptied and only the one for this type is filled. CurSelectType must already
  // equal type, because OnWrapItem chooses its list by CurSelectType.
  CollectController* model = CollectController::Instance();
  ItemDataList.clear();
  CatDataList.clear();
  size_t entries = 0;
  if (type == kCat) {
    if (model) CatDataList = model->CatCollectList;
    entries = CatDataList.size();
  } else {
    if (model) ItemDataList = model->GetItemsByType(type);
    entries = ItemDataList.size();
  }
  // Rounded up to whole rows of three: 7 entries give (7 + 2) / 3 = 3 rows, and 0 entries give 0.
  MaxCount = static_cast<int32_t>((entries + 2) / 3);
  if (!curWrapCon) return;
  ItemUIList = curWrapCon->InitWarp<CollectTripleItem>(
      MaxCount, [this](int32_t w, int32_t r) { OnWrapItem(w, r); }, true);
  curWrapCon->ResetPos(true);
  curWrapCon->SetMaxAreaSize(curWrapCon->MaxAreaSize + kListExtra);
}

// wrapIndex is the recycled row object and realIndex the row of data it now stands for. If either
// is out of range the row keeps what it had.
void UICollect::OnWrapItem(int32_t wrapIndex, int32_t realIndex) {
  if (realIndex < 0 || realIndex >= MaxCount) return;
  if (wrapIndex < 0 || wrapIndex >= static_cast<int32_t>(ItemUIList.size())) return;
  CollectTripleItem* row = ItemUIList[static_cast<size_t>(wrapIndex)];
  if (!row) return;
  // Cells past the end get a null entry: with 7 entries the last row asks for 6, 7 and 8, and only
  // 6 exists.
  auto at = [](const auto& list, int32_t i) {
    using Ptr = typename std::decay_t<decltype(list)>::value_type;
    return i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : Ptr{};
  };
  const int32_t first = realIndex * 3;
  if (CurSelectType == kCat)
    row->UpdateInfo(at(CatDataList, first), at(CatDataList, first + 1), at(CatDataList, first + 2));
  else
    row->UpdateInfo(at(ItemDataList, first), at(ItemDataList, first + 1),
                    at(ItemDataList, first + 2));
}

// Lets UpdateReadState look at the rows again after the list was rebuilt, since it skips a row
// whose flag is set.
void UICollect::MarkRowsUnread() {
  for (CollectTripleItem* row : ItemUIList)
    if (row) row->SetReadState(false);
}

// An active row strictly higher than the bottom board hands over its ids once; its flag then
// spares it the search on later scroll moves. Empty ids and ids already in ReadList are left out,
// so ReadList holds no duplicates.
void UICollect::UpdateReadState() {
  for (CollectTripleItem* row : ItemUIList) {
    if (!row || row->isReadState || !row->gameObject()->activeInHierarchy()) continue;
    if (EffectPos(row->transform()).y <= BottomPos.y) continue;
    for (const std::string& id : row->getCanReadList())
      if (!id.empty() && std::find(ReadList.begin(), ReadList.end(), id) == ReadList.end())
        ReadList.push_back(id);
    row->SetReadState(true);
  }
}

void UICollect::UpdateSelectType() {
  for (const auto& tab : TypeList)
    if (tab) tab->UpdateSelect(CurSelectType);
}

void UICollect::UpdateTypeNew(int32_t updatetype) {
  for (const auto& tab : TypeList)
    if (tab) tab->UpdateNew(updatetype);
}

void UICollect::OnClickTypeBtn(int32_t clicktype) {
  if (!isCanClick || clicktype == CurSelectType) return;
  HideInfo();
  PlayButton();
  // Order matters: the seen ids go to the model and the old tab's new mark is redrawn while
  // CurSelectType still names that tab. Only then does the type change, and BuildList relies on
  // the new value.
  if (CollectController* model = CollectController::Instance()) model->ReadAllItems(ReadList);
  ReadList.clear();
  UpdateTypeNew(CurSelectType);
  CurSelectType = clicktype;
  BuildList(CurSelectType);
  MarkRowsUnread();
  UpdateReadState();
  UpdateSelectType();
}

// ---- the entry bubble ----

void UICollect::HideInfo() {
  // Flag, id and time are reset together, so Update stops counting and a tap on the same cell can
  // open the bubble again.
  IsShowInfo = false;
  curShowName.clear();
  infoShowTime = 0;
  Tools::SetGroupState(InfoGroup.Get(), false);
}

// The open tab decides whether the cell's cat or item is used. With state above 0 a cat opens its
// card and an item shows its name; otherwise the bubble tells where to find the entry. An empty
// cell, or the entry already on show, changes nothing.
void UICollect::OnClickItem(CollectItem* item, int32_t state) {
  if (!item) return;
  if (curWrapCon) curWrapCon->StopMove();
  const bool cat = CurSelectType == kCat;
  const std::string id = cat ? (item->CurCatData ? item->CurCatData->ID.str() : std::string())
                             : (item->CurData ? item->CurData->ID.str() : std::string());
  if (id.empty() || (IsShowInfo && curShowName == id)) return;
  IsShowInfo = true;
  infoShowTime = kInfoTime;
  curShowName = id;
  std::string text;
  if (cat) {
    if (state > 0) {
      // The card replaces a bubble left by an earlier tap. IsShowInfo stays set, so another tap on
      // this cat is ignored until the card's callback or the countdown in Update clears it.
      Tools::SetGroupState(InfoGroup.Get(), false);
      engine::Ref<UICollect> self(this);
      if (UIManager* m = UIManager::Instance())
        if (auto* card = m->GetPanel<UICatNew>("CatNewShowPanel")) {
          card->ShowUI(
              item->CurCatData,
              [self] {
                if (self) self->IsShowInfo = false;
              },
              false);
          return;
        }
      PVLog::LogError("Album: the cat card cannot open");
      IsShowInfo = false;
      return;
    }
    text = StrDictionary::GetDictionaryString("4000007", "Find in the Cat Mode");
  } else if (!item->CurData) {
    return;
  } else if (state <= 0) {
    const ItemData& data = *item->CurData;
    const std::string map = StrDictionary::GetDictionaryString(data.mMap, data.mMap);
    // "200001" names the Find mode and "200002" the Match mode, as on the level screen.
    const std::string mode = data.mGametype == static_cast<int32_t>(GameType::Find)
                                 ? StrDictionary::GetDictionaryString("200001", "200001")
                                 : StrDictionary::GetDictionaryString("200002", "200002");
    text = StrDictionary::GetDictionaryString("1300006", "find in Game {0}-{1}", map, mode);
  } else {
    text = StrDictionary::GetDictionaryString(item->CurData->NameID, item->CurData->NameID);
  }
  if (InfoText) ExpandMethod::SetText(InfoText.Get(), text);
  // The layout is rebuilt at once because UpdateItemInfoAreaPos reads the body's width; otherwise
  // it could still see the width of the previous text.
  if (InfoRect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(InfoRect.Get());
  if (!InfoGroup) return;
  engine::Transform* bubble = InfoGroup->transform();
  // A scale tween still running from the last bubble would overwrite the small start scale set
  // below.
  engine::Tweens::Kill(bubble);
  bubble->SetLocalPosition(item->GetLocalPos() + engine::Vec3{0, kInfoRise, 0});
  UpdateItemInfoAreaPos();
  bubble->SetLocalScale({0.01f, 0.01f, 1});
  Tools::SetGroupState(InfoGroup.Get(), true);
  engine::Tweens::Scale(bubble, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

// Shifts only the body and leaves the bubble's point over the cell. room is the gap between the
// body's outer side and the screen edge. With a root 1080 wide, a body of 400 and a point at x =
// 400, room is 540 - 200 - 400 = -60, so the body moves by -(30 + 60) = -90, towards the middle;
// at x = -400 it moves by +90. A body no wider than 60 is not shifted.
void UICollect::UpdateItemInfoAreaPos() {
  if (!InfoRect || !InfoGroup) return;
  const engine::Vec3 point = InfoGroup->transform()->localPosition();
  const engine::Vec2 body = InfoRect->rect().size();
  float offset = 0;
  if (body.x > 2 * kInfoMargin) {
    UIManager* m = UIManager::Instance();
    const float rootW = m ? m->RootSize().x : 1080.0f;
    const float room = rootW / 2 - body.x / 2 - std::fabs(point.x);
    if (room < kInfoMargin) offset = -(kInfoMargin - room) * (point.x < 0 ? -1.0f : 1.0f);
  }
  // Written even when the offset is 0, so the shift of an earlier entry does not remain.
  InfoRect->SetAnchoredPosition({offset, InfoRect->anchoredPosition().y});
}

void UICollect::Update() {
  if (!IsShowInfo) return;
  infoShowTime -= engine::Time::DeltaTime();
  if (infoShowTime <= 0) HideInfo();
}

// ---- the box slider ----

int32_t UICollect::BoxIndex(int32_t mBox, size_t count) const {
  // Box numbers start at 1: with three pictures 1 to 3 give 0 to 2, while 0 and 4 are refused.
  if (mBox >= 1 && static_cast<size_t>(mBox) <= count) return mBox - 1;
  PVLog::LogError(engine::Format("Album: no box picture {0} (the template has {1})", mBox,
                                 static_cast<int64_t>(count)));
  return -1;
}

void UICollect::UpdateSliderInfo(bool ShowProgress, std::function<void()> onComplete) {
  // The box state is copied from the model first, so callers can rely on fresh curBoxData,
  // isComplete and curSliderNum after this call. Without a model the chain counts as complete.
  CollectController* model = CollectController::Instance();
  curBoxData = model ? model->curBoxData : nullptr;
  isComplete = model ? model->IsCompleteBox : true;
  curSliderNum = model ? model->curSliderNum : 0;
  // No box row at all counts as a complete chain.
  const bool done = isComplete || !curBoxData;
  const int32_t mBox = curBoxData ? curBoxData->mBox : 0;
  for (size_t i = 0; i < BoxsGroup.size(); ++i)
    Tools::SetGroupState(BoxsGroup[i].Get(), static_cast<int32_t>(i) + 1 == mBox);
  for (size_t i = 0; i < OpenBoxsGroup.size(); ++i)
    Tools::SetGroupState(OpenBoxsGroup[i].Get(), done && static_cast<int32_t>(i) + 1 == mBox);
  // This also brings back the image CheckCollectBox hid while its reward box was open, unless the
  // chain is done.
  for (const auto& image : BoxsImage)
    if (image) image->gameObject()->SetActive(!done);
  // Both numbers are measured from mStart. With mStart 10, mTarget 25 and a count of 18 the slider
  // shows 8/15; a count of 30 is capped at the target and shows 15/15.
  const int32_t range = curBoxData ? curBoxData->mTarget - curBoxData->mStart : 0;
  const int32_t progress =
      curBoxData ? std::min(curSliderNum, curBoxData->mTarget) - curBoxData->mStart : 0;
  // An earlier run has to stop, or it would go on writing TempSliderNum over the new value.
  sliderTween_.Kill();
  if (ShowProgress && !done) {
    TargetSliderNum = progress;
    engine::Ref<UICollect> self(this);
    sliderTween_ = Tools::TimeValueLinerChange(
        [self](float v) {
          if (!self) return;
          self->TempSliderNum = static_cast<int32_t>(v);
          self->SetSliderValue(static_cast<float>(self->TempSliderNum));
        },
        static_cast<float>(TempSliderNum), static_cast<float>(TargetSliderNum), 0.8f,
        [self, onComplete] {
          if (!self) return;
          // The cast in each step drops the fraction, so the exact end value is written before the
          // caller goes on.
          self->TempSliderNum = self->TargetSliderNum;
          self->SetSliderValue(static_cast<float>(self->TempSliderNum));
          if (onComplete) onComplete();
        });
    return;
  }
  // A finished chain is drawn full, for example as 15/15, or as 0/0 when there is no box.
  if (done) {
    TempSliderNum = range;
    if (BoxSlider) BoxSlider->SetValue(1);
    DrawSliderText();
  } else {
    TempSliderNum = progress;
    SetSliderValue(static_cast<float>(TempSliderNum));
  }
  if (onComplete) onComplete();
}

// Progress above zero starts at 8% of the bar and the rest is spread over the other 92%: 5 of 10
// gives 0.08 + 0.92 × 0.5 = 0.54. Zero or less gives 0, and the range or more gives 1. The text is
// drawn from TempSliderNum, not from v, so callers set that first.
void UICollect::SetSliderValue(float v) {
  const int32_t range = curBoxData ? curBoxData->mTarget - curBoxData->mStart : 0;
  float shown = 1;  // a box over no counts is full
  if (range > 0) {
    const float f = std::max(0.0f, v / static_cast<float>(range));
    shown = f <= 0 ? 0 : 0.08f + (1 - 0.08f) * std::min(f, 1.0f);
  }
  if (BoxSlider) BoxSlider->SetValue(shown);
  DrawSliderText();
}

void UICollect::DrawSliderText() {
  const int32_t range = curBoxData ? curBoxData->mTarget - curBoxData->mStart : 0;
  if (BoxSliderText)
    ExpandMethod::SetText(BoxSliderText.Get(), engine::Format("{0}/{1}", TempSliderNum, range));
}

// ---- boxes ----

void UICollect::SetTopCoin(bool isTop) {
  const CollectWindowCalls& calls = *CollectWindowLinks::Slots;
  // When a level screen exists its counter is the one addressed, and the menu's is left alone even
  // if the slot is unlinked.
  if (calls.GamePlayExists && calls.GamePlayExists()) {
    if (calls.GamePlaySetTopCoinState)
      calls.GamePlaySetTopCoinState(isTop, false, 0);
    else
      CollectWindowLinks::Missing("GamePlaySetTopCoinState");
    return;
  }
  if (MenuController* menu = MenuController::Instance()) menu->SetTopCoinState(isTop, true);
}

void UICollect::EndBoxRound() {
  SetTopCoin(false);
  isCanClick = true;
}

// One pass of the round, which opens at most one box. With two boxes due and paid it runs three
// times, the last pass finding nothing and ending the round. A path that does not lead to another
// pass has to reach EndBoxRound, or tabs and back would stay locked.
void UICollect::CheckCollectBox() {
  UpdateSliderInfo(false, nullptr);
  if (isComplete || !curBoxData || curSliderNum < curBoxData->mTarget) {
    EndBoxRound();
    return;
  }
  SetTopCoin(true);
  const std::shared_ptr<CollectBoxData> box = curBoxData;
  const int32_t index = BoxIndex(box->mBox, BoxsImage.size());
  engine::Image* image = index >= 0 ? BoxsImage[static_cast<size_t>(index)].Get() : nullptr;
  // The slider's picture is hidden while the reward box is up. If the template has no such
  // picture, image is null and the box is opened all the same.
  if (image) image->gameObject()->SetActive(false);
  // After the payment the slider shows the next box, so its animation has to start from 0.
  TempSliderNum = 0;
  const CollectWindowCalls& calls = *CollectWindowLinks::Slots;
  if (!calls.ShowTopBox) CollectWindowLinks::Missing("ShowTopBox");
  const uint64_t serial = boxSerial_;
  engine::Ref<UICollect> self(this);
  auto startFly = [self, index] {
    // Checked against OpenBoxsGroup as well, because BoxIndex tested the number only against
    // BoxsImage, whose length may differ.
    if (!self || index < 0 || static_cast<size_t>(index) >= self->OpenBoxsGroup.size()) return;
    Tools::SetGroupState(self->OpenBoxsGroup[static_cast<size_t>(index)].Get(), true);
  };
  // The chain moves on inside the payment, in the same store commit.
  auto paid = [boxId = box->ID](bool) {
    // Only the box id is captured and neither window nor serial is tested, so the claim is made
    // even if the album has closed by then.
    CollectController* model = CollectController::Instance();
    if (!model || !model->PayAndClaimBox(nullptr))
      PVLog::LogError("Album: box " + boxId + " was paid but was not due; the chain stays");
  };
  auto closed = [self, serial, boxId = box->ID](bool wasPaid) {
    // An answer that belongs to an earlier opening would otherwise animate or unlock the round now
    // running.
    if (!self || serial != self->boxSerial_) return;
    if (wasPaid) {
      self->UpdateSliderInfo(true, [self] {
        if (self) self->CheckCollectBox();
      });
      return;
    }
    // Unpaid (no director to pay): the box stays due for the next opening.
    PVLog::LogWarning("Album: box " + boxId + " closed unpaid; it stays claimable");
    self->UpdateSliderInfo(false, nullptr);
    self->EndBoxRound();
  };
  const std::vector<RewardItem> rewards = box->GetRewards();
  // A slot that returns false is treated like an unlinked one: the slider is redrawn and the round
  // ends.
  if (!calls.ShowTopBox ||
      !calls.ShowTopBox("collection", image, rewards, startFly, closed, paid)) {
    PVLog::LogError("Album: the reward box cannot open; box " + box->ID + " stays claimable");
    UpdateSliderInfo(false, nullptr);
    EndBoxRound();
  }
}

void UICollect::OnClickBox() {
  if (isComplete || !curBoxData) return;
  PlayButton();
  const CollectWindowCalls& calls = *CollectWindowLinks::Slots;
  if (!uiRewardTipsPop || !BoxBtn) return;
  if (!calls.ToggleRewardTips) {
    CollectWindowLinks::Missing("ToggleRewardTips");
    return;
  }
  calls.ToggleRewardTips(uiRewardTipsPop.Get(), BoxBtn->transform(), curBoxData->GetRewards());
}

// ---- closing ----

void UICollect::OnClickBack() {
  if (!isCanClick) return;
  PlayButton();
  const CollectWindowCalls& calls = *CollectWindowLinks::Slots;
  if (uiRewardTipsPop && calls.HideRewardTips) calls.HideRewardTips(uiRewardTipsPop.Get());
  // Handed over before CloseUI, because OnCloseUI clears the model.
  if (CollectController* model = CollectController::Instance()) model->ReadAllItems(ReadList);
  ReadList.clear();
  CloseUI();
}

void UICollect::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) OnClickBack();
}

void UICollect::OnCloseUI() {
  UIBase::OnCloseUI();
  ++boxSerial_;
  // Moved out and emptied before the call, so the callback runs once even if it leads back here.
  // DestroyUI comes last, after the final use of the members.
  if (auto callback = std::move(OnCloseCallBack)) {
    OnCloseCallBack = nullptr;
    callback();
  }
  if (CollectController* model = CollectController::Instance()) model->Clear();
  DestroyUI();
}

}  // namespace game
