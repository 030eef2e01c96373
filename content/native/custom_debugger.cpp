/*
 * Draws the cheat page and connects its controls to the CheatActions slots. Start creates the page
 * and registers it with the overlay, which then asks it to draw. A pressed button reads its text
 * field if it has one and runs a slot, except for the challenge and A/B rows, which change stored
 * settings directly. The typed text lives in the page object, so it survives from one draw to the
 * next.
 */
#include "content/native/custom_debugger.h"

#include <charconv>
#include <optional>
#include <set>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/debug/immediate_gui.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"

namespace game {

using engine::ImmediateGui;

namespace {

// The set remembers which names were reported, so pressing the same unanswered button again adds
// no second warning.
void Missing(const char* name) {
  static engine::Resettable<std::set<std::string>> told;
  if (told->insert(name).second)
    engine::Console::Warning(std::string("Cheat page: nothing answers ") + name + " here");
}

// Accepts the text only if all of it is one number that fits 32 bits: "12" and "-5" are read,
// while "", "12a", " 12", "+5" and "3000000000" give nothing.
std::optional<int32_t> ReadInt(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A bold title and a framed row that starts with a plain label.
template <class F>
void Section(const char* title, const char* label, F&& controls) {
  ImmediateGui::Label(std::string("<b>") + title + "</b>");
  ImmediateGui::BeginBox(title);
  ImmediateGui::BeginHorizontal();
  ImmediateGui::Label(label);
  // Runs while the row is open, so the controls land beside the label and the begin and end calls
  // stay paired.
  controls();
  ImmediateGui::EndHorizontal();
  ImmediateGui::EndBox();
}

constexpr float kWidth = 200;

}  // namespace

// Testing the slot at the press lets the page be drawn before a screen has filled it.
void CheatActions::Run(Slot<void()>& slot, const char* name) {
  if (slot)
    (*slot)();
  else
    Missing(name);
}

void CheatActions::Run(Slot<void(int32_t)>& slot, const char* name, int32_t n) {
  if (slot)
    (*slot)(n);
  else
    Missing(name);
}

bool CustomDebugger::InGameScene() {
  const engine::Scene* scene = engine::Runtime::Get().ActiveScene();
  // Having no active scene counts as being outside the game.
  return scene && scene->name() == "GameScene";
}

void CustomDebugger::Start() {
  // The page is made even without an overlay; only its registration is skipped then.
  m_CheatOperationWindow = std::make_shared<CheatOperationWindow>(this);
  if (debugerComponent)
    debugerComponent->RegisterDebuggerWindow("Quillory/Cheat", m_CheatOperationWindow);
}

void CustomDebugger::CheatOperationWindow::OnDrawScrollableWindow() {
  // Read once per draw, so the sections below agree on whether cheats may act.
  const bool game = InGameScene();
  // A text field and its "Set" button; the action gets the integer read.
  auto setRow = [game](std::string& field, const char* id, auto&& action) {
    ImmediateGui::TextField(id, field, kWidth);
    // The button comes first in the condition because calling it also draws it; testing the scene
    // first would make it vanish outside the game.
    if (ImmediateGui::Button("Set", kWidth) && game)
      if (auto n = ReadInt(field)) action(*n);
  };

  Section("Close", "Close Debug", [this] {
    // Closing does not depend on the game scene, unlike the cheats below.
    if (ImmediateGui::Button("Close", kWidth) && owner_ && owner_->debugerComponent)
      owner_->debugerComponent->SetActiveWindow(false);
  });
  Section("Upgrade Level", "Level", [&] {
    setRow(LevelStr, "Level",
           [](int32_t n) { CheatActions::Run(CheatActions::SetLevel, "SetLevel", n); });
  });
  Section("Upgrade Cat Level", "Cat Level", [&] {
    setRow(CatLevelStr, "CatLevel",
           [](int32_t n) { CheatActions::Run(CheatActions::SetCatLevel, "SetCatLevel", n); });
  });
  Section("Challenge Level", "Challenge", [&] {
    setRow(ChaLevelStr, "Challenge", [](int32_t n) {
      // One number goes to four settings, kinds 0 to 3: entering 25 stores 25 under each of their
      // names.
      for (int32_t kind = 0; kind < 4; ++kind)
        PlayerprefsManager::Instance()->SetValueInt(PrefsConstantVar::GetChallangeName(kind), n,
                                                    false);
    });
  });
  Section("add Coin", "Coin", [&] {
    setRow(CoinStr, "Coin",
           [](int32_t n) { CheatActions::Run(CheatActions::AddCoin, "AddCoin", n); });
  });
  // The order matters: the slot is called only in the game scene and only once it is filled.
  const bool hasMap = game && CheatActions::HasMap && (*CheatActions::HasMap)();
  if (hasMap)
    Section("Test level", "Test level", [] {
      // An unfilled slot shows as "False". The caption is the state before a press, so a toggle
      // shows on the next draw.
      const bool on = CheatActions::IsTestLevel && (*CheatActions::IsTestLevel)();
      if (ImmediateGui::Button(on ? "True" : "False", kWidth))
        CheatActions::Run(CheatActions::ToggleTestLevel, "ToggleTestLevel");
    });
  Section("Pass level", "Pass level", [game] {
    if (ImmediateGui::Button("Pass", kWidth) && game)
      CheatActions::Run(CheatActions::PassLevel, "PassLevel");
  });
  Section("Find Missing", "Find Missing", [game] {
    if (ImmediateGui::Button("Find", kWidth) && game)
      CheatActions::Run(CheatActions::FindMissing, "FindMissing");
  });
  Section("Find Coin", "Find Coin", [game] {
    if (ImmediateGui::Button("Find", kWidth) && game)
      CheatActions::Run(CheatActions::FindCoin, "FindCoin");
  });
  Section("Find LimitMission", "Limit Mission", [game] {
    if (ImmediateGui::Button("Find", kWidth) && game)
      CheatActions::Run(CheatActions::FindLimitMission, "FindLimitMission");
  });
  if (hasMap)
    Section("ABTest", "SetAB", [] {
      // Shows the current flag, and a press stores its opposite.
      if (ImmediateGui::Button(UserInfor::IsLocalVersionB() ? "True" : "False", kWidth))
        UserInfor::SetIsLocalVersionB(!UserInfor::IsLocalVersionB());
    });
}

}  // namespace game
