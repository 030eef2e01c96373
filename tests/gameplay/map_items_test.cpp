// Map items as pictures: gray twins and tints, the selection circle's size and pulse, the
// find-effect and light pools, the special items' find animation.

#include <gtest/gtest.h>

#include "engine/anim/tweens.h"
#include "engine/content/anim_registration.h"
#include "engine/content/world_registration.h"
#include "engine/core/transform.h"
#include "engine/world/sprite_renderer.h"
#include "foundation/game_define.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_registration.h"
#include "gameplay/item.h"
#include "gameplay/items_res_info.h"
#include "gameplay/map_controller.h"
#include "gameplay/select_circle_item.h"
#include "gameplay/special_item.h"
#include "gameplay/special_items_res_info.h"
#include "scenes/map_scene.h"
#include "tests/support/store_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::MaterialPtr;

MaterialPtr Mat(const std::string& name) { return std::make_shared<engine::Material>(name, "s"); }

engine::SpritePtr Icon(int w, int h) {
  auto texture = std::make_shared<engine::Texture2D>();
  texture->width = w;
  texture->height = h;
  return engine::Sprite::Create("icon", texture);
}

class MapItemsTest : public testing_support::StoreTest {
 protected:
  void SetUp() override {
    testing_support::StoreTest::SetUp();
    engine::RegisterWorldComponents();
    engine::RegisterAnimComponents();
    RegisterGameplayComponents();
  }
  // An item template: a picture on the root, a second one below, a collider.
  Item* MakeItem(const std::string& name, MaterialPtr material) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(material);
    GameObject* pic = GameObject::Create("pic", go);
    pic->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(material);
    GameObject::Create("collider", go)->AddComponent<engine::BoxCollider>();
    return go->AddComponent<Item>();
  }
};

TEST_F(MapItemsTest, GrayTwinsByNameAndTints) {
  MaterialPtr normal = Mat("ItemMat"), gray = Mat("ItemMat_Gray"), lonely = Mat("Lonely");
  Item* item = MakeItem("cup", normal);
  item->Renders()[1]->SetSharedMaterial(lonely);  // its twin is not in the map
  std::map<std::string, MaterialPtr> grays{{"ItemMat_Gray", gray}};
  std::map<std::string, MaterialPtr> normals{{"ItemMat", normal}, {"Lonely", lonely}};
  item->SetGrayState(grays, true);
  EXPECT_TRUE(item->IsGray);
  EXPECT_EQ(item->Renders()[0]->sharedMaterial(), gray);
  EXPECT_EQ(item->Renders()[1]->sharedMaterial(), lonely);
  // Twice gray is gray once: a second call changes nothing (no "_Gray_Gray").
  grays["ItemMat_Gray_Gray"] = Mat("ItemMat_Gray_Gray");
  item->SetGrayState(grays, true);
  EXPECT_EQ(item->Renders()[0]->sharedMaterial(), gray);
  item->SetGrayState(normals, false);
  EXPECT_EQ(item->Renders()[0]->sharedMaterial(), normal);
  EXPECT_FALSE(item->IsGray);

  item->SetColorState(true);
  EXPECT_EQ(item->Renders()[1]->color, GameDefine::FindCatColor);
  item->SetColorState(false);
  EXPECT_EQ(item->Renders()[1]->color, engine::Color::White());
  UserInfor::SetDarkMode(true);
  item->SetColorState(false);
  EXPECT_EQ(item->Renders()[0]->color, GameDefine::DarkColor);
  UserInfor::SetDarkMode(false);

  // The tap target switches; the anchor is the item itself without a hint point.
  item->transform()->SetPosition({3, 4, 0});
  EXPECT_EQ(item->GetPos(), (engine::Vec3{3, 4, 0}));
  item->SetCollider(false);
  EXPECT_FALSE(item->curBoxCollider()->enabled());
  GameObject* anchor = GameObject::Create("anchor", item->gameObject());
  anchor->transform()->SetLocalPosition({0, 1, 0});
  item->posPoint = anchor->transform();
  EXPECT_EQ(item->GetPos(), (engine::Vec3{3, 5, 0}));

  // A gray map grays its templates before any copy is made.
  auto* info = GameObject::Create("items")->AddComponent<ItemsResInfo>();
  info->NormalMats = {normal};
  info->GrayMats = {gray};
  info->ItemsList = {item->gameObject()};
  info->BeforeInit(true);
  EXPECT_TRUE(item->IsGray);
  EXPECT_EQ(info->NormalMatDic.at("ItemMat"), normal);
}

