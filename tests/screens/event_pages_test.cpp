// The event pages' pure rules: the order of the cards (a pairwise rule that can form a cycle),
// the single card's scale for a screen, and the level screen's sub-level pips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/date_time.h"
#include "engine/ui/canvas_group.h"
#include "screens/sub_level_ui_item.h"
#include "screens/ui_event.h"
#include "screens/ui_event_new.h"
#include "tests/support/runtime_fixture.h"

namespace game {
namespace {

engine::DateTime At(int y, int mo, int d) {
  return engine::DateTime::FromParts(y, mo, d, 0, 0, 0).value();
}

// An event with a yearly window from `start` to `end` ("dd/MM/yyyy HH:mm:ss").
std::shared_ptr<EventData> Event(const std::string& id, const std::string& start,
                                 const std::string& end) {
  auto e = std::make_shared<EventData>();
  e->ID = id;
  e->curTime = std::make_shared<EventTimeTriggerData>();
  e->curTime->StartTime = start;
  e->curTime->EndTime = end;
  return e;
}

std::vector<std::string> Ids(const std::vector<std::shared_ptr<EventData>>& list) {
  std::vector<std::string> ids;
  for (const auto& e : list) ids.push_back(e ? e->ID : "(none)");
  return ids;
}

TEST(EventPageOrder, RunningByHigherIdThenWaitingBySoonerStart) {
  // 1 March: 4 and 12 run (their next starts a year away), 7 starts in 10 days, 3 in 100.
  auto running4 = Event("4", "01/02/2024 00:00:00", "31/03/2024 23:59:59");
  auto running12 = Event("12", "15/02/2024 00:00:00", "15/03/2024 23:59:59");
  auto soon = Event("7", "11/03/2024 00:00:00", "20/03/2024 23:59:59");
  auto later = Event("3", "09/06/2024 00:00:00", "20/06/2024 23:59:59");
  std::vector<std::shared_ptr<EventData>> list{later, running4, soon, running12};
  UIEventNew::SortEvents(list, At(2027, 3, 1));
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"12", "4", "7", "3"}));
}

TEST(EventPageOrder, ACycleOfTheRuleStillGivesEveryCardOnce) {
  // Running A (ID 12, next start in 265 days), running B (ID 9, in 355 days), waiting W (in 300
  // days): B before W, W before A, A before B. Every starting order must end with the same
  // three cards, each once.
  const engine::DateTime now = At(2027, 1, 10);
  auto a = Event("12", "02/10/2024 00:00:00", "20/01/2025 23:59:59");  // 265 d to 2 Oct
  auto b = Event("9", "01/01/2024 00:00:00", "31/01/2024 23:59:59");   // 355 d to 1 Jan
  auto w = Event("20", "06/11/2024 00:00:00", "30/11/2024 23:59:59");  // 300 d to 6 Nov
  ASSERT_TRUE(a->curTime->IsInTime(now) && b->curTime->IsInTime(now));
  ASSERT_FALSE(w->curTime->IsInTime(now));
  const auto ka = UIEventNew::KeyOf(*a, now), kb = UIEventNew::KeyOf(*b, now),
             kw = UIEventNew::KeyOf(*w, now);
  ASSERT_TRUE(UIEventNew::ComesBefore(kb, kw) && UIEventNew::ComesBefore(kw, ka) &&
              UIEventNew::ComesBefore(ka, kb));

  std::vector<std::shared_ptr<EventData>> start{a, b, w};
  std::sort(start.begin(), start.end());
  do {
    auto list = start;
    // Many copies make a long run of the cycle for the sort to walk through.
    for (int i = 0; i < 20; ++i) list.insert(list.end(), start.begin(), start.end());
    UIEventNew::SortEvents(list, now);
    ASSERT_EQ(list.size(), 63u);
    for (const auto& e : {a, b, w}) EXPECT_EQ(std::count(list.begin(), list.end(), e), 21);
  } while (std::next_permutation(start.begin(), start.end()));
}

TEST(EventPageOrder, AnIdThatIsNoNumberCountsAsZero) {
  auto named = Event("winter", "01/01/2024 00:00:00", "31/12/2024 23:59:59");
  auto one = Event("1", "01/01/2024 00:00:00", "31/12/2024 23:59:59");
  std::vector<std::shared_ptr<EventData>> list{named, one, nullptr};
  UIEventNew::SortEvents(list, At(2027, 5, 5));
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"1", "winter"}));  // and the empty entry gone
}

TEST(EventPageScale, TheSingleCardShrinksOnlyOnScreensWiderThanNineBySixteen) {
  struct Case {
    float w, h, banner, scale;
  } cases[] = {
      {2400, 1080, 150, (960 - 150) / 836.0f},  // 20:9 held sideways
      {1080, 1920, 150, 1},                     // exactly 9:16
      {1080, 2400, 150, 1},                     // taller than 9:16
      {1440, 1920, 0, 1},                       // wider, no banner: clamped to 1
      {1440, 1920, 300, 660 / 836.0f},
      {1440, 1920, 2000, 0},  // a banner taller than the room: clamped to 0
      {1080, 0, 150, 1},      // no screen yet
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UIEvent::CardScale(c.w, c.h, c.banner), c.scale) << c.w << "x" << c.h;
}

class SubLevelPips : public testing_support::RuntimeTest {
 protected:
  SubLevelUIItem* Pip(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    auto* fill = engine::GameObject::Create("Fill", go);
    auto* pip = go->AddComponent<SubLevelUIItem>();
    pip->FillImageGroup = fill->AddComponent<engine::CanvasGroup>();
    return pip;
  }
};

TEST_F(SubLevelPips, PassedFullCurrentFaintLaterEmptyAndOnlyTheCurrentOneFills) {
  std::vector<SubLevelUIItem*> pips;
  for (int i = 0; i < 5; ++i) pips.push_back(Pip("Pip" + std::to_string(i)));
  for (int i = 0; i < 5; ++i) pips[i]->InitLevelInfo(i, 2);
  const float start[] = {1, 1, 0.1f, 0, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(pips[i]->Fill(), start[i]) << i;
    EXPECT_TRUE(pips[i]->gameObject()->activeSelf());
  }
  for (auto* p : pips) p->UpdateSubLevelInfo(2, 4.0f / 8.0f);
  const float half[] = {1, 1, 0.55f, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(pips[i]->Fill(), half[i]) << i;

  struct Case {
    float progress, fill;
  } cases[] = {{0, 0.1f},
               {1, 1},
               {3, 1},
               {-2, 0.1f},
               {std::numeric_limits<float>::quiet_NaN(), 0.1f},  // found / 0 from a caller
               {std::numeric_limits<float>::infinity(), 0.1f}};
  for (const Case& c : cases) {
    pips[2]->UpdateSubLevelInfo(2, c.progress);
    EXPECT_FLOAT_EQ(pips[2]->Fill(), c.fill) << c.progress;
  }

  pips[4]->Hide();
  EXPECT_FALSE(pips[4]->gameObject()->activeSelf());
  EXPECT_EQ(pips[4]->Level(), -1);
  pips[4]->UpdateSubLevelInfo(-1, 1);  // a hidden pip answers to no sub-level
  EXPECT_FLOAT_EQ(pips[4]->Fill(), 0);
}

}  // namespace
}  // namespace game
