/*
 * Gives the level code its popups and its calls back into the level screen. The ui_ functions ask
 * the UIManager for a panel through GetPanel, the m_ functions take only one it has cached, and
 * both give null without a manager. The Run calls go to their slot when it is set; otherwise they
 * warn once per slot, and two of them then apply a fallback to the level screen if there is one.
 */
#include "screens/level_panels.h"

#include <set>
#include <string>

#include "engine/ui/text.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "interface/ui_manager.h"
#include "screens/ui_buy_tool.h"
#include "screens/ui_find_coin.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"
#include "screens/ui_match_pop.h"
#include "screens/ui_time_out.h"

namespace game {

namespace {

template <class T>
T* Make(const char* name) {
  UIManager* manager = UIManager::Instance();
  return manager ? manager->GetPanel<T>(name) : nullptr;
}

template <class T>
T* Live(const char* name) {
  UIManager* manager = UIManager::Instance();
  return manager ? manager->CachedPanel<T>(name) : nullptr;
}

void Missing(const std::string& slot) {
  static engine::Resettable<std::set<std::string>> reported;
  if (reported->insert(slot).second)
    PVLog::LogWarning("Level popups: no answer for UIGamePlay." + slot +
                      " yet; using its fallback");
}

}  // namespace

UIBuyTool* ui_buytool() { return Make<UIBuyTool>("BuyToolPanel"); }
UITimeOut* ui_timeout() { return Make<UITimeOut>("TimeOutPanel"); }
UILifeOut* ui_lifeout() { return Make<UILifeOut>("LifeOutPanel"); }
UIFindCoin* ui_findcoin() { return Make<UIFindCoin>("FindCoinPanel"); }
UIMatchPop* ui_matchpop() { return Make<UIMatchPop>("MatchPopPanel"); }
UIGamePlay* m_gameplay() { return Live<UIGamePlay>("GamePlayPanel"); }
UITimeOut* m_timeout() { return Live<UITimeOut>("TimeOutPanel"); }
UILifeOut* m_lifeout() { return Live<UILifeOut>("LifeOutPanel"); }

void InstallLevelPopupHooks() {
  // The panel is looked up when the hook is called, not at install, so the hook can be set before
  // the popup exists.
  DirectorHooks::ShowTimeOut = [] {
    if (UITimeOut* popup = ui_timeout()) {
      popup->ShowUI();
      return;
    }
    // No popup can open: the refusal it would offer, so the level never sits paused.
    PVLog::LogError("Time-out popup could not be opened; the level ends as given up");
    if (GameManager* gm = GameManager::Instance()) UITimeOut::GiveUp(*gm);
  };
}

void GamePlayCalls::RunUseAddTimeTool(engine::Vec3 startpos) {
  // Returning here keeps the fallback from running too, which would add ToolsAddTime on top of the
  // slot's own work.
  if (UseAddTimeTool) return (*UseAddTimeTool)(startpos);
  Missing("UseAddTimeTool");
  if (UIGamePlay* screen = m_gameplay()) {
    screen->AddTime(GameDefine::ToolsAddTime);
    screen->SetPauseState(false);
  }
}

void GamePlayCalls::RunAddLife(int32_t lifevalue) {
  if (AddLife) return (*AddLife)(lifevalue);
  Missing("AddLife");
  if (UIGamePlay* screen = m_gameplay()) {
    // The value replaces the life count and is not added to it: 3 passed with 1 left gives 3.
    screen->curLife = lifevalue;
    if (screen->LifeText) screen->LifeText->SetText(std::to_string(lifevalue));
  }
}

void GamePlayCalls::RunSetLifeOutState(bool isTop) {
  // This call and RunOnClickToolVideoBtn have no fallback action; with an empty slot they only
  // leave the warning.
  if (SetLifeOutState) return (*SetLifeOutState)(isTop);
  Missing("SetLifeOutState");
}

void GamePlayCalls::RunOnClickToolVideoBtn() {
  if (OnClickToolVideoBtn) return (*OnClickToolVideoBtn)();
  Missing("OnClickToolVideoBtn");
}

void GamePlayCalls::SetPauseState(bool ispause) {
  if (UIGamePlay* screen = m_gameplay()) screen->SetPauseState(ispause);
}

void GamePlayCalls::SetTopCoinState(bool isTop) {
  if (UIGamePlay* screen = m_gameplay()) screen->SetTopCoinState(isTop, false, 0);
}

}  // namespace game
