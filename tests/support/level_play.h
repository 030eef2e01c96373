#pragma once
// Small reads and taps of a level in play, for scenario tests: the level screen, a flight
// under way, a screen point on the map away from every item, and a design table put in place
// of the demo's.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_driver.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_controller.h"
#include "interface/fly_item.h"
#include "interface/ui_effect_manager.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/ui_driver.h"

namespace testing_support {

// The icon of the interface effects still on its way, or none.
inline game::FlyItem* FlightUnderWay() {
  game::UIEffectManager* fx = game::UIEffectManager::Instance();
  if (!fx) return nullptr;
  for (const auto& f : fx->FlyItemsList)
    if (f && f->IsFlying()) return f.Get();
  return nullptr;
}

// A screen point over the map, away from every item and every button.
inline engine::Vec2 EmptyMapPoint() {
  game::CameraController* camera = game::CameraController::Instance();
  game::MapController* map = game::MapController::Instance();
  std::vector<engine::Vec2> items;
  for (const auto& ref : map->AllItems)
    if (ref) items.push_back(camera->GetMapWorldToScreenPoint(ref->transform()->position()));
  for (float y = kSceneH * 0.45f; y < kSceneH * 0.7f; y += 12)
    for (float x = kSceneW * 0.2f; x < kSceneW * 0.8f; x += 12) {
      bool clear = true;
      for (engine::Vec2 p : items) clear = clear && std::hypot(p.x - x, p.y - y) > 60;
      if (clear) return {x, y};
    }
  ADD_FAILURE() << "no empty point on the map";
  return {kSceneW * 0.5f, kSceneH * 0.6f};
}

// The screen point of an interface object, or the origin (and a failure) when it has none.
inline engine::Vec2 ScreenPointOf(engine::GameObject* go) {
  engine::Vec2 p{};
  EXPECT_TRUE(go && UiDriver::ScreenCenterOf(go, p));
  return p;
}

// The demo's design table read from the sources, for a test to change a line of it.
inline std::string DemoTable(const std::string& name) {
  std::ifstream in(std::string(SPYGLASS_SOURCE_DIR) + "/assets/Data/" + name + ".csv");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

// `csv` read in place of the design table `table` from now on (the tables are read again);
// the caller sets the loader back to none when it ends.
inline void UseDesignTable(const std::string& table, std::string csv) {
  game::DataReader::SetBundleTableLoader(
      [table, csv](const std::string& name) -> std::optional<std::string> {
        if (name != table) return std::nullopt;
        return csv;
      });
  game::DataManager::ClearAllData();
  game::DataManager::InitData(nullptr);
}

}  // namespace testing_support
