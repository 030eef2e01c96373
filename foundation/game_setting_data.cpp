/*
 * Answers two feature questions from values kept in the user's profile.
 */
#include "foundation/game_setting_data.h"

#include "engine/data/parse.h"
#include "foundation/user_infor.h"

namespace game {

bool GameSettingData::IsShowFindCat() { return UserInfor::IsLocalVersionB(); }

bool GameSettingData::IsSupportData206() {
  // A version that does not parse leaves -1, so this call answers false and the next one tries
  // again.
  if (curCalVersion == -1) {
    if (auto version = engine::TryParseInt32(UserInfor::DataVersion())) curCalVersion = *version;
  }
  return curCalVersion > 205;
}

}  // namespace game