class CircleTest : public MapItemsTest {
 protected:
  void SetUp() override {
    MapItemsTest::SetUp();
    rt().BeginBatch();
    director = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject* mapGo = GameObject::Create("MapController");
    MapScene::PlaceMap(*mapGo);
    map = mapGo->GetComponent<MapController>();
    rt().EndBatch();
  }
  GameManager* director = nullptr;
  MapController* map = nullptr;
};

TEST_F(CircleTest, ThreeCirclesInTheSelectionLayerAndTheirSizesAndPulses) {
  ASSERT_EQ(map->CircleItems.size(), 3u);
  engine::Transform* layer = map->GetLayerTra(GameDefine::SelectSortLayer);
  EXPECT_EQ(layer->gameObject()->name(), "Layer_2000");
  for (auto& c : map->CircleItems) {
    EXPECT_EQ(c->initPartent.Get(), layer);
    EXPECT_FALSE(c->selectCircleObj->activeSelf());
    EXPECT_EQ(c->selectCircleTra->parent(), layer);
    EXPECT_NE(c->selectSizeObj->gameObject()->GetComponent<engine::SpriteRenderer>(), nullptr);
  }
  EXPECT_NE(map->CircleItems[1].Get(), map->CircleItems[0].Get());

  struct Case {
    int w, h;
    float size, pulse;
  } cases[] = {{60, 200, 1.5f, 1.0f}, {90, 90, 1, 1.5f}, {150, 100, 1.25f, 1.2f}};
  GameObject* parent = GameObject::Create("Layer_10", map->gameObject());
  SelectCircleItem* circle = map->CircleItems[0].Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Item* item = MakeItem("3001-1", Mat("m"));
    item->gameObject()->SetParent(parent, false);
    GameObject::Create("sibling", parent);
    item->gameObject()->SetSiblingIndex(0);
    item->transform()->SetLocalPosition({4, 5, 0});
    item->transform()->SetLocalEulerAngles({0, 0, 15});
    MapItemInfo info;
    info.itemName = "3001";
    circle->SetSelectCircle(item, info, Icon(c.w, c.h));
    EXPECT_TRUE(circle->selectCircleObj->activeSelf());
    EXPECT_EQ(item->transform()->parent(), circle->selectCircleTra.Get());
    EXPECT_NEAR(circle->selectSizeObj->localScale().x, c.size, 1e-4);
    // The pulse runs from 1 to 1.5 / size and back.
    Frames(36);  // 0.6 s: the first swing is done
    EXPECT_NEAR(circle->selectCircleTra->localScale().x, c.pulse, 0.02);
    std::string stopped;
    SelectCircleItem::StopMatchItemAnima = [&](const std::string& name) { stopped = name; };
    circle->DisSelectCircle(true);
    EXPECT_EQ(stopped, "3001");
    EXPECT_EQ(item->transform()->parent(), parent->transform());
    EXPECT_EQ(item->gameObject()->GetSiblingIndex(), 0);
    EXPECT_EQ(item->transform()->localPosition(), (engine::Vec3{4, 5, 0}));
    EXPECT_NEAR(item->transform()->localEulerAngles().z, 15, 1e-3);
    EXPECT_FALSE(circle->selectCircleObj->activeSelf());
    EXPECT_EQ(circle->selectCircleTra->localScale(), (engine::Vec3{1, 1, 1}));
    SelectCircleItem::StopMatchItemAnima = nullptr;
  }
  // Without an icon the size stays 1, with the error line, and nothing pulses.
  Item* plain = MakeItem("3002-1", Mat("m"));
  MapItemInfo info;
  info.itemName = "3002";
  circle->SetSelectCircle(plain, info, nullptr);
  EXPECT_TRUE(console->ContainsSubstring("Not Find Sprite:3002"));
  EXPECT_EQ(circle->selectSizeObj->localScale().x, 1);
  EXPECT_FALSE(engine::Tweens::IsTweening(circle->selectCircleTra.Get()));
  // An item with a mount goes up to the selection layer and the circle hangs behind it.
  circle->FindMatchItem();
  Item* mounted = MakeItem("3003-1", Mat("m"));
  GameObject* mount = GameObject::Create("mount", mounted->gameObject());
  GameObject::Create("front", mounted->gameObject());
  mounted->rootPoint = mount->transform();
  info.itemName = "3003";
  circle->SetSelectCircle(mounted, info, Icon(90, 90));
  EXPECT_EQ(mounted->transform()->parent(), layer);
  EXPECT_EQ(circle->selectCircleTra->parent(), mount->transform());
  EXPECT_EQ(circle->selectCircleTra->gameObject()->GetSiblingIndex(), 0);
  EXPECT_FALSE(engine::Tweens::IsTweening(circle->selectCircleTra.Get()));
  circle->UnloadItem();
  EXPECT_FALSE(circle->IsHolding());
}

