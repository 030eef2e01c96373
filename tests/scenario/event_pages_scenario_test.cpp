// The event page of the menu played headless on the demo events: its cards in order with their
// countdowns (a running event, one across New Year, one waiting), the reward bubble and the
// rules popup, Play starting the running event at its first sub-level with the level screen's
// pips; a running card whose event ends rebuilds the page, and a waiting card whose window
// begins turns running in place.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/input/input_driver.h"
#include "features/event_controller.h"
#include "foundation/game_setting_data.h"
#include "gameplay/director_hooks.h"
#include "menu/menu_btn_item.h"
#include "menu/menu_controller.h"
#include "screens/sub_level_ui_item.h"
#include "screens/ui_event.h"
#include "screens/ui_event_new.h"
#include "screens/ui_event_pop.h"
#include "screens/ui_event_tips.h"
#include "screens/ui_game_play.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

using game::DirectorHooks;
using game::EventState;
using game::EventUIItemNew;
using game::GameState;
using game::GameType;
using game::MENUBTN;

bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

class EventPagesScenario : public GameSceneScenario {
 protected:
  // A returning player on this date; the login bonus and the missions close at once, and the
  // invitation that ends the home chain is closed by its button.
  void BootAt(int y, int mo, int d, int h, int mi, int s) {
    engine::Clock::Set(engine::DateTime::FromParts(y, mo, d, h, mi, s).value());
    Returning(3);
    Boot([] {
      DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
      DirectorHooks::ShowMissionUI = [](std::function<void()> closed) { closed(); };
    });
    page = dynamic_cast<game::UIEventNew*>(manager->ui_eventnew.Get());
    ASSERT_TRUE(page || !game::GameSettingData::IsNewEvent);
    ASSERT_TRUE(Pump([&] { return Invitation() && Invitation()->closeBtn; }, 300));
    Frames(20);
    ASSERT_TRUE(ui.TapObject(Invitation()->closeBtn->gameObject()));
    ASSERT_TRUE(Pump([&] { return !Invitation(); }, 120));
  }
  game::UIEventPop* Invitation() const {
    auto* pop = manager->CachedPanel<game::UIEventPop>("EventPopPanel");
    return pop && pop->gameObject()->activeInHierarchy() ? pop : nullptr;
  }
  void OpenEventPage() {
    auto* menu = game::MenuController::Instance();
    ASSERT_TRUE(
        ui.TapObject(menu->BtmBtnList[static_cast<size_t>(MENUBTN::Event) - 1]->gameObject()));
    ASSERT_TRUE(Pump([&] { return !menu->IsMoveing(); }, 120));
    ASSERT_EQ(director->CurrentGameState(), GameState::Event);
    Frames(30);  // the pictures arrive
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> ids;
    for (const auto& e : page->EventList) ids.push_back(e->ID);
    return ids;
  }
  EventUIItemNew* Card(const std::string& id) const {
    for (EventUIItemNew* card : page->ItemList)
      if (card && card->curData && card->curData->ID == id &&
          card->gameObject()->activeInHierarchy())
        return card;
    return nullptr;
  }
  static float Alpha(const engine::Ref<engine::CanvasGroup>& g) { return g ? g->alpha : -1; }

  game::UIEventNew* page = nullptr;
};

