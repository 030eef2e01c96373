// The map's areas: the 4 by 4 grid of cells, the open rectangle the camera keeps to, the tap
// masks over closed cells, the unlock at 20, 50 and 100 finds on a first play, and the clouds.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/instantiate.h"
#include "engine/core/transform.h"
#include "engine/world/sprite_renderer.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"

namespace game {

namespace {

// World size of one cell. The whole grid is 43.2 by 67.2, and a quarter of 2 by 2 cells is 21.6 by
// 33.6, which puts the centre of the lower right quarter at 32.4, 16.8.
constexpr float kCellW = 10.8f, kCellH = 16.8f;

// The centres of areas 1, 2 and 3, where their clouds sit.
const engine::Vec3 kCloudCentres[3] = {{32.4f, 16.8f, 0}, {10.8f, 50.4f, 0}, {32.4f, 50.4f, 0}};

// std::stoi throws on text without digits or out of range, and stops at the first other character;
// the length test therefore refuses "3x". On failure out keeps its value.
bool ToInt(const std::string& text, int32_t& out) {
  try {
    size_t used = 0;
    const int v = std::stoi(text, &used);
    if (used != text.size()) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

// "row-col" counted from 1; false when it does not read.
bool Cell(const std::string& text, int32_t& row, int32_t& col) {
  // The first dash divides the text, so a negative row such as "-1-2" leaves an empty first part
  // and does not read.
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return false;
  return ToInt(text.substr(0, dash), row) && ToInt(text.substr(dash + 1), col);
}

// Empty parts are kept, and empty text gives one empty part. On the last part next is npos, and
// substr cuts the oversized length at the end of the text.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t next = text.find(at, start);
    parts.push_back(text.substr(start, next - start));
    if (next == std::string::npos) break;
    start = next + 1;
  }
  return parts;
}

}  // namespace

void MapController::ClearUnlockMap() {
  for (auto& column : UnlockedMap) std::fill(std::begin(column), std::end(column), 0);
}

// Adds the blocks to the cells already open unless forceClear is set. From a clear grid, "1-1#2-2"
// opens rows and columns 1 and 2, and the rectangle becomes 0, 0 to 21.6, 33.6. UnlockedMap is
// indexed by column first, then row, both from 0.
void MapController::UpdateUnlockMap(const std::string& maparea, bool forceClear) {
  if (forceClear) ClearUnlockMap();
  if (!maparea.empty()) {
    for (const std::string& block : Split(maparea, '|')) {
      const std::vector<std::string> ends = Split(block, '#');
      if (ends.size() < 2) continue;  // a block without "#" opens nothing
      int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
      if (!Cell(ends[0], r1, c1) || !Cell(ends[1], r2, c2)) {
        PVLog::LogWarning("Area block does not read:" + block);
        continue;
      }
      // Cells outside the grid are not there to open.
      for (int32_t r = std::max(r1, 1); r <= std::min(r2, 4); ++r)
        for (int32_t c = std::max(c1, 1); c <= std::min(c2, 4); ++c) UnlockedMap[c - 1][r - 1] = 1;
    }
  }

  // The limits start reversed so that the first open cell sets both. With no cell open they stay
  // reversed, and outside cat levels the rectangle then contains no point.
  MinAreaPoint = {3, 3};
  MaxAreaPoint = {0, 0};
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t r = 0; r < 4; ++r) {
      if (UnlockedMap[c][r] == 0) continue;
      const auto fc = static_cast<float>(c), fr = static_cast<float>(r);
      MinAreaPoint = {std::min(MinAreaPoint.x, fc), std::min(MinAreaPoint.y, fr)};
      MaxAreaPoint = {std::max(MaxAreaPoint.x, fc), std::max(MaxAreaPoint.y, fr)};
    }
  if (CurrentMode() == GameType::FindCat) {
    MinAreaPos = {0, 0, 0};
    MaxAreaPos = {GameDefine::CatMapSize.x, GameDefine::CatMapSize.y, 0};
  } else {
    MinAreaPos = {MinAreaPoint.x * kCellW, MinAreaPoint.y * kCellH, 0};
    // MaxAreaPoint is the index of the last open cell, so one is added to reach its far edge.
    MaxAreaPos = {(MaxAreaPoint.x + 1) * kCellW, (MaxAreaPoint.y + 1) * kCellH, 0};
  }

