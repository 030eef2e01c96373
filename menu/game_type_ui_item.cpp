/*
 * Fills a mode card and passes taps on to the callback given at setup. curGameType picks the path:
 * Find and Match cards are filled by InitInfo, the Coin card by InitCoinInfo, and each stores the
 * callback that OnClick later calls with the card's type.
 */
#include "menu/game_type_ui_item.h"

#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"

namespace game {

namespace {

std::string Lv(int32_t level) { return "Lv." + std::to_string(level); }

// French labels are longer.
void FitPlayLabel(engine::Text* text) {
  if (text) text->SetFontSize(UserInfor::Localization() == LocalizationType::fr ? 42 : 46);
}

}  // namespace

void GameTypeUIItem::Start() {
  for (engine::Button* button : {curButton.Get(), curPlayBtn.Get()})
    if (button) button->onClick.AddListener([this] { OnClick(); });
}

void GameTypeUIItem::OnClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // A tap before either init finds no callback and only plays the sound.
  if (OnClickItem) OnClickItem(curGameType);
}

void GameTypeUIItem::InitInfo(int32_t level, float value, std::function<void(GameType)> callback) {
  OnClickItem = std::move(callback);
  if (levelText) ExpandMethod::SetText(levelText.Get(), Lv(level));
  // Other card types keep the callback and level text set above, but not the play label or slider.
  if (curGameType != GameType::Find && curGameType != GameType::Match) return;
  FitPlayLabel(playText.Get());
  const bool started = value > 0;
  if (playText)
    ExpandMethod::SetText(playText.Get(),
                          started ? StrDictionary::GetDictionaryString("200004", "Continue")
                                  : StrDictionary::GetDictionaryString("200005", "Start"));
  // Started progress is squeezed into 0.12 to 1 so that a small value still shows: 0.5 gives 0.56,
  // while 0 stays empty.
  if (levelSlider) levelSlider->SetValue(started ? 0.12f + 0.88f * value : 0.0f);
}

void GameTypeUIItem::InitCoinInfo(const SingleMapInfo& info,
                                  std::function<void(GameType)> callback) {
  OnClickItem = std::move(callback);
  if (curGameType != GameType::Coin) return;
  if (levelText) ExpandMethod::SetText(levelText.Get(), Lv(info.CoinLevel));
  if (CannotlevelText) ExpandMethod::SetText(CannotlevelText.Get(), Lv(info.CoinLevel));
  const std::string start = StrDictionary::GetDictionaryString("200005", "Start");
  for (engine::Text* text : {playText.Get(), NotplayText.Get()}) {
    FitPlayLabel(text);
    if (text) ExpandMethod::SetText(text, start);
  }
  // Coin level 2 with Find 3 and Match 3 is open. If one of them is also 2, the card closes until
  // that mode is raised.
  const bool open = CoinOpen(info);
  Tools::SetGroupState(CanPlayGroup.Get(), open);
  Tools::SetGroupState(CannotPlayGroup.Get(), !open);
  Tools::SetUIParticle(CoinEffect.Get(), open);
  // The closed face names the mode still to raise.
  const bool matchToRaise = !open && info.CoinLevel < info.FindLevel;
  // Coin 2, Find 3, Match 2 sets matchToRaise and shows onlyFindGroup; Find 2, Match 3 sets
  // findToRaise and shows onlyMatchGroup. With all three at 2, neither mode is ahead and
  // onlyNoGroup shows.
  const bool findToRaise = !open && !matchToRaise && info.CoinLevel < info.MatchLevel;
  Tools::SetGroupState(onlyFindGroup.Get(), matchToRaise);
  Tools::SetGroupState(onlyMatchGroup.Get(), findToRaise);
  Tools::SetGroupState(onlyNoGroup.Get(), !open && !matchToRaise && !findToRaise);
}

}  // namespace game
