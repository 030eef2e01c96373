#pragma once
// What the game director asks of the screens, menus and side modes built in the folders above
// it (the level screen, its popups and results, the menu and its pages, the events, missions
// and limit missions). Each folder fills its slots when its object wakes and
// empties them when it goes; while a slot is empty the director takes the fallback written
// beside it and the console says once which answer was missing, so a start or a return home
// never hangs on a screen that is not there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/resettable.h"
#include "engine/data/date_time.h"
#include "foundation/game_define.h"

namespace game {

struct LevelData;
struct LimitMissionData;
struct ChallengeTypeData;
struct EventData;
struct SingleMapInfo;

// Which list the home page shows.
enum class HomePage : int32_t { None = 0, Cat = 1, Normal = 2 };

template <class F>
using DirectorSlot = engine::Resettable<std::function<F>>;

class DirectorHooks {
 public:
  // The level screen (UIGamePlay). Its show and close go through the panel manager (they are
  // the panel's own); these are the rest.
  static inline DirectorSlot<void()> GamePlayStartPlay;       // the level record starts at once
  static inline DirectorSlot<float()> GamePlayTotalUsedTime;  // seconds since play started
  static inline DirectorSlot<void(int64_t, int64_t, float, float)> GamePlayUpdateCoinWithTime;
  static inline DirectorSlot<void(ToolType)> GamePlayCollectTools;  // nothing
  static inline DirectorSlot<void()> GamePlayResetInterAdTime;      // nothing
  static inline DirectorSlot<void(bool)> GamePlayResetInterAdNew;   // nothing
  static inline DirectorSlot<bool()> GamePlayCanShowPopRate;        // false
  static inline DirectorSlot<engine::Vec3()> GamePlayCoinIconPos;   // the menu's coin icon
  static inline DirectorSlot<bool()> IsInToturial;                  // false

  // The level's popups. Start popups fall back to starting play at once; results to the
  // return home; the time-out popup to the refusal it offers.
  static inline DirectorSlot<void()> ShowStartInfo, ShowStartGrayInfo, ShowLimitMissionStartInfo;
  static inline DirectorSlot<void(const LevelData*, GameType)> ShowResult;
  static inline DirectorSlot<void(GameType)> ShowCatResult;
  static inline DirectorSlot<void(float)> ShowEventResult;
  static inline DirectorSlot<void(const LimitMissionData*, bool, std::function<void()>)>
      ShowLimitMission;
  static inline DirectorSlot<void()> ShowTimeOut;

  // The menu (MenuController) and its pages; all fall back to nothing.
  static inline DirectorSlot<void(bool, bool)> SetMenuGroup;
  static inline DirectorSlot<void(MENUBTN, const std::string&, std::function<void()>, bool)>
      ForceSwitchToMenu;
  static inline DirectorSlot<void()> UpdateMissionTips;
  static inline DirectorSlot<void(int64_t, int64_t, float, float)> MenuUpdateCoinWithTime;
  static inline DirectorSlot<engine::Vec3()> MenuCoinIconPos;  // the world origin
  static inline DirectorSlot<void()> HomeUpdateMapInfo, ChallengeUpdateMapInfo,
      PremiumForceUpdateInfo;
  // The event page's rebuild (fallback: the page events are chosen again without a page).
  static inline DirectorSlot<void()> EventUpdateInfo;
  static inline DirectorSlot<HomePage()> HomeCurPage;  // Normal
  static inline DirectorSlot<void(engine::DateTime)> DailyRefreshInfo;
  // The calendar model: the ID of today's calendar level, none when the table has none.
  static inline DirectorSlot<std::optional<std::string>()> TodayDailyID;
  // The event page's redraw of an event's sub-levels (fallback: the model draws and
  // predownloads without a page).
  static inline DirectorSlot<void(std::shared_ptr<EventData>)> EventRefreshSubLevel;
  // The mode chooser; without it a map opens in Find.
  static inline DirectorSlot<void(const LevelData&, const SingleMapInfo&, float, float)>
      ChoiceGameShowUI;
  static inline DirectorSlot<void(bool)> ChoiceGameSetCanClick;
  static inline DirectorSlot<void(const ChallengeTypeData&)> ChallengeLevelShowUI;
  // Login bonus: the callback runs when the panel closes (at once without a panel).
  static inline DirectorSlot<void(std::function<void()>)> DailyBonusShowUI;
  // The event invitation; its start button calls InitPlayEvent and StartEventPlay.
  static inline DirectorSlot<void(std::shared_ptr<EventData>)> EventPopShowUI;

  // Missions and limit missions (the events' model is asked directly).
  static inline DirectorSlot<void(MissionType, int32_t)> OnMissionUpdate;
  // Opens the missions panel; the callback when it closes (at once without a panel).
  static inline DirectorSlot<void(std::function<void()>)> ShowMissionUI;
  static inline DirectorSlot<void(int32_t)> FinisLimitMission;

  // Runs a slot, or says once that it is missing and gives `fallback`.
  template <class R, class... A, class... P>
  static R Ask(DirectorSlot<R(A...)>& slot, const char* name, R fallback, P&&... args) {
    if (slot) return (*slot)(std::forward<P>(args)...);
    Missing(name);
    return fallback;
  }
  template <class... A, class... P>
  static bool Run(DirectorSlot<void(A...)>& slot, const char* name, P&&... args) {
    if (slot) {
      (*slot)(std::forward<P>(args)...);
      return true;
    }
    Missing(name);
    return false;
  }
  static void Missing(const std::string& slot);
};

}  // namespace game
