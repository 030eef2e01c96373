#pragma once
// The result window of a cat level. On the player's current cat level it advances the stored
// cat level, pays a box that this win fills and collects a cat that it completes, all during
// the opening (a player who quits then has lost nothing); then it animates the chain: the cat
// bar, the new-cat card, the rating popup when due, the box bar and the cat box popup. On an
// older (replayed) cat level it only shows the cat bar. It then offers the next cat level or
// home. A next cat level that has no row counts as past the last one: "Home".

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/game_define.h"
#include "interface/ui_base.h"
#include "menu/cat_slider_ui.h"
#include "screens/cat_box_slider_ui.h"

namespace game {

struct CatCollectData;
struct CatLevelData;
struct CatProgressBoxData;
class UIRewardTipsPop;

class UICatResult : public UIBase {
 public:
  void ShowUI(GameType gametype);
  void CloseUI() override;
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;
  void OnFinishShowUp() override { UIBase::OnFinishShowUp(); }

  // Fills the director's cat-result slot.
  static void InstallHooks();

  // The chain's steps, in order.
  void ShowCatSlider();
  void CheckShowRate();
  void ShowProgressBox();
  void OnCollectBox(bool full, std::shared_ptr<CatProgressBoxData> box);
  void ContinueShowNextBtn();
  // Leaving.
  void onClickNextBtn();
  void onClickCloseBtn();
  // Shows or hides the reward bubble of a box next to `boxtra`.
  void OnClickBox(engine::Transform* boxtra, std::shared_ptr<CatProgressBoxData> bonusData);

  engine::Ref<CatSliderUI> curCatSlider;
  engine::Ref<CatBoxSliderUI> curCatBoxSlider;
  engine::Ref<engine::Animator> BtnAnimator;
  engine::Ref<engine::Button> NextBtn, CloseBtn;
  engine::Ref<engine::CanvasGroup> CloseGroup;
  engine::Ref<engine::Text> NextText, InfoText;
  engine::Ref<engine::CanvasGroup> HardGroup;
  GameType curGameType = GameType::FindCat;
  std::shared_ptr<CatLevelData> curCatLevelData;
  int32_t NextState = 0;
  bool CanClick = false;
  engine::Ref<engine::UIParticle> ColoredRibbonEffect;
  engine::Ref<engine::CanvasGroup> NextGroup;
  bool NeedShowRate = false;
  std::shared_ptr<CatProgressBoxData> curBoxData;
  engine::Ref<engine::UIParticle> GetToolsEffect;
  engine::Ref<engine::Animator> NextBtnAnima;
  engine::Ref<UIRewardTipsPop> uiRewardTipsPop;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("curCatSlider", curCatSlider);
    v("curCatBoxSlider", curCatBoxSlider);
    v("BtnAnimator", BtnAnimator);
    v("NextBtn", NextBtn);
    v("CloseBtn", CloseBtn);
    v("CloseGroup", CloseGroup);
    v("NextText", NextText);
    v("InfoText", InfoText);
    v("HardGroup", HardGroup);
    v("ColoredRibbonEffect", ColoredRibbonEffect);
    v("NextGroup", NextGroup);
    v("GetToolsEffect", GetToolsEffect);
    v("NextBtnAnima", NextBtnAnima);
  }

 protected:
  void Start() override;  // binds the two buttons

 private:
  void PlayBtn(const engine::Ref<engine::Animator>& animator, const char* state);
  void HideTips();
  void SetNextButton();
  void OnBoxClosed();
  void MoveCatBar();
  void AllowClick();
  // The later step of this opening, none once the window is gone or opened again.
  void Later(float seconds, void (UICatResult::*step)());

  uint64_t opening_ = 0;
  int32_t newCatLevel_ = 0;
  std::shared_ptr<CatCollectData> catAtWin_;  // the album's cat before the win
  bool collectedCat_ = false;
};

}  // namespace game
