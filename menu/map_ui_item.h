#pragma once
// A map tile of the home lists and the premium list: the level's picture and name, and its
// state. Normal list: played (below the player's level: per-mode levels, fills, the coin
// badge), current (the play button and its fill), locked. Premium list: played once found,
// current once bought, else locked with the sale badge. Cat list: done, current, locked, with
// the hard mark. Every field a state touches is written in every state, so a recycled tile
// never keeps another map's fills or badges. A tile without a record ignores taps.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/table_rows_levels.h"
#include "gameplay/director_hooks.h"
#include "gameplay/level_save_records.h"
#include "interface/image_loading_ui.h"

namespace game {

class MapUIItem : public engine::Component {
 public:
  // Fills the tile for a normal or premium level at list position `index` (from 1).
  void UpdateInfo(std::shared_ptr<LevelData> level, int32_t index, bool premium);
  void UpdateInfo(std::shared_ptr<CatLevelData> level, int32_t index, bool premium);
  // Redraws the stored record.
  void UpdateInfo(bool premium);
  void InitComingSoon();
  void Hide();
  void HideSale();
  void OnClickMap();
  void OnClickLock();

  // The premium page's sale badge for a map: its text ("{0}%"), or empty for none.
  static inline DirectorSlot<std::string(const std::string&)> PremiumSaleText;
  // The purchase popup of a locked premium map.
  static inline DirectorSlot<void(std::shared_ptr<LevelData>)> PremiumBuyShowUI;

  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::Text> mapNameText, lockNameText;
  engine::Ref<ImageLoadingUI> mapImageUI;
  engine::Ref<engine::Button> BgBtn, startBtn, lockBtn, UnlockBtn;
  engine::Ref<engine::Animator> lockanima;
  engine::Ref<engine::CanvasGroup> NormalGroup, SelectGroup;
  engine::Ref<engine::UIParticle> StartBtnEffect;
  engine::Ref<engine::CanvasGroup> startGroup;
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::CanvasGroup> FinishedGroup, HardGroup, lockHardGroup, gameGroup;
  engine::Ref<engine::Text> findLevelText, matchLevelText, coinLevelText;
  engine::Ref<engine::Image> findSliderimage, matchSliderimage;
  engine::Ref<engine::CanvasGroup> lockGroup, ComingSoonGroup, CoinGroup, GrayCoinGroup;
  engine::Ref<engine::UIParticle> CoinEffect;
  engine::Ref<engine::CanvasGroup> SaleGroup;
  engine::Ref<engine::Text> SaleText;
  float findslider = 0;
  float matchslider = 0;
  std::shared_ptr<LevelData> curLevelData;
  std::shared_ptr<CatLevelData> curCatLevelData;
  int32_t levelindex = 0;
  bool isPremium = false;
  SingleMapInfo mapdata;

  template <class V>
  void Fields(V& v) {
    v("curGroup", curGroup);
    v("mapNameText", mapNameText);
    v("lockNameText", lockNameText);
    v("mapImageUI", mapImageUI);
    v("BgBtn", BgBtn);
    v("startBtn", startBtn);
    v("lockBtn", lockBtn);
    v("UnlockBtn", UnlockBtn);
    v("lockanima", lockanima);
    v("NormalGroup", NormalGroup);
    v("SelectGroup", SelectGroup);
    v("StartBtnEffect", StartBtnEffect);
    v("startGroup", startGroup);
    v("fillImage", fillImage);
    v("FinishedGroup", FinishedGroup);
    v("HardGroup", HardGroup);
    v("lockHardGroup", lockHardGroup);
    v("gameGroup", gameGroup);
    v("findLevelText", findLevelText);
    v("matchLevelText", matchLevelText);
    v("coinLevelText", coinLevelText);
    v("findSliderimage", findSliderimage);
    v("matchSliderimage", matchSliderimage);
    v("lockGroup", lockGroup);
    v("ComingSoonGroup", ComingSoonGroup);
    v("CoinGroup", CoinGroup);
    v("GrayCoinGroup", GrayCoinGroup);
    v("CoinEffect", CoinEffect);
    v("SaleGroup", SaleGroup);
    v("SaleText", SaleText);
  }

 protected:
  void Start() override;  // binds the tile, play, unlock and lock buttons

 private:
  enum class State { Played, Current, Locked };
  void ShowState(State state);
  void SetCoinBadge(bool lit);
  void SetNames(const std::string& name);
};

}  // namespace game
