#pragma once
// An interface text that builds its own mesh with two markups on top of the standard rich
// text:
//   - material tags (TextInterpreter) drawing a shadow, an outline, a colour gradient or an
//     underline over the characters between them;
//   - icon markers "<icon name=SPRITE w=1 h=1 event=E args=A align=top|bottom|center/>" that
//     reserve room in the line (spaces as wide as the sprite) and show the sprite there in a
//     child image; markers with an event, and underlines with one, report taps to the
//     listeners as (event, args).
// Effects land on the quads the layout draws for their characters, through its character
// table. Numbers read in the invariant format. Every scanner is hand-written and ends on any
// text; an icon's room is capped, so no marker can make a huge line.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "engine/world/sprite.h"
#include "interface/text_interpreter.h"

namespace game {

class RichText2 : public engine::Text, public engine::IPointerClickHandler {
 public:
  struct SpriteName {
    std::string name;
    engine::SpritePtr sprite;
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("sprite", sprite);
    }
  };
  struct IconInfo {
    std::string name;    // empty for underline bars
    bool still = false;  // shown without a sprite (underline bars)
    engine::Color color = engine::Color::White();
    engine::Vec2 position;  // from the text rectangle's centre
    engine::Vec2 size;
    int32_t vertice = 0;  // 4 x the character of its first placeholder
    int32_t vlength = 0;  // 4 x its placeholders
    std::string e;
    std::string args;
    std::string align = "center";
  };
  struct Event {
    engine::Rect rect;  // the text's local space, from its pivot
    std::string name;
    std::string args;
  };

  // Sprites icons may name; the next mesh build uses them.
  void AddSprite(const std::string& name, engine::SpritePtr sprite);
  void ClearSprite();
  // Tap listeners get (event, args); the id removes one.
  int AddListener(std::function<void(const std::string&, const std::string&)> callBack);
  void RemoveListener(int id);
  void RemoveAllListeners();

  void OnPointerClick(engine::PointerEventData& eventData) override;

  // What the last build laid out: the text with icon room in place of the markers.
  const std::string& processedText() const { return processed_; }
  const std::vector<IconInfo>& Icons() const { return icons; }
  const std::vector<Event>& Events() const { return eventList; }
  // Child images for icons and bars, in icon order.
  const std::vector<engine::Ref<engine::Image>>& Images() const { return imagePool; }

  // The widest icon room, in spaces.
  static constexpr int32_t kMaxIconSpaces = 256;

  std::vector<SpriteName> inspectorSpriteList;

  template <class V>
  void OwnFields(V& v) {
    v("inspectorSpriteList", inspectorSpriteList);
  }
  // The text's fields, then its own (what a copy takes).
  template <class V>
  void Fields(V& v) {
    Text::Fields(v);
    OwnFields(v);
  }

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  std::string CalculateLayoutWithImage(const std::string& richText,
                                       std::vector<engine::UIVertex>& verts);
  // The quads of plain-text positions start..end that the layout drew, in order.
  std::vector<int32_t> QuadsOf(const Tag& tag) const;
  void ApplyShadowEffect(std::vector<engine::UIVertex>& verts, const Shadow& tag,
                         const std::vector<int32_t>& quads) const;
  void ApplyOutlineEffect(std::vector<engine::UIVertex>& verts, const Shadow& tag,
                          const std::vector<int32_t>& quads) const;
  void ApplyGradientEffect(std::vector<engine::UIVertex>& verts, const GradientL& tag,
                           const std::vector<int32_t>& quads) const;
  void ApplyUnderlineEffect(const std::vector<engine::UIVertex>& verts, const Underline& tag,
                            const std::vector<int32_t>& quads);
  void UpdateSpriteList();
  void RebuildIconLayout();
  engine::Image* NewImage();
  engine::Rect LocalRect() const;

  TextInterpreter textInterpreter;
  engine::UIEvent<const std::string&, const std::string&> clickHandler;
  std::map<std::string, engine::SpritePtr> spriteList;
  std::vector<engine::Ref<engine::Image>> imagePool;
  std::vector<IconInfo> icons;
  bool iconLayoutDirty = true;
  std::vector<Event> eventList;
  std::string processed_;
};

}  // namespace game
