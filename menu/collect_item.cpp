/*
 * Fills one album cell from an item or a cat and keeps only one of the two pointers set, so later
 * steps tell the kind by which is non-null. UpdateInfo leads to Show, which takes the state from
 * CollectController and then either draws the picture or starts waiting. While waiting, Update
 * keeps asking for the sprite until ShowPicture can run. A tap marks the entry as seen in the
 * model and then hands the cell to the UICollect above it.
 */
#include "menu/collect_item.h"

#include "engine/content/resources.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/material.h"
#include "foundation/tools.h"
#include "menu/collect_controller.h"
#include "menu/ui_collect.h"

namespace game {

void CollectItem::Start() {
  if (curBtn) curBtn->onClick.AddListener([this] { OnClickItem(); });
}

void CollectItem::UpdateInfo(std::shared_ptr<ItemData> item) {
  CurData = std::move(item);
  CurCatData = nullptr;
  Show();
}

void CollectItem::UpdateInfo(std::shared_ptr<CatCollectData> cat) {
  CurCatData = std::move(cat);
  CurData = nullptr;
  Show();
}

std::string CollectItem::EntryID() const {
  if (CurData) return CurData->ID;
  if (CurCatData) return CurCatData->ID;
  return {};
}

// Items are looked up by ID, cats by mPic. A missing model also gives null, which Show treats like
// a picture that has not arrived.
engine::SpritePtr CollectItem::AskSprite() const {
  CollectController* model = CollectController::Instance();
  if (!model) return nullptr;
  if (CurData) return model->GetSprite(CurData->ID);
  if (CurCatData) return model->GetSprite(CurCatData->mPic);
  return nullptr;
}

void CollectItem::Show() {
  StopAllRoutines();
  TempTime = 0;
  if (!CurData && !CurCatData) {
    // Without this, Update would go on polling for an entry the cell no longer has.
    isWaiting = false;
    Tools::SetGroupState(curGroup.Get(), false);
    return;
  }
  CollectController* model = CollectController::Instance();
  // Read before ShowPicture, which picks the badge (state 1) and the gray look (state 0) from it.
  State = model ? model->GetItemState(EntryID()) : 0;
  if (engine::SpritePtr sprite = AskSprite()) {
    ShowPicture(sprite);
  } else {
    isWaiting = true;
    Tools::SetGroupState(imageGroup.Get(), false);
    Tools::SetGroupState(newGroup.Get(), false);
    Tools::SetGroupState(noGroup.Get(), true);
  }
  Tools::SetGroupState(curGroup.Get(), true);
}

void CollectItem::ShowPicture(const engine::SpritePtr& sprite) {
  isWaiting = false;
  if (engine::Image* image = curImage.Get()) {
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    // An item is fitted into ImageMaxSize with its aspect kept; a cat takes the sprite's own size.
    if (CurData) {
      if (auto* rect = image->rectTransform()) rect->SetSizeDelta(ImageMaxSize);
    } else {
      image->SetNativeSize();
    }
  }
  Tools::SetGroupState(imageGroup.Get(), true);
  Tools::SetGroupState(noGroup.Get(), false);
  Tools::SetGroupState(newGroup.Get(), State == 1);
  SetNoCollectImage(State == 0);
}

void CollectItem::SetNoCollectImage(bool nocollect) {
  // The flag remembers the look already applied, so the gray material is loaded only when the look
  // changes.
  if (nocollect == mIsNoCollectImage) return;
  mIsNoCollectImage = nocollect;
  engine::Image* image = curImage.Get();
  if (!image) return;
  if (nocollect) {
    // Not a material (a damaged resource) gives the plain gray tint alone.
    image->SetMaterial(engine::Resources::Load<engine::Material>("Materials/CollectImageGray"));
    image->SetColor({0.5f, 0.5f, 0.5f, 1});
  } else {
    image->SetMaterial(nullptr);
    image->SetColor({1, 1, 1, 1});
  }
}

void CollectItem::Update() {
  if (!isWaiting) return;
  TempTime += engine::Time::DeltaTime();
  // Each whole second is one attempt: a frame that brings TempTime to 2.5 allows two and leaves
  // 0.5.
  while (TempTime >= 1) {
    TempTime -= 1;
    CollectController* model = CollectController::Instance();
    if (!model || model->isloading != 2) continue;
    if (engine::SpritePtr sprite = AskSprite()) {
      // The state may have changed since Show read it, so it is read again before drawing.
      State = model->GetItemState(EntryID());
      ShowPicture(sprite);
      return;
    }
  }
}

engine::Vec3 CollectItem::GetLocalPos() const {
  engine::Vec3 pos = transform()->localPosition();
  if (engine::Transform* row = transform()->parent()) {
    pos = pos + row->localPosition();
    if (engine::Transform* content = row->parent()) pos = pos + content->localPosition();
  }
  return pos;
}

void CollectItem::OnClickItem() {
  if (!CurData && !CurCatData) return;
  StopAllRoutines();
  Tools::SetGroupState(newGroup.Get(), false);
  CollectController* model = CollectController::Instance();
  const std::string id = EntryID();
  if (model && model->ReadItemState(id)) model->SaveData();
  // 1 becomes 2 and 0 stays 0. The row's getCanReadList then no longer reports this cell.
  if (State > 0) State = 2;
  UICollect* album = gameObject()->GetComponentInParent<UICollect>();
  if (!album) return;
  // Cats are announced under type 9, items under their own mCollectType.
  if (State > 0) album->UpdateTypeNew(CurData ? CurData->mCollectType : 9);
  album->OnClickItem(this, State);
}

}  // namespace game
