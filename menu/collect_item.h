#pragma once
// One cell of the album: an item or a cat, its picture in colour when collected and gray when
// not, the new badge while collected and unseen, and a placeholder while its picture is not
// in any loaded atlas (asked again once a second after the downloads have finished).

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/world/sprite.h"
#include "foundation/table_rows_levels.h"

namespace game {

class CollectItem : public engine::Component {
 public:
  // Shows one entry (the other kind becomes none); none hides the cell.
  void UpdateInfo(std::shared_ptr<ItemData> item);
  void UpdateInfo(std::shared_ptr<CatCollectData> cat);
  // The cell's position in the list's view: its own, its row's and the content's local
  // positions added.
  engine::Vec3 GetLocalPos() const;
  // A tap: the entry is seen, the album shows its bubble.
  void OnClickItem();
  // The entry's ID (the item's or the cat's), empty when none.
  std::string EntryID() const;

  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::Button> curBtn;
  engine::Ref<engine::Image> curImage;
  engine::Ref<engine::CanvasGroup> imageGroup, noGroup, newGroup;
  std::shared_ptr<ItemData> CurData;
  std::shared_ptr<CatCollectData> CurCatData;
  int32_t State = 0;
  engine::Vec2 ImageMaxSize{150, 150};
  bool mIsNoCollectImage = false;
  bool isWaiting = false;
  float TempTime = 0;

  template <class V>
  void Fields(V& v) {
    v("curGroup", curGroup);
    v("curBtn", curBtn);
    v("curImage", curImage);
    v("imageGroup", imageGroup);
    v("noGroup", noGroup);
    v("newGroup", newGroup);
    v("ImageMaxSize", ImageMaxSize);
  }

 protected:
  void Start() override;   // binds the cell's button
  void Update() override;  // the picture retry while waiting

 private:
  void Show();
  void ShowPicture(const engine::SpritePtr& sprite);
  void SetNoCollectImage(bool nocollect);
  engine::SpritePtr AskSprite() const;
};

}  // namespace game
