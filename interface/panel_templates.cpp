/*
 * Builds the object trees of the game's screens in code and decides where the screen for a given
 * path comes from. Instantiate asks the registered builders, then the packaged resources, then the
 * fallbacks that RegisterGamePanels fills in, so that call must come first for a path the other
 * two lack. The builders share small helpers for rects, sprites, labels and buttons, and put the
 * created parts straight into the fields of the panel component. Instantiate runs them inside a
 * batch, so that nothing wakes before those fields are set.
 */
#include "interface/panel_templates.h"

#include <map>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/content/object_template.h"
#include "engine/content/register_ui.h"
#include "engine/content/resources.h"
#include "engine/core/resettable.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/assets.h"
#include "foundation/localization_manager.h"
#include "interface/interface_registration.h"
#include "interface/ui_banner.h"
#include "interface/ui_base.h"
#include "interface/ui_fake_loading.h"
#include "interface/ui_tips.h"
#include "interface/ui_toast_item.h"
#include "interface/ui_top.h"

namespace game {

namespace {

// Cleared by the runtime's reset, so a builder registered for one test never stands in for
// the packaged template in the next.
std::map<std::string, PanelTemplates::Builder>& Registry() {
  static engine::Resettable<std::map<std::string, PanelTemplates::Builder>> map;
  return map.get();
}

// Builders that stand in only where the built-in resources have no template.
std::map<std::string, PanelTemplates::Builder>& Fallbacks() {
  static std::map<std::string, PanelTemplates::Builder> map;
  return map;
}

// A full-screen panel root with its canvas group and panel component.
template <class T>
engine::GameObject* PanelRoot(const std::string& name, engine::GameObject* parent) {
  // The canvas group goes on before the panel component, so it is already there when T is added.
  engine::GameObject* root = PanelTemplates::MakeFullRect(name, parent);
  root->AddComponent<engine::CanvasGroup>();
  root->AddComponent<T>();
  return root;
}

engine::GameObject* BuildBanner(engine::GameObject* parent) {
  engine::GameObject* root = PanelRoot<UIBanner>("BannerPanel", parent);
  // The strip is centred on the bottom edge: twice the band's height, half of it on screen.
  engine::GameObject* bg = PanelTemplates::MakeRect("bannerBg", root, {0, 0}, {1, 0}, {0, 0});
  // MakeRect gives the object a RectTransform; without one the cast would yield null and leave the
  // field empty.
  root->GetComponent<UIBanner>()->bannerBg = dynamic_cast<engine::RectTransform*>(bg->transform());
  return root;
}

}  // namespace

// Show and close clips of a quarter second ending in their events; the show clip also
// plays the pop-up sound.
std::shared_ptr<engine::AnimatorController> PanelTemplates::PopUpController() {
  // Parsed on the first call and then shared by each popup that asks for it. The default state has
  // no clip, so nothing plays until ShowUp or Close is requested. ShowUp scales the root from 0.8
  // to 1 and reports its end at 0.25, when the scale arrives; Close has no curves and serves as a
  // timer for OnFinishClose. State and event names are plain strings, so a renamed handler must be
  // changed here too.
  static std::shared_ptr<engine::AnimatorController> clips =
      engine::AnimatorController::FromJsonText(
          R"({"clips": [
        {"name": "ShowUp", "length": 0.25, "events": [
          {"time": 0, "function": "ShowPopUp"}, {"time": 0.25, "function": "OnFinishShowUp"}],
         "curves": [{"path": "", "type": "Transform", "field": "localScale.x",
                     "keys": [[0, 0.8, 0, 0], [0.25, 1, 0, 0]]},
                    {"path": "", "type": "Transform", "field": "localScale.y",
                     "keys": [[0, 0.8, 0, 0], [0.25, 1, 0, 0]]}]},
        {"name": "Close", "length": 0.25, "events": [{"time": 0.25, "function": "OnFinishClose"}]}],
       "defaultState": "ShowUpIdle",
       "states": [{"name": "ShowUpIdle"}, {"name": "ShowUp", "clip": "ShowUp"},
                  {"name": "Close", "clip": "Close"}]})",
          "PopUp");
  return clips;
}

