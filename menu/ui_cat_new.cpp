/*
 * Shows a cat's card and, for a new cat, plays the flight of its picture to the collection icon
 * before closing. ShowUI fills the card and blocks taps, OnFinishShowUp lets them in, and
 * OnClickTap either closes the card or starts CollectAnima, which closes it at the end. OnCloseUI
 * then hands control back through the stored callback.
 */
#include "menu/ui_cat_new.h"

#include <algorithm>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/world/assets.h"
#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "interface/ui_manager.h"

namespace game {

void UICatNew::Start() {
  for (engine::Button* button : {TapBtn.Get(), BgBtn.Get()})
    if (button) button->onClick.AddListener([this] { OnClickTap(); });
}

void UICatNew::ShowUI(std::shared_ptr<CatCollectData> curCollectData,
                      std::function<void()> OnCompletacallback, bool isnew) {
  IsNewCat = isnew;
  OnComplete = std::move(OnCompletacallback);
  // Taps stay blocked until OnFinishShowUp, so the card cannot be dismissed while it is still
  // appearing.
  CanClick = false;
  Tools::SetGroupState(TopGroup.Get(), false);
  Tools::SetGroupState(FlyGroup.Get(), false);
  Tools::SetGroupState(TapGroup.Get(), true);
  Tools::SetUIParticle(CollectEffect.Get(), false);
  UIBase::ShowUI();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayNewAreaSound();
  if (curCollectData) {
    const CatCollectData& cat = *curCollectData;
    if (CatNameText)
      ExpandMethod::SetText(CatNameText.Get(),
                            StrDictionary::GetDictionaryString(cat.mNameID, cat.mNameID));
    if (CatInfoText)
      ExpandMethod::SetText(CatInfoText.Get(),
                            StrDictionary::GetDictionaryString(cat.mDesID, cat.mDesID));
    if (CatIconUI) CatIconUI->UpdateMapImage(cat.CatPic(), engine::Rect(0, 0, 1, 1), true);
  }
  Tools::SetUIParticle(ColoredRibbonEffect.Get(), isnew);
  Tools::SetGroupState(titleGroup.Get(), isnew);
  if (TapText)
    ExpandMethod::SetText(TapText.Get(),
                          isnew ? StrDictionary::GetDictionaryString("4000009", "Tap To Claim")
                                : StrDictionary::GetDictionaryString("4000015", "Tap to Continue"));
  // The tap line stays above the banner.
  UIManager* m = UIManager::Instance();
  // This is 12% of the interface height, 230.4 for 1920 units. Only when it is less than
  // BannerHeight + 65 does the tap line get the difference as its y offset.
  const float a = (m ? m->RootSize().y : 1920.0f) * 0.12f;
  if (TapRectTra && a < GameDefine::BannerHeight + 65)
    TapRectTra->SetAnchoredPosition({0, GameDefine::BannerHeight + 65 - a});
}

void UICatNew::PlayShowUpAnimation() {
  UIBase::PlayShowUpAnimation();
  // Without a show clip no end event comes: the card takes taps from the next frame.
  if (!isPlayShowAnima) Tools::StartWaitForFrameShow(this, [this] { OnFinishShowUp(); });
}

void UICatNew::OnFinishShowUp() {
  UIBase::OnFinishShowUp();
  CanClick = true;
}

void UICatNew::OnClickTap() {
  if (!CanClick) return;
  // Both buttons lead here, so the flag drops before anything else happens; a second tap during
  // the flight cannot start another CollectAnima.
  CanClick = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  Tools::SetGroupState(TapGroup.Get(), false);
  if (IsNewCat)
    StartRoutine(CollectAnima(false));
  else
    CloseUI();
}

engine::Routine UICatNew::CollectAnima(bool isTest) {
  // The flight is drawn in the flying copy's parent space, where ControlPoint's units are the
  // interface's.
  engine::Transform* space = FlyGroup ? FlyGroup->transform()->parent() : nullptr;
  // Goes through world position, because the icon and the target may sit under different parents.
  // Without a parent space the local position is used, and a missing transform gives zero.
  auto local = [space](engine::Transform* t) {
    if (!t) return engine::Vec3{};
    return space ? space->InverseTransformPoint(t->position()) : t->localPosition();
  };
  const engine::Vec3 start = local(CatIconUI ? CatIconUI->transform() : nullptr);
  const engine::Vec3 end = local(TopCollectTra.Get());
  if (TopRect) {
    // The running tween is stopped before the anchor is read. The bar then jumps up by its own
    // height and eases back to that anchor; the lambdas hold Refs and check them, since the bar
    // may go away while the tween runs.
    engine::Tweens::Kill(TopRect.Get());
    const engine::Vec2 anchor = TopRect->anchoredPosition();
    TopRect->SetAnchoredPosition({anchor.x, anchor.y + TopRect->sizeDelta().y});
    engine::Tweens::To([rect = engine::Ref<engine::RectTransform>(
                            TopRect)] { return rect ? rect->anchoredPosition().y : 0.0f; },
                       [rect = engine::Ref<engine::RectTransform>(TopRect), x = anchor.x](float y) {
                         if (rect) rect->SetAnchoredPosition({x, y});
                       },
                       anchor.y, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(TopRect.Get());
  }
  Tools::SetGroupState(TopGroup.Get(), true);
  if (FlyImage && CatIconUI && CatIconUI->mapImage) {
    engine::RawImage* picture = CatIconUI->mapImage.Get();
    FlyImage->SetTexture(picture->texture());
    if (auto* rect = FlyImage->rectTransform())
      if (auto* from = picture->rectTransform()) rect->SetSizeDelta(from->sizeDelta());
    FlyImage->transform()->SetLocalScale(picture->transform()->localScale());
  }
  float flyTime = 0;
  if (FlyGroup) {
    engine::Transform* fly = FlyGroup->transform();
    engine::Tweens::Kill(fly);
    fly->SetLocalPosition(start);
    const engine::Vec3 mid = (start + end) * 0.5f;
    // The curve bends towards the middle of the flight shifted by ControlPoint. From (0, 0) to
    // (200, 600) the middle is (100, 300), and the default (-200, 300) puts the control at (-100,
    // 600).
    const engine::Vec3 control{mid.x + ControlPoint.x, mid.y + ControlPoint.y, mid.z};
    std::vector<engine::Vec3> path = Tools::GetBeizerList(start, control, end, 30);
    // The clip sets the pace: with a 1 second "Fly" the picture waits 0.3 s, travels for 0.7 s and
    // lands as the clip ends.
    flyTime = Tools::getAnimationLength(FlyCatAnima.Get(), "Fly");
    engine::Ref<engine::CanvasGroup> group = FlyGroup;
    // A missing clip is no flight: never a negative duration.
    engine::Tweens::LocalPath(fly, path, std::max(0.0f, flyTime - 0.3f))
        .SetDelay(0.3f)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([group] { Tools::SetGroupState(group.Get(), false); });
    if (FlyCatAnima) FlyCatAnima->Play("Fly", 0, 0);
    Tools::SetGroupState(FlyGroup.Get(), true);
  }
  // Without FlyGroup flyTime is still 0, so the routine goes on to the sound and the icon's bounce
  // with no flight.
  co_await engine::WaitForSeconds(flyTime);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayFlyCollectSound();
  if (CollectBtnAnima) CollectBtnAnima->Play("Scale", 0, 0);
  Tools::SetUIParticle(CollectEffect.Get(), true);
  co_await engine::WaitForSeconds(0.5f);
  // A test run plays the whole animation but leaves the card open.
  if (!isTest) CloseUI();
}

void UICatNew::OnCloseUI() {
  UIBase::OnCloseUI();
  // The callback is moved out and the member cleared before the call, so it runs once, and a
  // callback that shows this card again can store a new one without it being wiped.
  auto done = std::move(OnComplete);
  OnComplete = nullptr;
  if (done) done();
}

}  // namespace game
