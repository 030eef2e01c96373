/*
 * Checks how a map's effects respond to device strength and to graying, and how particle materials
 * are clipped to a view. MakeSet builds an inactive object tree, fills in the component's lists
 * and then activates it, and at that moment the component decides whether its effects stay. A test
 * that depends on the device therefore calls StartOnDevice before MakeSet. Graying writes "_Gray"
 * into the map materials, at once or over several frames, and clipping writes "_ClipRect" into
 * particle materials; both are read back from there.
 */
#include "content/effect_info.h"

#include <gtest/gtest.h>

#include "content/effect_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/sprite_renderer.h"
#include "tests/support/device_case.h"
#include "tests/support/runtime_fixture.h"

namespace testing_support {
namespace {

using game::EffectInfo;
using game::EffectSource;

// A map's effect set: two map materials, a particle system, an animation player and an
// extra object below it.
struct EffectSet {
  // Plain pointers into the tree below "MapEffects"; nothing here frees them.
  EffectInfo* info = nullptr;
  engine::ParticleSystem* particles = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* extra = nullptr;
};

// The children stay active in themselves while the root is off, so a later activeSelf of false on
// one of them shows that the component switched it off.
EffectSet MakeSet(EffectSource source) {
  EffectSet set;
  engine::GameObject* root = engine::GameObject::Create("MapEffects");
  root->SetActive(false);  // its fields are set before it wakes, as a template's are
  set.particles =
      engine::GameObject::Create("Sparkles", root)->AddComponent<engine::ParticleSystem>();
  set.player = engine::GameObject::Create("Birds", root);
  auto* animator = set.player->AddComponent<engine::Animator>();
  set.extra = engine::GameObject::Create("Smoke", root);
  set.info = root->AddComponent<EffectInfo>();
  set.info->curEffectSource = source;
  set.info->MapMats = {std::make_shared<engine::Material>("MapA", "Sprites/Gray"),
                       std::make_shared<engine::Material>("MapB", "Sprites/Gray")};
  set.info->ParticleList = {set.particles, nullptr};  // a missing entry is skipped
  set.info->TimeLineList = {animator};
  set.info->OtherObjList = {set.extra};
  // The component wakes here with its lists complete; a source or list set after this would come
  // too late for the decision on the effects.
  root->SetActive(true);
  return set;
}

class EffectInfoTest : public RuntimeTest {};

TEST_F(EffectInfoTest, WeakDevicesLoseTheMapEffectsForGood) {
  struct Case {
    const char* device;
    DeviceCase facts;
    bool keeps;
  };
  // The two medium rows differ only in their last value, 2000 against 1024, and that alone flips
  // the result. The low row also has 2000 there and still loses its effects.
  const Case cases[] = {
      {"medium with anti-aliasing", {29, 1920, 1500, 2000}, true},
      {"high", {29, 1920, 4000, 4000}, true},
      {"medium without anti-aliasing", {29, 1920, 1500, 1024}, false},
      {"low", {29, 1920, 800, 2000}, false},
  };
  for (const Case& c : cases) {
    StartOnDevice(c.facts);
    EffectSet set = MakeSet(EffectSource::Map);
    // MakeSet never sets this field, so the component fills in Low itself for a map. It is Low on
    // every device here, so it does not by itself explain why one medium device loses its effects.
    EXPECT_EQ(set.info->CloseAllQuality, game::Quality::Low) << c.device;
    // No frame has run yet, so the effects must already be gone when activation returns.
    EXPECT_EQ(set.particles->gameObject()->activeSelf(), c.keeps) << c.device;
    EXPECT_EQ(set.player->activeSelf(), c.keeps) << c.device;
    EXPECT_EQ(set.extra->activeSelf(), c.keeps) << c.device;
    // Asking to show them changes nothing where they were taken away.
    set.info->SetState(true);
    EXPECT_EQ(set.extra->activeSelf(), c.keeps) << c.device;
    // Where the effects were kept, this shows that SetState does work, so the unchanged state
    // above is not just a call without effect.
    set.info->SetState(false);
    EXPECT_FALSE(set.extra->activeSelf()) << c.device;
  }
  // A set that is not a map's keeps everything, even on a weak device.
  StartOnDevice({29, 1920, 800, 2000});
  // The device is the same as in the low row, so the source alone makes the difference.
  EffectSet other = MakeSet(EffectSource::None);
  EXPECT_TRUE(other.extra->activeSelf());
  EXPECT_EQ(other.info->CloseAllQuality, game::Quality::None);
}

TEST_F(EffectInfoTest, GrayingHidesTheEffectsAndClearingItRestoresOnlyTheColours) {
  // A device that keeps its effects is needed here; on a weak one they would be off already and
  // hiding them would prove nothing.
  StartOnDevice({29, 1920, 4000, 4000});
  EffectSet set = MakeSet(EffectSource::Map);
  set.info->SetMapGray(true);
  for (auto& m : set.info->MapMats) EXPECT_EQ(m->GetFloat("_Gray"), 1);
  EXPECT_FALSE(set.extra->activeSelf());
  set.info->SetMapGray(false);
  for (auto& m : set.info->MapMats) EXPECT_EQ(m->GetFloat("_Gray"), 0);
  // Clearing the gray does not bring the effects back; that takes SetState(true), as called
  // further down.
  EXPECT_FALSE(set.extra->activeSelf());

  // The whole map lighting up: linear from 1 to 0 over half a second.
  set.info->SetMapGray(true);
  set.info->SetMapGray(false, true, 0.5f);
  Frames(15);  // a quarter second
  // Half of the fade has passed: 1 - 0.25 / 0.5 = 0.5. At sixty frames a second each frame moves
  // the value by about 0.033, so the tolerance covers one and a half frames.
  EXPECT_NEAR(set.info->MapMats[0]->GetFloat("_Gray"), 0.5f, 0.05f);
  EXPECT_EQ(set.info->MapMats[0]->GetFloat("_Gray"), set.info->MapMats[1]->GetFloat("_Gray"));
  Frames(20);
  // 35 frames are about 0.58 seconds, past the end of the fade. The exact comparison requires the
  // fade to land on its end value, not merely close to it.
  EXPECT_EQ(set.info->MapMats[0]->GetFloat("_Gray"), 0);
  // And back to gray the same way, the effects hidden first.
  set.info->SetState(true);
  set.info->SetMapGray(true, true, 0.5f);
  // No frame lies between the call and this check: the effects go at once and only the colour
  // takes time.
  EXPECT_FALSE(set.extra->activeSelf());
  Frames(35);
  EXPECT_EQ(set.info->MapMats[1]->GetFloat("_Gray"), 1);
}

TEST_F(EffectInfoTest, CollectingMapMaterialsGivesPlainSpritesTheMapLook) {
  engine::GameObject* root = engine::GameObject::Create("Map");
  auto* plain = engine::GameObject::Create("Tree", root)->AddComponent<engine::SpriteRenderer>();
  auto* gray = engine::GameObject::Create("House", root)->AddComponent<engine::SpriteRenderer>();
  auto mapLook = std::make_shared<engine::Material>("MapGray", "Sprites/Gray");
  gray->SetSharedMaterial(mapLook);
  auto* info = root->AddComponent<EffectInfo>();
  info->CollectMapMaterials();
  // Both sprites end up with the same material object, which is listed once, so a single "_Gray"
  // write reaches both.
  ASSERT_EQ(info->MapMats.size(), 1u);
  EXPECT_EQ(info->MapMats[0], mapLook);
  EXPECT_EQ(plain->sharedMaterial(), mapLook);
  EXPECT_TRUE(console->ContainsSubstring("EffectInfo renderers: 2"));
  info->Clear();
  EXPECT_TRUE(info->ParticleList.empty());
}

class EffectClipTest : public RuntimeTest {};

TEST_F(EffectClipTest, ParticlesOfAScrollingListClipToItsViewAndFollowItWhenItMoves) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* view = engine::GameObject::Create("View", canvas);
  auto* viewRect = view->AddComponent<engine::RectTransform>();
  // With both anchors in the canvas's lower left corner, the position counts from there and the
  // size delta is the full size.
  viewRect->SetAnchorMin({0, 0});
  viewRect->SetAnchorMax({0, 0});
  viewRect->SetSizeDelta({200, 100});
  viewRect->SetAnchoredPosition({300, 400});
  engine::GameObject* list = engine::GameObject::Create("List", canvas);
  // Kept inactive until ClipRect is set, so the clip component does not wake without its view.
  list->SetActive(false);
  auto shared = std::make_shared<engine::Material>("Sparkle", "UI/Particle");
  auto* a = engine::GameObject::Create("A", list)->AddComponent<engine::ParticleSystem>();
  auto* b = engine::GameObject::Create("B", list)->AddComponent<engine::ParticleSystem>();
  auto* off = engine::GameObject::Create("Off", list)->AddComponent<engine::ParticleSystem>();
  auto* plain = engine::GameObject::Create("Plain", list)->AddComponent<engine::ParticleSystem>();
  // All three share one material, so a clip area written straight into it would reach every one of
  // them, including the one that is not drawn.
  a->material = b->material = off->material = shared;
  off->rendererEnabled = false;
  plain->material = std::make_shared<engine::Material>("Default-Material (Instance)", "Default");
  auto* clip = list->AddComponent<game::EffectClip>();
  clip->ClipRect = viewRect;
  list->SetActive(true);
  Frames(2);

