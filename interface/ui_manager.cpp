/*
 * Panels are made from a table keyed by name, filed in one of the layers and, once shown, tracked
 * on a stack whose top gets the back key. Awake builds the table and the layers before it loads
 * the first panels; Start runs the registered steps and shows the first pages; StartShow, called
 * when the loading overlay closes, begins the game and lets Relayout refresh the banner from then
 * on. Size changes are noted at once and laid out in LateUpdate. The cloud calls run their
 * callback directly when there is no cloud panel.
 */
#include "interface/ui_manager.h"

#include <algorithm>

#include "content/native/platform.h"
#include "content/resources_manager.h"
#include "content/sound_manager.h"
#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/resettable.h"
#include "engine/core/runtime.h"
#include "engine/data/kv_store.h"
#include "engine/input/input.h"
#include "foundation/game_setting_data.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "interface/panel_templates.h"
#include "interface/ui_ad_loading.h"
#include "interface/ui_banner.h"
#include "interface/ui_connect.h"
#include "interface/ui_download.h"
#include "interface/ui_game_ad.h"
#include "interface/ui_pos_change.h"
#include "interface/ui_rate.h"
#include "interface/ui_tips.h"
#include "interface/ui_top.h"
#include "interface/ui_upgrade.h"

namespace game {

namespace {

struct StaticEvents {
  engine::UIEvent<> bannerChanged, rectChanged, backKeyUnclaimed;
  engine::UIEvent<engine::Vec2> relayout;
};

StaticEvents& Events() {
  // Built on first use, so listeners can be added through the static accessors before a manager
  // exists.
  static engine::Resettable<StaticEvents> events;
  return *events;
}

}  // namespace

engine::UIEvent<>& UIManager::OnBannerChanged() { return Events().bannerChanged; }
engine::UIEvent<>& UIManager::OnRectChanged() { return Events().rectChanged; }
engine::UIEvent<engine::Vec2>& UIManager::OnRelayout() { return Events().relayout; }
engine::UIEvent<>& UIManager::OnBackKeyUnclaimed() { return Events().backKeyUnclaimed; }

// ---- the panel table ----

void UIManager::BuildTable() {
  // A definition without a path gets one from its name, so a pathless TipsPanel would load from
  // UI/TipsPanel. A repeated name replaces the earlier record.
  UIDataDic.clear();
  for (const PanelDef& def : panelDefs) {
    std::string path = def.path.empty() ? "UI/" + def.name : def.path;
    UIDataDic[def.name] =
        std::make_shared<UIData>(def.name, def.layer, def.order, path, def.destroyThreshold);
  }
}

std::shared_ptr<UIData> UIManager::GetUIData(const std::string& uiname) const {
  auto it = UIDataDic.find(uiname);
  return it == UIDataDic.end() ? nullptr : it->second;
}

// ---- creation ----

engine::GameObject* UIManager::InitUI(const std::string& resoucePth, engine::Transform* parent) {
  engine::GameObject* go = PanelTemplates::Instantiate(resoucePth, parent);
  if (!go) return nullptr;
  go->transform()->SetLocalEulerAngles({});
  go->transform()->SetLocalPosition({});
  go->transform()->SetLocalScale(engine::Vec3::One());
  return go;
}

UIBase* UIManager::CreatePanel(const std::string& uiName, engine::GameObject* adopt) {
  std::shared_ptr<UIData> data = GetUIData(uiName);
  if (!data) {
    PVLog::LogError("data == null !!! " + uiName);
    return nullptr;
  }
  // The layer type serves both as index into uiGroups and as key of uiGroupsDic, so the two must
  // agree. The checks also catch a record whose layer the scene left empty.
  auto k = static_cast<int32_t>(data->root_type);
  auto groupIt = uiGroupsDic.find(data->root_type);
  if (k < 0 || static_cast<size_t>(k) >= uiGroups.size() || !uiGroups[k] ||
      groupIt == uiGroupsDic.end()) {
    PVLog::LogError("uigroups mismatch !!! " + std::string(ToString(data->root_type)) + " " +
                    std::to_string(k));
    return nullptr;
  }
  UIGroup& group = groupIt->second;
  // On the base layer the panel's order doubles as the number of the cell it hangs in; on the
  // others it hangs straight under the layer's root.
  engine::Transform* parent = data->root_type == UIGroupType::BaseRoot
                                  ? getUIParentTra(data->sibling_index)
                                  : uiGroups[k].Get();
  engine::GameObject* go = nullptr;
  if (adopt) {
    go = adopt;
    go->SetParent(parent ? parent->gameObject() : nullptr, false);
    go->transform()->SetLocalPosition({});
    go->transform()->SetLocalScale(engine::Vec3::One());
  } else {
    go = InitUI(data->panel_path, parent);
  }
  if (!go) {
    // A packaging fault: the record has no template.
    PVLog::LogError("ui template missing !!! " + data->panel_path);
    return nullptr;
  }
  UIBase* ui = go->GetComponent<UIBase>();
  if (!ui) {
    PVLog::LogError("ui template without panel !!! " + data->panel_path);
    // An adopted object without a UIBase is destroyed here as well, so the caller must not go on
    // using it.
    engine::Destroy(go);
    return nullptr;
  }
  // Comes after the parent is set, because a sibling position counts within the current parent.
  go->transform()->SetSiblingIndex(group.GetSilbingIndex(data));
  ui->OnloadUI(data);
  return ui;
}

void UIManager::removeGroupIndex(const std::shared_ptr<UIData>& curdata) {
  if (!curdata) return;
  auto it = uiGroupsDic.find(curdata->root_type);
  if (it != uiGroupsDic.end()) it->second.RemoveIndex(curdata);
}

engine::Transform* UIManager::getUIParentTra(int32_t index) const {
  // Cells are numbered from 1, so index 1 is BaseRectGroups[0]. Zero, a negative or a too large
  // number gives no parent.
  if (index < 1 || static_cast<size_t>(index) > BaseRectGroups.size()) return nullptr;
  engine::CanvasGroup* cell = BaseRectGroups[index - 1].Get();
  return cell ? cell->transform() : nullptr;
}

void UIManager::ResetUIRoot(UIBase* ui, UIGroupType type) {
  // A negative type turns into a huge unsigned number and fails the range test. The move leaves
  // curdata and the layer's records as they were, so removeGroupIndex still looks in the old
  // layer.
  auto k = static_cast<size_t>(type);
  if (!ui || k >= uiGroups.size() || !uiGroups[k]) return;
  ui->gameObject()->SetParent(uiGroups[k]->gameObject(), true);
  ui->transform()->SetAsLastSibling();
}

UITips* UIManager::ui_tips() { return GetPanel<UITips>("TipsPanel"); }
UIDownload* UIManager::ui_download() { return GetPanel<UIDownload>("DownloadPanel"); }
UIConnect* UIManager::ui_connect() { return GetPanel<UIConnect>("ConnectPanel"); }
UIAdLoading* UIManager::ui_ad() { return GetPanel<UIAdLoading>("AdsPanel"); }
UIGameAd* UIManager::ui_gamead() { return GetPanel<UIGameAd>("GameAdsPanel"); }
UIRate* UIManager::ui_rate() { return GetPanel<UIRate>("RatePanel"); }
UIUpgrade* UIManager::ui_upgrade() { return GetPanel<UIUpgrade>("UpgradePanel"); }

// ---- the stack ----

void UIManager::PruneStack() {
  // Entries that no longer point to a panel are dropped, so callers can take back() as the top
  // one.
  uiList.erase(std::remove_if(uiList.begin(), uiList.end(), [](const auto& r) { return !r; }),
               uiList.end());
}

UIBase* UIManager::GetTopUI() {
  PruneStack();
  return uiList.empty() ? nullptr : uiList.back().Get();
}

void UIManager::SetAddPlayUI(const std::string& ui, bool isadd) {
  auto it = std::find(GamePlayUIList.begin(), GamePlayUIList.end(), ui);
  if (isadd) {
    if (it == GamePlayUIList.end()) GamePlayUIList.push_back(ui);
  } else if (it != GamePlayUIList.end()) {
    GamePlayUIList.erase(it);
  }
}

static bool InList(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void UIManager::HandleShowUI(UIBase* ui) {
  if (!ui) return;
  // Done before the early return below, so a panel that is already on top is listed too. That
  // return adds no second entry and skips OnUIShowUp.
  if (ui->curdata && InList(TopUIinPlayList, ui->curdata->panel_name))
    SetAddPlayUI(ui->curdata->panel_name, true);
  PruneStack();
  if (!uiList.empty() && uiList.back().Get() == ui) return;
  UIGroupType type = ui->curdata ? ui->curdata->root_type : UIGroupType::UIRoot;
  // Base layer panels and the banner stay off the stack, so they neither take the back key nor
  // count in CanSwipe, yet OnUIShowUp still hears of them.
  if (type != UIGroupType::BaseRoot && ui->uiName != "BannerPanel") {
    uiList.emplace_back(ui);
    if (type == UIGroupType::TopPop || type == UIGroupType::TipsPop)
      ui->transform()->SetAsLastSibling();
  }
  if (OnUIShowUp) OnUIShowUp(ui);
}

void UIManager::HandleCloseUI(UIBase* ui, bool /*safe*/) {
  if (ui) {
    if (ui->curdata && InList(TopUIinPlayList, ui->curdata->panel_name))
      SetAddPlayUI(ui->curdata->panel_name, false);
    // A panel shown, covered and shown again has two entries, as in A, B, A. Closing A removes
    // both, and B becomes the top.
    for (size_t i = uiList.size(); i-- > 0;)
      if (uiList[i].Raw() == ui) uiList.erase(uiList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (OnUIClose) OnUIClose(ui);
}

void UIManager::HandleCloseUIs(const std::vector<UIBase*>& uis) {
  for (UIBase* ui : uis) HandleCloseUI(ui, false);
}

bool UIManager::CanSwipe() {
  // With nothing on the stack swiping is allowed outright; otherwise it depends on whether a UITop
  // panel shows, since the pruned top is present.
  PruneStack();
  if (uiList.empty()) return true;
  return uiList.back() && !UITop::IsShow();
}

bool UIManager::IsTipsPopShow() {
  UIBase* top = GetTopUI();
  return top && top->uiName == "TipsPopErrorUI";
}

std::string UIManager::GetAllUIName() {
  std::string text = "count : " + std::to_string(uiList.size()) + " ui : ";
  for (auto& ui : uiList) text += ui ? ui->gameObject()->name() + " + " : "null + ";
  return text;
}

void UIManager::Update() {
  // While a UITop panel shows, the key is swallowed. Otherwise the top panel takes it, and the
  // event fires only when the stack is empty.
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || UITop::IsShow()) return;
  if (UIBase* top = GetTopUI()) {
    top->ClickSystemBackBtn();
    return;
  }
  OnBackKeyUnclaimed().Invoke();
}

// ---- screen and banner ----

engine::RectTransform* UIManager::RootRect() {
  if (!mRootRect) mRootRect = dynamic_cast<engine::RectTransform*>(transform());
  return mRootRect.Get();
}

engine::Vec2 UIManager::RootSize() {
  return RootRect() ? RootRect()->rect().size() : UIPosChange::GetUIScreenSize();
}

engine::GraphicRaycaster* UIManager::GetGraphicRaycaster() {
  if (!graphicRaycaster) graphicRaycaster = gameObject()->GetComponent<engine::GraphicRaycaster>();
  return graphicRaycaster.Get();
}

float UIManager::GetBGMinScale() {
  engine::Vec2 size = RootSize();
  // One side at its full size is enough for 1. Below that the larger ratio wins: 1536 by 1248
  // gives max(0.75, 0.5) = 0.75.
  if (size.y >= 2496 || size.x >= 2048) return 1;
  return std::max(size.x / 2048.0f, size.y / 2496.0f);
}

engine::Vec2 UIManager::GetScreenVectorByUI(float x, float y) {
  engine::Vec2 size = RootSize();
  // A root 1000 wide on a screen of 2000 pixels turns x = 100 into 200. The root needs a non-zero
  // size, as both sides are divisors.
  return {x * engine::Device::ScreenWidth() / size.x, y * engine::Device::ScreenHeight() / size.y};
}

void UIManager::SetTopUIGroupState(bool isshow) {
  for (UIGroupType t : {UIGroupType::TipsPop, UIGroupType::LoadWaitCanvas}) {
    auto it = uiGroupsDic.find(t);
    if (it != uiGroupsDic.end()) it->second.SetGroupState(isshow);
  }
}

void UIManager::OnRectTransformDimensionsChange() {
  // The panels below follow the root after this call; the relayout reads them, so it runs
  // once they have (the first layout, before the manager woke, does not count).
  if (awakened()) relayoutPending_ = true;
}

void UIManager::LateUpdate() {
  if (!relayoutPending_) return;
  // Cleared first, so a size change set off by the relayout itself is kept for the next
  // LateUpdate.
  relayoutPending_ = false;
  Relayout(false);
}

void UIManager::ForceBanner() {
  if (uibanner) uibanner->ForceBanner();
  Relayout(true);
}

// ---- start-up ----

void UIManager::Awake() {
  SingletonScene<UIManager>::Awake();
  isQuit = false;
  TopUIinPlayList.assign(TopUIinPlay.begin(), TopUIinPlay.end());
  BuildTable();
  // CreatePanel reads the table and the layers, so both must stand before a panel is made. A
  // layer's key is its position in uiGroups cast to the type, so the order of the roots has to
  // follow the enum.
  uiGroupsDic.clear();
  for (size_t i = 0; i < uiGroups.size() && i < 6; ++i)
    uiGroupsDic.emplace(static_cast<UIGroupType>(i), UIGroup(uiGroups[i].Get()));
  uifakeloading = LoadResourceUI<UIBase>("LoadingPanel");
  ui_home = LoadResourceUI<UIBase>("HomePanel");
  // Start asks the same question again. The answer must not change in between, or the page made is
  // not the one shown.
  if (UseNewEvent())
    ui_eventnew = LoadResourceUI<UIBase>("EventNewPanel");
  else
    ui_event = LoadResourceUI<UIBase>("EventPanel");
  ui_challenge = LoadResourceUI<UIBase>("ChallengePanel");
  ui_daily = LoadResourceUI<UIBase>("DailyPanel");
  ui_premium = LoadResourceUI<UIBase>("PremiumPanel");
  ui_cloud = LoadResourceUI<UIBase>("CloudPanel");
  uibanner = LoadResourceUI<UIBanner>("BannerPanel");
  if (ui_cloud) ui_cloud->gameObject()->SetActive(false);
  if (uifakeloading) uifakeloading->ShowUI();
  // The resource facade tells of a missing network through the no-network panel ("OK").
  ResourcesManager::ShowNoNetworkPanel = [] {
    if (UIManager* m = Instance())
      if (UIConnect* connect = m->ui_connect()) connect->ShowUI(true, nullptr);
  };
}

void UIManager::CheckCatAdOnce() {
  // Returning here leaves the mark unset, so the check still runs at a later start once the
  // setting is on.
  if (!GameSettingData::IsShowFindCat()) return;
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  if (prefs->GetValueInt("CheckCatAdOnce", 0) != 0) return;
  // A player past the first tutorial gets the ads the cat mode's players see.
  if (!prefs->GetValueBool("Tutorial", true)) {
    UserInfor::SetForceShowBanner(true);
    UserInfor::SetForceShowInter(true);
  }
  // Written for players still in the tutorial too, so finishing it later does not bring the two
  // flags through this check. A missing Tutorial value reads as true, which counts as still in it.
  prefs->SetValueInt("CheckCatAdOnce", 1, true);
  engine::KeyValueStore::Shared().Flush();
}

void UIManager::Start() {
  if (started_) return;
  started_ = true;
  CheckCatAdOnce();
  if (uibanner) {
    if (CanShowBanner() || !GameSettingData::IsShowFindCat())
      uibanner->ShowUI();
    else
      uibanner->ShowNoBanner();
  }
  // The director's and the menu's start, then the save preloads, before any page shows.
  for (const auto& step : startSteps)
    if (step) step();
  if (ui_home) ui_home->ShowUI();
  if (UseNewEvent()) {
    if (ui_eventnew) ui_eventnew->ShowUI();
  } else if (ui_event) {
    ui_event->ShowUI();
  }
}

void UIManager::StartShow() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMainMusic();
  if (CanShowBanner()) Platform::ShowBanner();
  if (gameStart)
    gameStart();
  else
    engine::Console::Info("StartShow: no director start to run yet");
  // Set after the game start, so a Relayout during it skips the banner refresh and
  // OnBannerChanged.
  AfterShowInit = true;
}

void UIManager::ShowBanner() {
  if (!UserInfor::ForceShowBanner()) UserInfor::SetForceShowBanner(true);
  if (UIBanner::state != 0) return;
  // Set before the platform call, so a further call ends at the test above and the banner is asked
  // for once.
  UIBanner::state = 1;
  Platform::ShowBanner();
  if (uibanner) uibanner->RefreshBanner();
  Relayout(false);
}

void UIManager::Relayout(bool /*premiumFirst*/) {
  if (isQuit) return;
  if (AfterShowInit) {
    // The order matters to listeners: the banner is refreshed before OnBannerChanged, and
    // OnRelayout hands out the new size before OnRectChanged, so a later handler finds the earlier
    // work done.
    if (uibanner) uibanner->RefreshBanner();
    OnBannerChanged().Invoke();
  }
  OnRelayout().Invoke(RootSize());
  OnRectChanged().Invoke();
}

// ---- the cloud ----

UIManager::ICloud* UIManager::Cloud() const { return dynamic_cast<ICloud*>(ui_cloud.Get()); }

void UIManager::ShowCloud(std::function<void()> onMid) {
  UIManager* m = Instance();
  if (!m) return;
  // Without a cloud nothing would ever call back, and a level start would hang.
  if (ICloud* cloud = m->Cloud())
    cloud->ShowCloud(std::move(onMid));
  else if (onMid)
    onMid();
}

void UIManager::ShowCloud(const std::vector<std::string>& assetList,
                          std::shared_ptr<DownloadHelper> newDownloadonMid,
                          std::function<void()> onMid, bool cloudhidedir) {
  UIManager* m = Instance();
  if (!m) return;
  // Without a cloud the asset list and the download go unused, and onMid runs at once, before this
  // call returns.
  if (ICloud* cloud = m->Cloud())
    cloud->ShowCloud(assetList, std::move(newDownloadonMid), std::move(onMid), cloudhidedir);
  else if (onMid)
    onMid();
}

void UIManager::CloseCloud(std::function<void()> onfinish) {
  UIManager* m = Instance();
  if (!m) return;
  if (ICloud* cloud = m->Cloud())
    cloud->CloseCloud(std::move(onfinish));
  else if (onfinish)
    onfinish();
}

}  // namespace game
