#pragma once
// The purchase popup of a premium map: its name, picture and price (the sale price with its
// discount and countdown while the map is on sale), a buy button, and once bought a start
// button. Coins are checked before anything is spent: with too few the out-of-coin popup
// opens above it and nothing changes. The coins and the map's bought mark are written in the
// same call, so they land in one store commit. Destroyed on every close.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/table_rows_levels.h"
#include "gameplay/level_save_records.h"
#include "interface/image_loading_ui.h"
#include "interface/ui_base.h"

namespace game {

class UIPremiumBuy : public UIBase {
 public:
  void ShowUI(std::shared_ptr<LevelData> data);
  using UIBase::ShowUI;
  void CloseUI() override;
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;
  void ShowPopUp() override {}  // no pop-up sound
  // The buttons.
  void onClickBuy();
  void onClickStart();
  void onClickClose();
  void SetBuyEffect(bool isshow);

  engine::Ref<engine::Text> MapNameText;
  engine::Ref<ImageLoadingUI> mapImageUI;
  engine::Ref<engine::CanvasGroup> BuyGroup, StartGroup, NormalGroup, SaleGroup;
  std::vector<engine::Ref<engine::Text>> NormalPriceTexts;
  engine::Ref<engine::Text> SalePriceText;
  engine::Ref<engine::Button> BuyBtn, StartBtn, CloseBtn;
  engine::Ref<engine::CanvasGroup> ForSaleGroup;
  engine::Ref<engine::Text> SaleText;
  engine::Ref<engine::CanvasGroup> TimeGroup;
  engine::Ref<engine::Text> timeText;
  std::vector<engine::Ref<engine::UIParticle>> BuyEffects;
  bool isShow = false;
  bool isForSale = false;
  std::shared_ptr<LevelData> curLevelData;
  SingleMapInfo mapdata;
  int32_t curPrice = 0;
  engine::DateTime NextTime;
  bool IsShowTime = false;
  engine::TimeSpan remainingtime;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("MapNameText", MapNameText);
    v("mapImageUI", mapImageUI);
    v("BuyGroup", BuyGroup);
    v("StartGroup", StartGroup);
    v("NormalGroup", NormalGroup);
    v("SaleGroup", SaleGroup);
    v("NormalPriceTexts", NormalPriceTexts);
    v("SalePriceText", SalePriceText);
    v("BuyBtn", BuyBtn);
    v("StartBtn", StartBtn);
    v("CloseBtn", CloseBtn);
    v("ForSaleGroup", ForSaleGroup);
    v("SaleText", SaleText);
    v("TimeGroup", TimeGroup);
    v("timeText", timeText);
    v("BuyEffects", BuyEffects);
  }

 protected:
  void Start() override;  // binds the buttons

 private:
  engine::Routine Countdown();
  engine::RoutineHandle countdown_;
};

UIPremiumBuy* ui_premiumbuy();
// Opens the popup for a locked premium tile.
void InstallPremiumBuyHooks();

}  // namespace game
