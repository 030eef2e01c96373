/*
 * Passes box and bubble requests to the functions in the slots, and warns once for each kind when
 * its slot is empty.
 */
#include "menu/menu_box_calls.h"

#include "foundation/pv_log.h"

namespace game {

namespace {

void MissingOnce(const char* what, bool& said) {
  if (said) return;
  said = true;
  PVLog::LogWarning(std::string("Menu: no ") + what + " to open");
}

}  // namespace

bool MenuBoxCalls::OpenBox(BoxOpening opening) {
  static bool said = false;
  // A filled slot may still refuse by returning false; the caller then gets false without a
  // warning.
  if (ShowBox && (*ShowBox)(std::move(opening))) return true;
  if (!ShowBox) MissingOnce("reward box", said);
  return false;
}

RewardTipsBubble MenuBoxCalls::NewRewardTips(engine::Transform* parent) {
  static bool said = false;
  if (MakeRewardTips) return (*MakeRewardTips)(parent);
  MissingOnce("reward preview bubble", said);
  return {};
}

}  // namespace game