TEST_F(CircleTest, FindEffectsComeFromAPoolOfFiveUsedInTurn) {
  // An item bundle whose root names a find effect.
  GameObject* bundle = GameObject::Create("Limit_Items");
  auto* info = bundle->AddComponent<SpecialItemsResInfo>();
  GameObject* effect = GameObject::Create("FindEffect", bundle);
  info->EffectObj = effect;
  map->InitItemEffects(bundle);
  EXPECT_FALSE(effect->activeSelf());
  ASSERT_EQ(map->EffectItemsList.size(), 5u);
  for (const auto& e : map->EffectItemsList) {
    EXPECT_EQ(e->parent(), map->gameObject());
    EXPECT_FALSE(e->activeSelf());
  }
  map->InitItemEffects(bundle);  // a full pool stays as it is
  EXPECT_EQ(map->EffectItemsList.size(), 5u);

  int finished = 0;
  std::vector<SpecialItem*> items;
  for (int i = 0; i < 6; ++i) {
    auto* go = GameObject::Create("special" + std::to_string(i));
    go->transform()->SetPosition({static_cast<float>(i), 0, 0});
    items.push_back(go->AddComponent<SpecialItem>());
  }
  for (int i = 0; i < 6; ++i)
    map->ShowItemEffect(items[static_cast<size_t>(i)], [&] { ++finished; });
  EXPECT_EQ(finished, 6);  // without an animator the find ends at once
  // The sixth effect reused the first entry, at the sixth item; the next one is hidden.
  EXPECT_TRUE(map->EffectItemsList[0]->activeSelf());
  EXPECT_EQ(map->EffectItemsList[0]->transform()->position().x, 5);
  EXPECT_FALSE(map->EffectItemsList[1]->activeSelf());
  EXPECT_EQ(map->EffectItemsIndex, 1);

  // A cat find: at the cat's anchor, and the callback runs at once even with no pool.
  map->UnLoadMap();
  EXPECT_TRUE(map->EffectItemsList.empty());
  Item* cat = MakeItem("Cat_1", Mat("m"));
  bool done = false;
  map->ShowCatItemEffect(cat, [&] { done = true; });
  EXPECT_TRUE(done);
}

TEST_F(CircleTest, LightEffectsTakeTurnsAndASpecialItemsFindEndsByItsClipEvent) {
  ASSERT_EQ(map->LightItemEffectList.size(), 5u);
  for (const auto& e : map->LightItemEffectList) EXPECT_FALSE(e->gameObject()->activeSelf());
  map->ShowLightEffect({1, 2, 0});
  EXPECT_EQ(map->curlighteffectIndex, 1);
  EXPECT_TRUE(map->LightItemEffectList[1]->gameObject()->activeSelf());
  EXPECT_TRUE(map->LightItemEffectList[1]->isPlaying());
  EXPECT_EQ(map->LightItemEffectList[1]->transform()->position(), (engine::Vec3{1, 2, 0}));
  for (int i = 0; i < 4; ++i) map->ShowLightEffect({0, 0, 0});
  EXPECT_EQ(map->curlighteffectIndex, 0);
  map->ClearEffect();
  for (const auto& e : map->LightItemEffectList) EXPECT_FALSE(e->gameObject()->activeSelf());

  // With an animator the find waits for the "Find" clip's end event, and runs once.
  GameObject* go = GameObject::Create("balloon");
  auto* special = go->AddComponent<SpecialItem>();
  special->curAnima = go->AddComponent<engine::Animator>();
  int found = 0;
  special->PlayFindAnima([&] { ++found; });
  EXPECT_EQ(found, 0);
  go->SendMessage("OnFindAnimaFinish");
  go->SendMessage("OnFindAnimaFinish");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(special->GetEffectTra(), special->transform());
}

}  // namespace
}  // namespace game
