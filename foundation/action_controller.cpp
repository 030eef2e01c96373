/*
 * Turns a named event into a queue of steps and runs them one by one. Broadcast copies the
 * matching steps into activeActionList in the order first, rules, last, end, then calls DoAction.
 * DoAction takes one step off the queue and gives it a callback that leads back into DoAction,
 * until the queue is empty and the completion runs. isProcessing marks a running chain, so a
 * further broadcast only adds to the queue.
 */
#include "foundation/action_controller.h"

#include <algorithm>
#include <memory>

#include "foundation/playerprefs_manager.h"

namespace game {

namespace {

// A step's next callback acts once, whatever the step does with it.
std::function<void()> Once(std::function<void()> fn) {
  // Copies of a std::function copy its captures, so the flag is shared to make one call count for
  // all copies. A second call would otherwise start another step too early.
  auto called = std::make_shared<bool>(false);
  return [called, fn = std::move(fn)] {
    if (*called) return;
    *called = true;
    if (fn) fn();
  };
}

}  // namespace

engine::UIEvent<>& ActionController::RestartNotice() {
  static engine::Resettable<engine::UIEvent<>> notice;
  return notice.get();
}

engine::UIEvent<>& ActionController::RestartSource() {
  if (RestartEvent) return RestartEvent();
  return RestartNotice();
}

ActionController::~ActionController() {
  // The listener captures `this`, so it must not outlive the controller. The pointer is null
  // before InitAction and after a restart.
  if (restartEvent_) restartEvent_->RemoveListener(restartListener_);
}

// Call it before registering rules or steps, since the first call empties those tables.
void ActionController::InitAction() {
  if (isInit) return;
  isInit = true;
  // The event's address is kept so that the listener is later removed from the same event, even if
  // RestartEvent has been changed since.
  restartEvent_ = &RestartSource();
  restartListener_ = restartEvent_->AddListener([this] { OnGameRestart(); });
  eventDic.clear();
  activeActionList.clear();
  firstActionList.clear();
  lastActionList.clear();
  endActionList.clear();
}

// Drops the queue and the in-memory counters, while rules and registered steps stay until the next
// InitAction clears them. Resetting isInit lets that call listen again; removing the listener here
// prevents a double registration.
void ActionController::OnGameRestart() {
  if (restartEvent_) restartEvent_->RemoveListener(restartListener_);
  restartEvent_ = nullptr;
  activeActionList.clear();
  PopCounterDic.clear();
  isProcessing = false;
  isInit = false;
}

void ActionController::Broadcast(const std::string& type, std::function<void()> onComplete,
                                 const GameContext* gameData) {
  processingAction_ = true;
  auto complete = [this, onComplete = std::move(onComplete)] {
    // Lowered before the caller's completion runs, so the completion can broadcast again and have
    // the flag set anew.
    processingAction_ = false;
    if (onComplete) onComplete();
  };
  auto add = [this](const std::map<std::string, std::vector<GameAction>>& table,
                    const std::string& name) {
    auto it = table.find(name);
    if (it == table.end()) return;
    // The functions are copied, so removing a registered step later does not take it out of the
    // queue.
    for (const GameAction& a : it->second) activeActionList.push_back(a.run);
  };
  add(firstActionList, type);
  if (auto it = eventDic.find(type); it != eventDic.end()) {
    for (ActionData& rule : it->second) {
      // The check also advances the rule's counter, so it must run once per broadcast.
      if (!rule.CheckConditions(type, gameData)) continue;
      // The rule runs with the context as it was broadcast.
      GameContext context = gameData ? *gameData : GameContext{};
      // The rule is captured by value, so the step does not depend on eventDic when it finally
      // runs. The lambda is mutable because ExcuteAction is not a const method.
      activeActionList.push_back([rule, type, context](std::function<void()> next) mutable {
        rule.ExcuteAction(type, next, &context);
      });
      // Rules after this one are not checked, so their counters do not advance either.
      if (rule.IsContinue == 0) break;
    }
  }
  add(lastActionList, type);
  add(endActionList, type);
  DoAction(std::move(complete), false);
}

// isCircle is true when a finished step continues the chain and false for a new broadcast. If step
// A runs with B waiting and a broadcast adds C, the queue becomes B, C, then that broadcast's
// completion.
void ActionController::DoAction(std::function<void()> onComplete, bool isCircle) {
  if (isProcessing && !isCircle) {
    // A broadcast during a run: its completion waits behind the steps it added.
    activeActionList.push_back([onComplete](std::function<void()> next) {
      if (onComplete) onComplete();
      next();
    });
    return;
  }
  isProcessing = true;
  if (activeActionList.empty()) {
    // Cleared before the completion, so a broadcast made inside it starts a chain of its own
    // instead of queueing behind one that has ended.
    isProcessing = false;
    if (onComplete) onComplete();
    return;
  }
  // Taken off the queue before it is called, because the step may broadcast or continue at once
  // and so change the queue.
  auto step = std::move(activeActionList.front());
  activeActionList.pop_front();
  if (!step) {
    DoAction(std::move(onComplete), true);
    return;
  }
  // The chain stands still until the step calls this callback, which may happen within the call or
  // frames later.
  step(Once([this, onComplete] { DoAction(onComplete, true); }));
}

namespace {

std::vector<GameAction>& ListOf(std::map<std::string, std::vector<GameAction>>& table,
                                const std::string& name) {
  // Creates an empty list the first time an event name is used.
  return table[name];
}

void RemoveFirst(std::map<std::string, std::vector<GameAction>>& table, const std::string& name,
                 const GameAction& action) {
  // Uses find rather than indexing, so removing from an unknown event adds no empty entry.
  auto it = table.find(name);
  if (it == table.end()) return;
  auto found = std::find(it->second.begin(), it->second.end(), action);
  if (found != it->second.end()) it->second.erase(found);
}

}  // namespace

void ActionController::AddGameAction(const std::string& eventName, GameAction action,
                                     bool isFirst) {
  ListOf(isFirst ? firstActionList : lastActionList, eventName).push_back(std::move(action));
}

void ActionController::AddGameAction(const std::string& eventName, GameAction action, bool isFirst,
                                     bool isLastIndex) {
  auto& list = ListOf(isFirst ? firstActionList : lastActionList, eventName);
  if (!isLastIndex && !list.empty()) {
    // Each insertion goes to the very front, so of two steps added this way the later one runs
    // first.
    list.insert(list.begin(), std::move(action));
  } else {
    list.push_back(std::move(action));
  }
}

void ActionController::AddEndGameAction(const std::string& eventName, GameAction action) {
  ListOf(endActionList, eventName).push_back(std::move(action));
}

void ActionController::RemoveGameAction(const std::string& eventName, const GameAction& action) {
  RemoveFirst(firstActionList, eventName, action);
  RemoveFirst(lastActionList, eventName, action);
  RemoveFirst(endActionList, eventName, action);
}

int32_t ActionController::GetCounter(const std::string& popname) const {
  auto it = PopCounterDic.find(popname);
  return it == PopCounterDic.end() ? 0 : it->second;
}

void ActionController::ClearActionPlayerPrefsData() {
  for (auto& [name, rules] : eventDic)
    for (const ActionData& rule : rules)
      PlayerprefsManager::Instance()->RemoveKey(rule.GetPlayerPrefsKey());
}

}  // namespace game
