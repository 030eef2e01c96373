/*
 * Offers the find, match and coin games of one map and starts the chosen one. ShowUI hands each
 * item its data and the same select callback, which leads to OnSelectGame and from there to the
 * director. CanClick opens when the show ends and closes on the first accepted choice or back tap,
 * so one opening leads to one action.
 */
#include "menu/ui_choice_game.h"

#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "interface/ui_manager.h"

namespace game {

namespace {

void ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

void UIChoiceGame::Start() {
  for (engine::Button* button : {BackBgBtn.Get(), CloseBtn.Get()})
    if (button) button->onClick.AddListener([this] { ClickBack(); });
}

void UIChoiceGame::ShowUI(const LevelData& level, const SingleMapInfo& info, float findslider,
                          float matchslider) {
  CanClick = false;
  UIBase::ShowUI();
  curMapInfo = info;
  auto select = [this](GameType type) { OnSelectGame(type); };
  if (FindGame) FindGame->InitInfo(info.FindLevel, findslider, select);
  if (MatchGame) MatchGame->InitInfo(info.MatchLevel, matchslider, select);
  if (CoinGame) CoinGame->InitCoinInfo(info, select);
  if (MapName)
    ExpandMethod::SetText(
        MapName.Get(), StrDictionary::GetDictionaryString(level.mDisplayName, level.mDisplayName));
  CanPlayCoin = GameTypeUIItem::CoinOpen(info);
}

void UIChoiceGame::PlayShowUpAnimation() {
  UIBase::PlayShowUpAnimation();
  // Without a show clip no end event comes: the panel takes taps from the next frame.
  if (!isPlayShowAnima) Tools::StartWaitForFrameShow(this, [this] { OnFinishShowUp(); });
}

void UIChoiceGame::OnFinishShowUp() {
  UIBase::OnFinishShowUp();
  CanClick = true;
}

void UIChoiceGame::OnSelectGame(GameType type) {
  // A closed coin game is handled before the CanClick test and leaves the flag alone: it only
  // opens the info panel, and this panel can still be used afterwards.
  if (type == GameType::Coin && !CanPlayCoin) {
    ButtonSound();
    if (UIManager* m = UIManager::Instance())
      if (UIBase* info = m->GetPanel<UIBase>("CoinInfoPanel")) info->ShowUI();
    return;
  }
  if (!CanClick) return;
  // Dropped before the director is called, so a second tap cannot start another game.
  CanClick = false;
  ButtonSound();
  if (GameManager* director = GameManager::Instance()) director->BeforeGameStart(type, true);
}

void UIChoiceGame::ClickBack() {
  if (!CanClick) return;
  CanClick = false;
  ButtonSound();
  CloseUI();
}

// The system back button obeys the same CanClick rule as the on-screen ones.
void UIChoiceGame::ClickSystemBackBtn() { ClickBack(); }

}  // namespace game
