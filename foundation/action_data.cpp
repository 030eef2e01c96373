/*
 * Decides when a rule fires, from its condition and a counter of how often that condition held.
 * Init prepares conditionHandler, so it belongs before the first CheckConditions. The counter
 * lives under one key, in ActionController's memory or in the player prefs.
 */
#include "foundation/action_data.h"

#include <algorithm>

#include "engine/data/format.h"
#include "foundation/action_controller.h"
#include "foundation/playerprefs_manager.h"

namespace game {

void ActionData::Init() {
  if (isInit) return;
  isInit = true;
  // The field itself is changed, and text assigned after the first Init is not parsed.
  std::erase(JudgementConditions, '\n');
  conditionHandler = ExpressionHelper::Instance()->ParseCondition(JudgementConditions);
}

bool ActionData::CheckConditions(const std::string& eventType, const GameContext* gameContext) {
  // Another event's name leaves the counter untouched, even with IsReturn set.
  if (IsUsed != 0 && PopUpConditions != eventType) return false;
  if (!ExpressionHelper::Instance()->CheckCondition(conditionHandler, gameContext, false)) {
    if (IsReturn != 0) SetCounter(0);
    return false;
  }
  // Held in 64 bits so a counter at the top of its range stays there instead of wrapping.
  const int64_t counter = std::min<int64_t>(int64_t{GetCounter()} + 1, INT32_MAX);
  // Stored before the decision, so checks that do not fire count too.
  SetCounter(static_cast<int32_t>(counter));
  // FirstPopUp 2 with Frequency 3 fires at counts 2, 5 and 8.
  if (counter == FirstPopUp) return true;
  return counter > FirstPopUp && Frequency != 0 && (counter - FirstPopUp) % Frequency == 0;
}

int32_t ActionData::GetCounter() const {
  if (IsLocalSave == 1) return ActionController::Instance()->GetCounter(GetPlayerPrefsKey());
  return PlayerprefsManager::Instance()->GetValueInt(GetPlayerPrefsKey(), 0);
}

void ActionData::SetCounter(int32_t counter) const {
  if (IsLocalSave == 1) {
    ActionController::Instance()->SetCounter(GetPlayerPrefsKey(), counter);
  } else {
    PlayerprefsManager::Instance()->SetValueInt(GetPlayerPrefsKey(), counter, false);
  }
}

// Rules with the same Name and storage kind share one counter.
std::string ActionData::GetPlayerPrefsKey() const { return Name + ":Counter"; }

void ActionData::ExcuteAction(const std::string&, const std::function<void()>& onComplete,
                              const GameContext*) {
  // In a chain this is the next step's callback, so leaving it out would stall the queue.
  if (onComplete) onComplete();
}

}  // namespace game