  // Of the four systems, the one with its renderer off and the one with the default material are
  // left out.
  ASSERT_EQ(clip->m_materialList.size(), 2u);
  // The position is the view's centre: 300 ± 100 gives 200 to 400 across, and 400 ± 50 gives 350
  // to 450 upwards.
  const engine::Vec4 area{200, 350, 400, 450};  // left, bottom, right, top
  EXPECT_EQ(a->material->GetVector("_ClipRect"), area);
  EXPECT_EQ(b->material->GetVector("_ClipRect"), area);
  EXPECT_NE(a->material, b->material);  // each its own, the shared one untouched
  EXPECT_FALSE(shared->HasVector("_ClipRect"));
  EXPECT_FALSE(plain->material->HasVector("_ClipRect"));
  // Written only when the rectangle moves: a value put there meanwhile stays.
  a->material->SetVector("_ClipRect", {});
  Frames(3);
  EXPECT_EQ(a->material->GetVector("_ClipRect"), engine::Vec4{});
  viewRect->SetAnchoredPosition({300, 500});
  Frames(1);
  // Moving the centre up to 500 gives 450 to 550, and one frame is enough for the new area to
  // arrive.
  EXPECT_EQ(a->material->GetVector("_ClipRect"), (engine::Vec4{200, 450, 400, 550}));
}

}  // namespace
}  // namespace testing_support
