#pragma once
// A mode card of the mode chooser: Find and Match show the level reached with "Start" or
// "Continue" and the saved progress; the Coin card is open only when the map's coin level is
// below both other levels, else it shows which mode to raise.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/game_define.h"
#include "gameplay/level_save_records.h"

namespace game {

class GameTypeUIItem : public engine::Component {
 public:
  void InitInfo(int32_t level, float value, std::function<void(GameType)> callback);
  void InitCoinInfo(const SingleMapInfo& info, std::function<void(GameType)> callback);
  void OnClick();

  // The coin mode of a map is open: each coin level needs a level of both other modes.
  static bool CoinOpen(const SingleMapInfo& info) {
    return info.CoinLevel < info.FindLevel && info.CoinLevel < info.MatchLevel;
  }

  GameType curGameType = GameType::Find;
  engine::Ref<engine::Button> curButton, curPlayBtn;
  engine::Ref<engine::Text> levelText, playText, NotplayText;
  engine::Ref<engine::Slider> levelSlider;
  std::function<void(GameType)> OnClickItem;
  engine::Ref<engine::CanvasGroup> CanPlayGroup, CannotPlayGroup;
  engine::Ref<engine::Text> CannotlevelText;
  engine::Ref<engine::CanvasGroup> onlyFindGroup, onlyMatchGroup, onlyNoGroup;
  engine::Ref<engine::UIParticle> CoinEffect;

  template <class V>
  void Fields(V& v) {
    v("curGameType", curGameType);
    v("curButton", curButton);
    v("curPlayBtn", curPlayBtn);
    v("levelText", levelText);
    v("playText", playText);
    v("NotplayText", NotplayText);
    v("levelSlider", levelSlider);
    v("CanPlayGroup", CanPlayGroup);
    v("CannotPlayGroup", CannotPlayGroup);
    v("CannotlevelText", CannotlevelText);
    v("onlyFindGroup", onlyFindGroup);
    v("onlyMatchGroup", onlyMatchGroup);
    v("onlyNoGroup", onlyNoGroup);
    v("CoinEffect", CoinEffect);
  }

 protected:
  void Start() override;
};

}  // namespace game
