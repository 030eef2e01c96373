/*
 * Showing the notice pauses play, works out from the map's counts how much is left to find and
 * fills the text from the string table, with built-in English wording as the fallback. OK starts
 * the ad and closes the panel 0.2 seconds later. The pause is lifted in OnCloseUI, so every way of
 * closing has to pass through it.
 */
#include "interface/ui_game_ad.h"

#include <algorithm>
#include <map>

#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/str_dictionary.h"

namespace game {

namespace {

// The texts by key when the table has none (the colour tag is the toolkit's markup).
const std::map<std::string, std::string>& Defaults() {
  // ChooseNotice looks its key up here with at(), which throws on a missing one, so a key chosen
  // there needs an entry here.
  static const std::map<std::string, std::string> texts{
      {"1700026", "Only <color=#943C69>{0}</color> items left to\nunlock the next area."},
      {"1700030", "Only <color=#943C69>{0}</color> item left to\nunlock the next area."},
      {"1700027", "Only <color=#943C69>{0}</color> items left to\ncomplete the map."},
      {"1700031", "Only <color=#943C69>{0}</color> item left to\ncomplete the map."},
      {"1700028", "Only <color=#943C69>{0}</color> pairs of items left to\ncomplete the map."},
      {"1700032", "Only <color=#943C69>{0}</color> pair of items left to\ncomplete the map."}};
  return texts;
}

}  // namespace

void UIGameAd::Start() {
  if (OkBtn) OkBtn->onClick.AddListener([this] { OnClickOk(); });
}

bool UIGameAd::ChooseNotice(GameType mode, MapFindCounts counts, bool firstPlay, bool premium,
                            Notice* out) {
  const int32_t found = counts.AllFindCount, total = counts.AllCount;
  const char* few = nullptr;
  const char* many = nullptr;
  if (mode == GameType::Find) {
    // The next area's threshold, never past the map's end: a map with fewer items than the
    // next threshold has no next area, only its end.
    const int32_t t = std::min(GameDefine::GetTargetCount(found, total), total);
    // With 12 of 40 found and a threshold of 20, a first play without premium is told 8 to the
    // next area; otherwise the notice tells 28 to the end.
    if (firstPlay && !premium && t != total) {
      out->n = t - found;
      few = "1700030";
      many = "1700026";
    } else {
      out->n = total - found;
      few = "1700031";
      many = "1700027";
    }
  } else if (mode == GameType::Match) {
    // Both halves are whole numbers: 7 of 20 found gives 10 - 3 = 7 pairs, the odd single not
    // counted.
    out->n = total / 2 - found / 2;
    few = "1700032";
    many = "1700028";
  } else {
    return false;
  }
  // Zero takes the singular text along with one.
  out->n = std::max(out->n, 0);
  out->key = out->n < 2 ? few : many;
  out->defaultText = Defaults().at(out->key);
  return true;
}

void UIGameAd::ShowUI() {
  isShow = true;
  UIBase::ShowUI();
  // Comes before the mode check, so a mode without a notice is paused as well.
  GameHooks::SetGamePlayPause(true);
  Notice notice;
  if (!ChooseNotice(GameHooks::CurGameType(), GameHooks::GetMapCounts(),
                    GameHooks::GetFirstPlayLevel(), GameHooks::GetIsInPremium(), &notice))
    return;
  if (InfoText)
    ExpandMethod::SetText(InfoText.Get(), StrDictionary::GetDictionaryString(
                                              notice.key, notice.defaultText, notice.n));
}

void UIGameAd::OnClickOk() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  StartRoutine(PlayAd());
}

engine::Routine UIGameAd::PlayAd() {
  GameHooks::RunDirShowInterAd();
  co_await engine::WaitForSeconds(0.2f);
  CloseUI();
}

void UIGameAd::OnCloseUI() {
  isShow = false;
  UIBase::OnCloseUI();
  GameHooks::SetGamePlayPause(false);
}

}  // namespace game
