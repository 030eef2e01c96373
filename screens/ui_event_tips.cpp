/*
 * Fills an event's rules panel from its record and the string table, then closes and destroys it
 * when the button or the back key asks.
 */
#include "screens/ui_event_tips.h"

#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"

namespace game {

namespace {

const char* const kOutline = "<material=outline c=#81415B x=2 y=-2><color=#FAEB3E>";

}  // namespace

void UIEventTips::Start() {
  // The listener tests this reference, so a tap that arrives after the panel is gone does nothing.
  engine::Ref<UIEventTips> self(this);
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (self) self->OnClickCloseBtn();
    });
}

void UIEventTips::ShowUI(const EventData& curdata) {
  UIBase::ShowUI();
  const std::string open = kOutline, close = "</color></material>";
  if (levelInfoText)
    ExpandMethod::SetText(
        levelInfoText.Get(),
        StrDictionary::GetDictionaryString("700023", "Complete " + open + "{0} Levels" + close,
                                           curdata.mAllLevel));
  const std::string within = "Complete within " + open + "{0} minutes" + close;
  // Entry i goes to boxInfoText[i], so the order here is the order on the panel. The first two
  // rows share one key and differ only in minutes.
  const std::string texts[3] = {
      StrDictionary::GetDictionaryString("700024", within, curdata.Param1),
      StrDictionary::GetDictionaryString("700024", within, curdata.Param2),
      StrDictionary::GetDictionaryString("700025", "Complete " + open + "all levels" + close)};
  // Stops at the shorter side: with two rows bound, the third text is dropped.
  for (size_t i = 0; i < 3 && i < boxInfoText.size(); ++i)
    if (boxInfoText[i]) ExpandMethod::SetText(boxInfoText[i].Get(), texts[i]);
}

void UIEventTips::OnClickCloseBtn() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
}

void UIEventTips::OnCloseUI() {
  UIBase::OnCloseUI();
  DestroyUI();
}

}  // namespace game
