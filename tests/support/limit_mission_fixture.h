#pragma once
// A returning player on the demo world in level 2's Find map, which holds two limit-mission
// items: the steps that open a limit mission by its item, enter its bonus map and finish it,
// and what the popup and the countdown button show.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "features/limit_mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "screens/limit_mission_item.h"
#include "screens/ui_game_play.h"
#include "screens/ui_limit_mission.h"
#include "screens/ui_limit_mission_start_info.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/host_events.h"
#include "tests/support/video_answers.h"

namespace testing_support {

class LimitMissionFixture : public GameSceneScenario {
 protected:
  static constexpr int32_t kLevel = 2;  // its first mission pays 40 coins

  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 10, 10, 0, 0));
    host->SetAnswer("internalIsVideoAdsReady", 1);
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
    Returning(3);
    game::UserInfor::SetCoin(10);
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    Boot();
    ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
    Frames(30);
    DeclineEventInvitation();
    limits = game::LimitMissionController::Instance();
    ASSERT_NE(limits, nullptr);
  }
  void TearDown() override {
    engine::Clock::Unset();
    GameSceneScenario::TearDown();
  }

  // Level 2's Find map, playing.
  void PlayFindLevel() {
    director->StartLevel(game::DataManager::GetLevelDataByID(kLevel), false);
    ASSERT_TRUE(Pump([&] { return Playing(); }));
    Frames(60);
    ASSERT_EQ(director->curGameType, game::GameType::Find);
    ASSERT_FALSE(map->AllLimitMissionItems.empty());
  }
  // The player taps a limit-mission item in the open part of the map; its offer opens.
  void FindTheItem() {
    engine::GameObject* item = nullptr;
    for (const auto& ref : map->AllLimitMissionItems)
      if (ref && !item && map->IsInUnlockMap(ref->transform()->position())) item = ref.Get();
    ASSERT_NE(item, nullptr) << map->AllLimitMissionItems.size() << " items, none open";
    TapItem(item);
    ASSERT_TRUE(Pump([&] { return Popup() && Popup()->isShow; }, 60));
    Frames(30);
  }
  // From the offer, Go: the bonus map behind the cloud, then its rules popup.
  void GoToBonusMap() {
    ASSERT_TRUE(Tap(Popup()->StartBtn.Get()));
    ASSERT_TRUE(Pump([&] { return Playing() && Rules(); }));
    ASSERT_EQ(director->curGameType, game::GameType::LimitMission);
    Frames(30);
  }
  void StartBonusMap() {
    ASSERT_TRUE(Tap(Rules()->startBtn.Get()));
    Frames(30);
    ASSERT_EQ(Rules(), nullptr);
  }
  // A finished bonus map: its reward view open and its give-up button up.
  void FinishBonusMap() {
    FindTheItem();
    GoToBonusMap();
    StartBonusMap();
    director->GameFinished(0);
    ASSERT_TRUE(Pump([&] { return Popup() && Popup()->isShow && Popup()->IsFinish; }, 60));
    Frames(90);
  }
  void Answer(bool finished) {
    AnswerVideo(*host, finished, [this](int n) { Frames(n); });
  }
  bool BackInFindLevel() {
    return Playing() && director->curGameType == game::GameType::Find && !Popup()->isShow;
  }

  bool Tap(engine::Component* c) {
    const bool tapped = c && ui.TapObject(c->gameObject());
    Frames(1);
    return tapped;
  }
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.99f; }
  game::UILimitMission* Popup() const {
    return manager->CachedPanel<game::UILimitMission>("LimitMissionPanel");
  }
  game::UILimitMissionStartInfo* Rules() const {
    auto* p = manager->CachedPanel<game::UILimitMissionStartInfo>("LimitMissionStartInfoPanel");
    return p && p->gameObject()->activeSelf() ? p : nullptr;
  }
  game::UIGamePlay* Screen() const {
    return manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  }
  game::LimitMissionItem* Button() const { return game::LimitMissionItem::OfLevelScreen(); }
  bool Sent(const std::string& text) const {
    auto events = AnalyticsEvents(*host);
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }
  // The level's record as the store holds it: {MissionIndex, isOpen}, or {-1, false} for none.
  static std::pair<int32_t, bool> StoredRecord(const engine::KeyValueStore& store) {
    using Map = engine::OrderedMap<int32_t, game::SaveLimitMissionData>;
    auto read = game::MessageParser::ParseMessage<Map>(
        store.GetString(game::PrefsConstantVar::LimitMissionSaveData, ""), "test");
    if (!read || !read->contains(kLevel)) return {-1, false};
    const game::SaveLimitMissionData& r = read->find(kLevel)->second;
    return {r.MissionIndex, r.isOpen};
  }

  game::LimitMissionController* limits = nullptr;
};

}  // namespace testing_support
