/*
 * Drives two recycling lists from the level tables and the player's progress. ShowUI loads the
 * data and sets the row counts, then hands over to ShowPage, which builds a list on its first
 * visit, scrolls it and either places the page or slides it in. The list widget calls back with a
 * row widget and a row number, and FillRow turns those into a pair of levels. curHomePage is the
 * shared switch that scrolling, refreshing and resizing read, so it has to be set before them. The
 * director reaches the page through hooks that last from Awake to OnDestroy.
 */
#include "menu/ui_home.h"

#include <algorithm>

#include "content/resources_manager.h"
#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/game_setting_data.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "interface/ui_manager.h"
#include "menu/collect_controller.h"

namespace game {

namespace {

// Gives null for an index outside the list, which is how a row ends up with an unused half: with 9
// levels, row 4 asks for positions 8 and 9, and 9 has no level.
template <class T>
std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, int32_t i) {
  return i >= 0 && i < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

void SetX(engine::Transform* t, float x) {
  if (!t) return;
  engine::Vec3 p = t->localPosition();
  t->SetLocalPosition({x, p.y, p.z});
}

}  // namespace

void UIHome::Awake() {
  UIBase::Awake();
  // Before the first ShowPage there is no chosen list to resize, so a relayout is ignored while
  // the page is None.
  relayoutListener_ = UIManager::OnRelayout().AddListener([this](engine::Vec2) {
    if (curHomePage != HomePage::None) UpdateButtom();
  });
  DirectorHooks::HomeUpdateMapInfo = [this] { UpdateMapInfo(); };
  DirectorHooks::HomeCurPage = [this] { return curHomePage; };
}

// The listener and both hooks capture this object, so they are dropped here; left in place, the
// next relayout or director call would reach a destroyed page.
void UIHome::OnDestroy() {
  UIManager::OnRelayout().RemoveListener(relayoutListener_);
  DirectorHooks::HomeUpdateMapInfo = nullptr;
  DirectorHooks::HomeCurPage = nullptr;
  UIBase::OnDestroy();
}

void UIHome::Start() {
  if (NormalBtn)
    NormalBtn->onClick.AddListener([this] {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
      ShowPage(HomePage::Normal, false);
    });
  if (CatBtn)
    CatBtn->onClick.AddListener([this] {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
      ShowPage(HomePage::Cat, false);
    });
}

void UIHome::ShowUI() {
  UIBase::ShowUI();
  const RowList<CatLevelData>* cats = DataManager::GetCatLevelDataList();
  IsShowCat = GameSettingData::IsShowFindCat() && cats && !cats->empty();
  allCatLevelData.clear();
  if (IsShowCat) {
    allCatLevelData.assign(cats->begin(), cats->end());
    CatMaxDoubelCount = static_cast<int32_t>(allCatLevelData.size()) / 2 + 1;
    // Has to be set before the ShowPage call at the end, since CheckDownloadCatLevel uses it as
    // its upper limit.
    GameDefine::MaxCatLevel = static_cast<int32_t>(allCatLevelData.size());
    if (curCatSlider)
      curCatSlider->InitOnclickListener(
          [this](std::shared_ptr<CatCollectData> cat) { OnClickCat(std::move(cat)); });
  }
  GameDefine::MaxLevel = static_cast<int32_t>(DataManager::GetLevelDataList().size());
  allLevelData.clear();
  GameManager* director = GameManager::Instance();
  for (int32_t i = 1; i <= GameDefine::MaxLevel; ++i) {
    // The loop runs over play positions and the director turns each into a table id; without a
    // director the position serves as the id. A level that is not found is skipped, so
    // allLevelData can be shorter than MaxLevel.
    auto level = DataManager::GetLevelDataByID(director ? director->GetLevelID(i) : i);
    if (level) allLevelData.push_back(std::move(level));
  }
  // One row more than the pairs: the list always ends on a "coming soon" tile.
  MaxDoubelCount = static_cast<int32_t>(allLevelData.size()) / 2 + 1;
  const float offset = IsShowCat ? 150.0f : 0.0f;
  if (NormalTopBGUI) NormalTopBGUI->OffsetPos(offset);
  if (NormalViewUI) NormalViewUI->OffsetPos(offset);
  Tools::SetGroupState(PageBtnsGroup.Get(), IsShowCat);
  ShowPage(IsShowCat ? HomePage::Cat : HomePage::Normal, true);
}

void UIHome::BuildList(UIWrapController* wrap, int32_t rows, bool cat) {
  if (!wrap) return;
  auto fill = cat ? [](UIHome* h, int32_t w, int32_t r) { h->OnInitCatItem(w, r); }
                  : [](UIHome* h, int32_t w, int32_t r) { h->OnInitNormalItem(w, r); };
  (cat ? MapCatItems : MapItems) = wrap->InitWarp<MapUIDoubleItem>(
      rows, [this, fill](int32_t w, int32_t r) { fill(this, w, r); }, false);
  // Comes after the rows are stored, because the fill callbacks look them up in MapItems or
  // MapCatItems and do nothing while that vector is empty.
  wrap->ResetPos(true);
  UpdateButtom();
}

namespace {

// Row r of a list shows positions 2r and 2r + 1 (numbers 2r + 1 and 2r + 2); rows past the
// list's count are not asked for by the recycling list, and are ignored if they are.
template <class L>
void FillRow(const std::vector<MapUIDoubleItem*>& rows, const std::vector<std::shared_ptr<L>>& list,
             int32_t rowCount, int32_t wrapIndex, int32_t realIndex) {
  if (realIndex < 0 || realIndex >= rowCount) return;
  if (wrapIndex < 0 || wrapIndex >= static_cast<int32_t>(rows.size())) return;
  if (MapUIDoubleItem* row = rows[static_cast<size_t>(wrapIndex)])
    row->UpdateInfo(At(list, 2 * realIndex), At(list, 2 * realIndex + 1), 2 * realIndex + 1,
                    2 * realIndex + 2, false);
}

}  // namespace

void UIHome::OnInitNormalItem(int32_t wrapIndex, int32_t realIndex) {
  FillRow(MapItems, allLevelData, MaxDoubelCount, wrapIndex, realIndex);
}

void UIHome::OnInitCatItem(int32_t wrapIndex, int32_t realIndex) {
  FillRow(MapCatItems, allCatLevelData, CatMaxDoubelCount, wrapIndex, realIndex);
}

void UIHome::SetTabLooks(bool cat) {
  if (NormalSelect) NormalSelect->alpha = cat ? 0.0f : 1.0f;
  if (CatSelect) CatSelect->alpha = cat ? 1.0f : 0.0f;
  if (NormalFlag)
    NormalFlag->SetLocalScale(cat ? engine::Vec3{0.65f, 0.65f, 1} : engine::Vec3{1, 1, 1});
  if (CatFlag) CatFlag->SetLocalScale(cat ? engine::Vec3{1, 1, 1} : engine::Vec3{0.65f, 0.65f, 1});
}

void UIHome::ShowPage(HomePage page, bool isFirst) {
  if (page == curHomePage || page == HomePage::None) return;
  // Set first because SetScrollPos, and BuildList through UpdateButtom, read it to choose the list
  // they act on.
  curHomePage = page;
  // Both pages go back to x 0 because an earlier slide leaves the hidden one a full width to the
  // side.
  auto place = [this](bool cat) {
    Tools::SetGroupState(NormalPage.Get(), !cat);
    Tools::SetGroupState(CatPage.Get(), cat);
    SetX(NormalTra.Get(), 0);
    SetX(CatTra.Get(), 0);
  };
  if (page == HomePage::Cat) {
    SetTabLooks(true);
    if (curCatSlider) {
      CollectController* collect = CollectController::Instance();
      curCatSlider->InitShowSlider(collect ? collect->curCatCollectData : nullptr,
                                   UserInfor::CatLevel());
    }
    // Building comes before SetScrollPos, as BuildList resets the list's position and would undo
    // the scroll.
    if (MapCatItems.empty()) BuildList(curCatMapWrapCon.Get(), CatMaxDoubelCount, true);
    SetScrollPos();
    if (isFirst) {
      place(true);
      CheckDownloadCatLevel();
    } else {
      // The lasting visibility is set only when the slide ends, since both pages must be seen
      // while they move.
      ShowChangePageAnima(true, [this] {
        Tools::SetGroupState(NormalPage.Get(), false);
        Tools::SetGroupState(CatPage.Get(), true);
      });
    }
    return;
  }
  // The bubble belongs to the cat list, so neither it nor its timer may outlive the switch.
  HideCatInfo();
  if (MapItems.empty()) BuildList(curMapWrapCon.Get(), MaxDoubelCount, false);
  SetScrollPos();
  if (!IsShowCat || isFirst) {
    place(false);
    return;
  }
  SetTabLooks(false);
  ShowChangePageAnima(false, [this] {
    Tools::SetGroupState(NormalPage.Get(), true);
    Tools::SetGroupState(CatPage.Get(), false);
    if (GameManager* director = GameManager::Instance()) director->CheckEventPop(false);
  });
}

void UIHome::ShowChangePageAnima(bool toCat, std::function<void()> onEnd) {
  UIManager* m = UIManager::Instance();
  const float w = m ? m->RootSize().x : 1080.0f;
  engine::Transform* normal = NormalTra.Get();
  engine::Transform* cat = CatTra.Get();
  // Stops a slide still under way, so that quick taps on the tabs do not leave two tweens moving
  // one page.
  if (normal) engine::Tweens::Kill(normal);
  if (cat) engine::Tweens::Kill(cat);
  Tools::SetGroupState(NormalPage.Get(), true);
  Tools::SetGroupState(CatPage.Get(), true);
  // With nothing to slide, the end action still runs so that only the chosen page stays visible.
  if (!normal || !cat) {
    if (onEnd) onEnd();
    return;
  }
  // The page arriving ends the slide; the other only leaves.
  if (toCat) {
    // The cat page lies to the left: at a width of 1080 it moves from -1080 to 0 while the normal
    // page goes from 0 to 1080, and the way back mirrors this.
    SetX(cat, -w);
    SetX(normal, 0);
    engine::Tweens::LocalMoveX(normal, w, 0.15f);
    engine::Tweens::LocalMoveX(cat, 0, 0.15f).OnComplete(std::move(onEnd));
  } else {
    SetX(normal, w);
    SetX(cat, 0);
    engine::Tweens::LocalMoveX(normal, 0, 0.15f).OnComplete(std::move(onEnd));
    engine::Tweens::LocalMoveX(cat, -w, 0.15f);
  }
}

void UIHome::SetScrollPos() {
  if (curHomePage == HomePage::Cat) {
    if (curCatMapWrapCon) curCatMapWrapCon->SetToPos((UserInfor::CatLevel() - 1) / 2);
    return;
  }
  if (!curMapWrapCon) return;
  // Level 7 has 6 passed, so its own row is 3 and the list goes to row 2; level 2 has 1 passed and
  // stays at row 0.
  const int32_t passed = UserInfor::Level() - 1;
  // From level 3 on one row above the current level stays in view.
  curMapWrapCon->SetToPos(passed / 2 - (passed > 1 ? 1 : 0));
}

void UIHome::UpdateMapInfo() {
  if (curHomePage == HomePage::Cat) {
    if (curCatSlider) {
      CollectController* collect = CollectController::Instance();
      curCatSlider->InitShowSlider(collect ? collect->curCatCollectData : nullptr,
                                   UserInfor::CatLevel());
    }
    for (MapUIDoubleItem* row : MapCatItems)
      if (row) row->UpdateInfo(false);
    SetScrollPos();
    return;
  }
  for (MapUIDoubleItem* row : MapItems)
    if (row) row->UpdateInfo(false);
}

void UIHome::UpdateButtom() {
  UIWrapController* wrap =
      curHomePage == HomePage::Cat ? curCatMapWrapCon.Get() : curMapWrapCon.Get();
  if (wrap) wrap->SetMaxAreaSize(wrap->MaxAreaSize + 200 + GameDefine::BannerHeight);
}

void UIHome::PlayHomeNormalTitleShake() {
  if (NormalTitleAnima) NormalTitleAnima->Play("Show", 0, 0);
}

void UIHome::HideCatInfo() {
  if (!IsShowCatInfo) return;
  IsShowCatInfo = false;
  // Without this the old timer could close a bubble opened shortly afterwards.
  StopRoutine(DelayShowIE);
  Tools::SetGroupState(CatInfoGroup.Get(), false);
}

void UIHome::OnClickCat(std::shared_ptr<CatCollectData> cat) {
  if (IsShowCatInfo) {
    HideCatInfo();
    return;
  }
  if (!cat) return;
  IsShowCatInfo = true;
  if (CatInfoText)
    ExpandMethod::SetText(CatInfoText.Get(),
                          StrDictionary::GetDictionaryString(cat->mNameID, cat->mNameID));
  if (CatInfoGroup) {
    engine::Transform* bubble = CatInfoGroup->transform();
    engine::Tweens::Kill(bubble);
    bubble->SetLocalScale({0.01f, 0.01f, 1});
    Tools::SetGroupState(CatInfoGroup.Get(), true);
    engine::Tweens::Scale(bubble, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
  }
  DelayShowIE = StartRoutine(DelayHideCatInfo());
}

engine::Routine UIHome::DelayHideCatInfo() {
  co_await engine::WaitForSeconds(3.0f);
  // Closes the bubble directly, because HideCatInfo stops DelayShowIE, which is this very routine.
  if (IsShowCatInfo) {
    IsShowCatInfo = false;
    Tools::SetGroupState(CatInfoGroup.Get(), false);
  }
}

void UIHome::CheckDownloadCatLevel() {
  const int32_t level = UserInfor::CatLevel();
  // Cat level 1 starts no download, and neither does a level past MaxCatLevel, which has no place
  // in the table's count.
  if (level < 2 || level > GameDefine::MaxCatLevel) return;
  if (auto data = DataManager::GetCatLevelDataByID(level))
    ResourcesManager::Instance()->CheckDownloadBundles(data->GetAssetNames(), true, nullptr);
}

}  // namespace game