TEST_F(EventPagesScenario, CardsShowTheirCountdownsAndPlayStartsTheRunningEvent) {
  BootAt(2026, 12, 28, 10, 0, 0);
  OpenEventPage();
  // Running events first, the higher ID first; the waiting one last.
  ASSERT_EQ(Shown(), (std::vector<std::string>{"5", "4", "2"}));
  EventUIItemNew* newYear = Card("5");
  EventUIItemNew* running = Card("4");
  ASSERT_TRUE(newYear && running);
  EXPECT_EQ(newYear->curState, EventState::Start);
  EXPECT_TRUE(StartsWith(newYear->timeText->text(), "8d 13h 59m")) << newYear->timeText->text();
  EXPECT_TRUE(StartsWith(running->timeText->text(), "3d 13h 59m")) << running->timeText->text();
  EXPECT_EQ(newYear->eventNameText->text(), "Winter Feast");
  EXPECT_EQ(newYear->eventInfoText->text(), "Complete 3 levels to win great rewards!");
  EXPECT_GT(Alpha(newYear->StartGroup), 0.99f);
  EXPECT_LT(Alpha(newYear->WaitGroup), 0.01f);
  EXPECT_GT(Alpha(newYear->mapImageUI->PicGroup), 0.5f);
  EXPECT_FALSE(newYear->mapImageUI->mIsGrayImage);
  Shot("event_page_running");

  // The reward bubble: a box opens it, the same box closes it.
  ASSERT_TRUE(ui.TapObject(newYear->BoxBtns[1]->gameObject()));
  ASSERT_NE(page->RewardTips(), nullptr);
  EXPECT_TRUE(page->RewardTips()->tipsInfoPopUp->IsShowTips);
  Frames(20);
  Shot("event_page_box_bubble");
  ASSERT_TRUE(ui.TapObject(newYear->BoxBtns[1]->gameObject()));
  EXPECT_FALSE(page->RewardTips()->tipsInfoPopUp->IsShowTips);
  Frames(30);

  // The rules popup of a running card; the back key closes it.
  ASSERT_TRUE(ui.TapObject(newYear->tipsBtn->gameObject()));
  auto* rules = manager->CachedPanel<game::UIEventTips>("EventTipsPanel");
  ASSERT_TRUE(rules && rules->gameObject()->activeInHierarchy());
  EXPECT_EQ(rules->levelInfoText->text(),
            "Complete <material=outline c=#81415B x=2 y=-2><color=#FAEB3E>3 Levels</color>"
            "</material>");
  EXPECT_NE(rules->boxInfoText[0]->text().find(">5 minutes<"), std::string::npos);
  EXPECT_NE(rules->boxInfoText[1]->text().find(">10 minutes<"), std::string::npos);
  Frames(30);
  Shot("event_rules");
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  ASSERT_TRUE(Pump([&] { return !manager->CachedPanel<game::UIEventTips>("EventTipsPanel"); }, 60));

  // The waiting card further down: grey, counting to its start; its boxes and rules do nothing.
  ui.Drag({kSceneW / 2.0f, 250}, {kSceneW / 2.0f, 650}, 12);
  Frames(60);
  EventUIItemNew* waiting = Card("2");
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->curState, EventState::WaitStart);
  EXPECT_LT(Alpha(waiting->StartGroup), 0.01f);
  EXPECT_GT(Alpha(waiting->WaitGroup), 0.99f);
  EXPECT_EQ(waiting->mapImageUI->mGrayState, 2);
  EXPECT_TRUE(StartsWith(waiting->WaitTimeText->text(), "154d 13h 59m"))
      << waiting->WaitTimeText->text();
  Shot("event_page_waiting");
  waiting->OnClickTips();
  EXPECT_EQ(manager->CachedPanel<game::UIEventTips>("EventTipsPanel"), nullptr);
  waiting->OnClickBox(0);
  EXPECT_FALSE(page->RewardTips()->tipsInfoPopUp->IsShowTips);
  for (int i = 0; i < 2; ++i) {
    ui.Drag({kSceneW / 2.0f, 650}, {kSceneW / 2.0f, 250}, 12);
    Frames(60);
  }

  // Play on the New-Year card starts event 5 at the first sub-level the card drew.
  auto* events = game::EventController::Instance();
  newYear = Card("5");
  ASSERT_NE(newYear, nullptr);
  const auto* drawn = events->SubLevelDic.get("5");
  ASSERT_TRUE(drawn && !drawn->empty());
  const auto first = drawn->front();
  ASSERT_TRUE(ui.TapObject(newYear->PlayBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  EXPECT_EQ(director->curGameType, GameType::Event);
  ASSERT_TRUE(events->curEventData);
  EXPECT_EQ(events->curEventData->ID, "5");
  EXPECT_EQ(events->curEventSubLevel, 0);
  EXPECT_EQ(events->GetCurEventLevelData(), first);

  // The level screen's pips: three sub-levels, the first one current and faint.
  auto* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_NE(screen, nullptr);
  std::vector<game::SubLevelUIItem*> pips;
  for (const auto& pip : screen->levelItems)
    if (pip && pip->activeSelf()) pips.push_back(pip->GetComponent<game::SubLevelUIItem>());
  ASSERT_EQ(pips.size(), 3u);
  for (auto* pip : pips) ASSERT_NE(pip, nullptr);
  EXPECT_FLOAT_EQ(pips[0]->Fill(), 0.1f);
  EXPECT_FLOAT_EQ(pips[1]->Fill(), 0);
  EXPECT_FLOAT_EQ(pips[2]->Fill(), 0);
  Frames(30);
  TapItem(map->AllItems.front().Get());
  ASSERT_TRUE(Pump([&] { return map->AllFindCount == 1 && pips[0]->Fill() > 0.1f; }, 300));
  EXPECT_NEAR(pips[0]->Fill(), 0.1f + 0.9f / static_cast<float>(map->AllCount), 1e-4f);
  EXPECT_FLOAT_EQ(pips[1]->Fill(), 0);
  Shot("event_level_pips");
}

TEST_F(EventPagesScenario, ARunningCardWhoseEventEndsRebuildsThePage) {
  // The New-Year window ends at 23:59:59 on 5 January; page 1 runs event 1 by then.
  BootAt(2027, 1, 5, 23, 59, 35);
  ASSERT_EQ(Shown(), (std::vector<std::string>{"5", "1", "2"}));
  EventUIItemNew* ending = Card("5");
  ASSERT_NE(ending, nullptr);
  EXPECT_TRUE(StartsWith(ending->timeText->text(), "0h 0m ")) << ending->timeText->text();
  // The ordinary page has no other window: its card goes.
  ASSERT_TRUE(Pump([&] { return page->MaxCount == 2; }, 60 * 40));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Card("5"), nullptr);
  EXPECT_GE(engine::Clock::Now(), engine::DateTime::FromParts(2027, 1, 6, 0, 0, 0).value());
}