namespace {

// Both anchors sit at the parent's centre, so pos is an offset from that centre and size is the
// full size, whatever the parent measures.
engine::GameObject* Sprite(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& sprite, bool sliced) {
  engine::GameObject* go =
      PanelTemplates::MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
  auto* image = go->AddComponent<engine::Image>();
  image->SetSprite(engine::Assets::FindSprite(sprite));
  image->SetType(sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
  // A sliced frame is meant to stretch to the given size, so only an unsliced picture keeps its
  // proportions.
  image->SetPreserveAspect(!sliced);
  return go;
}

engine::Text* Label(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                    engine::Vec2 size, int32_t fontSize, engine::Color color,
                    engine::Color outline = {0, 0, 0, 0}) {
  engine::GameObject* go =
      PanelTemplates::MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
  auto* text = go->AddComponent<engine::Text>();
  text->raycastTarget = false;  // labels never take a tap from their button
  // Without a built-in font the component keeps the one it started with.
  if (auto font = LocalizationManager::BuiltinFont()) text->SetFont(font);
  text->SetFontSize(fontSize);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  text->SetColor(color);
  // The default outline colour is fully transparent, which means no Outline component is added at
  // all.
  if (outline.a > 0) {
    auto* effect = go->AddComponent<engine::Outline>();
    effect->effectColor = outline;
    effect->effectDistance = {3, -3};
  }
  return text;
}

const engine::Color kInk{0.42f, 0.25f, 0.11f, 1};  // dark brown text on the cream box
const engine::Color kShade{0, 0, 0, 0.45f};        // outline of white button labels
const engine::Color kRibbonShade{0.48f, 0.1f, 0.06f, 0.8f};

// Taking raycasts makes a tap stop at the image; what the tap does is not decided here.
engine::GameObject* Button(const std::string& name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& sprite) {
  engine::GameObject* go = Sprite(name, parent, pos, size, sprite, true);
  go->GetComponent<engine::Image>()->raycastTarget = true;
  return go;
}

engine::GameObject* BuildTips(engine::GameObject* parent) {
  engine::GameObject* root = PanelTemplates::MakeFullRect("TipsPanel", parent);
  root->AddComponent<engine::CanvasGroup>();
  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetController(PanelTemplates::PopUpController());
  auto* tips = root->AddComponent<UITips>();
  tips->popUpAnimator = animator;
  // A dimmed backdrop that takes taps, and the framed box of the dialog on it.
  auto* mask = PanelTemplates::MakeFullRect("Mask", root)->AddComponent<engine::RawImage>();
  mask->SetColor({0.05f, 0.04f, 0.1f, 0.6f});
  engine::GameObject* box = Sprite("Box", root, {0, 20}, {900, 660}, "frame_box", true);
  // Lets a tap on the frame stop at the box instead of falling through to the mask behind it.
  box->GetComponent<engine::Image>()->raycastTarget = true;
  engine::GameObject* ribbon = Sprite("TitleRibbon", box, {0, 310}, {720, 170}, "ribbon_red", true);
  engine::GameObject* topClose = Button("buttonTopClose", box, {400, 300}, {120, 120}, "btn_close");
  // A canvas group on each button layout covers its label as well, so the two can be shown or
  // hidden together.
  tips->buttonTopClose = topClose->AddComponent<engine::CanvasGroup>();
  engine::GameObject* single = Button("buttonSingle", box, {0, -210}, {380, 150}, "btn_green");
  tips->buttonSingle = single->AddComponent<engine::CanvasGroup>();
  // Fills the box exactly, so offsets inside it still count from the box's centre. The left button
  // spans -370 to -20 and the right one 20 to 370, leaving a gap of 40 within the box's 900. The
  // single button lies at the same height from -190 to 190 and overlaps both, so the two layouts
  // are alternatives.
  engine::GameObject* pair = PanelTemplates::MakeRect("buttonDouble", box, {0, 0}, {1, 1}, {0, 0});
  tips->buttonDouble = pair->AddComponent<engine::CanvasGroup>();
  tips->buttonDoubleLeft = Button("buttonDoubleLeft", pair, {-195, -210}, {350, 150}, "btn_red");
  tips->buttonDoubleRight = Button("buttonDoubleRight", pair, {195, -210}, {350, 150}, "btn_green");
  tips->tittleText =
      Label("tittleText", ribbon, {0, 22}, {480, 110}, 60, engine::Color::White(), kRibbonShade);
  tips->mainText = Label("mainText", box, {0, 50}, {760, 260}, 52, kInk);
  // Replaces the overflow that Label sets, so that the rect's height becomes a limit. A long
  // message first shrinks from size 52 towards 30, and what still does not fit at 30 is cut off.
  tips->mainText->SetVerticalOverflow(engine::VerticalWrapMode::Truncate);
  tips->mainText->SetResizeTextForBestFit(true);
  tips->mainText->SetResizeTextMinSize(30);
  tips->mainText->SetResizeTextMaxSize(52);
  tips->buttonSingleText =
      Label("buttonSingleText", single, {0, 6}, {340, 110}, 56, engine::Color::White(), kShade);
  tips->buttonDoubleLeftText = Label("buttonDoubleLeftText", tips->buttonDoubleLeft, {0, 6},
                                     {310, 110}, 56, engine::Color::White(), kShade);
  tips->buttonDoubleRightText = Label("buttonDoubleRightText", tips->buttonDoubleRight, {0, 6},
                                      {310, 110}, 56, engine::Color::White(), kShade);
  return root;
}

// A text line on a dark pill that pops in and fades out over its "Show" clip.
engine::GameObject* BuildToast(engine::GameObject* parent) {
  engine::GameObject* root = Sprite("ToastItem", parent, {0, 0}, {900, 130}, "pill_dark", true);
  root->AddComponent<engine::CanvasGroup>();
  auto* animator = root->AddComponent<engine::Animator>();
  // The curve's empty path means the root itself, which is why the canvas group sits there. Alpha
  // rises to 1 in 0.2 seconds, holds until 1.2 and is back at 0 at 1.5. As with the popups, the
  // default state is idle, so the clip must be started by name.
  animator->SetController(engine::AnimatorController::FromJsonText(
      R"({"clips": [{"name": "Show", "length": 1.5, "curves": [
          {"path": "", "type": "CanvasGroup", "field": "alpha",
           "keys": [[0, 0, 0, 0], [0.2, 1, 0, 0], [1.2, 1, 0, 0], [1.5, 0, 0, 0]]}]}],
         "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Show", "clip": "Show"}]})",
      "Toast"));
  auto* toast = root->AddComponent<UIToastItem>();
  toast->curAnima = animator;
  toast->TextLabel = Label("TextLabel", root, {}, {840, 100}, 44, engine::Color::White());
  return root;
}

}  // namespace

