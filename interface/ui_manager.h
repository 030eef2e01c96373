#pragma once
// The single owner of every panel: the panel records (from the scene table the scene builder
// hands over), the six layers, creation on first use from the screen template "UI/" + name,
// the stack of open panels and the back key, the screen-size relayout and the game scene's
// start-up. It names no controller: the menu listens to its events, and the controllers'
// start steps come from the scene table.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"
#include "foundation/game_setting_data.h"
#include "foundation/singleton.h"
#include "interface/panel_def.h"
#include "interface/ui_base.h"
#include "interface/ui_data.h"
#include "interface/ui_group.h"

namespace game {

class DownloadHelper;
class UIAdLoading;
class UIBanner;
class UIConnect;
class UIDownload;
class UIGameAd;
class UIRate;
class UITips;
class UIUpgrade;

class UIManager : public SingletonScene<UIManager>,
                  public engine::IRectTransformDimensionsListener {
 public:
  // The panel table and creation.
  std::shared_ptr<UIData> GetUIData(const std::string& uiname) const;
  // Makes the panel of a record hidden in its layer; none (logged) when it cannot.
  template <class T>
  T* LoadResourceUI(const std::string& uiName) {
    UIBase* ui = CreatePanel(uiName, nullptr);
    return ui ? ui->gameObject()->GetComponent<T>() : nullptr;
  }
  // Adopts an existing object as the panel of a record.
  template <class T>
  T* LoadResourceUI(engine::GameObject* ui, const std::string& uiName) {
    UIBase* made = CreatePanel(uiName, ui);
    return made ? made->gameObject()->GetComponent<T>() : nullptr;
  }
  engine::GameObject* InitUI(const std::string& resoucePth, engine::Transform* parent);
  void removeGroupIndex(const std::shared_ptr<UIData>& curdata);
  // Page cell `index` (1-based) of the sliding menu, or none.
  engine::Transform* getUIParentTra(int32_t index) const;
  void ResetUIRoot(UIBase* ui, UIGroupType type);

  // Accessors: the cached panel of a record while it lives, else a new one (or none).
  template <class T>
  T* GetPanel(const std::string& uiName) {
    engine::Ref<UIBase>& slot = panelCache[uiName];
    if (slot) return dynamic_cast<T*>(slot.Get());
    T* made = LoadResourceUI<T>(uiName);
    slot = made;
    return made;
  }
  // The cache behind an accessor, without creating: may be none.
  template <class T>
  T* CachedPanel(const std::string& uiName) const {
    auto it = panelCache.find(uiName);
    return it == panelCache.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
  }
  UITips* ui_tips();
  UIDownload* ui_download();
  UIConnect* ui_connect();
  UIAdLoading* ui_ad();
  UIGameAd* ui_gamead();
  UIRate* ui_rate();
  UIUpgrade* ui_upgrade();

  // The panel stack.
  UIBase* GetTopUI();
  bool CanClickBtnInGamePlay() const { return GamePlayUIList.empty(); }
  void SetAddPlayUI(const std::string& ui, bool isadd);
  void HandleShowUI(UIBase* ui);
  void HandleCloseUI(UIBase* ui, bool safe);
  void HandleCloseUIs(const std::vector<UIBase*>& uis);
  // The menu may switch pages: nothing stacked, or a live top and no top overlay.
  bool CanSwipe();
  bool IsTipsPopShow();
  std::string GetAllUIName();

  // Screen, banner and start-up.
  engine::RectTransform* RootRect();
  // The root's size, or the screen's in interface units before the root exists.
  engine::Vec2 RootSize();
  void ShowBanner();
  void StartShow();
  void OnBannerShow() { Relayout(false); }
  void ForceBanner();
  void GameRestart() {}
  float GetBGMinScale();
  engine::Vec2 GetScreenVectorByUI(float x, float y);
  void SetTopUIGroupState(bool isshow);
  engine::GraphicRaycaster* GetGraphicRaycaster();
  void OnRectTransformDimensionsChange() override;

  // The cloud transition, for the whole game.
  static void ShowCloud(std::function<void()> onMid);
  static void ShowCloud(const std::vector<std::string>& assetList,
                        std::shared_ptr<DownloadHelper> newDownloadonMid,
                        std::function<void()> onMid, bool cloudhidedir);
  static void CloseCloud(std::function<void()> onfinish);

  // Raised after a size change recomputed the banner area, and after every relayout.
  static engine::UIEvent<>& OnBannerChanged();
  static engine::UIEvent<>& OnRectChanged();
  // Raised in every relayout before OnRectChanged, with the root's size (the menu lays out).
  static engine::UIEvent<engine::Vec2>& OnRelayout();
  // The back key with no panel on the stack (the menu takes it).
  static engine::UIEvent<>& OnBackKeyUnclaimed();

  // Set by the scene builder before the manager wakes, from the scene table: the panel
  // records, the start steps of the scene's controllers in their order (the save preloads
  // among them), and the director's banner rule (none: no banner).
  std::vector<PanelDef> panelDefs;
  std::vector<std::function<void()>> startSteps;
  std::function<bool()> canShowBanner;
  // The director's start of the home (its pop-up chain), run at the end of StartShow; while
  // none is set, StartShow says so on the console.
  std::function<void()> gameStart;

  std::function<void(UIBase*)> OnUIShowUp;
  std::function<void(UIBase*)> OnUIClose;
  // Set in the scene: the menu page cells and the six layer roots in layer order.
  std::vector<engine::Ref<engine::CanvasGroup>> BaseRectGroups;
  std::vector<engine::Ref<engine::Transform>> uiGroups;
  std::vector<engine::Ref<UIBase>> uiList;  // the stack, top last
  std::map<std::string, std::shared_ptr<UIData>> UIDataDic;
  std::map<UIGroupType, UIGroup> uiGroupsDic;
  bool isQuit = false;
  bool AfterShowInit = false;
  // Preloaded when the manager is made.
  engine::Ref<UIBase> ui_home, ui_premium, ui_event, ui_eventnew, ui_challenge, ui_daily;
  engine::Ref<UIBase> uifakeloading;
  engine::Ref<UIBanner> uibanner;
  engine::Ref<UIBase> ui_cloud;
  // Accessor caches by record name (the m_ fields).
  std::map<std::string, engine::Ref<UIBase>> panelCache;
  std::vector<std::string> GamePlayUIList;
  static inline const std::array<std::string, 8> TopUIinPlay{
      "NewAreaPanel", "RatePanel",        "FindCoinPanel",     "MissingPanel",
      "MissionPanel", "ProgressBoxPanel", "LimitMissionPanel", "LifeOutPanel"};
  std::vector<std::string> TopUIinPlayList;

  // The cloud panel plays its part through this when it is there (its class lives with the
  // content screens).
  class ICloud {
   public:
    virtual ~ICloud() = default;
    virtual void ShowCloud(std::function<void()> onMid) = 0;
    virtual void ShowCloud(const std::vector<std::string>& assetList,
                           std::shared_ptr<DownloadHelper> newDownload, std::function<void()> onMid,
                           bool cloudhidedir) = 0;
    virtual void CloseCloud(std::function<void()> onfinish) = 0;
  };

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationQuit() override { isQuit = true; }

 private:
  void BuildTable();
  bool CanShowBanner() const { return canShowBanner && canShowBanner(); }
  UIBase* CreatePanel(const std::string& uiName, engine::GameObject* adopt);
  void CheckCatAdOnce();
  // Drops stack entries whose panel was destroyed behind the manager's back.
  void PruneStack();
  void Relayout(bool premiumFirst);
  ICloud* Cloud() const;
  // The new event page or the old one.
  static bool UseNewEvent() { return GameSettingData::IsNewEvent; }

  engine::Ref<engine::RectTransform> mRootRect;
  engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
  bool started_ = false;
  bool relayoutPending_ = false;
};

}  // namespace game
