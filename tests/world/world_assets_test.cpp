/*
 * Checks picture assets and the components that draw with them: sprite geometry, pixel reads,
 * lookups by name, material copies, renderer bounds and sort keys. Textures are made in memory
 * with small sizes, so that the expected numbers can be worked out by hand. Asset registries and
 * sorting layers are shared state: a reset of the runtime empties the registries, and the fixture
 * resets the layers after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/world/assets.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sorting_layer.h"
#include "engine/world/sprite_renderer.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

// Sets a size but no pixels, which is enough for sprite arithmetic; a test that reads colours
// fills the pixels itself.
std::shared_ptr<Texture2D> MakeTexture(const std::string& name, int w, int h) {
  auto t = std::make_shared<Texture2D>();
  t->name = name;
  t->width = w;
  t->height = h;
  return t;
}

class WorldTest : public testing_support::RuntimeTest {
 protected:
  // Layer names are held statically, so the list set by one test must not stand when the next
  // begins.
  void TearDown() override {
    SortingLayer::Reset();
    RuntimeTest::TearDown();
  }
};

TEST_F(WorldTest, SpriteSizesPivotAndUv) {
  auto tex = MakeTexture("Atlas0", 256, 128);
  auto s = Sprite::Create("coin", tex, Rect(64, 32, 100, 50), {0, 1}, 50);
  EXPECT_EQ(s->width(), 100);
  EXPECT_EQ(s->height(), 50);
  EXPECT_EQ(s->textureName(), "Atlas0");
  EXPECT_EQ(s->textureWidth(), 256);
  // The pivot is a fraction of the rect counted from its bottom left: 0 * 100 and 1 * 50.
  EXPECT_EQ(s->pivotPixels(), Vec2(0, 50));
  Bounds b = s->bounds();  // 2 x 1 units hanging below-right of the top-left pivot
  EXPECT_EQ(b.min(), Vec3(0, -1, 0));
  EXPECT_EQ(b.max(), Vec3(2, 0, 0));
  // The four values are two corners, not a corner and a size: 64 / 256 and 32 / 128, then (64 +
  // 100) / 256 and (32 + 50) / 128.
  EXPECT_EQ(s->uv(), (Vec4{0.25f, 0.25f, 164.0f / 256, 82.0f / 128}));

  auto whole = Sprite::Create("bg", MakeTexture("bg", 40, 20));
  EXPECT_EQ(whole->rect, Rect(0, 0, 40, 20));
  // Content with a broken scale still gives finite bounds.
  auto bad = Sprite::Create("bad", tex, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 0);
  // A scale of 0 is replaced by 100 at creation, so 10 pixels become 0.1 units.
  EXPECT_EQ(bad->pixelsPerUnit, 100);
}

TEST_F(WorldTest, TexturePixelsBoundsChecked) {
  auto t = MakeTexture("p", 2, 1);
  EXPECT_EQ(t->GetPixel(0, 0), Color32(0, 0, 0, 0));  // no pixels kept
  // Four bytes a pixel in red, green, blue, alpha order, so pixel 1 starts at the fifth byte.
  t->pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(t->GetPixel(1, 0), Color32(5, 6, 7, 8));
  EXPECT_EQ(t->GetPixel(2, 0), Color32(0, 0, 0, 0));
  EXPECT_EQ(t->GetPixel(-1, 0), Color32(0, 0, 0, 0));
}

TEST_F(WorldTest, AtlasFindsSpritesByExactName) {
  auto tex = MakeTexture("a", 64, 64);
  SpriteAtlas atlas("Items");
  atlas.Add(Sprite::Create("key", tex, Rect(0, 0, 32, 32)));
  atlas.Add(Sprite::Create("key", tex, Rect(32, 0, 32, 32)));  // the first of a name wins
  atlas.Add(Sprite::Create("lamp", tex, Rect(0, 32, 32, 32)));
  atlas.Add(nullptr);
  // The repeated "key" is counted although lookups never reach it; the null is not.
  EXPECT_EQ(atlas.spriteCount(), 3u);
  ASSERT_TRUE(atlas.GetSprite("key"));
  EXPECT_EQ(atlas.GetSprite("key")->rect.x, 0);
  EXPECT_FALSE(atlas.GetSprite("Key"));
  EXPECT_FALSE(atlas.GetSprite("lamp(Clone)"));
  EXPECT_TRUE(atlas.CanBindTo(atlas.GetSprite("lamp")));
  // The same name and texture are not enough to bind: this sprite was never added to the atlas.
  EXPECT_FALSE(atlas.CanBindTo(Sprite::Create("lamp", tex)));
}

TEST_F(WorldTest, RegistryLookupsAndResetClearsThem) {
  auto tex = MakeTexture("t", 8, 8);
  auto atlas = std::make_shared<SpriteAtlas>("Icons");
  atlas->Add(Sprite::Create("star", tex));
  Assets::Atlases().Register(atlas);
  Assets::Sprites().Register(Sprite::Create("logo", tex));
  auto gray = std::make_shared<Material>("Materials/ImageGray", "UI/Gray");
  gray->SetFloat("_Gray", 1);
  Assets::Materials().Register(gray);

  EXPECT_EQ(Assets::Atlases().Find("Icons"), atlas);
  // "star" is only in an atlas and "logo" only among the loose sprites, so FindSprite has to
  // search both.
  EXPECT_EQ(Assets::FindSprite("star"), atlas->GetSprite("star"));
  EXPECT_TRUE(Assets::FindSprite("logo"));
  EXPECT_FALSE(Assets::FindSprite("moon"));
  EXPECT_EQ(Assets::Materials().Find("Materials/ImageGray"), gray);
  EXPECT_FALSE(Assets::Materials().Find("Materials/ImageGray2"));

  // Registering a name again replaces; removing forgets.
  auto gray2 = std::make_shared<Material>("Materials/ImageGray", "UI/Gray");
  Assets::Materials().Register(gray2);
  EXPECT_EQ(Assets::Materials().Find("Materials/ImageGray"), gray2);
  EXPECT_TRUE(Assets::Materials().Remove("Materials/ImageGray"));
  // The result tells whether there was something to remove, so a second call gives false.
  EXPECT_FALSE(Assets::Materials().Remove("Materials/ImageGray"));

  rt().Reset();
  EXPECT_EQ(Assets::Atlases().Count(), 0u);
  EXPECT_FALSE(Assets::FindSprite("logo"));
}

TEST_F(WorldTest, MaterialParametersAndCopies) {
  Material m("Materials/ImageGray", "UI/Gray");
  EXPECT_FALSE(m.HasProperty("_Gray"));
  EXPECT_EQ(m.GetFloat("_Gray"), 0);
  m.SetFloat("_Gray", 1);
  m.SetColor("_Tint", Color(1, 0, 0, 1));
  auto copy = Material::Copy(m);
  copy->SetFloat("_Gray", 0.5f);
  EXPECT_EQ(m.GetFloat("_Gray"), 1);
  EXPECT_EQ(copy->GetFloat("_Gray"), 0.5f);
  EXPECT_EQ(copy->GetColor("_Tint"), Color(1, 0, 0, 1));
  EXPECT_EQ(copy->name, "Materials/ImageGray");
  EXPECT_EQ(copy->GetColor("_Missing"), Color::Clear());
  // Vectors copy with the rest and read as zeros when absent.
  m.SetVector("_ClipRect", {-1, -2, 3, 4});
  EXPECT_TRUE(m.HasProperty("_ClipRect"));
  EXPECT_EQ(Material::Copy(m)->GetVector("_ClipRect"), (Vec4{-1, -2, 3, 4}));
  // The copy was taken before the vector was set on the original, so it has none.
  EXPECT_EQ(copy->GetVector("_ClipRect"), Vec4{});
  EXPECT_FALSE(copy->HasVector("_ClipRect"));
}

TEST_F(WorldTest, RendererMaterialCopyIsItsOwn) {
  auto shared = std::make_shared<Material>("Gray", "UI/Gray");
  auto* a = GameObject::Create("a")->AddComponent<SpriteRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The first call to material() gives the renderer a copy of its own, which sharedMaterial() then
  // returns too; the other renderer keeps the original.
  a->material()->SetFloat("_Gray", 1);
  EXPECT_EQ(a->material(), a->material());  // copied once
  EXPECT_NE(a->sharedMaterial(), shared);
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(shared->GetFloat("_Gray"), 0);
}

TEST_F(WorldTest, RendererBoundsFollowTransformAndFlip) {
  auto tex = MakeTexture("t", 200, 100);
  auto* go = GameObject::Create("item");
  auto* r = go->AddComponent<SpriteRenderer>();
  // With no sprite set the bounds are empty.
  EXPECT_EQ(r->bounds().size(), Vec3(0, 0, 0));
  r->sprite = Sprite::Create("s", tex, Rect(0, 0, 200, 100), {0, 0}, 100);  // 2 x 1 from pivot
  go->transform()->SetLocalPosition({10, 5, 0});
  go->transform()->SetLocalScale({2, 3, 1});
  Bounds b = r->bounds();
  // 2 by 1 units scaled by 2 and 3 is 4 by 3, laid out from the pivot at (10, 5).
  EXPECT_EQ(b.min(), Vec3(10, 5, 0));
  EXPECT_EQ(b.max(), Vec3(14, 8, 0));
  r->flipX = true;
  b = r->bounds();
  // The flip mirrors about the pivot, not the middle of the picture, so x 10 to 14 becomes 6 to
  // 10.
  EXPECT_EQ(b.min(), Vec3(6, 5, 0));
  EXPECT_EQ(b.max(), Vec3(10, 8, 0));
  go->transform()->SetLocalEulerAngles({0, 0, 90});
  r->flipX = false;
  b = r->bounds();  // x span becomes y span
  EXPECT_NEAR(b.min().y, 5, 1e-4);
  EXPECT_NEAR(b.max().y, 9, 1e-4);
  // A quarter turn sends local (x, y) to (-y, x): the 3 units of height now run left from x 10 to
  // 7.
  EXPECT_NEAR(b.min().x, 7, 1e-4);
  EXPECT_NEAR(b.max().x, 10, 1e-4);
}

TEST_F(WorldTest, SortingLayersAndGroups) {
  // "Default" is put in front and the second "Items" is dropped, which leaves "Effects" at 3.
  SortingLayer::SetLayers({"Background", "Items", "Items", "Effects"});
  EXPECT_EQ(SortingLayer::Layers(),
            (std::vector<std::string>{"Default", "Background", "Items", "Effects"}));
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Effects"), 3);
  // An unknown name gets the value of "Default".
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Nope"), 0);
  SortingLayer::Add("Top");
  SortingLayer::Add("Items");
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Top"), 4);

  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child", root);
  auto* r = child->AddComponent<SpriteRenderer>();
  r->sortingLayerName = "Items";
  r->sortingOrder = 7;
  EXPECT_EQ(r->EffectiveSortKey(), (SortKey{2, 7}));
  auto* g = root->AddComponent<SortingGroup>();
  g->sortingLayerName = "Effects";
  g->sortingOrder = -1;
  // An enabled group on a parent replaces both layer and order, so the child's own 2 and 7 no
  // longer count.
  EXPECT_EQ(r->EffectiveSortKey(), (SortKey{3, -1}));
  g->SetEnabled(false);
  EXPECT_EQ(r->EffectiveSortKey(), (SortKey{2, 7}));
  // The layer is compared before the order: 2 is below 3, though 7 is above -1.
  EXPECT_LT((SortKey{2, 7}), (SortKey{3, -1}));
}

}  // namespace
