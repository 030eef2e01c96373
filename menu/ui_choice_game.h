#pragma once
// The mode chooser ("ChoiceGamePanel"), opened by the director for a map played before: Find,
// Match and Coin cards with the levels reached. It takes taps once its show has finished (the
// next frame when it has no show clip); the first mode chosen starts the level and later taps
// are ignored until the director gives the clicks back. A tap on a closed Coin card explains
// why through the coin info popup at any time.

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_levels.h"
#include "gameplay/level_save_records.h"
#include "interface/ui_base.h"
#include "menu/game_type_ui_item.h"

namespace game {

class UIChoiceGame : public UIBase {
 public:
  void ShowUI(const LevelData& level, const SingleMapInfo& info, float findslider,
              float matchslider);
  void ClickSystemBackBtn() override;  // as the close button
  void OnFinishShowUp() override;
  void PlayShowUpAnimation() override;
  void ShowPopUp() override {}
  // A mode card's tap.
  void OnSelectGame(GameType type);

  engine::Ref<engine::Button> BackBgBtn, CloseBtn;
  engine::Ref<GameTypeUIItem> FindGame, MatchGame, CoinGame;
  bool CanClick = false;
  SingleMapInfo curMapInfo;
  engine::Ref<engine::Text> MapName;
  bool CanPlayCoin = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("BackBgBtn", BackBgBtn);
    v("CloseBtn", CloseBtn);
    v("FindGame", FindGame);
    v("MatchGame", MatchGame);
    v("CoinGame", CoinGame);
    v("MapName", MapName);
  }

 protected:
  void Start() override;  // binds the background and the close button to the back action

 private:
  void ClickBack();
};

}  // namespace game
