/*
 * Places the coin particles at the screen's coin icon, starts them, and pulses both icons. The two
 * Show methods share Play and differ only in pulse length and delay. The hooks look the level
 * screen up at each call, so they do nothing when none is cached.
 */
#include "screens/level_coin_effect.h"

#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/transform.h"
#include "foundation/tools.h"
#include "interface/game_hooks.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "screens/ui_game_play.h"

namespace game {

namespace {

void Play(UIGamePlay& screen, engine::ParticleSystem* ps, float pulse, float delay) {
  engine::Transform* icon = screen.coinIconTrans.Get();
  if (ps) {
    if (UIEffectManager* fx = UIEffectManager::Instance(); fx && icon)
      ps->transform()->SetLocalPosition(fx->GetUIPosByUICamera(icon->position()));
    ps->main.duration = 0.8f;
    Tools::SetParticleState(ps, true);
  }
  static const engine::AnimationCurve curve = LevelCoinEffect::PulseCurve();
  for (engine::Transform* t : {icon, screen.coinIconTrans2.Get()}) {
    if (!t) continue;
    engine::Tweens::Kill(t);
    // The tween returns to the scale it started from, so a pulse cut short at 0.9 would otherwise
    // leave the icon at 0.9.
    t->SetLocalScale({1, 1, 1});
    engine::Tweens::Scale(t, 0.8f, pulse).SetEase(curve).SetDelay(delay);
  }
}

UIGamePlay* OpenScreen() {
  UIManager* ui = UIManager::Instance();
  return ui ? ui->CachedPanel<UIGamePlay>("GamePlayPanel") : nullptr;
}

}  // namespace

engine::AnimationCurve LevelCoinEffect::PulseCurve() {
  return engine::AnimationCurve(std::vector<engine::Keyframe>{{0, 0}, {0.5f, 1}, {1, 0}});
}

void LevelCoinEffect::ShowGetCoinEffect(UIGamePlay& screen, engine::ParticleSystem* ps) {
  // With a start delay of 0.3 s the icons are smallest at 0.7 s and back at full size at 1.1 s.
  Play(screen, ps, 0.8f, ps ? ps->startDelay() : 0);
}

void LevelCoinEffect::ShowFindCoinEffect(UIGamePlay& screen, engine::ParticleSystem* ps) {
  Play(screen, ps, 4.0f / 15, 0);
}

void LevelCoinEffect::Install() {
  GameHooks::GamePlayShowGetCoinEffect = [](engine::ParticleSystem* ps) {
    if (UIGamePlay* screen = OpenScreen()) ShowGetCoinEffect(*screen, ps);
  };
  GameHooks::GamePlayShowFindCoinEffect = [](engine::ParticleSystem* ps) {
    if (UIGamePlay* screen = OpenScreen()) ShowFindCoinEffect(*screen, ps);
  };
}

}  // namespace game