  // Called only after the rectangle is complete, since the call itself carries no limits.
  if (const auto* tell = MapLinks::Get(MapLinks::Camera->UpdateUnlockMap, "Map camera limits"))
    (*tell)();

  for (size_t i = 0; i < MaskColliderList.size() && i < 16; ++i) {
    engine::GameObject* mask = MaskColliderList[i].Get();
    if (!mask) continue;
    // Masks are listed row by row: entry 6 covers column 2, row 1, counted from 0. The list order
    // must follow the grid.
    const size_t c = i % 4, r = i / 4;
    mask->SetActive(UnlockedMap[c][r] == 0);
  }
}

bool MapController::IsInUnlockMap(engine::Vec3 pos) const {
  GameManager* director = GameManager::Instance();
  // Only a first-play Find level of a classic map opens area by area.
  if (!director || !director->FirstPlayFindLevel()) return true;
  // This tests the rectangle around the open cells, edges included, so a closed cell inside it
  // also passes; the masks are what cover such cells.
  return pos.x >= MinAreaPos.x && pos.x <= MaxAreaPos.x && pos.y >= MinAreaPos.y &&
         pos.y <= MaxAreaPos.y;
}

void MapController::CheckNewAreaUnlock() {
  GameManager* director = GameManager::Instance();
  if (!director || !director->FirstPlayFindLevel()) return;
  // AllFindCount is used as it stands, so it has to be raised before this check.
  const int32_t areaindex = GameDefine::GetUnlockAreaIndex(AllFindCount);
  if (areaindex < 1 || areaindex >= static_cast<int32_t>(GameDefine::LevelMapArea.size())) return;
  const LevelScreenCalls& screen = *MapLinks::LevelScreen;
  // Play is paused before the popup is asked for. When there is a popup, nothing here ends the
  // pause, so that falls to the popup's side.
  if (screen.SetPauseState) screen.SetPauseState(true);
  UpdateUnlockMap(GameDefine::LevelMapArea[static_cast<size_t>(areaindex)], false);
  if (const auto* popup = MapLinks::Get(screen.ShowNewArea, "New-area popup")) {
    (*popup)(areaindex);
  } else {
    // No popup to lift it: the cloud goes at once and play goes on.
    UnlockNewArea(areaindex, nullptr);
    if (screen.SetPauseState) screen.SetPauseState(false);
  }
}

void MapController::UnlockNewArea(int32_t areaindex, std::function<void()> onFinished) {
  if (areaindex < 1 || areaindex > static_cast<int32_t>(AreaCloudAnima.size())) {
    PVLog::LogWarning("No cloud over area " + std::to_string(areaindex));
    // The callback runs even when there is no cloud to lift, so a caller waiting for it can go on.
    if (onFinished) onFinished();
    return;
  }
  StartRoutine(UnlockNewAreaRoutine(areaindex, std::move(onFinished)));
}

engine::Routine MapController::UnlockNewAreaRoutine(int32_t areaindex,
                                                    std::function<void()> onFinished) {
  // The short delay applies only when someone waits for the end. areaindex counts from 1 and was
  // range-checked by UnlockNewArea before the routine started.
  if (onFinished) co_await engine::WaitForSeconds(0.3f);
  engine::Animator* cloud = AreaCloudAnima[static_cast<size_t>(areaindex - 1)].Get();
  if (cloud) {
    cloud->Play("DisAppear", 0, 0);
    const float length = Tools::getAnimationLength(cloud, "DisAppear");
    if (length > 0) co_await engine::WaitForSeconds(length);
    cloud->gameObject()->SetActive(false);
  }
  if (onFinished) onFinished();
}

