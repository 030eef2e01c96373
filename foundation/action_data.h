#pragma once
// One rule of the rule engine: the event it belongs to, its condition text, and a counter of
// how often the condition held; it fires on the FirstPopUp-th time and every Frequency times
// after that (never again for a Frequency of 0).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/expression_helper.h"

namespace game {

struct ActionData {
  // Parses the condition text once (line feeds removed).
  void Init();
  // Counts and decides whether the rule fires for this event and context.
  bool CheckConditions(const std::string& eventType, const GameContext* gameContext);
  // The counter: in memory when IsLocalSave is 1, else in the key-value store.
  int32_t GetCounter() const;
  void SetCounter(int32_t counter) const;
  // "<Name>:Counter".
  std::string GetPlayerPrefsKey() const;
  // A rule does nothing of its own: it calls onComplete.
  void ExcuteAction(const std::string& type, const std::function<void()>& onComplete,
                    const GameContext* gameData);

  std::string Name;
  std::string PopUpConditions;      // the event name
  std::string JudgementConditions;  // the condition text
  std::string callback;             // carried, not read
  std::string Parameters;           // carried, not read
  int32_t Order = 0;                // carried, not read
  int32_t FirstPopUp = 0;
  int32_t Frequency = 0;
  int32_t IsUsed = 0;       // non-zero: answers only to PopUpConditions
  int32_t IsContinue = 0;   // zero: no later rule of the event is tried after this one fires
  int32_t IsReturn = 0;     // non-zero: a failed check resets the counter
  int32_t IsLocalSave = 0;  // 1: counter in memory only
  bool isInit = false;
  std::optional<ConditionMul> conditionHandler;

  template <class V>
  void Fields(V& v) {
    v("Name", Name);
    v("PopUpConditions", PopUpConditions);
    v("JudgementConditions", JudgementConditions);
    v("callback", callback);
    v("Parameters", Parameters);
    v("Order", Order);
    v("FirstPopUp", FirstPopUp);
    v("Frequency", Frequency);
    v("IsUsed", IsUsed);
    v("IsContinue", IsContinue);
    v("IsReturn", IsReturn);
    v("IsLocalSave", IsLocalSave);
  }
};

}  // namespace game
