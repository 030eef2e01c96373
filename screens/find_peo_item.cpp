/*
 * Shows and hides the quest button through its canvas group and layout flag, and lets a tap
 * through only while it is shown and the level screen agrees. ShowPeoItem fills in the picture and
 * name again on each call, so a changed quest appears at the next show.
 */
#include "screens/find_peo_item.h"

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "features/missing_controller.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "screens/side_widget.h"

namespace game {

void FindPeoItem::Start() {
  if (!curBtn) return;
  curBtn->onClick.AddListener([this] {
    // An unset CanClick refuses the tap, just as one that returns false does; the sound plays only
    // for accepted taps.
    if (!IsShow || !CanClick || !CanClick()) return;
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
    if (OnClickPeoBtn) OnClickPeoBtn();
  });
}

void FindPeoItem::ShowPeoItem(bool isAnimaShow) {
  IsShow = true;
  if (PeoFlag && CurSp)
    if (engine::SpritePtr sp = CurSp()) PeoFlag->SetSprite(sp);
  if (NameText) {
    MissingController* missing = MissingController::Instance();
    const std::string icon =
        missing && missing->curMissingData ? missing->curMissingData->mIcon.str() : std::string();
    NameText->SetText(StrDictionary::GetDictionaryString(icon, icon));
  }
  Tools::SetGroupState(curGroup.Get(), true);
  if (curLayoutEle) curLayoutEle->SetIgnoreLayout(false);
  SlideInSideWidget(AnimaRoot.Get(), isAnimaShow);
}

void FindPeoItem::HidePeoItem() {
  IsShow = false;
  Tools::SetGroupState(curGroup.Get(), false);
  if (curLayoutEle) curLayoutEle->SetIgnoreLayout(true);
}

}  // namespace game