// The builder must be callable: an empty one would still count as registered, hide the packaged
// template and throw when Instantiate calls it.
void PanelTemplates::Register(const std::string& path, Builder builder) {
  Registry()[path] = std::move(builder);
}

// Looks in the same three places as Instantiate and must be kept in step with it. The maps come
// first, which spares a resource load when either has the path.
bool PanelTemplates::Has(const std::string& path) {
  return Registry().count(path) != 0 || Fallbacks().count(path) != 0 ||
         engine::Resources::Load<engine::ObjectTemplate>(path);
}

engine::GameObject* PanelTemplates::Instantiate(const std::string& path,
                                                engine::Transform* parent) {
  // A null parent is passed on as null to the template or builder.
  engine::GameObject* parentObject = parent ? parent->gameObject() : nullptr;
  // A registered builder first, then a template among the built-in resources, then the
  // stand-in builders.
  auto it = Registry().find(path);
  // Past this block the iterator points at a valid entry of one of the two maps; the packaged
  // template has returned on its own.
  if (it == Registry().end()) {
    if (auto tpl = engine::Resources::Load<engine::ObjectTemplate>(path))
      return tpl->Instantiate(true, parentObject, false);
    it = Fallbacks().find(path);
    if (it == Fallbacks().end()) return nullptr;
  }
  engine::Runtime& rt = engine::Runtime::Get();
  // The tree wakes once it is whole, as an instantiated template does.
  rt.BeginBatch();
  // Builders add a component first and fill its fields afterwards. Outside the batch a panel such
  // as the tips dialog could wake before its animator, buttons and texts are assigned.
  engine::GameObject* go = it->second(parentObject);
  rt.EndBatch();
  return go;
}

