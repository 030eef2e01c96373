/*
 * Null-tolerant setters for texts and transforms: a null target ends the call before anything is
 * touched. Both text overloads write the string first and the font after it; the two-argument one
 * takes the font from LocalizationManager through ApplyLanguageFont, the other from its caller.
 * The coordinate setters read the whole local position, change one number and write it back.
 */
#include "foundation/expand_method.h"

#include "foundation/localization_manager.h"

namespace game {

void ExpandMethod::SetText(engine::Text* text, const std::string& message) {
  if (!text) return;
  text->SetText(message);
  ApplyLanguageFont(text);
}

void ExpandMethod::ApplyLanguageFont(engine::Text* text) {
  // Asking only when the service exists: a new one has no font, so making it would change
  // nothing.
  if (!text || !LocalizationManager::ExitInstance()) return;
  LocalizationManager* lm = LocalizationManager::Instance();
  if (lm && lm->CurrFont()) text->SetFont(lm->CurrFont());
}

void ExpandMethod::SetText(engine::Text* text, const std::string& message,
                           const engine::FontPtr& curFont) {
  if (!text) return;
  text->SetText(message);
  if (curFont && curFont != text->font()) text->SetFont(curFont);
}

void ExpandMethod::SetLocalPosX(engine::Transform* trans, float x) {
  if (!trans) return;
  engine::Vec3 p = trans->localPosition();
  p.x = x;
  trans->SetLocalPosition(p);
}

void ExpandMethod::SetLocalPosY(engine::Transform* trans, float y) {
  if (!trans) return;
  engine::Vec3 p = trans->localPosition();
  p.y = y;
  trans->SetLocalPosition(p);
}

void ExpandMethod::SetLocalPosZ(engine::Transform* trans, float z) {
  if (!trans) return;
  engine::Vec3 p = trans->localPosition();
  p.z = z;
  trans->SetLocalPosition(p);
}

void ExpandMethod::ResetParent(engine::Transform* trans, engine::Transform* parent) {
  if (!trans) return;
  trans->SetParent(parent);
  // Local values are relative to the parent, so they are reset once the new one is in place.
  trans->SetLocalPosition({0, 0, 0});
  trans->SetLocalEulerAngles({0, 0, 0});
  trans->SetLocalScale({1, 1, 1});
}

}  // namespace game
