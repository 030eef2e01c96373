/*
 * Shows how far a level number has come between a cat's start and target levels, along with the
 * cat's name and picture. The slider calls store their data and go straight to UpdateSliderInfo,
 * which draws at once or runs a timed step. ShowChange works through two messages instead:
 * OnChangeCat redraws with the new cat, then OnChangeCatFinish runs the stored callback.
 */
#include "menu/cat_slider_ui.h"

#include <algorithm>

#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"

namespace game {

CatSliderUI::CatSliderUI() {
  // These names must match the events of the change animation; if they differ, ShowChange never
  // reports its end.
  RegisterMessage("OnChangeCat", [this](const std::string&) { OnChangeCat(); });
  RegisterMessage("OnChangeCatFinish", [this](const std::string&) { OnChangeCatFinish(); });
}

void CatSliderUI::Start() {
  if (CatBtn) CatBtn->onClick.AddListener([this] { OnClickCat(); });
}

// The running step calls back through a bare this, so it has to stop before the object goes.
void CatSliderUI::OnDestroy() { step_.Kill(); }

int32_t CatSliderUI::Range() const {
  return curCatData ? curCatData->mTargetLevel - curCatData->mStartLevel : 0;
}

// Counts levels gained since the start level. From 10 to 20, level 14 gives 4, level 25 gives 10
// and level 7 gives 0. The upper bound is kept at 0 or more because std::clamp needs ordered
// bounds even if the target lies below the start.
int32_t CatSliderUI::Progress() const {
  if (!curCatData) return 0;
  return std::clamp(std::min(curSliderNum, curCatData->mTargetLevel) - curCatData->mStartLevel, 0,
                    std::max(Range(), 0));
}

void CatSliderUI::Store(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum,
                        bool withSlider) {
  curCatData = std::move(catdata);
  curSliderNum = slidrnum;
  isShow = true;
  Tools::SetGroupState(CurGroup.Get(), true);
  Tools::SetGroupState(CatSliderGroup.Get(), withSlider);
}

void CatSliderUI::InitShowSlider(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum) {
  Store(std::move(catdata), slidrnum, true);
  UpdateSliderInfo(false, nullptr, false);
}

void CatSliderUI::InitShowOnlyCat(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum) {
  Store(std::move(catdata), slidrnum, false);
  UpdateSliderInfo(false, nullptr, false);
}

void CatSliderUI::ShowSlider(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum,
                             bool ShowProgress, std::function<void()> onComplete) {
  Store(std::move(catdata), slidrnum, true);
  UpdateSliderInfo(ShowProgress, std::move(onComplete), false);
}

// Unlike the other show calls this leaves group visibility and isShow alone. A callback still
// pending from an earlier change is replaced without being run.
void CatSliderUI::ShowChange(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum,
                             std::function<void()> mOnChangeFinish) {
  curCatData = std::move(catdata);
  curSliderNum = slidrnum;
  OnChangeFinish = std::move(mOnChangeFinish);
  if (ChangeAnima && ChangeAnima->HasState(0, engine::Animator::StringToHash("CatChange"))) {
    ChangeAnima->Play("CatChange", 0, 0);
    return;
  }
  // Without the animation both of its events happen now, so the caller is never left waiting.
  OnChangeCat();
  OnChangeCatFinish();
}

void CatSliderUI::HideSlider() {
  isShow = false;
  Tools::SetGroupState(CurGroup.Get(), false);
}

void CatSliderUI::InitOnclickListener(
    std::function<void(std::shared_ptr<CatCollectData>)> callback) {
  OnCliickCatItem = std::move(callback);
}

void CatSliderUI::OnChangeCat() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBoxFlySound();
  UpdateSliderInfo(false, nullptr, true);
}

void CatSliderUI::OnChangeCatFinish() {
  // Taken out before the call, so a callback that starts another ShowChange keeps the new one it
  // stores, and a repeated finish message finds nothing to run.
  auto done = std::move(OnChangeFinish);
  OnChangeFinish = nullptr;
  if (done) done();
}

void CatSliderUI::UpdateSliderInfo(bool ShowProgress, std::function<void()> onComplete,
                                   bool isNew) {
  // An earlier step would otherwise go on overwriting the values drawn below.
  step_.Kill();
  if (NameText) {
    std::string name;
    if (curCatData) {
      name = StrDictionary::GetDictionaryString(curCatData->mNameID, curCatData->mNameID);
      if (isNew)
        name = StrDictionary::GetDictionaryString("4000006", "{0} is available now!", name);
    }
    ExpandMethod::SetText(NameText.Get(), name);
  }
  if (!curCatData) {
    if (CatIconUI) CatIconUI->Clear();
    if (CatSlider) CatSlider->SetValue(0);
    if (CatSliderText) ExpandMethod::SetText(CatSliderText.Get(), "");
    // Completion is reported even with no cat, so the caller is not left waiting.
    if (onComplete) onComplete();
    return;
  }
  const int32_t progress = Progress();
  if (ShowProgress) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySliderCatSound();
    // Animates just the last level gained: at progress 4 the bar runs from 3 to 4.
    TempSliderNum = progress - 1;
    TargetSliderNum = progress;
    SetSliderValue(static_cast<float>(TempSliderNum));
    step_ = Tools::TimeValueLinerChange(
        [this](float value) {
          // The cast drops the fraction, so the text stays at 3 while the bar glides and changes
          // when 4 is reached.
          TempSliderNum = static_cast<int32_t>(value);
          SetSliderValue(value);
        },
        static_cast<float>(TempSliderNum), static_cast<float>(TargetSliderNum), 1.5f,
        [this, onComplete = std::move(onComplete)] {
          // Lands exactly on the target, whatever the last interpolated value was.
          TempSliderNum = TargetSliderNum;
          SetSliderValue(static_cast<float>(TargetSliderNum));
          if (onComplete) onComplete();
        });
    step_.SetTarget(this);
    return;
  }
  if (CatIconUI) CatIconUI->UpdateMapImage(curCatData->CatPic(), engine::Rect(0, 0, 1, 1), true);
  TempSliderNum = progress;
  SetSliderValue(static_cast<float>(progress));
  if (onComplete) onComplete();
}

// The bar follows value but the text reads TempSliderNum, so callers set that field first. With a
// range of 10, a value of 3.5 fills 0.35 of the bar.
void CatSliderUI::SetSliderValue(float value) {
  const int32_t range = Range();
  // A cat earned over no levels at all is simply complete.
  const float fill = range > 0 ? std::clamp(value / static_cast<float>(range), 0.0f, 1.0f) : 1.0f;
  if (CatSlider) CatSlider->SetValue(fill);
  if (CatSliderText)
    ExpandMethod::SetText(CatSliderText.Get(),
                          range > 0 ? std::to_string(TempSliderNum) + "/" + std::to_string(range)
                                    : std::string("0/0"));
}

void CatSliderUI::OnClickCat() {
  if (!curCatData) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  if (OnCliickCatItem) OnCliickCatItem(curCatData);
}

}  // namespace game
