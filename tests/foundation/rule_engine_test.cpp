/*
 * Tests the rules that decide what happens on a game event, from condition text to finished step
 * chain. ExpressionHelper parses the text and checks it against a GameContext and the stored keys.
 * ActionData adds an event filter and a counter, and ActionController runs steps, rules and the
 * completion callback in order. Both the helper and the controller are shared instances, so tests
 * of the controller call InitAction before they register steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/data/kv_store.h"
#include "engine/data/utf8.h"
#include "engine/input/input_driver.h"
#include "foundation/action_controller.h"
#include "foundation/expression_helper.h"
#include "foundation/test_action_fun.h"
#include "tests/support/random_text.h"
#include "tests/support/store_fixture.h"

using game::ActionController;
using game::ActionData;
using game::ConditionOperation;
using game::ExpressionHelper;
using game::GameAction;
using game::GameContext;

namespace {

// Stands in for a game record. Fields hands each member to a visitor with its name, which is how
// GetPropertyInfo finds "Level" from text.
struct VillageRecord {
  int32_t Level = 7;
  template <class V>
  void Fields(V& v) {
    v("Level", Level);
  }
};

class RuleEngineTest : public testing_support::StoreTest {
 protected:
  ExpressionHelper& expr() { return *ExpressionHelper::Instance(); }
  ActionController& actions() { return *ActionController::Instance(); }
  // Parses and checks in one go with step logging off, so warnings seen by a test come from
  // failures and not from the log of steps.
  bool Check(const std::string& text, const GameContext* context) {
    return expr().CheckCondition(expr().ParseCondition(text), context, false);
  }
  // A step that writes its name and either calls on at once or keeps its next for later.
  GameAction Step(const std::string& name, std::vector<std::string>& log,
                  std::function<void()>* held = nullptr) {
    // The owner and the name identify a step, so a second Step with the same name can remove the
    // first. The log is captured by reference and held as a pointer, so both must outlive the
    // registered step.
    return {this, name, [name, &log, held](std::function<void()> next) {
              log.push_back(name);
              if (held)
                *held = next;
              else
                next();
            }};
  }
};

TEST_F(RuleEngineTest, ParsesConditionTexts) {
  struct Case {
    std::string text;
    std::vector<std::tuple<std::string, ConditionOperation, std::string>> conditions;
  };
  const std::vector<Case> cases = {
      {"GameContext.coin>=100&UserInfor.Level>3",
       {{"GameContext.coin", ConditionOperation::GreaterOrEqual, "100"},
        {"UserInfor.Level", ConditionOperation::Greater, "3"}}},
      // Doubled "&" is skipped like a single one; line feeds vanish.
      {"a==1&&b!=2\n",
       {{"a", ConditionOperation::Equal, "1"}, {"b", ConditionOperation::NotEqual, "2"}}},
      // Spaces around the operator belong to the operands; a stored time is one operand.
      {"a < 01/02/2024 10:00:00", {{"a ", ConditionOperation::Less, " 01/02/2024 10:00:00"}}},
      // "=>" is not in the table: read, but it never holds.
      {"a=>5", {{"a", ConditionOperation::None, "5"}}},
      // An empty right operand drops the condition.
      {"a=&b<=2", {{"b", ConditionOperation::LessOrEqual, "2"}}},
      // Letters of any script.
      {"GameContext.名前=値", {{"GameContext.名前", ConditionOperation::Equal, "値"}}},
  };
  for (const Case& c : cases) {
    auto parsed = expr().ParseCondition(c.text);
    ASSERT_TRUE(parsed) << c.text;
    // Asserts the count first because the loop below indexes into the parsed list.
    ASSERT_EQ(parsed->condition.size(), c.conditions.size()) << c.text;
    for (size_t i = 0; i < c.conditions.size(); ++i) {
      EXPECT_EQ(parsed->condition[i].leftItem, std::get<0>(c.conditions[i])) << c.text;
      EXPECT_EQ(parsed->condition[i].operation, std::get<1>(c.conditions[i])) << c.text;
      EXPECT_EQ(parsed->condition[i].rightItem, std::get<2>(c.conditions[i])) << c.text;
    }
  }
  // Empty text gives no value at all rather than an empty list, and CheckCondition takes a missing
  // value as true.
  EXPECT_FALSE(expr().ParseCondition(""));
}

TEST_F(RuleEngineTest, StopsAtACharacterNoRuleReadsAndKeepsWhatItRead) {
  auto parsed = expr().ParseCondition("a=1(b=2");
  ASSERT_TRUE(parsed);
  // "a=1" was complete when the bracket stopped the reader, so it is kept, while "b=2" behind the
  // bracket is lost.
  ASSERT_EQ(parsed->condition.size(), 1u);
  EXPECT_EQ(parsed->condition[0].leftItem, "a");
  EXPECT_TRUE(console->Contains("can not read : a=1(b=2--- reader.Peek()=("));
  EXPECT_EQ(console->Lines(engine::LogChannel::Error).size(), 1u);
}

TEST_F(RuleEngineTest, ParserEndsOnAnyText) {
  // Seeded random texts over the characters the reader treats specially, and some it does not.
  const std::u32string alphabet = U"ab1 .:/&=!<>\"+-[]_(){}#\n\t\u00e9\u3000\uFFFD";
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  testing_support::RandomText random(7);
  for (int round = 0; round < 2000; ++round) {
    const std::u32string text = random.Next(alphabet, 40);
    auto parsed = expr().ParseCondition(engine::EncodeUtf8(text));
    if (!parsed) continue;
    // Whatever the text, a condition with an empty right side must have been dropped. Reaching the
    // end of the loop also shows that the parser does not hang.
    for (const auto& c : parsed->condition) EXPECT_FALSE(c.rightItem.empty());
  }
  // Invalid UTF-8 reads as replacement characters, which stop the reader.
  EXPECT_TRUE(expr().ParseCondition("a=\xff\xfe"));
}

TEST_F(RuleEngineTest, ChecksOperandsByTheirKind) {
  // These are reached through the "UserInfor." prefix. One is stored for each kind, so that the
  // lookup has to follow the kind of the key.
  engine::KeyValueStore::Shared().SetInt("Level", 4);
  engine::KeyValueStore::Shared().SetFloat("Ratio", 0.5f);
  engine::KeyValueStore::Shared().SetString("Name", "fox");
  // The kind of the context value decides how the right operand is read. The value for "big" does
  // not fit in 32 bits, and 1.5 is exact in binary, so testing it with "=" is reliable.
  GameContext context{{"coin", int32_t{100}},
                      {"big", int64_t{5000000000}},
                      {"rate", 1.5f},
                      {"vip", true},
                      {"name", std::string("bob")},
                      {"when", *engine::DateTime::FromParts(2024, 3, 1, 12, 0, 0)}};
  struct Case {
    const char* text;
    bool holds;
  };
  // Conditions joined by "&" must all hold. Text is compared in order, so "bob" is less than "bz"
  // because "o" comes before "z".
  const Case cases[] = {
      {"GameContext.coin>=100&UserInfor.Level>3", true},
      {"GameContext.coin>100", false},
      {"GameContext.coin<101", true},
      {"GameContext.coin!=100", false},
      {"GameContext.big>4999999999", true},
      // Invariant decimals whatever the device's language.
      {"GameContext.rate>1.25", true},
      {"GameContext.rate=1.5", true},
      {"GameContext.vip=TRUE", true},
      {"GameContext.vip=1", true},
      {"GameContext.vip=0", false},
      {"GameContext.vip=maybe", false},  // unreadable bools read as false
      {"GameContext.name=bob", true},
      {"GameContext.name<bz", true},
      {"GameContext.when>01/03/2024 11:59:59", true},
      {"GameContext.when<=01/03/2024 11:59:59", false},
      // Missing from the context: empty text, so "=" with a literal fails.
      {"GameContext.absent=x", false},
      {"GameContext.absent!=x", true},
      // A missing stored key is the float 0: a fresh install holds "< 1".
      {"UserInfor.Missing<1", true},
      {"UserInfor.Ratio=0.5", true},
      {"UserInfor.Name=fox", true},
      {"UserInfor.Level<=4", true},
      // An operator not in the table never holds.
      {"GameContext.coin=>1", false},
      // No lookup for other prefixes.
      {"PlayerData.village>1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.text, &context), c.holds) << c.text;
  EXPECT_TRUE(console->Contains("condition key is empty : PlayerData.village"));
}

TEST_F(RuleEngineTest, FailuresAreWarningsAndFalse) {
  GameContext context{{"coin", int32_t{100}}};
  // An operand that is no number, a decimal against an integer and a missing context each give
  // false with one warning, which makes the three counted below.
  EXPECT_FALSE(Check("GameContext.coin>abc", &context));
  EXPECT_FALSE(Check("GameContext.coin>1.5", &context));  // not an integer
  EXPECT_FALSE(Check("GameContext.coin>1", nullptr));
  EXPECT_EQ(console->Lines(engine::LogChannel::Warning).size(), 3u);
  // No conditions means nothing to fail, so the check passes even without a context.
  EXPECT_TRUE(expr().CheckCondition(std::nullopt, nullptr, false));
}

TEST_F(RuleEngineTest, ShowLogWritesEveryStep) {
  GameContext context{{"coin", int32_t{5}}};
  // 5 is above 1 but not above 9, so the first condition holds and the second makes the whole
  // check False. The log shows both.
  expr().CheckCondition(expr().ParseCondition("GameContext.coin>1&GameContext.coin>9"), &context,
                        true);
  EXPECT_EQ(
      console->Lines(engine::LogChannel::Warning),
      (std::vector<std::string>{"Start Check condition", "GameContext.coin Greater 1",
                                "GameContext.coin Greater 9", "finish Check condition: False"}));
}

TEST_F(RuleEngineTest, VillageHelpers) {
  // The result is the lowest whole village that meets the condition: above 3 gives 4, at least 3
  // gives 3. Without a readable village condition it falls back to 1.
  EXPECT_EQ(expr().GetMinVillageCondition(expr().ParseCondition("PlayerData.village>3")), 4);
  EXPECT_EQ(expr().GetMinVillageCondition(expr().ParseCondition("PlayerData.village>=3")), 3);
  EXPECT_EQ(expr().GetMinVillageCondition(expr().ParseCondition("a>3")), 1);
  EXPECT_EQ(expr().GetMinVillageCondition(expr().ParseCondition("PlayerData.village>x")), 1);
  EXPECT_FALSE(
      expr().CheckVillageCondition(expr().ParseCondition("PlayerData.village>0&a=1"), nullptr));
  VillageRecord record;
  EXPECT_EQ(std::get<int32_t>(*expr().GetPropertyInfo(record, "Level")), 7);
  EXPECT_FALSE(expr().GetPropertyInfo(record, "Coin"));
  EXPECT_EQ(console->Lines(engine::LogChannel::Error).size(), 1u);
}

TEST_F(RuleEngineTest, RuleCountersFireOnFirstAndEveryFrequency) {
  struct Case {
    int32_t first, frequency;
    std::vector<int> fires;
  };
  // A rule fires on check number first and then after every frequency further checks, so 2 and 3
  // give 2, 5 and 8. A frequency of 0 means it fires once only.
  for (const Case& c :
       {Case{2, 3, {2, 5, 8}}, Case{2, 0, {2}}, Case{1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
    // The same counting must hold for a local counter (1) and a stored one (0).
    for (int32_t localSave : {1, 0}) {
      ActionData rule;
      rule.Name = "Rule" + std::to_string(c.first) + std::to_string(c.frequency);
      rule.FirstPopUp = c.first;
      rule.Frequency = c.frequency;
      rule.IsLocalSave = localSave;
      // Both passes use the same rule name, so the counter is set to 0 before counting. The name
      // and the save kind are set earlier because they decide where the counter lives.
      rule.SetCounter(0);
      rule.Init();
      std::vector<int> fires;
      for (int n = 1; n <= 9; ++n)
        if (rule.CheckConditions("e", nullptr)) fires.push_back(n);
      EXPECT_EQ(fires, c.fires) << c.first << "/" << c.frequency << " local " << localSave;
    }
  }
  // A stored counter lives in the store under "<Name>:Counter"; a local one does not.
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("Rule23:Counter", -1), 9);
  // The controller holds the counter of the local pass, which also stands at 9 after nine checks.
  EXPECT_EQ(actions().GetCounter("Rule23:Counter"), 9);
}

TEST_F(RuleEngineTest, RuleFiltersAndResets) {
  ActionData rule;
  rule.Name = "R";
  rule.IsLocalSave = 1;
  // With a first firing at 3, the two passing checks below only count and do not fire.
  rule.FirstPopUp = 3;
  // The line feed at the end is there to be removed by Init, as the check after it shows.
  rule.JudgementConditions = "GameContext.coin>=10\n";
  rule.IsReturn = 1;
  rule.IsUsed = 1;
  // With IsUsed set, only the event "shop" is considered; another event leaves the counter alone.
  rule.PopUpConditions = "shop";
  rule.Init();
  EXPECT_EQ(rule.JudgementConditions, "GameContext.coin>=10");
  GameContext rich{{"coin", int32_t{50}}}, poor{{"coin", int32_t{1}}};
  EXPECT_FALSE(rule.CheckConditions("home", &rich));  // another event: counter untouched
  EXPECT_EQ(rule.GetCounter(), 0);
  rule.CheckConditions("shop", &rich);
  rule.CheckConditions("shop", &rich);
  EXPECT_EQ(rule.GetCounter(), 2);
  EXPECT_FALSE(rule.CheckConditions("shop", &poor));  // IsReturn: back to 0
  EXPECT_EQ(rule.GetCounter(), 0);
}

TEST_F(RuleEngineTest, BroadcastRunsStepsRulesAndCompletionInOrder) {
  std::vector<std::string> log;
  actions().InitAction();
  // The third argument chooses between the steps that run first and those that run last. The
  // fourth, when false, puts a step at the head of its table, so "front" runs before "first"
  // although it was added later.
  actions().AddGameAction("e", Step("first", log), true);
  actions().AddGameAction("e", Step("front", log), true, false);
  actions().AddGameAction("e", Step("last", log), false);
  actions().AddEndGameAction("e", Step("end", log));
  ActionData fires;
  fires.Name = "fires";
  fires.FirstPopUp = 1;
  fires.Frequency = 1;
  fires.IsLocalSave = 1;
  // With IsContinue at 0 the event tries no further rule once this one has fired.
  fires.IsContinue = 0;
  ActionData skipped = fires;  // never tried: the first rule stops the event
  skipped.Name = "skipped";
  actions().eventDic["e"] = {fires, skipped};
  actions().Broadcast(
      "e", [&] { log.push_back("done"); }, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"front", "first", "last", "end", "done"}));
  // Counters are kept by rule name, so they can be read here. The 1 shows that the first rule was
  // tried, and the 0 below that the second was not.
  EXPECT_EQ(actions().GetCounter("fires:Counter"), 1);
  EXPECT_EQ(actions().GetCounter("skipped:Counter"), 0);
  EXPECT_FALSE(actions().ProcessingAction());
  // Steps stay registered; removing one takes it from each table.
  log.clear();
  // This is a newly built step with the same owner and name, which is enough to match, since two
  // function objects cannot be compared.
  actions().RemoveGameAction("e", Step("first", log));
  actions().Broadcast("e", nullptr, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"front", "last", "end"}));
}

TEST_F(RuleEngineTest, ABroadcastDuringAChainJoinsItsEnd) {
  std::vector<std::string> log;
  std::function<void()> held;
  actions().InitAction();
  // a1 puts its next into held instead of calling it, so the chain is still open when Broadcast
  // returns.
  actions().AddGameAction("A", Step("a1", log, &held), true);
  actions().AddGameAction("A", Step("a2", log), true);
  actions().AddGameAction("B", Step("b1", log), true);
  actions().Broadcast(
      "A", [&] { log.push_back("A done"); }, nullptr);
  EXPECT_TRUE(actions().ProcessingAction());
  actions().Broadcast(
      "B", [&] { log.push_back("B done"); }, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));  // the chain waits for a1
  // Letting a1 go on runs a2 and then B's step, which had been added to the running chain. "A
  // done" comes last because A's completion waits for everything that joined.
  held();
  held();  // a second call of the same next does nothing
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b1", "B done", "A done"}));
  EXPECT_FALSE(actions().isProcessing);
}

TEST_F(RuleEngineTest, RestartEmptiesTheRunAndCountersUntilTheNextInit) {
  std::vector<std::string> log;
  std::function<void()> held;
  actions().InitAction();
  actions().AddGameAction("A", Step("a1", log, &held), true);
  actions().AddGameAction("A", Step("a2", log), true);
  actions().SetCounter("x", 3);
  // a1 keeps its next and nothing calls it, so the restart arrives in the middle of a run.
  actions().Broadcast("A", nullptr, nullptr);
  ActionController::RestartNotice().Invoke();
  EXPECT_FALSE(actions().isProcessing);
  EXPECT_FALSE(actions().isInit);
  EXPECT_TRUE(actions().activeActionList.empty());
  EXPECT_EQ(actions().GetCounter("x"), 0);
  EXPECT_EQ(actions().firstActionList["A"].size(), 2u);      // steps stay until the next init
  EXPECT_EQ(ActionController::RestartNotice().Count(), 0u);  // it stopped listening
  actions().InitAction();
  EXPECT_TRUE(actions().firstActionList.empty());
  // The start-up code can point the engine at its own restart event.
  engine::UIEvent<> startupRestart;
  // RestartEvent is looked up when the controller initialises, not when an event fires, so setting
  // it now has no effect on a controller that is already listening.
  ActionController::RestartEvent = [&]() -> engine::UIEvent<>& { return startupRestart; };
  actions().InitAction();  // already initialised: nothing changes
  EXPECT_EQ(startupRestart.Count(), 0u);
  startupRestart.Invoke();
  // The controller still listens to the event it took at its last init, so this one ends it, while
  // the start-up event just before did nothing.
  ActionController::RestartNotice().Invoke();
  EXPECT_FALSE(actions().isInit);
  // This init looks the event up again and subscribes to the start-up one, which the count of 1
  // confirms.
  actions().InitAction();
  EXPECT_EQ(startupRestart.Count(), 1u);
  startupRestart.Invoke();
  EXPECT_FALSE(actions().isInit);
  EXPECT_EQ(startupRestart.Count(), 0u);
}

TEST_F(RuleEngineTest, TestBenchRunsThreeStepsOnceThenTwo) {
  auto* go = engine::GameObject::Create("Bench");
  go->AddComponent<game::TestActionFun>();
  // One frame lets the component start before the first tap.
  Frames(1);
  // Press and release get a frame each, so that the component sees them as two separate changes.
  auto tap = [&] {
    engine::InputDriver::MouseDown(0, {10, 10});
    Frames(1);
    engine::InputDriver::MouseUp(0, {10, 10});
    Frames(1);
  };
  tap();
  tap();
  std::vector<std::string> lines;
  // Keeps the text from the first colon on, so the checks do not depend on what stands before it.
  // An Info line without a colon would make substr throw.
  for (const std::string& line : console->Lines(engine::LogChannel::Info))
    lines.push_back(line.substr(line.find(':')));
  EXPECT_EQ(lines, (std::vector<std::string>{":1", ":2", ":3", ":End", ":1", ":2", ":End"}));
}

}  // namespace
