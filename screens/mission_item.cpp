/*
 * Drives one mission row through running, completed and claimed. InitInfo stores the mission and a
 * copy of its progress, then either writes the bar, count and state at once or animates the gain
 * since the last showing. Later changes come through OnUpdateInfo, which ends such an animation
 * and writes the new values directly. A tap on the claim button is passed to the owning panel,
 * whose callback then opens the box. The bar tween is tagged with the row and the movement belongs
 * to its transform, so stopping one leaves the other running.
 */
#include "screens/mission_item.h"

#include <algorithm>
#include <string>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/data/format.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "screens/ui_mission.h"

namespace game {

namespace {

// The gain waits this long after the panel shows, then fills in this time.
constexpr float kGainDelay = 0.5f;
constexpr float kGainTime = 0.3f;

}  // namespace

float MissionItem::SliderValue(int32_t count, int32_t target) {
  // A row without a target shows an empty bar rather than dividing by zero.
  if (count <= 0 || target <= 0) return 0;
  // A count above the target fills the bar and no more: 3 of 10 gives 0.1 + 0.9 * 0.3 = 0.37,
  // while 12 of 10 gives 1.
  const float f = std::min(1.0f, static_cast<float>(count) / static_cast<float>(target));
  return 0.1f + 0.9f * f;
}

void MissionItem::Start() {
  // Binding twice would make one tap run its handler twice.
  if (bound_) return;
  bound_ = true;
  if (BoxBtn) BoxBtn->onClick.AddListener([this] { OnClickBox(); });
  if (ClaimBtn) ClaimBtn->onClick.AddListener([this] { OnClickClaim(); });
}

void MissionItem::InitInfo(std::shared_ptr<MissionData> curdata, const MissionInfo* curinfo,
                           bool showaddvalue) {
  curData = std::move(curdata);
  curInfo = curinfo ? *curinfo : MissionInfo{};
  // The row may be refilled while an earlier gain still animates; its steps would write the old
  // mission's counts over the new ones.
  engine::Tweens::Kill(this);
  if (DecText && curData)
    DecText->SetText(StrDictionary::GetDictionaryString(curData->TextID, curData->TextID));
  // An equal or lower value, such as after a reset from 5 to 0, is written without animation.
  if (showaddvalue && curInfo.lastvalue < curInfo.curvalue) {
    checkShowAddSlider();
    return;
  }
  SetBar(SliderValue(curInfo.curvalue, Target()));
  SetCount(curInfo.curvalue);
  UpdateState(curInfo.curstate, false);
}

void MissionItem::checkShowAddSlider() {
  const int32_t last = curInfo.lastvalue, now = curInfo.curvalue, target = Target();
  const float from = SliderValue(last, target), to = SliderValue(now, target);
  SetBar(from);
  SetCount(last);
  // A completion since the last showing is revealed once the bar is full.
  const int32_t endState = curInfo.curstate;
  // A completed mission looks like a running one while the bar fills; a claimed one shows as
  // claimed from the start.
  UpdateState(endState == 1 ? 0 : endState, false);
  engine::Ref<MissionItem> self(this);
  engine::Tweens::Value(from, to, kGainTime,
                        [self, from, to, last, now](float v) {
                          if (!self) return;
                          self->SetBar(v);
                          const float span = to - from;
                          // The bar may have no way to go although the count grew: from 12 to 15
                          // with a target of 10, both ends are 1. The share is then 1 and the
                          // count goes straight to 15 instead of dividing by zero.
                          const float share = span > 0 ? (v - from) / span : 1;
                          // From 2 to 5 of 10 the bar runs from 0.28 to 0.55. Halfway, at 0.415,
                          // the share is 0.5 and 1.5 is cut to 1, so the text reads 3/10.
                          self->SetCount(last + static_cast<int32_t>(share * (now - last)));
                        })
      .SetDelay(kGainDelay)
      .SetTarget(this)
      .OnComplete([self, to, now, endState] {
        if (!self) return;
        // The count is cut down on the way and may lag behind, so the exact end values are written
        // once more.
        self->SetBar(to);
        self->SetCount(now);
        if (endState == 1) self->UpdateState(1, true);
      });
}

void MissionItem::OnUpdateInfo(int32_t updatetype, const MissionInfo* curinfo) {
  if (!curData || curData->mMissionType != updatetype || !curinfo) return;
  curInfo = *curinfo;
  // Ends a gain still being animated, which would otherwise go on writing its older values over
  // this update.
  engine::Tweens::Kill(this);
  SetBar(SliderValue(curInfo.curvalue, Target()));
  SetCount(curInfo.curvalue);
  UpdateState(curInfo.curstate, false);
}

void MissionItem::UpdateState(int32_t state, bool showClaimAnima) {
  Play(MaskAnima.Get(), "Idle");
  // A claim button still growing from an earlier reveal would otherwise work against the scale set
  // below.
  if (ClaimAnimaTra) engine::Tweens::Kill(ClaimAnimaTra.Get());
  switch (state) {
    case 2:
      SetClaimArea(false);
      Tools::SetGroupState(finishGroup.Get(), true);
      updateBox(true);
      Play(boxAnima.Get(), "Idle");
      Tools::SetUIParticle(claimEffect.Get(), false);
      if (ClaimAnimaTra) ClaimAnimaTra->SetLocalScale({0.01f, 0.01f, 1});
      break;
    case 1:
      SetClaimArea(true);
      Tools::SetGroupState(finishGroup.Get(), false);
      Play(boxAnima.Get(), "Jump");
      Tools::SetUIParticle(claimEffect.Get(), true);
      if (ClaimAnimaTra) {
        if (showClaimAnima) {
          ClaimAnimaTra->SetLocalScale({0.01f, 0.01f, 1});
          engine::Tweens::Scale(ClaimAnimaTra.Get(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
        } else {
          ClaimAnimaTra->SetLocalScale({1, 1, 1});
        }
      }
      updateBox(false);
      break;
    default:
      SetClaimArea(false);
      Tools::SetGroupState(finishGroup.Get(), false);
      Play(boxAnima.Get(), "Idle");
      Tools::SetUIParticle(claimEffect.Get(), false);
      if (ClaimAnimaTra) ClaimAnimaTra->SetLocalScale({0.01f, 0.01f, 1});
      updateBox(false);
      break;
  }
}

void MissionItem::updateBox(bool isopen) {
  Tools::SetGroupState(boxGroup.Get(), !isopen);
  Tools::SetGroupState(openBoxGroup.Get(), isopen);
  const int32_t box = curData ? curData->mBox : 0;
  auto& looks = isopen ? openboxList : boxList;
  // Box classes count from 1 and the list from 0, so class 2 shows the entry at index 1. Class 0,
  // used when there is no data, shows none.
  for (size_t i = 0; i < looks.size(); ++i)
    Tools::SetGroupState(looks[i].Get(), static_cast<int32_t>(i) + 1 == box);
  // A class without a picture leaves the image with the sprite it had.
  if (!isopen && curImage && box >= 1 && box <= static_cast<int32_t>(boxImages.size()) &&
      boxImages[box - 1])
    curImage->SetSprite(boxImages[box - 1]);
}

void MissionItem::OnClickBox() {
  if (owner && curData) owner->OnClickBox(BoxBtn ? BoxBtn->transform() : transform(), *curData);
}

void MissionItem::OnClickClaim() {
  if (curInfo.curstate != 1 || !owner || !owner->CanClaim()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // The button goes before the panel takes over, since curInfo still says completed and would let
  // a second tap through to CanClaim.
  StartClaim();
  engine::Ref<MissionItem> self(this);
  owner->OnCliamMission(this, [self] {
    // The panel calls back in its own time, and the row may be gone by then.
    if (!self) return;
    Tools::SetGroupState(self->finishGroup.Get(), true);
    self->Play(self->MaskAnima.Get(), "HideFlag");
    self->updateBox(true);
  });
}

void MissionItem::StartClaim() {
  Play(boxAnima.Get(), "Idle");
  SetClaimArea(false);
  Tools::SetUIParticle(claimEffect.Get(), false);
}

float MissionItem::ShowMaskFinish() {
  Play(MaskAnima.Get(), "ShowFlag");
  return Tools::getAnimationLength(MaskAnima.Get(), "ShowFlag");
}

void MissionItem::MoveTo(engine::Vec3 pos, bool setlast, float movetime) {
  engine::Transform* t = transform();
  if (setlast) t->SetAsLastSibling();
  // A new move replaces the one under way and starts from wherever the row has got to.
  engine::Tweens::Kill(t);
  engine::Tweens::LocalMove(t, pos, movetime).SetEase(engine::Ease::Linear);
}

int32_t MissionItem::Target() const { return curData ? curData->Target : 0; }

void MissionItem::SetCount(int32_t count) {
  if (SliderText) SliderText->SetText(engine::Format("{0}/{1}", count, Target()));
}

void MissionItem::SetBar(float value) {
  if (curSlider) curSlider->SetValueWithoutNotify(value);
}

void MissionItem::Play(engine::Animator* animator, const char* state) {
  // A state the animator lacks is skipped and leaves it as it was; a known one restarts from its
  // beginning, even when it is already playing.
  if (animator && animator->HasState(0, engine::Animator::StringToHash(state)))
    animator->Play(state, 0, 0);
}

void MissionItem::SetClaimArea(bool show) {
  if (!claimGroup) return;
  Tools::SetGroupState(claimGroup.Get(), show);
  claimGroup->gameObject()->SetActive(show);
}

}  // namespace game
