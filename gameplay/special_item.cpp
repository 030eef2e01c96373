/*
 * Stores the finder's callback, plays the find state and runs the callback at the clip's end
 * message.
 */
#include "gameplay/special_item.h"

#include "engine/core/transform.h"

namespace game {

void SpecialItem::Awake() {
  RegisterMessage("OnFindAnimaFinish", [this](const std::string&) { OnFindAnimaFinish(); });
}

engine::Transform* SpecialItem::GetEffectTra() const {
  if (engine::Transform* t = EffectPos.Get()) return t;
  return transform();
}

engine::Vec3 SpecialItem::GetSpecialPos() const {
  if (engine::Transform* t = EffectPos.Get()) return t->position();
  return GetPos();
}

void SpecialItem::PlayFindAnima(std::function<void()> OnFind) {
  onFindCallBack = std::move(OnFind);
  if (engine::Animator* anima = curAnima.Get()) {
    anima->Play("Find", 0, 0);
    return;
  }
  // With no clip to send the end message, OnFind runs before PlayFindAnima returns.
  OnFindAnimaFinish();
}

void SpecialItem::OnFindAnimaFinish() {
  // Once per find: a second end event finds nothing to run.
  auto callback = std::move(onFindCallBack);
  // Cleared before the call, so the callback may itself start another find.
  onFindCallBack = nullptr;
  if (callback) callback();
}

}  // namespace game
