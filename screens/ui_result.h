#pragma once
// The result window of a finished Find, Match, Coin, Challenge or Daily level ("ResultPanel").
//
// Opening records what the level earned, all in the opening's frame (so in one store commit):
// the map's mode level, the player's level, the challenge progress, the calendar day, the
// daily missions, the cleared level save and limit mission, and in Coin mode the collected
// coins. Then it offers the mode's coins: Find and Match a base amount that the swinging
// multiplier and a rewarded video can multiply; Challenge and Daily a bonus only a video pays;
// Coin the collected coins, which the claim flies into the counter. Last it leads on: the next
// level, the map in another mode, or home, some paths behind an interstitial.
//
// Nothing is clickable before the show-up clip has ended (with no clip, the next frame). Each
// opening pays at most once: a video answer that comes after the claim, a second answer, or an
// answer for a window already gone pays nothing and only tells the director the video ended.
// Destroyed on every close.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/game_define.h"
#include "gameplay/level_save_records.h"
#include "interface/ui_base.h"
#include "screens/video_slider_ui.h"

namespace game {

struct LevelData;
struct ChallengeTypeData;
struct DailyLevelData;

class UIResult : public UIBase {
 public:
  // Opens the window for the level just finished (the director's GameFinished).
  void ShowUI(const LevelData* leveldata, GameType gametype);
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;
  void OnFinishShowUp() override;
  void ShowPopUp() override {}  // the window plays its own result sound

  // The slider reward of Find and Match.
  void UpdateCoinNum(int32_t num);
  void OnClickSliderVideoBtn();
  void DoubleSliderVideoFinish(bool finished);
  void OnClickContinueTextBtn();
  // The bonus of Challenge and Daily.
  void OnClickVideoBtn();
  void DoubleVideoFinish(bool finished);
  void OnClickNoThsBtn();
  // Leaving.
  void onClickNextBtn();
  void onClickCloseBtn();
  void onClickFindBtn();
  void onClickMatchBtn();
  void onClickCoinBtn();

  // This opening's reward is taken (the slider reward, the bonus or the Coin claim): from the
  // finished video or the tap on, before the coins fly.
  bool Paid() const { return paid_; }

  // Template fields
  engine::Ref<engine::Animator> BtnAnimator;
  engine::Ref<engine::RawImage> MapImage;
  engine::Ref<engine::CanvasGroup> MapPicGroup;
  engine::Ref<engine::Transform> nextBtnTra;
  engine::Ref<engine::Button> NextBtn, CloseBtn;
  engine::Ref<engine::CanvasGroup> CloseGroup;
  engine::Ref<engine::Text> NextText, PremiumNextText, InfoText;
  engine::Ref<engine::CanvasGroup> LvGroup;
  engine::Ref<engine::Text> LvText;
  engine::Ref<engine::Transform> MidTra;
  engine::Ref<engine::Button> FingBtn, MatchBtn, CoinBtn;
  engine::Ref<engine::Animator> CoinAnima, MatchAnima;
  engine::Ref<engine::Text> FindLevelText, MatchLevelText, CoinLevelText;
  engine::Ref<engine::CanvasGroup> CoinGroup;
  engine::Ref<engine::Text> CoinText;
  engine::Ref<engine::Transform> CoinTra;  // not read by the window
  // The row of mode buttons; hidden for Challenge and Daily, whose maps have no mode levels.
  engine::Ref<engine::CanvasGroup> ModeGroup;
  engine::Ref<engine::UIParticle> ColoredRibbonEffect;
  // The shine over the map picture: its "Shine" state sweeps once from its start.
  engine::Ref<engine::Animator> imageshiny;
  engine::Ref<engine::CanvasGroup> NormalTitle, PremiumTitle, NoThsGroup, NextGroup, PremiumBg,
      PremiumHomeGroup;
  engine::Ref<engine::Button> VideoBtn, NothsBtn, PremiumHomeBtn;
  engine::Ref<engine::Text> DoubleCoinText, PreDoubleCoinText;
  engine::Ref<engine::Transform> SliderTra;
  engine::Ref<VideoSliderUI> curVideoSlider;
  engine::Ref<engine::CanvasGroup> VideoBtnGroup, PremiumVideoBtnGroup, ContinueTextBtnGroup;

