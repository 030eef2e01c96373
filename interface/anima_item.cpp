/*
 * Attaches itself to an object on demand and fades a canvas group, keeping one fade handle so that
 * a new fade replaces the running one.
 */
#include "interface/anima_item.h"

#include "engine/anim/tweens.h"

namespace game {

AnimaItem* AnimaItem::Get(engine::GameObject* go) {
  if (!go) return nullptr;
  if (auto* item = go->GetComponent<AnimaItem>()) return item;
  return go->AddComponent<AnimaItem>();
}

void AnimaItem::PlayAlhpaAnima(engine::CanvasGroup* curGroup, bool IsShow, float time,
                               std::function<void()> callback) {
  // Killed before the null check, so a null group still ends the running fade.
  Groupalphatween.Kill();
  if (!curGroup) return;
  if (IsShow) {
    curGroup->interactable = true;
    curGroup->blocksRaycasts = true;
  }
  engine::Ref<engine::CanvasGroup> group(curGroup);
  Groupalphatween = engine::Tweens::Fade(curGroup, IsShow ? 1.0f : 0.0f, time)
                        .OnComplete([group, IsShow, callback = std::move(callback)] {
                          if (!IsShow && group) {
                            group->interactable = false;
                            group->blocksRaycasts = false;
                          }
                          if (callback) callback();
                        });
}

void AnimaItem::StopAnima() {
  // The fade targets the group, not this transform, so it needs its own Kill below.
  engine::Tweens::Kill(transform());
  gameObject()->SetActive(false);
  Groupalphatween.Kill();
}

}  // namespace game