TEST_F(EventPagesScenario, AWaitingCardWhoseWindowBeginsTurnsRunningInPlace) {
  BootAt(2027, 5, 31, 23, 59, 45);
  ASSERT_EQ(Shown(), (std::vector<std::string>{"1", "2"}));
  EventUIItemNew* waiting = Card("2");
  ASSERT_NE(waiting, nullptr);
  ASSERT_EQ(waiting->curState, EventState::WaitStart);
  ASSERT_TRUE(Pump([&] { return waiting->curState == EventState::Start; }, 60 * 40));
  // Refilled as running, without a rebuild: a rebuild would put the higher ID first.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Card("2"), waiting);
  EXPECT_GT(Alpha(waiting->StartGroup), 0.99f);
  EXPECT_FALSE(waiting->mapImageUI->mIsGrayImage);
  Frames(2);
  EXPECT_TRUE(StartsWith(waiting->timeText->text(), "29d 23h 59m")) << waiting->timeText->text();
}

TEST_F(EventPagesScenario, TheSingleCardPageShowsTheFirstRunningPageEvent) {
  game::GameSettingData::IsNewEvent = false;
  BootAt(2026, 12, 28, 10, 0, 0);
  auto* single = dynamic_cast<game::UIEvent*>(manager->ui_event.Get());
  ASSERT_TRUE(single && single->curEvent);
  OpenEventPage();
  game::EventUIItem* card = single->curEvent.Get();
  ASSERT_TRUE(card->curData);
  EXPECT_EQ(card->curData->ID, "4");  // page 1 comes first
  EXPECT_EQ(card->curState, EventState::Start);
  EXPECT_EQ(card->eventNameText->text(), "Cartoon Town");
  EXPECT_FLOAT_EQ(card->eventNameText->rectTransform()->anchoredPosition().y,
                  game::EventUIItem::kRunningTitleY);
  EXPECT_EQ(card->eventInfoText->text(), "3 levels");
  EXPECT_EQ(card->boxInfoText[0]->text(), "Complete within <color=#f75049>5</color> minutes");
  EXPECT_EQ(card->boxInfoText[1]->text(), "Complete within <color=#f75049>10</color> minutes");
  EXPECT_EQ(card->boxInfoText[2]->text(), "Complete all levels");
  EXPECT_TRUE(StartsWith(card->timeText->text(), "3d 13h 59m")) << card->timeText->text();
  Shot("event_single_card");

  // One bubble for the card: another box moves it there.
  ASSERT_TRUE(ui.TapObject(card->BoxBtns[0]->gameObject()));
  ASSERT_TRUE(card->uiRewardTipsPop);
  EXPECT_TRUE(card->uiRewardTipsPop->tipsInfoPopUp->IsShowTips);
  ASSERT_TRUE(ui.TapObject(card->BoxBtns[2]->gameObject()));
  EXPECT_TRUE(card->uiRewardTipsPop->tipsInfoPopUp->IsShowTips);
  EXPECT_EQ(card->curTipShowIndex, 2);
  Frames(20);
  Shot("event_single_card_bubble");
}

}  // namespace
}  // namespace testing_support
