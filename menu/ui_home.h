#pragma once
// The Main page of the menu ("HomePanel"): a recycling list of map tiles two to a row, one
// per normal level in play order, and, with the cat mode on and cat levels present, a second
// list of cat levels under the cat progress strip, with two tabs between them. Lists are built
// when first shown and kept; only the rows in view exist, refilled as they scroll in. The page
// opens on the cat list when there is one. It answers the director's home refresh and
// current-list questions while it lives.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_levels.h"
#include "gameplay/director_hooks.h"
#include "interface/ui_base.h"
#include "interface/ui_pos_change.h"
#include "interface/ui_wrap_controller.h"
#include "menu/cat_slider_ui.h"
#include "menu/map_ui_double_item.h"

namespace game {

class UIHome : public UIBase {
 public:
  void ShowUI() override;
  // Switches lists; `isFirst` places them without the slide.
  void ShowPage(HomePage page, bool isFirst);
  // Redraws the rows of the list shown (the cat list also scrolls to the current level).
  void UpdateMapInfo();
  // The list's scroll area reaches past the bottom bar and the banner.
  void UpdateButtom();
  void PlayHomeNormalTitleShake();
  // The cat name bubble; a second tap closes it.
  void OnClickCat(std::shared_ptr<CatCollectData> cat);

  HomePage curHomePage = HomePage::None;
  engine::Ref<engine::Button> NormalBtn, CatBtn;
  engine::Ref<engine::Transform> NormalFlag, CatFlag;
  engine::Ref<engine::CanvasGroup> PageBtnsGroup, NormalSelect, CatSelect;
  engine::Ref<engine::CanvasGroup> NormalPage, CatPage;
  engine::Ref<engine::Transform> NormalTra, CatTra;
  engine::Ref<UIPosChange> NormalTopBGUI, NormalViewUI;
  engine::Ref<CatSliderUI> curCatSlider;
  engine::Ref<UIWrapController> curMapWrapCon, curCatMapWrapCon;
  std::vector<MapUIDoubleItem*> MapItems, MapCatItems;  // empty until the list is first shown
  std::vector<std::shared_ptr<LevelData>> allLevelData;
  int32_t MaxDoubelCount = 0;
  std::vector<std::shared_ptr<CatLevelData>> allCatLevelData;
  int32_t CatMaxDoubelCount = 0;
  bool IsShowCat = false;
  engine::Ref<engine::CanvasGroup> CatInfoGroup;
  engine::Ref<engine::Text> CatInfoText;
  bool IsShowCatInfo = false;
  engine::RoutineHandle DelayShowIE;
  engine::Ref<engine::Animator> NormalTitleAnima;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("NormalBtn", NormalBtn);
    v("CatBtn", CatBtn);
    v("NormalFlag", NormalFlag);
    v("CatFlag", CatFlag);
    v("PageBtnsGroup", PageBtnsGroup);
    v("NormalSelect", NormalSelect);
    v("CatSelect", CatSelect);
    v("NormalPage", NormalPage);
    v("CatPage", CatPage);
    v("NormalTra", NormalTra);
    v("CatTra", CatTra);
    v("NormalTopBGUI", NormalTopBGUI);
    v("NormalViewUI", NormalViewUI);
    v("curCatSlider", curCatSlider);
    v("curMapWrapCon", curMapWrapCon);
    v("curCatMapWrapCon", curCatMapWrapCon);
    v("CatInfoGroup", CatInfoGroup);
    v("CatInfoText", CatInfoText);
    v("NormalTitleAnima", NormalTitleAnima);
  }

 protected:
  void Awake() override;  // answers the director, follows relayouts
  void OnDestroy() override;
  void Start() override;  // binds the tabs

 private:
  void BuildList(UIWrapController* wrap, int32_t rows, bool cat);
  void OnInitNormalItem(int32_t wrapIndex, int32_t realIndex);
  void OnInitCatItem(int32_t wrapIndex, int32_t realIndex);
  void SetScrollPos();
  void ShowChangePageAnima(bool toCat, std::function<void()> onEnd);
  void SetTabLooks(bool cat);
  void HideCatInfo();
  void CheckDownloadCatLevel();
  engine::Routine DelayHideCatInfo();

  int relayoutListener_ = 0;
};

}  // namespace game
