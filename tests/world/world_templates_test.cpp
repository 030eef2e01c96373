/*
 * Checks that a JSON template fills sprite renderers and sorting groups, finding sprites and
 * materials by name in the asset registries. The components and assets are registered before the
 * template is instantiated, so that its names can be resolved. A child with bad fields shows that
 * it keeps its defaults and that names not found are reported.
 */
#include <gtest/gtest.h>

#include "engine/content/object_template.h"
#include "engine/content/world_registration.h"
#include "engine/core/game_object.h"
#include "engine/world/assets.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sprite_renderer.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

class WorldTemplateTest : public testing_support::RuntimeTest {};

TEST_F(WorldTemplateTest, RenderersAndGroupsReadTheirFieldsAndAssetsByName) {
  RegisterWorldComponents();
  auto tex = std::make_shared<Texture2D>();
  tex->name = "t";
  // Set before Sprite::Create, which takes the whole texture when it is given no rect.
  tex->width = tex->height = 16;
  Assets::Sprites().Register(Sprite::Create("key", tex));
  Assets::Materials().Register(std::make_shared<Material>("Materials/ImageGray", "UI/Gray"));
  auto tpl = ObjectTemplate::Parse("Item", R"({"name": "Item", "components": [
      {"type": "SortingGroup", "fields": {"sortingLayerName": "Items", "sortingOrder": 3}},
      {"type": "SpriteRenderer", "fields": {"sprite": "key", "material": "Materials/ImageGray",
        "color": [1, 0, 0, 0.5], "flipX": true, "sortingOrder": 12, "sortingLayerName": "Top"}}],
      "children": [{"name": "Broken", "components": [{"type": "SpriteRenderer",
        "fields": {"sprite": "nope", "material": "none", "color": [1, "x"],
                   "sortingOrder": 99999999999}}]}]})");
  ASSERT_TRUE(tpl);
  GameObject* go = tpl->Instantiate(true);
  ASSERT_TRUE(go);
  auto* r = go->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->sprite, Assets::FindSprite("key"));
  EXPECT_EQ(r->sharedMaterial(), Assets::Materials().Find("Materials/ImageGray"));
  EXPECT_EQ(r->color, Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(r->flipX);
  EXPECT_EQ(r->sortingOrder, 12);
  EXPECT_EQ(r->sortingLayerName, "Top");
  auto* g = go->GetComponent<SortingGroup>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->sortingLayerName, "Items");
  EXPECT_EQ(g->sortingOrder, 3);

  auto* broken = go->Find("Broken")->GetComponent<SpriteRenderer>();
  EXPECT_FALSE(broken->sprite);
  EXPECT_FALSE(broken->sharedMaterial());
  // The string in second place makes the whole colour unreadable, so white stays.
  EXPECT_EQ(broken->color, Color::White());
  // 99999999999 is past the largest 32-bit integer, 2147483647; the order stays 0 instead of being
  // wrapped or clamped.
  EXPECT_EQ(broken->sortingOrder, 0);
  EXPECT_TRUE(console->Contains("Sprite \"nope\" not found for \"Broken\""));
  EXPECT_TRUE(console->Contains("Material \"none\" not found for \"Broken\""));
}

}  // namespace
