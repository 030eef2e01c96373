/*
 * Checks the layout values that depend on the screen and the host: the height of the ad banner
 * band, the interface size in its own units, and the shift that keeps elements clear of a notch.
 * The scripted host supplies the banner height and the top inset, while the screen size and dpi
 * are set directly. Results are kept in static state such as GameDefine::BannerHeight and
 * UIPosChange::NotchY, so cases that need a fresh start reset the runtime and install the host
 * again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "foundation/game_define.h"
#include "interface/ui_banner.h"
#include "interface/ui_pos_change.h"
#include "tests/interface/panel_fixture.h"

namespace testing_support {
namespace {

// Puts a scripted host under the panel fixture, so each test chooses the platform's answers before
// the interface is built.
class BannerTest : public PanelTest {
 protected:
  std::shared_ptr<engine::ScriptedHost> host = std::make_shared<engine::ScriptedHost>();
  void SetUp() override {
    PanelTest::SetUp();
    engine::Host::Install(host);
  }
  void Screen(int w, int h, float dpi) {
    SetScreen(w, h);
    engine::Device::Facts().dpi = dpi;
  }
};

TEST_F(BannerTest, BandHeightFromTheHostOnThreeScreens) {
  struct Case {
    int w, h;
    float dpi;
    int dp;          // the host's answer
    float expected;  // interface units
  };
  // The host answers in dp, and pixels are dp x dpi / 160, then divided by the interface scale.
  // For the third row, 50 x 640 / 160 = 200 px, and 200 / (4/3) = 150 units.
  const Case cases[] = {
      {1080, 1920, 480, 50, 150},  // 150 px at scale 1
      {1080, 2340, 320, -1, 112},  // unknown: 56 dp, 112 px
      {1440, 2560, 640, 50, 150},  // 200 px at scale 4/3
      {1080, 1920, 480, 0, 0},     // no banner yet: no band
      {1080, 1920, 480, 5000, 0},  // an answer past the middle gives no negative band
  };
  for (const Case& c : cases) {
    // The reset clears the values kept from the previous case, but it also removes the installed
    // host, hence the second Install.
    rt().Reset();
    engine::Host::Install(host);
    host->SetAnswer("GetBannerHeight", c.dp);
    Screen(c.w, c.h, c.dpi);
    game::UIManager* m = Boot();
    ASSERT_EQ(game::UIBanner::state, 1);
    EXPECT_NEAR(game::GameDefine::BannerHeight, c.expected, 0.01f) << c.w << "x" << c.h;
    // The background is twice as high as the band.
    EXPECT_NEAR(m->uibanner->bannerBg->sizeDelta().y, 2 * c.expected, 0.02f);
  }
}

TEST_F(BannerTest, NoBannerKeepsAFixedMargin) {
  host->SetAnswer("GetBannerHeight", 0);
  game::UIManager* m = Boot();
  m->uibanner->ShowNoBanner();
  EXPECT_EQ(game::UIBanner::state, 0);
  // Without a banner the height is a fixed 30 units of margin, and the background behind it
  // shrinks to nothing.
  EXPECT_EQ(game::GameDefine::BannerHeight, 30);
  EXPECT_EQ(m->uibanner->bannerBg->sizeDelta().y, 0);
  // The director's ShowBanner switches to the ad band once, and relays the new layout.
  int rects = 0;
  game::UIManager::OnRectChanged().AddListener([&] { ++rects; });
  host->SetAnswer("GetBannerHeight", 50);
  engine::Device::Facts().dpi = 480;
  m->ShowBanner();
  EXPECT_EQ(game::UIBanner::state, 1);
  EXPECT_NEAR(game::GameDefine::BannerHeight, 150, 0.01f);
  EXPECT_EQ(rects, 1);
  m->ShowBanner();
  // Already in the banner state, so the second call relays nothing.
  EXPECT_EQ(rects, 1);
}

TEST_F(BannerTest, SizeChangeAfterStartRecomputesTheBand) {
  host->SetAnswer("GetBannerHeight", 50);
  Screen(1080, 1920, 480);
  game::UIManager* m = Boot();
  int banners = 0, rects = 0;
  game::UIManager::OnBannerChanged().AddListener([&] { ++banners; });
  game::UIManager::OnRectChanged().AddListener([&] { ++rects; });
  // Before the start is over a size change relays the layout but leaves the band.
  Screen(1080, 2340, 480);
  Frames(2);
  EXPECT_EQ(banners, 0);
  EXPECT_EQ(rects, 1);
  EXPECT_NEAR(game::GameDefine::BannerHeight, 150, 0.01f);
  // From here on a size change recomputes the band and raises the banner event as well as the
  // layout event.
  m->StartShow();
  Screen(1440, 2560, 480);  // 1080 x 1920 at scale 4/3
  Frames(2);
  EXPECT_EQ(banners, 1);
  EXPECT_EQ(rects, 2);
  EXPECT_NEAR(m->RootRect()->rect().height, 1920, 0.01f);
  // 50 dp at 480 dpi is 150 px, and 150 / (4/3) = 112.5 units.
  EXPECT_NEAR(game::GameDefine::BannerHeight, 112.5f, 0.01f);
  Screen(2160, 4680, 480);  // 1080 x 2340 at scale 2
  Frames(2);
  EXPECT_EQ(banners, 2);
  // The same 150 px at scale 2 are 75 units.
  EXPECT_NEAR(game::GameDefine::BannerHeight, 75, 0.01f);
  Frames(3);  // no change, no relayout
  EXPECT_EQ(rects, 3);
}

TEST_F(BannerTest, InterfaceSizeKeepsWidthOnNarrowScreensElseHeight) {
  struct Case {
    int w, h;
    float x, y;
  };
  // Up to the shape of 1080 x 1920 the width stays 1080 and the height follows. On wider screens
  // the height stays 1920: 1536 x 2048 has scale 2048 / 1920, which gives a width of 1440.
  const Case cases[] = {
      {1080, 2340, 1080, 2340}, {1440, 2560, 1080, 1920}, {1536, 2048, 1440, 1920}};
  for (const Case& c : cases) {
    SetScreen(c.w, c.h);
    engine::Vec2 s = game::UIPosChange::GetUIScreenSize();
    EXPECT_NEAR(s.x, c.x, 0.01f) << c.w;
    EXPECT_NEAR(s.y, c.y, 0.01f) << c.w;
  }
}

// A notch moves elements once, when they are created, by NotchY + OffsetY when positive.
TEST_F(BannerTest, NotchOffsetsOnThreeScreens) {
  struct Case {
    int w, h, top;
    float notchY, delta, moved;
  };
  // The inset is turned into units first: 120 px at scale 4/3 is 90. An offset of -30 is then
  // added, giving 60. An inset of 25 gives -5, which counts as 0.
  const Case cases[] = {
      {1080, 2340, 90, 90, 60, 60},
      {1440, 2560, 120, 90, 60, 60},
      {1080, 1920, 25, 25, 0, 0},  // v = -5: nothing moves
      {1080, 1920, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    rt().Reset();
    engine::Host::Install(host);
    host->SetAnswer("GetTopSafe", c.top);
    SetScreen(c.w, c.h);
    auto* canvas = MakeCanvas();
    struct Element {
      game::PosType type;
      engine::RectTransform* rect;
    };
    std::vector<Element> els;
    // CurPosType is set only after AddComponent returns. The batch holds back the component's
    // start until EndBatch; otherwise the elements would move with the default type.
    rt().BeginBatch();
    for (auto type : {game::PosType::Normal, game::PosType::RectSize, game::PosType::RectTop,
                      game::PosType::RectBottom}) {
      auto* rect = MakeRect(canvas, "e", {0, 0}, {100, 100});
      rect->gameObject()->AddComponent<game::UIPosChange>()->CurPosType = type;
      els.push_back({type, rect});
    }
    rt().EndBatch();
    EXPECT_NEAR(game::UIPosChange::NotchY, c.notchY, 0.01f) << c.w << " " << c.top;
    EXPECT_NEAR(game::UIPosChange::GetTopDeltaY(), c.delta, 0.01f);
    // Each type takes the same 60 units differently: Normal moves the element down, RectSize makes
    // it taller, RectTop lowers its top edge and RectBottom its bottom edge. The edges start at 50
    // and -50, as the element is 100 high and centred.
    EXPECT_NEAR(els[0].rect->anchoredPosition().y, -c.moved, 0.01f);
    EXPECT_NEAR(els[1].rect->sizeDelta().y, 100 + c.moved, 0.01f);
    EXPECT_NEAR(els[2].rect->offsetMax().y, 50 - c.moved, 0.01f);
    EXPECT_NEAR(els[3].rect->offsetMin().y, -50 - c.moved, 0.01f);
  }
}

TEST_F(BannerTest, NotchIsAskedOncePerRun) {
  host->SetAnswer("GetTopSafe", 90);
  SetScreen(1080, 2340);
  auto* canvas = MakeCanvas();
  MakeRect(canvas, "a", {}, {10, 10})->gameObject()->AddComponent<game::UIPosChange>();
  // Changed after the first element has asked. The second element still moves by 90 - 30 = 60, so
  // the first answer was kept for the run.
  host->SetAnswer("GetTopSafe", 300);
  auto* later = MakeRect(canvas, "b", {}, {10, 10});
  later->gameObject()->AddComponent<game::UIPosChange>();
  EXPECT_EQ(host->CallCount("GetTopSafe"), 1u);
  EXPECT_NEAR(later->anchoredPosition().y, -60, 0.01f);
  // The home page's own shift applies whatever its sign.
  later->gameObject()->GetComponent<game::UIPosChange>()->OffsetPos(-150);
  // OffsetPos subtracts its argument: -60 - (-150) = 90, so a negative value moves the element up.
  EXPECT_NEAR(later->anchoredPosition().y, 90, 0.01f);
}

}  // namespace
}  // namespace testing_support
