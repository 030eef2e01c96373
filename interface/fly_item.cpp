/*
 * Grows a picture and flies it along a curve to a target. PlayScale and PlayFindCoinScale place
 * and show the item and PlayFly moves it from there, while ToolsFly does both for the tool
 * flights. Each returns its duration in seconds, so the caller can time the next step. The finish
 * work of a flight waits in landing_ and runs once, either at the path tween's end through Land or
 * early through LandEarlier when the item is reused.
 */
#include "interface/fly_item.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/game_define.h"
#include "foundation/tools.h"
#include "interface/game_hooks.h"
#include "interface/ui_effect_manager.h"

namespace game {

namespace {

constexpr float kPopTime = 0.26f;
constexpr float kFlyTime = 0.6f;
constexpr float kToolFlyTime = 0.7f;

}  // namespace

void FlyItem::Cache() {
  if (!mTra) mTra = transform();
  if (!mImageTra && curImage) mImageTra = curImage->transform();
}

void FlyItem::InitState() {
  Cache();
  gameObject()->SetActive(false);
}

void FlyItem::StopTweens() {
  if (mTra) engine::Tweens::Kill(mTra.Get());
  if (mImageTra) engine::Tweens::Kill(mImageTra.Get());
}

void FlyItem::SetPicture(engine::SpritePtr sp) {
  if (!curImage) return;
  const bool has = static_cast<bool>(sp);
  curImage->SetSprite(std::move(sp));
  // Without a picture the image would draw its plain colour: it draws nothing instead, in the
  // small box, so no earlier picture's size stays behind.
  curImage->SetEnabled(has);
  if (has)
    curImage->SetNativeSize();
  else if (engine::RectTransform* rt = curImage->rectTransform())
    rt->SetSizeDelta(GameDefine::ImageMinSize);
}

// Finishes a flight still under way, so its OnComplete is run rather than lost when the item is
// reused.
void FlyItem::LandEarlier() {
  if (!landing_) return;
  StopTweens();
  std::function<void()> done = std::move(landing_);
  // Emptied before done() runs, as done may start another flight on this item; a moved-from
  // std::function is not guaranteed to be empty.
  landing_ = nullptr;
  done();
}

// An end from an older tween is dropped: once flight 5 has started, Land(4) returns here.
void FlyItem::Land(uint32_t flight) {
  if (flight != flight_ || !landing_) return;
  std::function<void()> done = std::move(landing_);
  landing_ = nullptr;
  done();
}

// The smaller ratio keeps both sides inside the box. A 120x40 picture uses ImageMaxSize since one
// side is over 100, while 100x100 uses ImageMinSize. An empty size gives 1 and avoids a division
// by zero.
float FlyItem::FitScale(engine::Vec2 size) {
  if (size.x <= 0 || size.y <= 0) return 1;
  const engine::Vec2 box =
      size.x > 100 || size.y > 100 ? GameDefine::ImageMaxSize : GameDefine::ImageMinSize;
  return std::min(box.x / size.x, box.y / size.y);
}

// For a coin, fit 0.3 gives 0.405, raised to 0.5, and fit 1.2 gives 1.62, cut to 1.5.
float FlyItem::TargetScale(engine::Vec2 size, bool isCoin) {
  const float target = FitScale(size) * 1.35f;
  return isCoin ? std::clamp(target, 0.5f, 1.5f) : target;
}

float FlyItem::PlayScale(engine::SpritePtr curSp, engine::Vec3 startpos, bool isCoin, bool isdir) {
  Cache();
  LandEarlier();
  if (FlyStarEffect) Tools::SetParticleState(FlyStarEffect.Get(), false);
  // Taken before SetPicture, which is given the sprite by move.
  const engine::Vec2 size = curSp ? engine::Vec2{curSp->width(), curSp->height()} : engine::Vec2{};
  SetPicture(std::move(curSp));
  const float fit = FitScale(size);
  const float target = TargetScale(size, isCoin);
  // As large as the item drawn on the map (100 pixels a map unit); without a map camera the
  // growth starts from the list's fit.
  float onMap = fit;
  const float ortho = GameHooks::GetMapOrthographicSize();
  UIEffectManager* effects = UIEffectManager::Instance();
  if (ortho > 0 && size.y > 0 && effects) {
    // Half the view is ortho units high: a picture 200 pixels high is 2 units, so with ortho 5 it
    // covers 0.2 of the view, and y is 0.7.
    const engine::Vec3 p = effects->GetUIPosByView({0, 0.5f + size.y / 100 / ortho * 0.5f});
    onMap = p.y / size.y;
  }
  // LandEarlier stops tweens just when a flight is pending; a growth still running has no landing_
  // and is stopped here.
  StopTweens();
  mTra->SetLocalPosition(startpos);
  if (isdir) {
    if (mImageTra) mImageTra->SetLocalScale({target, target, 1});
    gameObject()->SetActive(true);
  } else {
    const float from = std::min(onMap, fit);
    if (mImageTra) mImageTra->SetLocalScale({from, from, 1});
    gameObject()->SetActive(true);
    if (mImageTra)
      engine::Tweens::Scale(mImageTra.Get(), {target, target, 1}, kPopTime)
          .SetEase(engine::Ease::OutCubic);
  }
  return kPopTime;
}

float FlyItem::PlayFindCoinScale(engine::SpritePtr curSp, engine::Vec3 startpos) {
  Cache();
  LandEarlier();
  if (FlyStarEffect) Tools::SetParticleState(FlyStarEffect.Get(), false);
  SetPicture(std::move(curSp));
  StopTweens();
  mTra->SetLocalPosition(startpos);
  if (mImageTra) mImageTra->SetLocalScale({0.01f, 0.01f, 1});
  gameObject()->SetActive(true);
  if (mImageTra)
    engine::Tweens::Scale(mImageTra.Get(), {0.74f, 0.74f, 1}, kPopTime)
        .SetEase(engine::Ease::OutCubic);
  return kPopTime;
}

// With ControlPoint {100, 50}, a flight to the left (side -1) from {300, 0} bends towards a
// control point at {200, 50}.
std::vector<engine::Vec3> FlyItem::Curve(engine::Vec3 from, engine::Vec3 to, float side) const {
  const engine::Vec3 control{from.x + side * ControlPoint.x, from.y + ControlPoint.y, from.z};
  return Tools::GetBeizerList(from, control, to, 30);
}

// The item must already be shown: this starts from its present position and does not activate it.
float FlyItem::PlayFly(engine::Vec3 endpos, std::function<void()> OnComplete) {
  Cache();
  LandEarlier();
  if (FlyStarEffect) Tools::SetParticleState(FlyStarEffect.Get(), true);
  const engine::Vec3 from = mTra->localPosition();
  const float side = endpos.x > from.x ? 1.0f : -1.0f;
  engine::Ref<FlyItem> self(this);
  const uint32_t flight = ++flight_;
  // Hidden before OnComplete, so a callback that shows the item again is not undone.
  landing_ = [self, OnComplete = std::move(OnComplete)] {
    if (self) self->gameObject()->SetActive(false);
    if (OnComplete) OnComplete();
  };
  engine::Tweens::LocalPath(mTra.Get(), Curve(from, endpos, side), kFlyTime, 10)
      .SetEase(engine::Ease::InQuad)
      .OnComplete([self, flight] {
        if (self) self->Land(flight);
      });
  return kFlyTime;
}

float FlyItem::ToolsFly(engine::Vec3 startpos, engine::Vec3 endpos,
                        std::function<void()> OnComplete, engine::ParticleSystem* effect,
                        const char* state, float side) {
  Cache();
  LandEarlier();
  StopTweens();
  mTra->SetLocalPosition(startpos);
  mTra->SetLocalScale({0.01f, 0.01f, 1});
  engine::Ref<engine::ParticleSystem> arrival(effect);
  if (effect) {
    effect->transform()->SetPosition(mTra->position());
    Tools::SetParticleState(effect, true);
  }
  gameObject()->SetActive(true);
  if (curAnima) curAnima->Play(state, 0, 0);
  const float delay = Tools::getAnimationLength(curAnima.Get(), "Show");
  engine::Ref<FlyItem> self(this);
  const uint32_t flight = ++flight_;
  landing_ = [self, arrival, OnComplete = std::move(OnComplete)] {
    if (self) self->gameObject()->SetActive(false);
    if (arrival) Tools::SetParticleState(arrival.Get(), false);
    if (OnComplete) OnComplete();
  };
  engine::Tweens::LocalPath(mTra.Get(), Curve(startpos, endpos, side), kToolFlyTime, 10)
      .SetEase(engine::Ease::InQuad)
      .SetDelay(delay)
      .OnComplete([self, flight] {
        if (self) self->Land(flight);
      });
  // With a Show clip of 0.5 s this is 1.2 s.
  return delay + kToolFlyTime;
}

float FlyItem::PlayToolsFly(engine::Vec3 startpos, engine::Vec3 endpos,
                            std::function<void()> OnComplete,
                            engine::ParticleSystem* ToolGetEffect) {
  return ToolsFly(startpos, endpos, std::move(OnComplete), ToolGetEffect, "Show",
                  endpos.x > startpos.x ? 1.0f : -1.0f);
}

float FlyItem::PlayToolsFlyAdd(engine::Vec3 startpos, engine::Vec3 endpos,
                               std::function<void()> OnComplete,
                               engine::ParticleSystem* ToolGetEffect) {
  // Equal x counts as right here and as left in PlayToolsFly.
  return ToolsFly(startpos, endpos, std::move(OnComplete), ToolGetEffect, "ShowAddTime",
                  endpos.x < startpos.x ? -1.0f : 1.0f);
}

void FlyItem::HideAndClear() {
  if (curImage) curImage->SetSprite(nullptr);
  Hide();
}

// Leaves tweens and landing_ alone, so a pending OnComplete can still run, at the latest when the
// next play calls LandEarlier.
void FlyItem::Hide() { gameObject()->SetActive(false); }

}  // namespace game
