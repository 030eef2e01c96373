#pragma once
// The calendar page and the login bonus in the booted game scene on a set clock (a returning
// player at level 3, on 28 December 2026 at 10:00 unless a test says otherwise).

#include <functional>
#include <optional>
#include <string>

#include "engine/data/clock.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/prefs_constant_var.h"
#include "gameplay/director_hooks.h"
#include "menu/daily_controller.h"
#include "menu/menu_controller.h"
#include "menu/ui_daily.h"
#include "menu/ui_daily_bonus.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/level_play.h"

namespace testing_support {

inline engine::DateTime At(int32_t y, int32_t m, int32_t d, int32_t h = 0, int32_t min = 0) {
  return *engine::DateTime::FromParts(y, m, d, h, min, 0);
}

class DailyWindowsTest : public GameSceneScenario {
 protected:
  // Boots at `now`; `beforeBoot` may write stored keys first. The login bonus keeps out of the
  // way unless `realBonus`.
  void Start(engine::DateTime now, const std::function<void()>& beforeBoot = nullptr,
             bool realBonus = false) {
    engine::Clock::Set(now);
    Returning(3);
    if (!realBonus)
      game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    if (beforeBoot) beforeBoot();
    Boot();
    daily = game::DailyController::Instance();
    ASSERT_TRUE(daily);
    if (!realBonus) {
      ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
      DeclineEventInvitation();
    }
  }
  void TearDown() override {
    game::DataReader::SetBundleTableLoader(nullptr);  // tables a test put in place of the demo's
    GameSceneScenario::TearDown();
    engine::Clock::Unset();
  }
  game::UIDaily* Page() const { return dynamic_cast<game::UIDaily*>(manager->ui_daily.Get()); }
  // The Daily page chosen at the bottom bar, and its slide ended.
  void OpenDailyPage() {
    auto* menu = game::MenuController::Instance();
    ASSERT_TRUE(menu);
    menu->OnClickMenuBtmBtn(game::MENUBTN::Daily, nullptr);
    ASSERT_TRUE(Pump([&] { return !menu->IsMoveing(); }, 120));
    Frames(2);
    ASSERT_TRUE(Page() && Page()->isShow);
  }
  static bool On(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.5f; }
  // The shown cell of a date in either month block, or none.
  game::DailyUIItem* CellOf(engine::DateTime day) const {
    for (auto& block : Page()->allMonth) {
      if (!block || !block->IsShow) continue;
      for (game::DailyUIDoubleItem* row : block->doubleItems)
        for (game::DailyUIItem* cell : {row->MapItem1.Get(), row->MapItem2.Get()})
          if (cell && cell->gameObject()->activeInHierarchy() && On(cell->curGroup) &&
              cell->curDateDay == day)
            return cell;
    }
    return nullptr;
  }
  engine::ScrollRect* List() const { return Page()->allMonth[0]->curWrapCon->curScrollRect.Get(); }
  // The list content moved to `y` units down from its top; the scroll view reports the move.
  void ScrollTo(float y) {
    auto* content = Page()->allMonth[0]->curWrapCon->AreaRect.Get();
    content->SetAnchoredPosition({0, y});
    Frames(1);
  }
  void SetInt(const std::string& key, int32_t v) { prefs().SetValueInt(key, v, true); }
  // A design table read in place of the demo's (the rest stay), before the game starts.
  static void UseTable(const std::string& table, std::string csv) {
    UseDesignTable(table, std::move(csv));
  }

  game::DailyController* daily = nullptr;
};

}  // namespace testing_support