  // State
  GameType curGameType = GameType::None;
  std::shared_ptr<const LevelData> curLevelData;
  std::shared_ptr<const ChallengeTypeData> curChallengeData;
  std::shared_ptr<const DailyLevelData> curDailyData;
  int32_t NextState = 0;  // 0: NextBtn goes home (a Coin level claims first); 1: next level
  bool CanClick = false;
  bool NoCoinPlay = false;
  int32_t addCoin = 0;
  bool needShowShiny = false;
  SingleMapInfo MapInfo;
  std::string VideoSorceStr;
  int32_t VideoAddCoin = 0;
  bool IsWatchVideo = false;
  int32_t DoubleNum = 1;
  float deltaSliderOffset = 0;
  int32_t BaseCoinNum = 0;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("BtnAnimator", BtnAnimator);
    v("MapImage", MapImage);
    v("MapPicGroup", MapPicGroup);
    v("nextBtnTra", nextBtnTra);
    v("NextBtn", NextBtn);
    v("CloseBtn", CloseBtn);
    v("CloseGroup", CloseGroup);
    v("NextText", NextText);
    v("PremiumNextText", PremiumNextText);
    v("InfoText", InfoText);
    v("LvGroup", LvGroup);
    v("LvText", LvText);
    v("MidTra", MidTra);
    v("FingBtn", FingBtn);
    v("MatchBtn", MatchBtn);
    v("CoinBtn", CoinBtn);
    v("CoinAnima", CoinAnima);
    v("MatchAnima", MatchAnima);
    v("FindLevelText", FindLevelText);
    v("MatchLevelText", MatchLevelText);
    v("CoinLevelText", CoinLevelText);
    v("CoinGroup", CoinGroup);
    v("CoinText", CoinText);
    v("CoinTra", CoinTra);
    v("ModeGroup", ModeGroup);
    v("ColoredRibbonEffect", ColoredRibbonEffect);
    v("imageshiny", imageshiny);
    v("NormalTitle", NormalTitle);
    v("PremiumTitle", PremiumTitle);
    v("NoThsGroup", NoThsGroup);
    v("VideoBtn", VideoBtn);
    v("NothsBtn", NothsBtn);
    v("NextGroup", NextGroup);
    v("PremiumBg", PremiumBg);
    v("PremiumHomeGroup", PremiumHomeGroup);
    v("PremiumHomeBtn", PremiumHomeBtn);
    v("DoubleCoinText", DoubleCoinText);
    v("PreDoubleCoinText", PreDoubleCoinText);
    v("SliderTra", SliderTra);
    v("curVideoSlider", curVideoSlider);
    v("VideoBtnGroup", VideoBtnGroup);
    v("PremiumVideoBtnGroup", PremiumVideoBtnGroup);
    v("ContinueTextBtnGroup", ContinueTextBtnGroup);
  }

 protected:
  void Start() override;  // binds the buttons and tap areas

 private:
  void ShowFind();
  void ShowMatch();
  void ShowCoin();
  void ShowChallenge();
  void ShowDaily();
  void InitSliderReward();
  // The Challenge and Daily layout, and their video bonus with its no-thanks 2.6 s later.
  void PlaceBonusLayout();
  void OfferBonus(const char* configKey, const char* source);
  void UpdateSliderPos();
  void SetTitle();
  void SetNextLabel(const std::string& key, const std::string& fallback);
  void ShowCompletion(const std::string& key, const std::string& fallback, const std::string& a0,
                      int32_t a1);
  void UpdateGameInfo(const SingleMapInfo& record);
  void CheckShowGameEffect();
  void UpdateMapImage(const std::string& picname);
  void PlayShine();
  void ShowAddCoin(std::function<void()> completion);
  void AfterSliderReward();
  void ToNextStep();
  // Pays one coin entry through the director; the caller has taken the reward (paid_).
  void PayCoins(int32_t count, const std::string& source, std::function<void()> onLanded);
  // Asks the director for a rewarded video whose answer goes to `answer` while the window
  // lives.
  void AskVideo(void (UIResult::*answer)(bool));
  // A video answer arrived: true when this opening may still pay for it.
  bool TakeVideoAnswer();
  // An answer that pays nothing: a skip gives the offers back; a late finish is only logged.
  void UnpaidAnswer(bool finished);
  // The leave paths; each closes the window.
  void GoHome(bool interstitial);
  void GoNext(bool interstitial);
  void Restart(GameType mode);
  bool TakeClick();

  bool paid_ = false;
  bool videoPending_ = false;
  int32_t playTime_ = 0;  // seconds the won level was played, for analytics
};

// Fills the director's result slot with this window.
void InstallResultHooks();

}  // namespace game