// How sizeDelta reads depends on the anchors. With equal anchors it is the size itself, so {380,
// 150} gives a 380 by 150 rect; with anchors {0, 0} and {1, 1} it is added to the parent's size,
// so {0, 0} matches the parent.
engine::GameObject* PanelTemplates::MakeRect(const std::string& name, engine::GameObject* parent,
                                             engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                             engine::Vec2 sizeDelta, engine::Vec2 position) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* rect = go->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetSizeDelta(sizeDelta);
  rect->SetAnchoredPosition(position);
  return go;
}

engine::GameObject* PanelTemplates::MakeFullRect(const std::string& name,
                                                 engine::GameObject* parent) {
  return MakeRect(name, parent, {0, 0}, {1, 1}, {0, 0});
}

void PanelTemplates::RegisterGamePanels() {
  // Packaged templates refer to components by name, so the names must be known before one is
  // instantiated.
  engine::RegisterUiComponents();
  RegisterInterfaceComponents();
  auto& fallbacks = Fallbacks();
  // Every record gets a plain panel root until its template is packaged.
  static const char* kPlain[] = {"HomePanel",
                                 "EventPanel",
                                 "EventNewPanel",
                                 "ChallengePanel",
                                 "DailyPanel",
                                 "PremiumPanel",
                                 "GamePlayPanel",
                                 "ChoiceGamePanel",
                                 "ChallengeLevelPanel",
                                 "PremiumBuyPanel",
                                 "OutOfCoinPanel",
                                 "StartGrayMapInfoPanel",
                                 "StartInfoPanel",
                                 "CoinInfoPanel",
                                 "NewAreaPanel",
                                 "DailyBonusPanel",
                                 "EventPopPanel",
                                 "EventTipsPanel",
                                 "LimitMissionStartInfoPanel",
                                 "CatResultPanel",
                                 "ResultPanel",
                                 "TimeOutPanel",
                                 "EventResultPanel",
                                 "SettingPanel",
                                 "BuyToolPanel",
                                 "BoxPanel",
                                 "DownloadPanel",
                                 "MissingPanel",
                                 "StorePanel",
                                 "MatchPopPanel",
                                 "MissionPanel",
                                 "FindCoinPanel",
                                 "LimitMissionPanel",
                                 "LifeOutPanel",
                                 "CatBoxPanel",
                                 "ProgressBoxPanel",
                                 "GameAdsPanel",
                                 "RatePanel",
                                 "CollectTipsPanel",
                                 "UpgradePanel",
                                 "CollectPanel",
                                 "ExitPanel",
                                 "CatNewShowPanel",
                                 "CloudPanel",
                                 "ConnectPanel",
                                 "AdsPanel"};
  for (const char* name : kPlain) {
    // The lambda outlives this loop turn, so it captures its own copy of the name; a reference
    // would dangle. "HomePanel" becomes the key "UI/HomePanel" and builds a root object called
    // "HomePanel".
    std::string n = name;
    fallbacks["UI/" + n] = [n](engine::GameObject* parent) { return PanelRoot<UIBase>(n, parent); };
  }
  // These four need more than a bare UIBase, so they stay out of the list above.
  fallbacks["UI/LoadingPanel"] = [](engine::GameObject* parent) {
    return PanelRoot<UIFakeLoading>("LoadingPanel", parent);
  };
  fallbacks["UI/BannerPanel"] = BuildBanner;
  fallbacks["UI/TipsPanel"] = BuildTips;
  fallbacks["UI/ToastItem"] = BuildToast;
}

}  // namespace game
