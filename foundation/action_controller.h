#pragma once
// The rule engine's event hub: code announces a named event with a context (Broadcast); the
// steps registered for it and the steps of the rules that fire run one after another, each
// handed the next one to call when it is done (across frames if need be), then the
// completion is reported. A broadcast made while a chain runs joins it: its steps run after
// the steps already waiting, then its completion, and the first broadcast's completion last.
//
// The game never starts the engine: no rule table is loaded and nothing broadcasts but the
// test component TestActionFun.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/resettable.h"
#include "engine/ui/ui_event.h"
#include "foundation/action_data.h"
#include "foundation/expression_helper.h"
#include "foundation/singleton.h"

namespace game {

// A step: it is called with the next step, which it must call once when done. Two steps are
// the same when they name the same target and operation (RemoveGameAction finds them so).
struct GameAction {
  const void* target = nullptr;
  std::string operation;
  std::function<void(std::function<void()>)> run;
  bool operator==(const GameAction& o) const {
    return target == o.target && operation == o.operation;
  }
};

class ActionController : public Singleton<ActionController> {
 public:
  ~ActionController() override;
  // Once: listens for the game's restart and empties the rules, steps and the running chain.
  void InitAction();
  // Loads no rules.
  void ReadData() {}
  void Broadcast(const std::string& type, std::function<void()> onComplete,
                 const GameContext* gameData);

  void AddGameAction(const std::string& eventName, GameAction action, bool isFirst);
  // isLastIndex false puts the step in front of the steps already there.
  void AddGameAction(const std::string& eventName, GameAction action, bool isFirst,
                     bool isLastIndex);
  void AddEndGameAction(const std::string& eventName, GameAction action);
  // The first equal step of each of the three tables of the event.
  void RemoveGameAction(const std::string& eventName, const GameAction& action);

  void SetCounter(const std::string& popname, int32_t num) { PopCounterDic[popname] = num; }
  int32_t GetCounter(const std::string& popname) const;
  // Removes the stored counter of every rule.
  void ClearActionPlayerPrefsData();
  bool ProcessingAction() const { return processingAction_; }

  // The restart event InitAction listens to: the interface's registration points it at
  // GameLoadManager::OnGameRestart (a layer above); unset (this layer tested alone), the rule
  // engine listens to RestartNotice().
  static inline engine::Resettable<std::function<engine::UIEvent<>&()>> RestartEvent;
  static engine::UIEvent<>& RestartNotice();

  std::map<std::string, std::vector<ActionData>> eventDic;
  std::map<std::string, std::vector<GameAction>> firstActionList;
  std::map<std::string, std::vector<GameAction>> lastActionList;
  std::map<std::string, std::vector<GameAction>> endActionList;
  std::deque<std::function<void(std::function<void()>)>> activeActionList;
  bool isProcessing = false;
  std::map<std::string, int32_t> PopCounterDic;
  bool isInit = false;

 protected:
  void Init() override {}

 private:
  void DoAction(std::function<void()> onComplete, bool isCircle);
  void OnGameRestart();
  static engine::UIEvent<>& RestartSource();

  bool processingAction_ = false;
  engine::UIEvent<>* restartEvent_ = nullptr;  // the one listened to
  int restartListener_ = 0;
};

}  // namespace game
