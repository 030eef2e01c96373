/*
 * Gives access to the runtime's single time state; nothing is stored here.
 */
#include "engine/core/time.h"

#include "engine/core/runtime_internal.h"

namespace engine {

namespace {
RuntimeInternal::TimeState& T() { return RuntimeInternal::Time(); }
}  // namespace

float Time::DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::GameTime() { return T().gameTime; }
double Time::UnscaledTime() { return T().unscaledTime; }
double Time::RealtimeSinceStartup() { return T().realtime; }
int64_t Time::FrameCount() { return T().frameCount; }
float Time::TimeScale() { return T().timeScale; }
// A negative scale is stored as 0, so setting -1 reads back as 0.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float step) {
  // A zero, negative or NaN step fails this test and the previous step stays.
  if (step > 0) T().fixedDeltaTime = step;
}
bool Time::InFixedStep() { return T().inFixedStep; }

}  // namespace engine
