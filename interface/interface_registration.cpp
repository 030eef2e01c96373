/*
 * Fills the component registry with the interface classes, so that an object template can name a
 * component as text and get the matching C++ type. Nearly all entries pair a class with its own
 * name; RichText2 brings its own creator and field reader because its fields come in two parts.
 * The same call registers the content components and gives ActionController its way to the restart
 * event. It has to run before a template that uses these names is loaded.
 */
#include "interface/interface_registration.h"

#include "content/content_registration.h"
#include "engine/content/object_template.h"
#include "engine/content/text_registration.h"
#include "foundation/action_controller.h"
#include "interface/anima_item.h"
#include "interface/animation_tool.h"
#include "interface/circle_text.h"
#include "interface/click_listener.h"
#include "interface/event_trigger_listener.h"
#include "interface/fly_item.h"
#include "interface/game_load_manager.h"
#include "interface/image_loading_ui.h"
#include "interface/item_effect_move.h"
#include "interface/nested_scroll_rect.h"
#include "interface/rich_text.h"
#include "interface/rich_text2.h"
#include "interface/single_localization_rich_text.h"
#include "interface/single_localization_text.h"
#include "interface/single_text.h"
#include "interface/skeletal_anima_controller.h"
#include "interface/skeletal_anima_item.h"
#include "interface/skeletal_event_controller.h"
#include "interface/skeletal_event_v2_controller.h"
#include "interface/text_gradient.h"
#include "interface/text_gradient_multiply.h"
#include "interface/text_gradient_multiply_tilt.h"
#include "interface/text_outline.h"
#include "interface/text_spacing.h"
#include "interface/tips_info_popup.h"
#include "interface/ui_ad_loading.h"
#include "interface/ui_banner.h"
#include "interface/ui_base.h"
#include "interface/ui_cloud.h"
#include "interface/ui_connect.h"
#include "interface/ui_download.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_fake_loading.h"
#include "interface/ui_game_ad.h"
#include "interface/ui_loading.h"
#include "interface/ui_particle_scale.h"
#include "interface/ui_pos_change.h"
#include "interface/ui_rate.h"
#include "interface/ui_tips.h"
#include "interface/ui_toast_item.h"
#include "interface/ui_top.h"
#include "interface/ui_upgrade.h"
#include "interface/ui_wrap_controller.h"

namespace game {

// The strings are what template data refers to, so a renamed class must keep its old string here
// unless the templates change with it. A new component needs its header included above and an
// entry here before it can be found by name.
void RegisterInterfaceComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<UIBase>("UIBase");
  ComponentRegistry::Register<UITop>("UITop");
  ComponentRegistry::Register<UIBanner>("UIBanner");
  ComponentRegistry::Register<UIFakeLoading>("UIFakeLoading");
  ComponentRegistry::Register<UILoading>("UILoading");
  ComponentRegistry::Register<UITips>("UITips");
  ComponentRegistry::Register<UIPosChange>("UIPosChange");
  ComponentRegistry::Register<UIToastItem>("UIToastItem");
  ComponentRegistry::Register<EventTriggerListener>("EventTriggerListener");
  ComponentRegistry::Register<ClickListener>("ClickListener");
  ComponentRegistry::Register<DebugUILine>("DebugUILine");
  // The cloud, download, no-network and ad screens, and the interface effects.
  ComponentRegistry::Register<UICloud>("UICloud");
  ComponentRegistry::Register<UIDownload>("UIDownload");
  ComponentRegistry::Register<UIConnect>("UIConnect");
  // Its Fields list holds the four object references; the picture name and the gray state belong
  // to the running screen and stay out of it.
  ComponentRegistry::Register<ImageLoadingUI>("ImageLoadingUI");
  ComponentRegistry::Register<UIAdLoading>("UIAdLoading");
  ComponentRegistry::Register<UIGameAd>("UIGameAd");
  ComponentRegistry::Register<UIRate>("UIRate");
  ComponentRegistry::Register<UIUpgrade>("UIUpgrade");
  // Its Fields list leaves out mTra, the root that InitState caches at run time.
  ComponentRegistry::Register<FlyItem>("FlyItem");
  ComponentRegistry::Register<ItemEffectMove>("ItemEffectMove");
  // ItemEffectMove looks for this component on its template object and on each copy, so the two
  // entries are needed together.
  ComponentRegistry::Register<SingleFlyItemEffect>("SingleFlyItemEffect");
  ComponentRegistry::Register<UIEffectManager>("UIEffectManager");
  // The content folder's components are registered from in here, so a caller of this function gets
  // both sets.
  RegisterContentComponents();
  // Widgets, text effects and animation helpers.
  ComponentRegistry::Register<UIWrapController>("UIWrapController");
  ComponentRegistry::Register<NestedScrollRect>("NestedScrollRect");
  ComponentRegistry::Register<TipsInfoPopup>("TipsInfoPopup");
  ComponentRegistry::Register<UIParticleScale>("UIParticleScale");
  ComponentRegistry::Register<AnimationTool>("AnimationTool");
  ComponentRegistry::Register<SkeletalAnimaController>("SkeletalAnimaController");
  ComponentRegistry::Register<SkeletalAnimaItem>("SkeletalAnimaItem");
  ComponentRegistry::Register<SkeletalEventController>("SkeletalEventController");
  ComponentRegistry::Register<SkeletalEventV2Controller>("SkeletalEventV2Controller");
  ComponentRegistry::Register<AnimaItem>("AnimaItem");
  ComponentRegistry::Register<RichText>("RichText");
  ComponentRegistry::Register<SingleLocalizationRichText>("SingleLocalizationRichText");
  ComponentRegistry::Register<SingleLocalizationText>("SingleLocalizationText");
  ComponentRegistry::Register<SingleText>("SingleText");
  ComponentRegistry::Register<TextSpacing>("TextSpacing");
  ComponentRegistry::Register<TextGradient>("TextGradient");
  ComponentRegistry::Register<TextGradientMultiply>("TextGradientMultiply");
  ComponentRegistry::Register<TextGradientMultiplyTilt>("TextGradientMultiplyTilt");
  ComponentRegistry::Register<TextOutline>("TextOutline");
  ComponentRegistry::Register<CircleText>("CircleText");
  // A text itself: the text's fields, then its own.
  ComponentRegistry::Register(
      "RichText2",
      [](engine::GameObject& o) -> engine::Component* { return o.AddComponent<RichText2>(); },
      [](engine::Component& c, const nlohmann::json& fields, engine::TemplateContext& context) {
        // Both steps read the same JSON object. The cast that follows holds because the creator
        // beside this reader makes RichText2 objects and nothing else.
        engine::BindTextFields(c, fields, context);
        auto& text = static_cast<RichText2&>(c);
        auto read = [&](std::string_view name, auto& member) {
          auto it = fields.find(std::string(name));
          // An absent field leaves the member as it was constructed, so a template need list only
          // the values it changes.
          if (it != fields.end()) engine::template_detail::ReadField(member, *it, context);
        };
        // OwnFields hands its names and members to the reader, so a field added there needs no
        // change here.
        text.OwnFields(read);
      });
  // Copying is registered separately, since the form used above takes only a creator and a reader.
  engine::RegisterFieldCloner<RichText2>();
  // The rule engine sits a layer below the start-up: it hears the game's restart through here.
  ActionController::RestartEvent = []() -> engine::UIEvent<>& {
    // The explicit reference return type matters: plain deduction would yield a copy of the event,
    // and listeners added to a copy would not hear the real one. The event is looked up when the
    // function is called, not at registration.
    return GameLoadManager::OnGameRestart();
  };
}

}  // namespace game
