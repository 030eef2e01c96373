/*
 * Runs particle systems in steps of 0.125 s and counts the living particles after delays, bursts,
 * steady emission, stops and pauses. A system added to an active object is already playing, so
 * tests may set its fields right afterwards and simply run frames. Where play must begin with the
 * settings in place, the object is kept inactive until they are made. The last test checks how
 * play and stop spread to child systems and through UIParticle.
 */
#include "engine/world/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/world/ui_particle.h"
#include "tests/support/runtime_fixture.h"

using namespace engine;

namespace {

class ParticleTest : public testing_support::RuntimeTest {
 protected:
  static constexpr float kTenth = 0.125f;
  ParticleSystem* Make(const std::string& name, GameObject* parent = nullptr) {
    auto* p = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    return p;
  }
};

TEST_F(ParticleTest, DelayCycleBurstsAndDyingOut) {
  GameObject* go = GameObject::Create("Fx");
  // Inactive while it is configured, so that activation starts play with the 0.5 s delay already
  // set.
  go->SetActive(false);
  auto* p = go->AddComponent<ParticleSystem>();
  p->main.loop = false;
  p->main.duration = 1;
  p->main.startDelay = 0.5f;
  p->main.startLifetime = 0.5f;
  p->emission.rateOverTime = 8;
  p->emission.bursts = {{0, 5}, {0.5f, 2}};
  go->SetActive(true);  // plays on activation
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->startDelay(), 0.5f);
  Frames(4, 0.125f);
  EXPECT_EQ(p->particleCount(), 5);  // the delay is over: only the burst at 0
  Frames(4, 0.125f);                 // 0.5 s into the cycle
  EXPECT_TRUE(p->isEmitting());
  // 8 a second for 0.5 s gives 4, and the second burst adds 2; the first 5 have reached their
  // lifetime of 0.5 s.
  EXPECT_EQ(p->particleCount(), 4 + 2);  // the first burst died at 0.5 s
  Frames(4, 0.125f);
  EXPECT_FALSE(p->isEmitting());
  EXPECT_TRUE(p->isPlaying());  // particles still alive
  Frames(4, 0.125f);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isStopped());
}

TEST_F(ParticleTest, StopClearAndDeactivation) {
  ParticleSystem* p = Make("Fx");
  p->emission.rateOverTime = 20;
  Frames(4, 0.125f);
  // 20 a second for 0.5 s.
  EXPECT_EQ(p->particleCount(), 10);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 10);  // stopping lets them live on
  Frames(2, 0.125f);
  EXPECT_EQ(p->particleCount(), 10);
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0);
  p->Play();
  Frames(1, 0.125f);
  p->gameObject()->SetActive(false);
  // Deactivation removes the particles at once, unlike Stop.
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  p->main.playOnAwake = false;
  p->gameObject()->SetActive(true);
  EXPECT_FALSE(p->isPlaying());
  // Emit works on a system that is not playing.
  p->Emit(2000);
  EXPECT_EQ(p->particleCount(), 1000);  // capped
  p->SetDuration(-3);
  // A negative duration is raised to 0.
  EXPECT_EQ(p->duration(), 0);
}

TEST_F(ParticleTest, LoopingBurstsEveryCycleAndPause) {
  ParticleSystem* p = Make("Fx");
  p->main.duration = 0.5f;
  // Longer than the whole test, so the count equals the number of bursts.
  p->main.startLifetime = 10;
  p->emission.rateOverTime = 0;
  p->emission.bursts = {{0, 1}};
  Frames(8, 0.125f);  // 1 s: cycles at 0 and 0.5, and the one beginning at 1.0
  EXPECT_EQ(p->particleCount(), 3);
  p->Pause();
  EXPECT_TRUE(p->isPaused());
  Frames(8, 0.125f);
  EXPECT_EQ(p->particleCount(), 3);
  p->Play();
  EXPECT_TRUE(p->isPlaying());
}

TEST_F(ParticleTest, ChildrenAndInterfaceParticles) {
  ParticleSystem* root = Make("Root");
  ParticleSystem* child = Make("Child", root->gameObject());
  root->Stop();
  EXPECT_FALSE(child->isPlaying());
  // The argument false leaves the children out; Play and Stop include them by default.
  root->Play(false);
  EXPECT_FALSE(child->isPlaying());
  root->Play();
  EXPECT_TRUE(child->isPlaying());

  GameObject* ui = GameObject::Create("UIFx");
  auto* uip = ui->AddComponent<UIParticle>();
  ParticleSystem* inner = Make("Inner", ui);
  inner->main.playOnAwake = false;
  inner->gameObject()->SetActive(false);
  uip->Stop();
  EXPECT_FALSE(uip->isPlaying());
  // The inner system is inactive and has playOnAwake off, so only this call can have started it.
  uip->Play();
  EXPECT_TRUE(inner->isPlaying());
  inner->Emit(3);
  uip->Clear();
  EXPECT_EQ(inner->particleCount(), 0);
}

}  // namespace
