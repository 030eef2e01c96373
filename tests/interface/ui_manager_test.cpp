/*
 * Boots the UI manager and checks its table of panel records, the layers that panels are placed
 * in, the stack of shown panels and the rules for the back key and swiping. A panel is built from
 * its record on first request, inserted into its layer by order and then served from the cache;
 * ShowUI pushes it on the stack and CloseUI takes it off. The loading overlay stays outside the
 * stack but holds back the key. Boot leaves that overlay showing, so tests that need it gone use
 * BootAndDropLoading or close it themselves.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/content/object_template.h"
#include "engine/content/resources.h"
#include "engine/core/device.h"
#include "engine/data/files.h"
#include "foundation/pv_log.h"
#include "foundation/quality_manager.h"
#include "interface/interface_registration.h"
#include "interface/ui_banner.h"
#include "tests/interface/panel_fixture.h"
#include "tests/support/temp_folder.h"

namespace testing_support {
namespace {

using game::UIGroupType;

TEST_F(PanelTest, TableHoldsFiftyRecordsWithTheirPaths) {
  game::UIManager* m = Boot();
  EXPECT_EQ(m->UIDataDic.size(), 50u);
  EXPECT_EQ(m->GetUIData("TopBoxPanel")->panel_path, "UI/BoxPanel");
  EXPECT_EQ(m->GetUIData("TipsPanel")->panel_path, "UI/TipsPanel");
  EXPECT_EQ(m->GetUIData("ProgressBoxPanel")->destroyQuality, 100);
  EXPECT_EQ(m->GetUIData("GameAdsPanel")->root_type, UIGroupType::TopPop);
  EXPECT_EQ(m->GetUIData("Nope"), nullptr);
  // Every record has a template, so the table is whole; all but the dialog are packaged.
  std::set<std::string> packaged;
  for (auto& [name, data] : m->UIDataDic) {
    EXPECT_TRUE(game::PanelTemplates::Has(data->panel_path)) << name;
    if (engine::Resources::Load<engine::ObjectTemplate>(data->panel_path))
      packaged.insert(data->panel_path);
  }
  // The set counts paths rather than records, so records that share a template add one entry
  // between them.
  EXPECT_EQ(packaged.size(), 48u);
  EXPECT_EQ(packaged.count("UI/TipsPanel"), 0u);
  // A packaged banner template carries its strip.
  EXPECT_TRUE(m->uibanner && m->uibanner->bannerBg);
}

TEST_F(PanelTest, PreloadsLandInTheirLayersAndPageCells) {
  game::UIManager* m = Boot();
  ASSERT_TRUE(m->ui_home && m->ui_daily && m->ui_challenge && m->ui_premium && m->ui_eventnew);
  EXPECT_FALSE(m->ui_event);  // only one of the two event pages is made
  EXPECT_EQ(m->ui_home->transform()->parent(), m->getUIParentTra(3));
  EXPECT_EQ(m->ui_daily->transform()->parent(), m->getUIParentTra(1));
  EXPECT_EQ(m->ui_challenge->transform()->parent(), m->getUIParentTra(5));
  // Page numbers start at 1: daily is 1, home 3, challenge 5. So 0 and 6 lie just outside and give
  // null. uiGroups, in contrast, is indexed from 0.
  EXPECT_EQ(m->getUIParentTra(0), nullptr);
  EXPECT_EQ(m->getUIParentTra(6), nullptr);
  EXPECT_EQ(m->uibanner->transform()->parent(), m->uiGroups[5].Get());
  // Hidden cloud; pages and banner shown by the start; the loading overlay is up.
  EXPECT_FALSE(m->ui_cloud->gameObject()->activeSelf());
  EXPECT_TRUE(m->ui_home->gameObject()->activeSelf());
  EXPECT_TRUE(game::UITop::IsShow());
  // Menu pages and the banner never enter the stack.
  EXPECT_EQ(m->GetTopUI(), nullptr);
}

TEST_F(PanelTest, PanelsAreMadeOnFirstUseInLayerOrder) {
  game::UIManager* m = Boot();
  engine::Transform* topPop = m->uiGroups[3].Get();
  auto* start = Panel("StartInfoPanel");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->transform()->parent(), topPop);
  EXPECT_FALSE(start->gameObject()->activeSelf());
  EXPECT_EQ(Panel("StartInfoPanel"), start);  // cached
  auto* cat = Panel("CatResultPanel");
  auto* result = Panel("ResultPanel");
  auto* timeout = Panel("TimeOutPanel");
  auto& loaded = m->uiGroupsDic.at(UIGroupType::TopPop).loadedUI;
  ASSERT_EQ(loaded.size(), 4u);
  EXPECT_EQ(loaded[0]->panel_name, "StartInfoPanel");
  EXPECT_EQ(loaded[1]->panel_name, "CatResultPanel");
  EXPECT_EQ(loaded[2]->panel_name, "ResultPanel");  // equal orders go after
  EXPECT_EQ(loaded[3]->panel_name, "TimeOutPanel");
  // Sibling order decides what is drawn on top, so it must agree with the loadedUI order.
  EXPECT_LT(start->transform()->GetSiblingIndex(), cat->transform()->GetSiblingIndex());
  EXPECT_LT(cat->transform()->GetSiblingIndex(), result->transform()->GetSiblingIndex());
  EXPECT_LT(result->transform()->GetSiblingIndex(), timeout->transform()->GetSiblingIndex());
}

TEST_F(PanelTest, TemplateAmongTheBuiltInResourcesComesFirst) {
  TempFolder packaged;
  std::filesystem::create_directories(packaged / "Resources/UI");
  std::ofstream(packaged / "Resources/UI/CoinInfoPanel.prefab")
      << R"({"name": "CoinInfoPanel", "components": [
             {"type": "UIBase", "fields": {"uiName": "FromJson"}}]})";
  const std::filesystem::path before = engine::Files::PackagedFolder();
  engine::Files::SetPackagedFolder(packaged.path());
  // Drops templates already loaded, so the next lookup reads from the new folder.
  engine::Resources::UnloadAll();
  game::RegisterInterfaceComponents();
  game::UIManager* m = Boot();
  // The type is UIBase because that is the component the JSON names; the uiName FromJson shows
  // which template was used.
  auto* coin = m->GetPanel<game::UIBase>("CoinInfoPanel");
  // The folder is global state. It is put back before the first ASSERT, which could leave the test
  // early and let later tests read the temporary folder.
  engine::Files::SetPackagedFolder(before);
  engine::Resources::UnloadAll();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->uiName, "FromJson");
  EXPECT_EQ(coin->transform()->parent(), m->uiGroups[3].Get());
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_EQ(coin->curdata->panel_name, "CoinInfoPanel");
}

TEST_F(PanelTest, UnknownRecordAndMissingLayerAreLogged) {
  game::UIManager* m = Boot();
  game::PVLog::SetLogLevel(game::PVLog::Level::DEBUG);
  EXPECT_EQ(m->GetPanel<game::UIBase>("NoSuchPanel"), nullptr);
  EXPECT_TRUE(Logged("data == null !!! NoSuchPanel"));
  // Leaves layers 0 to 3, so the TipsPop layer is past the end; GetPanel must log that and return
  // null instead of indexing.
  m->uiGroups.resize(4);
  EXPECT_EQ(m->GetPanel<game::UIBase>("TipsPanel"), nullptr);
  EXPECT_TRUE(Logged("uigroups mismatch !!! TipsPop 4"));
}

TEST_F(PanelTest, StackKeepsRepeatsAndClosingRemovesEveryCopy) {
  game::UIManager* m = BootAndDropLoading();
  auto* a = Panel("ResultPanel");
  auto* b = Panel("StartInfoPanel");
  a->destroyOnClose = false;
  a->ShowUI();
  a->ShowUI();  // already on top: no push
  b->ShowUI();
  // Only a repeat on top is skipped: the stack goes a, then a + b, then a + b + a, so three
  // entries. The single CloseUI below takes out both copies of a and leaves b.
  a->ShowUI();
  ASSERT_EQ(m->uiList.size(), 3u);
  EXPECT_EQ(m->GetTopUI(), a);
  EXPECT_EQ(m->GetAllUIName(), "count : 3 ui : ResultPanel + StartInfoPanel + ResultPanel + ");
  a->CloseUI();
  ASSERT_EQ(m->uiList.size(), 1u);
  EXPECT_EQ(m->GetTopUI(), b);
  // Shown TopPop panels are drawn last in their layer.
  b->CloseUI();
  a->ShowUI();
  EXPECT_EQ(a->transform()->GetSiblingIndex(),
            static_cast<int32_t>(m->uiGroups[3]->childCount()) - 1);
}

TEST_F(PanelTest, InPlayPopupsBlockTheLevelScreenButtons) {
  game::UIManager* m = BootAndDropLoading();
  auto* rate = Panel("RatePanel");
  auto* result = Panel("ResultPanel");
  result->ShowUI();
  // Being on the stack is not enough to block the buttons: ResultPanel does not, RatePanel does,
  // and closing RatePanel lifts the block while ResultPanel is still up.
  EXPECT_TRUE(m->CanClickBtnInGamePlay());
  rate->ShowUI();
  EXPECT_FALSE(m->CanClickBtnInGamePlay());
  rate->CloseUI();
  EXPECT_TRUE(m->CanClickBtnInGamePlay());
}

TEST_F(PanelTest, BackKeyGoesToTheTopPanelUnlessAnOverlayShows) {
  game::UIManager* m = Boot();
  auto* a = Panel("ResultPanel");
  auto* b = Panel("StartInfoPanel");
  a->ShowUI();
  b->ShowUI();
  TapBack();  // the loading overlay is up
  EXPECT_EQ(b->backs, 0);
  EXPECT_FALSE(m->CanSwipe());
  m->uifakeloading->CloseUI();
  EXPECT_FALSE(game::UITop::IsShow());
  TapBack();
  EXPECT_EQ(b->backs, 1);
  EXPECT_EQ(a->backs, 0);
  // A panel destroyed behind the manager's back does not shadow the one below.
  engine::Destroy(b->gameObject());
  // b was destroyed without CloseUI, so no close took it off the stack; the key must pass over it
  // to reach a.
  TapBack();
  EXPECT_EQ(a->backs, 1);
}

TEST_F(PanelTest, CanSwipeWithEmptyStackEvenUnderAnOverlay) {
  game::UIManager* m = Boot();
  EXPECT_TRUE(game::UITop::IsShow());
  // The overlay matters only when something is stacked: an empty stack gives true, ResultPanel
  // under the overlay gives false, and ResultPanel alone gives true.
  EXPECT_TRUE(m->CanSwipe());
  Panel("ResultPanel")->ShowUI();
  EXPECT_FALSE(m->CanSwipe());
  m->uifakeloading->CloseUI();
  EXPECT_TRUE(m->CanSwipe());
}

// Whether closing destroys a panel: its threshold against the device class.
TEST_F(PanelTest, DestroyThresholdsFollowTheDeviceClass) {
  struct Case {
    int32_t memoryMB;  // 300 Worst, 800 Low, 1500 Medium, 4096 High
    const char* panel;
    bool destroyed;
  };
  const Case cases[] = {
      {300, "ResultPanel", true},    {4096, "ResultPanel", true},    // 1000: every class
      {300, "GameAdsPanel", false},  {4096, "GameAdsPanel", false},  // -10: never
      {300, "MissionPanel", true},   {800, "MissionPanel", true},    // 100: up to Low
      {1500, "MissionPanel", false}, {4096, "MissionPanel", false},
  };
  for (const Case& c : cases) {
    engine::Runtime::Get().Reset();
    RegisterTestPanels();
    engine::Device::Facts().systemMemoryMB = c.memoryMB;
    Boot();
    // A Ref turns null when its panel is destroyed, where a raw pointer would dangle after the
    // frame below.
    engine::Ref<CountingPanel> panel = Panel(c.panel);
    panel->ShowUI();
    panel->CloseUI();
    Frames(1);
    EXPECT_EQ(!panel, c.destroyed) << c.panel << " " << c.memoryMB;
    auto& loaded = game::UIManager::Instance()->uiGroupsDic.at(UIGroupType::TopPop).loadedUI;
    // Read after the close, when a destroyed panel has already left the list; building it anew
    // then adds one, while a kept panel adds none.
    size_t before = loaded.size();
    // The next access builds a fresh panel after a destroy, else gives the same one.
    auto* again = Panel(c.panel);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(panel.Get() == again, !c.destroyed);
    EXPECT_EQ(loaded.size(), before + (c.destroyed ? 1 : 0));
  }
}

}  // namespace
}  // namespace testing_support
