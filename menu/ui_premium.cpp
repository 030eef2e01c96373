/*
 * Runs a timed sale over the maps still locked and lists the maps grouped by progress. On each
 * ShowUI the sale record is read, checked against the clock and renewed if needed; then the maps
 * are sorted, the rows built and the countdown started. This order matters, since sorting reads
 * the sale and the scroll position reads the count that sorting leaves. curSaleData is the shared
 * state: the tiles ask for their badge through a hook, and buying the sale map or reaching the end
 * of the countdown clears its flag and saves it.
 */
#include "menu/ui_premium.h"

#include <algorithm>
#include <charconv>

#include "content/resources_manager.h"
#include "engine/core/random.h"
#include "foundation/config_info.h"
#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "foundation/quality_manager.h"
#include "foundation/time_util.h"
#include "gameplay/director_hooks.h"
#include "gameplay/level_controller.h"
#include "interface/ui_manager.h"
#include "menu/map_ui_item.h"
#include "menu/menu_controller.h"

namespace game {

namespace {

constexpr const char* kSaleKey = "premiumSaleData";

// Starts the index at -1 so that the first step in RefreshNewSale lands on discount 0.
std::shared_ptr<PremiumSaleSaveData> NewRecord() {
  auto record = std::make_shared<PremiumSaleSaveData>();
  record->DisCountIndex = -1;
  return record;
}

SingleMapInfo MapInfoOf(const LevelData& level) {
  LevelController* progress = LevelController::Instance();
  return progress ? progress->GetMapInfo(level) : SingleMapInfo{};
}

}  // namespace

void UIPremium::Awake() {
  UIBase::Awake();
  relayoutListener_ = UIManager::OnRelayout().AddListener([this](engine::Vec2) {
    if (isShow) UpdateButtom();
  });
  MenuController::PremiumUpdateMapInfo = [this] { UpdateMapInfo(); };
  DirectorHooks::PremiumForceUpdateInfo = [this] { ForceUpdateInfo(); };
  MapUIItem::PremiumSaleText = [this](const std::string& map) { return SaleTextOf(map); };
}

void UIPremium::OnDestroy() {
  UIManager::OnRelayout().RemoveListener(relayoutListener_);
  MenuController::PremiumUpdateMapInfo = nullptr;
  DirectorHooks::PremiumForceUpdateInfo = nullptr;
  MapUIItem::PremiumSaleText = nullptr;
}

void UIPremium::ShowUI() {
  UIBase::ShowUI();
  isShow = true;
  CheckShowForSale();
  SortLevels();
  // One row more than the pairs when the count is even: the list ends on an empty row.
  MaxDoubelCount = static_cast<int32_t>(allPremiumLevelData.size()) / 2 + 1;
  if (curMapWrapCon) {
    MapItems = curMapWrapCon->InitWarp<MapUIDoubleItem>(
        MaxDoubelCount, [this](int32_t w, int32_t r) { OnWrapMapItem(w, r); }, false);
    curMapWrapCon->ResetPos(true);
    UpdateButtom();
  }
  IsShowTime = false;
  // A countdown left from an earlier ShowUI is stopped, so that two never run side by side.
  StopRoutine(countdown_);
  if (curSaleData && curSaleData->IsShowSale) {
    if (auto end = engine::DateTime::ParseStored(curSaleData->TimeStr)) NextTime = *end;
    remainingtime = NextTime - TimeUtil::Now();
    if (remainingtime.Ticks() > 0) {
      IsShowTime = true;
      countdown_ = StartRoutine(SaleCountdown());
    } else {
      TimeEndSale();
    }
  }
  SetScrollPos();
}

void UIPremium::CloseUI() { UIBase::CloseUI(); }

void UIPremium::OnCloseUI() {
  isShow = false;
  // Nothing counts while the page is closed; a sale that ends meanwhile is noticed by the clock
  // check at the next ShowUI.
  StopRoutine(countdown_);
  UIBase::OnCloseUI();
}

void UIPremium::CheckShowForSale() {
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const std::string stored = prefs->GetValueString(kSaleKey, "");
  if (stored.empty()) {
    curSaleData = NewRecord();
  } else if (auto parsed =
                 MessageParser::ParseMessage<PremiumSaleSaveData>(stored, false, kSaleKey)) {
    curSaleData = std::make_shared<PremiumSaleSaveData>(std::move(*parsed));
  } else {
    curSaleData = NewRecord();
    prefs->RemoveKey(kSaleKey);
  }
  if (!ConfigInfo::GetBool("ShowPremiumSale", false)) {
    curSaleData->IsShowSale = false;  // in memory only: the stored record stays
    return;
  }
  InitDiscountList(ConfigInfo::GetString("PremiumDiscount", "30#60"));
  const auto end = engine::DateTime::ParseStored(curSaleData->TimeStr);
  if (curSaleData->TimeStr.empty() || !end || *end <= TimeUtil::Now())
    curSaleData->IsShowSale = false;
  // A sale on a map the table no longer lists, or one bought meanwhile, is over.
  if (curSaleData->IsShowSale) {
    const auto& maps = DataManager::GetPremiumLevelDataList();
    const auto at = std::find_if(maps.begin(), maps.end(), [this](const auto& m) {
      return m && m->MapName == curSaleData->curSaleMap;
    });
    if (at == maps.end() || MapInfoOf(**at).isUnlocked) curSaleData->IsShowSale = false;
  }
  if (!curSaleData->IsShowSale) RefreshNewSale();
}

// Once a text has been read, later calls do nothing, so a changed setting has no effect on this
// page object. "30#60" is cut at position 2 and at its end, 5, giving 30 and 60; start then
// becomes 6 and the loop ends.
void UIPremium::InitDiscountList(const std::string& disstr) {
  if (discountsRead_ || disstr.empty()) return;
  discountsRead_ = true;
  mDiscountList.clear();
  size_t start = 0;
  while (start <= disstr.size()) {
    const size_t end = std::min(disstr.find('#', start), disstr.size());
    const std::string part = disstr.substr(start, end - start);
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The number has to use up the whole part: "30%" stops at the percent sign and is refused, as
    // is a value too large for int32_t.
    if (!part.empty() && ec == std::errc() && ptr == part.data() + part.size())
      mDiscountList.push_back(value);
    else
      PVLog::LogError("PremiumDiscount: \"" + part + "\" is not a discount; skipped");
    start = end + 1;
  }
}

// SaleList is a queue: the front map goes on sale and moves to the back, so A, B, C becomes B, C,
// A with A on sale. Locked maps not yet in it go in before the last entry, which keeps the latest
// sale map at the end, and bought ones are taken out.
void UIPremium::RefreshNewSale() {
  const auto& maps = DataManager::GetPremiumLevelDataList();
  if (maps.empty() || !curSaleData) return;
  std::vector<std::string>& list = curSaleData->SaleList;
  bool removed = false;
  for (const auto& map : maps) {
    if (!map) continue;
    const bool bought = MapInfoOf(*map).isUnlocked;
    auto at = std::find(list.begin(), list.end(), map->MapName);
    if (bought && at != list.end()) {
      list.erase(at);
      removed = true;
    } else if (!bought && at == list.end()) {
      // A random place before the last entry, never after it.
      if (list.empty())
        list.push_back(map->MapName);
      else
        list.insert(list.begin() + engine::Random::Range(0, static_cast<int32_t>(list.size())),
                    map->MapName);
    }
  }
  if (list.empty() || mDiscountList.empty()) {
    if (mDiscountList.empty() && !list.empty())
      PVLog::LogError("PremiumDiscount: no discount to apply; no sale");
    if (removed) SaveSaleData();
    return;
  }
  curSaleData->curSaleMap = list.front();
  list.erase(list.begin());
  list.push_back(curSaleData->curSaleMap);
  curSaleData->IsShowSale = true;
  curSaleData->TimeStr =
      TimeUtil::Now().AddHours(ConfigInfo::GetInt("PremiumSaleTime", 10)).ToStoredString();
  const int64_t n = static_cast<int64_t>(mDiscountList.size());
  // With two discounts the index goes -1, 0, 1, 0. The second remainder keeps a negative stored
  // index in range: -4 gives -3 % 2 = -1, then 1. 64 bits keep the + 1 from overflowing, and n is
  // at least 1 after the check above.
  const int64_t next = ((static_cast<int64_t>(curSaleData->DisCountIndex) + 1) % n + n) % n;
  curSaleData->DisCountIndex = static_cast<int32_t>(next);
  curSaleData->DisCount = mDiscountList[static_cast<size_t>(next)];
  SaveSaleData();
}

void UIPremium::SaveSaleData() {
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  if (!curSaleData) {
    prefs->RemoveKey(kSaleKey);
    return;
  }
  prefs->SetValueString(kSaleKey, MessageParser::ParseToString(*curSaleData), false);
}

void UIPremium::SortLevels() {
  const auto& maps = DataManager::GetPremiumLevelDataList();
  const bool sale = curSaleData && curSaleData->IsShowSale;
  std::vector<std::shared_ptr<LevelData>> played, bought, onSale, locked;
  for (const auto& map : maps) {
    if (!map) continue;
    const SingleMapInfo info = MapInfoOf(*map);
    // Progress decides first, so a map with FindLevel above 0 counts as played even if it is also
    // the sale map. The single pass keeps table order within each group.
    if (info.FindLevel > 0)
      played.push_back(map);
    else if (info.isUnlocked)
      bought.push_back(map);
    else if (sale && map->MapName == curSaleData->curSaleMap)
      onSale.push_back(map);
    else
      locked.push_back(map);
  }
  curLevelUnLockLevel = static_cast<int32_t>(played.size() + bought.size());
  allPremiumLevelData = std::move(played);
  for (auto* group : {&bought, &onSale, &locked})
    allPremiumLevelData.insert(allPremiumLevelData.end(), group->begin(), group->end());
}

void UIPremium::OnWrapMapItem(int32_t index, int32_t realIndex) {
  if (realIndex < 0 || realIndex >= MaxDoubelCount) return;
  if (index < 0 || index >= static_cast<int32_t>(MapItems.size())) return;
  auto at = [this](int32_t i) -> std::shared_ptr<LevelData> {
    return i < static_cast<int32_t>(allPremiumLevelData.size())
               ? allPremiumLevelData[static_cast<size_t>(i)]
               : nullptr;
  };
  if (MapUIDoubleItem* row = MapItems[static_cast<size_t>(index)])
    row->UpdateInfo(at(2 * realIndex), at(2 * realIndex + 1), 2 * realIndex + 1, 2 * realIndex + 2,
                    true);
}

void UIPremium::FillRows() {
  // The row number is worked back from the first tile's number: 5 gives (5 - 1) / 2 = 2, undoing
  // the 2 * realIndex + 1 of OnWrapMapItem. Rows whose first tile has no positive number are left
  // alone.
  for (size_t w = 0; w < MapItems.size(); ++w)
    if (MapUIDoubleItem* row = MapItems[w]; row && row->MapItem1 && row->MapItem1->levelindex > 0)
      OnWrapMapItem(static_cast<int32_t>(w), (row->MapItem1->levelindex - 1) / 2);
}

void UIPremium::UpdateMapInfo() {
  for (MapUIDoubleItem* row : MapItems)
    if (row) row->UpdateInfo(true);
}

void UIPremium::ForceUpdateInfo() {
  SortLevels();
  FillRows();
}

void UIPremium::OnBuyMap(const LevelData& mapdata) {
  if (curSaleData && curSaleData->IsShowSale && curSaleData->curSaleMap == mapdata.MapName) {
    // Cleared before the refresh so that sorting and badges no longer see the sale. No new sale
    // starts here; that waits for the next CheckShowForSale.
    curSaleData->IsShowSale = false;
    SaveSaleData();
  }
  ForceUpdateInfo();
}

void UIPremium::CheckDownloadLevelRes(const LevelData& unlockLevel) {
  if (!QualityManager::IsAntiAliasing()) return;
  if (ResourcesManager* resources = ResourcesManager::Instance())
    resources->CheckDownloadBundles(unlockLevel.GetAllAssetNames(), true, nullptr);
}

void UIPremium::UpdateButtom() {
  if (curMapWrapCon)
    curMapWrapCon->SetMaxAreaSize(curMapWrapCon->MaxAreaSize + 200 + GameDefine::BannerHeight);
}

void UIPremium::SetScrollPos() {
  const int32_t n = curLevelUnLockLevel;
  // With 7 maps unlocked, the last is in row 3 and the list goes to row 2, keeping one row above
  // it in view; with 0 to 2 the result is 0.
  const int32_t row = std::max(0, (n - 1) / 2 - (n > 2 ? 1 : 0));
  if (curMapWrapCon) curMapWrapCon->SetToPos(row);
}

engine::Routine UIPremium::SaleCountdown() {
  while (true) {
    remainingtime = NextTime - TimeUtil::Now();
    // Tested before the wait, so the sale ends about a second after this turns true. The rest is
    // taken from the clock each turn, so late ticks add no drift.
    const bool over = remainingtime.Ticks() <= 0;
    co_await engine::WaitForSeconds(1.0f);
    if (over) break;
  }
  IsShowTime = false;
  TimeEndSale();
}

void UIPremium::TimeEndSale() {
  // The flag goes down before the tiles are told, so SaleTextOf is already empty. Nothing is
  // re-sorted, and the map keeps its place until the next SortLevels.
  if (curSaleData) curSaleData->IsShowSale = false;
  SaveSaleData();
  HideSale();
}

void UIPremium::HideSale() {
  for (MapUIDoubleItem* row : MapItems)
    if (row) row->HideSale();
}

// The pointer belongs to curSaleData, which CheckShowForSale replaces, so callers must not keep
// it.
const PremiumSaleSaveData* UIPremium::SaleOf(const std::string& mapName) const {
  if (!curSaleData || !curSaleData->IsShowSale || curSaleData->curSaleMap != mapName)
    return nullptr;
  return curSaleData.get();
}

std::string UIPremium::SaleTextOf(const std::string& mapName) const {
  const PremiumSaleSaveData* sale = SaleOf(mapName);
  return sale ? sale->GetDiscountStr() : std::string();
}

}  // namespace game
