#include "interface/image_loading_ui.h"

#include <gtest/gtest.h>

#include "content/picture_manager.h"
#include "content/resources_manager.h"
#include "engine/content/register_ui.h"
#include "engine/ui/canvas.h"
#include "engine/world/assets.h"
#include "tests/support/content_server.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::ImageLoadingUI;

// The widget as a template would hold it, over the demo content's packaged map pictures.
class ImageLoadingTest : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    WithStore::SetUp();
    bool inited = false;
    game::ResourcesManager::Instance()->InitInfo([&](bool ok) { inited = ok; });
    ASSERT_TRUE(test_support::PumpUntil([&] { return inited; }, [this] { Frames(1); }));
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* go = MakeRect(canvas, "MapPic", {}, {300, 200})->gameObject();
    widget = go->AddComponent<ImageLoadingUI>();
    engine::GameObject* pic = MakeRect(go, "Pic", {}, {300, 200})->gameObject();
    widget->PicGroup = pic->AddComponent<engine::CanvasGroup>();
    widget->mapImage = pic->AddComponent<engine::RawImage>();
    engine::GameObject* loading = MakeRect(go, "Loading", {}, {80, 80})->gameObject();
    widget->LoadingGroup = loading->AddComponent<engine::CanvasGroup>();
    widget->LoadingTra = loading->transform();
  }
  bool Pump(const std::function<bool()>& done) {
    return test_support::PumpUntil(done, [this] { Frames(1); });
  }

  ImageLoadingUI* widget = nullptr;
};

TEST_F(ImageLoadingTest, OnlyThePictureAskedLastIsShown) {
  auto* pictures = game::PictureManager::Instance();
  auto known = std::make_shared<engine::Texture2D>();
  known->name = "map02_pic.jpg";
  known->width = 432;
  known->height = 672;
  pictures->AddTexture("map02_pic.jpg", known);

  // A is still loading when B, already at hand, is asked for: B shows, A's answer is dropped.
  widget->UpdateMapImage("map01_pic.jpg", {0, 0, 1, 1}, false);
  EXPECT_GT(widget->LoadingGroup->alpha, 0.5f);
  EXPECT_LT(widget->PicGroup->alpha, 0.5f);
  widget->UpdateMapImage("map02_pic.jpg", {0, 0.5f, 1, 0.5f}, true);
  EXPECT_EQ(widget->mapImage->texture(), "map02_pic.jpg");
  EXPECT_EQ(widget->mapImage->uvRect(), engine::Rect(0, 0.5f, 1, 0.5f));
  EXPECT_EQ(widget->mapImage->rectTransform()->sizeDelta(), engine::Vec2(432, 336));
  EXPECT_GT(widget->PicGroup->alpha, 0.5f);
  EXPECT_LT(widget->LoadingGroup->alpha, 0.5f);
  ASSERT_TRUE(Pump([&] { return pictures->IsHaveTexture("map01_pic.jpg"); }));
  Frames(2);
  EXPECT_EQ(widget->mapImage->texture(), "map02_pic.jpg");

  // Asked again by the same name: nothing changes; by another, it loads.
  widget->UpdateMapImage("map02_pic.jpg", {0, 0, 1, 1}, false);
  EXPECT_EQ(widget->mapImage->uvRect(), engine::Rect(0, 0.5f, 1, 0.5f));
  widget->UpdateMapImage("map01_pic.jpg", {0, 0, 1, 1}, false);
  EXPECT_EQ(widget->mapImage->texture(), pictures->GetTexture("map01_pic.jpg")->name);
  EXPECT_TRUE(engine::Assets::Textures().Find(widget->mapImage->texture()));

  // A picture the content does not have never comes: the spinner keeps turning over nothing.
  widget->UpdateMapImage("nosuch_pic.jpg", {0, 0, 1, 1}, false);
  Frames(10);
  EXPECT_NE(widget->LoadingTra->localEulerAngles().z, 0);
  EXPECT_LT(widget->PicGroup->alpha, 0.5f);
  EXPECT_GT(widget->LoadingGroup->alpha, 0.5f);

  widget->Clear();
  EXPECT_TRUE(widget->mapPicName.empty());
  EXPECT_LT(widget->PicGroup->alpha, 0.5f);
  EXPECT_LT(widget->LoadingGroup->alpha, 0.5f);
}

TEST_F(ImageLoadingTest, GrayStatesTakeTheBuiltInGrayMaterials) {
  engine::RawImage* image = widget->mapImage.Get();
  widget->SetImageGray(true, 1);
  ASSERT_TRUE(image->material());
  EXPECT_EQ(image->material()->name, "Materials/ImageGray");
  EXPECT_EQ(image->material()->GetFloat("_Gray"), 1);
  widget->SetImageGray(true, 2);
  ASSERT_TRUE(image->material());
  EXPECT_EQ(image->material()->name, "Materials/ImageGray2");
  EXPECT_LT(image->material()->GetFloat("_Brightness"), 1);  // the darker gray
  // Another state leaves the material as it is; not gray gives the default look.
  widget->SetImageGray(true, 3);
  EXPECT_EQ(image->material()->name, "Materials/ImageGray2");
  widget->SetImageGray(false, 3);
  EXPECT_FALSE(image->material());
  EXPECT_EQ(widget->mGrayState, 3);
}

}  // namespace
}  // namespace testing_support
