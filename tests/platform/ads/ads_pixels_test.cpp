// The test banner strip and the interstitial card on real pixels through the headless GL backend.
#include "platform/ads/simulated_ads.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/testing/gl_fixture.h"

namespace platform {
namespace {

using Testing::Near;

class AdsPixelsTest : public Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    InstallAds();
    h.Restart();
    SimulatedAds::Settings s;
    s.delivery = Delivery::Lockstep;
    s.latency = SimulatedAds::Latencies::None();
    SimulatedAds::Configure(s);
    backend->SetScreenSize(360, 640);
    // The app's boot opens and closes the screen's frame around the render step; so do we.
    hooks[0] = Engine::AddPhaseHook(
        FramePhase::Render, [] { Renderer::BeginFrame(Color::Black()); }, -1000);
    hooks[1] = Engine::AddPhaseHook(
        FramePhase::Render, [] { Renderer::EndFrame(); }, 900);
  }
  void TearDown() override {
    for (int id : hooks) Engine::RemovePhaseHook(id);
    GlTest::TearDown();
  }
  int hooks[2] = {0, 0};
};

TEST_F(AdsPixelsTest, BannerStripAtTheTopThenTheCardWithItsCloseButton) {
  BannerView banner(std::string(MobileAds::TestBannerUnit), AdSize::Banner(), AdPosition::Top);
  banner.LoadAd({});
  h.Frames(2);
  // 320 x 50 dp at one pixel per dp (360 px wide, no dpi): x 20..340, y 590..640.
  const Rect strip = SimulatedAds::BannerRect();
  EXPECT_EQ(strip, (Rect{20, 590, 320, 50}));
  PixelBuffer px = Renderer::ReadScreen();
  EXPECT_TRUE(Near(px.At(330, 600), {255, 204, 64, 255}, 4));  // the strip's fill
  EXPECT_TRUE(Near(px.At(10, 615), {0, 0, 0, 255}, 4));        // beside it
  EXPECT_TRUE(Near(px.At(180, 500), {0, 0, 0, 255}, 4));       // below it

  InterstitialAd ad;
  InterstitialAd::Load("unit", {}, [&](InterstitialAd a, const std::optional<AdError>&) { ad = std::move(a); });
  SimulatedAds::Flush();
  ad.Show();
  h.Frames(1);
  px = Renderer::ReadScreen();
  EXPECT_TRUE(Near(px.At(180, 200), {250, 250, 250, 255}, 4));  // the card covers everything
  const Rect close = SimulatedAds::CloseButtonRect();
  EXPECT_TRUE(Near(px.At(static_cast<int>(close.x) + 2, static_cast<int>(close.y) + 2), {50, 50, 50, 255}, 4));
  const Vec2 c = close.center();
  EXPECT_TRUE(Near(px.At(static_cast<int>(c.x), static_cast<int>(c.y)), {255, 255, 255, 255}, 4));  // the cross
}

}  // namespace
}  // namespace platform
