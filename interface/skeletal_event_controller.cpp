/*
 * Connects a skeleton animation's events to a handler supplied by subclasses, and implements one
 * that starts effects. Start subscribes once and keeps the state it subscribed to; the callback
 * passes events to HandleAnimationStateEvent, which compares the name with both lists. OnDestroy
 * leaves through the saved state and listener_.
 */
#include "interface/skeletal_event_controller.h"

#include "engine/core/game_object.h"
#include "foundation/tools.h"

namespace game {

void SkeletalEventHook::Start() {
  if (InitFlag) return;
  if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
  if (!skeletonAnimation || !skeletonAnimation->AnimationState()) return;
  // Set only once a state is found, so after an early return a later call can still subscribe.
  InitFlag = true;
  skeletalAnimationState = skeletonAnimation->AnimationState();
  listener_ = skeletalAnimationState->SubscribeEvent(
      [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
        if (IsAlive()) HandleAnimationStateEvent(entry, e);
      });
}

void SkeletalEventHook::OnDestroy() {
  // Only the state still on the graphic: new skeleton data replaces (and frees) the old one.
  if (skeletalAnimationState && skeletonAnimation &&
      skeletonAnimation->AnimationState() == skeletalAnimationState)
    skeletalAnimationState->Unsubscribe(listener_);
  skeletalAnimationState = nullptr;
}

void SkeletalEventController::StartEffects(size_t i) {
  // The two lists are checked separately, so either may be shorter or hold empty slots.
  if (i < ParticleList.size() && ParticleList[i])
    Tools::SetParticleState(ParticleList[i].Get(), true);
  if (i < uiParticleList.size() && uiParticleList[i])
    Tools::SetUIParticle(uiParticleList[i].Get(), true);
}

void SkeletalEventController::HandleAnimationStateEvent(engine::TrackEntry&,
                                                        const engine::SkeletonEvent& e) {
  // There is no early exit: a repeated name starts the effects at each of its indexes.
  for (size_t i = 0; i < eventName.size(); ++i)
    if (eventName[i] == e.name) StartEffects(i);
  for (size_t i = 0; i < eventStrName.size(); ++i)
    if (eventStrName[i] == e.name) StartEffects(i);
}

}  // namespace game
