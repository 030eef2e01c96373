#pragma once
// The level list of one challenge kind ("ChallengeLevelPanel"): its header in the kind's
// style (pictures, title colour and outline, progress), two level cells to a row, opened at
// the row of the next level to play. Made on every opening and destroyed on close. A kind
// whose table has fewer rows than its level count shows the missing levels as "coming soon".

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"
#include "interface/ui_wrap_controller.h"
#include "menu/challenge_ui_double_item.h"

namespace game {

class UIChallengeLevel : public UIBase {
 public:
  void ShowUI(std::shared_ptr<ChallengeTypeData> kind);
  void ShowUI() override;
  void ClickSystemBackBtn() override;
  // The kind's progress format ("{0}/<color=#...>{1}</color>"), title and outline colours.
  struct KindStyle {
    const char* format;
    engine::Color title;
    engine::Color outline;
  };
  static KindStyle StyleOf(int32_t kind);

  engine::Ref<engine::Button> BackBtn;
  engine::Ref<UIWrapController> curMapWrapCon;
  std::vector<ChallengeUIDoubleItem*> MapItems;
  std::vector<std::shared_ptr<ChallengeData>> allChallangeData;
  int32_t MaxDoubelCount = 0;
  int32_t curLevel = 0;
  std::shared_ptr<ChallengeTypeData> mchallange;
  engine::Ref<engine::Text> LevelText, titleText;
  engine::Ref<engine::Outline> titleOutline;
  engine::Ref<engine::RawImage> TopBgImage, TopIcon;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("BackBtn", BackBtn);
    v("curMapWrapCon", curMapWrapCon);
    v("LevelText", LevelText);
    v("titleText", titleText);
    v("titleOutline", titleOutline);
    v("TopBgImage", TopBgImage);
    v("TopIcon", TopIcon);
  }

 protected:
  void Start() override;  // binds the back button

 private:
  void OnInitItem(int32_t wrapIndex, int32_t realIndex);
  void UpdateTextStyle();
  void LoadHeader(engine::RawImage* image, const std::string& picture);
  void ClickBack();
};

}  // namespace game