void MapController::InitCloud() {
  // Empty references go first, so that front() below is a live cloud to copy from.
  std::erase_if(AreaCloudAnima, [](const auto& a) { return !a; });
  if (AreaCloudAnima.empty()) return;
  engine::Animator* first = AreaCloudAnima.front().Get();
  engine::GameObject* source = first->gameObject();
  while (AreaCloudAnima.size() < 3) {
    engine::GameObject* copy = engine::Cloning::Instantiate(*source, source->parent(), false);
    // The second cloud is raised by 1 and the third by 2, each over the first cloud's orders,
    // because every copy is made from the first. This gives overlapping clouds distinct layers.
    const auto extra = static_cast<int32_t>(AreaCloudAnima.size());
    for (auto* r : copy->GetComponentsInChildren<engine::SpriteRenderer>(true))
      r->sortingOrder += extra;
    copy->SetAsLastSibling();
    AreaCloudAnima.emplace_back(copy->GetComponent<engine::Animator>());
  }
  for (size_t k = 0; k < AreaCloudAnima.size() && k < 3; ++k) {
    engine::Animator* cloud = AreaCloudAnima[k].Get();
    if (!cloud) continue;
    cloud->gameObject()->SetActive(false);
    cloud->transform()->SetLocalPosition(kCloudCentres[k]);
  }
}

void MapController::ClearAreaCloud() {
  for (auto& cloud : AreaCloudAnima)
    if (engine::Animator* a = cloud.Get()) a->gameObject()->SetActive(false);
}

// Outside classic Find and cat levels the edge clouds sit on the open rectangle, so
// UpdateUnlockMap has to run before this. Classic Find uses the full grid height even while areas
// are closed.
void MapController::InitMapCloud() {
  ClearAreaCloud();
  GameManager* director = GameManager::Instance();
  const GameType mode = CurrentMode();
  const bool premium = director && director->IsInPremium;
  auto place = [](const engine::Ref<engine::Transform>& t, float y) {
    if (engine::Transform* tra = t.Get()) tra->SetLocalPosition({0, y, 0});
  };
  if (mode == GameType::Find && !premium) {
    if (director->FirstPlayLevel()) {
      const int32_t open = GameDefine::GetInArea(AllFindCount);
      for (size_t k = 1; k <= 3 && k <= AreaCloudAnima.size(); ++k) {
        engine::Animator* cloud = AreaCloudAnima[k - 1].Get();
        if (!cloud) continue;
        // Cloud k lies over area k and shows while that area is closed: with open at 1, clouds 2
        // and 3 are shown and cloud 1 stays hidden.
        if (open < static_cast<int32_t>(k)) {
          // A cloud lifted in an earlier level is whole again.
          cloud->transform()->SetLocalScale({1, 1, 1});
          cloud->gameObject()->SetActive(true);
          cloud->Play("Idle", 0, 0);
        }
      }
    }
    place(TopCloudTra, 4 * kCellH);
    place(BottomCloudTra, 0);
  } else if (mode == GameType::FindCat) {
    place(TopCloudTra, GameDefine::CatMapSize.y);
    place(TopBlackCloudTra, GameDefine::CatMapSize.y);
    place(BottomCloudTra, 0);
    place(BottomBlackCloudTra, 0);
  } else {
    place(TopCloudTra, (MaxAreaPoint.y + 1) * kCellH);
    place(BottomCloudTra, MinAreaPoint.y * kCellH);
  }
  const bool cat = mode == GameType::FindCat;
  auto show = [](const engine::Ref<engine::Transform>& ref, bool on) {
    if (engine::Transform* t = ref.Get()) t->gameObject()->SetActive(on);
  };
  show(TopCloudTra, !cat);
  show(BottomCloudTra, !cat);
  show(TopBlackCloudTra, cat);
  show(BottomBlackCloudTra, cat);
  if (engine::GameObject* bg = NormalBgCollider.Get()) bg->SetActive(!cat);
  if (engine::GameObject* bg = CatBgCollider.Get()) bg->SetActive(cat);
}

}  // namespace game
