#pragma once
// The Challenge page of the menu ("ChallengePanel"): one card per challenge kind in a
// recycling list, built on the first visit and kept; every visit and every return home
// refreshes the cards' progress.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"
#include "interface/ui_wrap_controller.h"
#include "menu/challenge_game_item.h"

namespace game {

class UIChallenge : public UIBase {
 public:
  void ShowUI() override;
  void BeforeUpdateInfo();
  void UpdateMapInfo() { BeforeUpdateInfo(); }
  void UpdateButtom();

  engine::Ref<UIWrapController> curChallangeWrapCon;
  std::vector<ChallengeGameItem*> ChallangeItems;
  std::vector<std::shared_ptr<ChallengeTypeData>> allChallangeData;
  int32_t MaxCount = 0;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("curChallangeWrapCon", curChallangeWrapCon);
  }

 protected:
  void Awake() override;  // answers the director's refresh, follows relayouts
  void OnDestroy() override;

 private:
  void OnInitItem(int32_t wrapIndex, int32_t realIndex);

  int relayoutListener_ = 0;
};

}  // namespace game
