/*
 * Registers three steps for one event, then broadcasts that event with a small context on each
 * mouse button release; every step writes its number and calls the continuation it was given.
 */
#include "foundation/test_action_fun.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "foundation/action_controller.h"

namespace game {

namespace {

constexpr const char* kEvent = "Testaction";

void Write(int n) {
  engine::Console::Info(std::to_string(engine::Time::FrameCount()) + ":" + std::to_string(n));
}

}  // namespace

void TestActionFun::Start() {
  ActionController* actions = ActionController::Instance();
  actions->InitAction();
  // The lambdas capture this, so they may be called only while this component lives.
  actions->AddGameAction(kEvent, {this, "Fun1", [this](auto next) { Fun1(next); }}, true);
  actions->AddGameAction(kEvent, {this, "Fun2", [this](auto next) { Fun2(next); }}, true);
  actions->AddGameAction(kEvent, {this, "Fun3", [this](auto next) { Fun3(next); }}, true);
}

void TestActionFun::Update() {
  if (!engine::Input::GetMouseButtonUp(0)) return;
  // A local passed by address: it is gone once Update returns, so no step may keep a pointer to
  // it.
  GameContext context{{"Purchased", int32_t{0}}, {"coin", int32_t{100}}};
  ActionController::Instance()->Broadcast(
      kEvent, [] { engine::Console::Info(std::to_string(engine::Time::FrameCount()) + ":End"); },
      &context);
}

void TestActionFun::Fun1(std::function<void()> next) {
  Write(1);
  next();
}

void TestActionFun::Fun2(std::function<void()> next) {
  Write(2);
  next();
}

void TestActionFun::Fun3(std::function<void()> next) {
  Write(3);
  // Removed before next() is called, so the removal is already made when control moves on.
  ActionController::Instance()->RemoveGameAction(kEvent, {this, "Fun3", nullptr});
  next();
}

void TestActionFun::Fun4(std::function<void()> next) {
  Write(4);
  next();
}

}  // namespace game
