/*
 * Fills two tables at start-up: ComponentRegistry, which ties the type name in a template to code
 * that adds and fills the component, and Cloning, which is told how to copy a RectTransform. Types
 * whose fields need no further work use the one-argument Register. RectTransform and Image pass a
 * factory and a binder of their own, because one has to apply its rectangle after reading and the
 * other has to turn a material name into a material.
 */
#include "engine/content/register_ui.h"

#include "engine/content/object_template.h"
#include "engine/content/resources.h"
#include "engine/core/console.h"
#include "engine/world/assets.h"
#include "engine/world/material.h"
#include "engine/core/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_camera.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace engine {

// The quoted names are what templates write as their type, so changing one breaks every template
// that uses it.
void RegisterUiComponents() {
  // The rect transform places itself once its fields are read.
  ComponentRegistry::Register(
      "RectTransform", [](GameObject& o) -> Component* { return o.AddComponent<RectTransform>(); },
      [](Component& c, const nlohmann::json& fields, TemplateContext& context) {
        // The cast relies on the factory registered beside this binder, which adds a
        // RectTransform.
        auto& rt = static_cast<RectTransform&>(c);
        // The loop runs over the component's members, not over the JSON keys: a member without a
        // key keeps its value, and a key without a member is passed over.
        ForEachField(rt, [&](std::string_view name, auto& member) {
          auto it = fields.find(std::string(name));
          if (it != fields.end()) template_detail::ReadField(member, *it, context);
        });
        // Must stay after the loop, so that the placement is worked out from the complete set of
        // fields and not from a half-read one.
        rt.ApplyFields();
      });
  // A copied interface object keeps its rectangle: the copy's placement comes from the
  // original's transform (Cloning copies it after the cloner made the transform).
  Cloning::Register(typeid(RectTransform), {[](const Component&, GameObject& target) {
                      // The source is ignored here; this step only makes sure the target has a
                      // RectTransform.
                      return static_cast<Component*>(target.AddComponent<RectTransform>());
                    }});
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<Image>("Image");
  // An image may name its material (a registered one, else a built-in one by path).
  ComponentRegistry::Register(
      "Image", [](GameObject& o) -> Component* { return o.AddComponent<Image>(); },
      [](Component& c, const nlohmann::json& fields, TemplateContext& context) {
        auto& image = static_cast<Image&>(c);
        ForEachField(image, [&](std::string_view name, auto& member) {
          auto it = fields.find(std::string(name));
          if (it != fields.end()) template_detail::ReadField(member, *it, context);
        });
        // The material is given as a name, so it is looked up here; a missing or non-string value
        // leaves the image's material alone.
        if (auto it = fields.find("material"); it != fields.end() && it->is_string()) {
          // The registered material is asked for first, so it wins over a packaged file of the
          // same name.
          MaterialPtr m = Assets::Materials().Find(it->get<std::string>());
          if (!m) m = Resources::Load<Material>(it->get<std::string>());
          if (!m)
            Console::Error("Material \"" + it->get<std::string>() + "\" not found for \"" +
                           c.gameObject()->name() + "\"");
          // Also reached when both lookups failed, in which case the image is given a null
          // material. The move comes last because the check above still needs the pointer.
          image.SetMaterial(std::move(m));
        }
      });
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<Mask>("Mask");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<Outline>("Outline");
}

}  // namespace engine
