#pragma once
// The toast of a level ("CollectTipsPanel"): shown when a find completes a collection box's
// count. It is not stacked (the back key never reaches it), shines once its show clip ends and
// closes 2 s later; a tap while the level takes input pauses the level and opens the album,
// whose close resumes it. Without a show clip the show counts as ended on the next frame.

#include <memory>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/world/ui_particle.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"

namespace game {

class UICollectTips : public UIBase {
 public:
  // The toast for the box just reached; the toast's picture does not vary with it.
  void ShowUI(std::shared_ptr<CollectBoxData> boxdata);
  void OnFinishShowUp() override;
  void CloseUI() override;
  void OnFinishClose() override;
  void OnClickBtn();

  // A find of a Find or Match level: the album counts it, and the toast shows when that count
  // reached a box's target.
  static void OnLevelFind(const std::string& itemName);
  // The toast for a box a find has just reached (the level screen counts the find itself).
  static void ShowToast(std::shared_ptr<CollectBoxData> box);

  engine::Ref<engine::Button> ClickBtn;
  std::vector<engine::Ref<engine::CanvasGroup>> BoxsGroup;  // never driven
  engine::Ref<engine::UIParticle> TitleShinyEffec;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("ClickBtn", ClickBtn);
    v("BoxsGroup", BoxsGroup);
    v("TitleShinyEffec", TitleShinyEffec);
  }

 protected:
  void Start() override;  // binds the tap

 private:
  bool closeClipDone_ = false;
  bool closed_ = false;
};

}  // namespace game
