// The simulated SDK inside the frame: callback delivery at the start of each frame, the close
// button of the test card, and the drawing of the test banner strip and the interstitial card.
#include <algorithm>
#include <cstdlib>

#include "platform/ads/ads_internal.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/render/draw_list.h"

namespace platform {
namespace Detail {

Rect BannerRectOf(AdSize size, AdPosition position) {
  const Vec2 screen = Device::ScreenSize();
  if (screen.x <= 0 || screen.y <= 0) return {};
  const float scale = MobileAds::DeviceScale().value_or(screen.x / 360.0f);
  const float w = std::min(screen.x, static_cast<float>(size.width) * scale);
  const float h = static_cast<float>(size.height) * scale;
  const Rect safe = Device::SafeArea();
  const float y = position == AdPosition::Top ? safe.yMax() - h : safe.yMin();
  return {(screen.x - w) * 0.5f, y, w, h};
}

Rect CloseButtonRectOnScreen() {
  const Rect safe = Device::SafeArea();
  const float side = std::max(48.0f, 0.09f * std::min(safe.width, safe.height));
  const float margin = side * 0.4f;
  return {safe.xMax() - margin - side, safe.yMax() - margin - side, side, side};
}

}  // namespace Detail

namespace {

using Detail::Ads;

// Whether the card covers the app, and whether the pause notice came from it.
struct Cover {
  bool on = false;
  bool pausedByUs = false;
};
Cover cover;

// A shown interstitial covers the app as it would on a phone: the app gets the pause notice and
// its scenes are held until the card closes.
void FollowInterstitial() {
  const bool showing = SimulatedAds::InterstitialShowing();
  if (showing == cover.on) return;
  cover.on = showing;
  Engine::SetCovered(showing);
  if (showing && !Device::Paused()) {
    cover.pausedByUs = true;
    Device::RaisePause(true);
  } else if (!showing && cover.pausedByUs) {
    cover.pausedByUs = false;
    if (Device::Paused()) Device::RaisePause(false);
  }
}

void DeliverAtFrameStart() {
  const double now = Time::RealTime();
  double autoClose = 0;
  double shownAt = 0;
  {
    std::lock_guard lock(Ads().mutex);
    autoClose = Ads().settings.interstitialAutoClose;
    if (Ads().showing) shownAt = Ads().showing->shownAt;
  }
  if (autoClose > 0 && SimulatedAds::InterstitialShowing() && now - shownAt + Time::Epsilon >= autoClose)
    SimulatedAds::CloseInterstitial();
  Detail::WorkerPublishTime(now);
  FollowInterstitial();
}

void CloseOnTap() {
  const Rect button = SimulatedAds::CloseButtonRect();
  if (button.width <= 0) return;
  for (const RawInput& e : Input::FrameEvents())
    if (e.kind == RawInputKind::PointerDown && button.Contains(e.position)) {
      SimulatedAds::CloseInterstitial();
      return;
    }
}

// A quad turned by 45 degrees around its centre: one stroke of the close cross.
void DrawStroke(Vec2 c, float length, float thickness, bool rising, Color32 color) {
  const float a = length * 0.5f * 0.70710678f, t = thickness * 0.5f * 0.70710678f;
  const float s = rising ? 1.0f : -1.0f;
  const Vertex v[4] = {
      {{c.x - a + s * t, c.y - s * a - t}, {0, 0}, color},
      {{c.x + a + s * t, c.y + s * a - t}, {1, 0}, color},
      {{c.x + a - s * t, c.y + s * a + t}, {1, 1}, color},
      {{c.x - a - s * t, c.y - s * a + t}, {0, 1}, color},
  };
  const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  Renderer::Draw(DrawState{}, v, idx);
}

void DrawAds() {
  if (!Renderer::InFrame()) return;
  const DrawState plain{};
  if (const Rect b = SimulatedAds::BannerRect(); b.width > 0) {
    // A framed amber strip with two grey "text" bars and a small "Test Ad" badge.
    const float border = std::max(1.0f, b.height * 0.04f);
    Renderer::DrawQuad(plain, b, {0, 0, 1, 1}, {60, 60, 60, 255});
    const Rect inner{b.x + border, b.y + border, b.width - 2 * border, b.height - 2 * border};
    Renderer::DrawQuad(plain, inner, {0, 0, 1, 1}, {255, 204, 64, 255});
    const float unit = inner.height / 5.0f;
    Renderer::DrawQuad(plain, {inner.x + unit, inner.y + unit, unit * 2.2f, unit * 3.0f}, {0, 0, 1, 1},
                       {40, 120, 220, 255});
    Renderer::DrawQuad(plain, {inner.x + unit * 4, inner.y + unit * 2.8f, inner.width * 0.55f, unit * 0.9f},
                       {0, 0, 1, 1}, {90, 90, 90, 255});
    Renderer::DrawQuad(plain, {inner.x + unit * 4, inner.y + unit * 1.2f, inner.width * 0.35f, unit * 0.9f},
                       {0, 0, 1, 1}, {130, 130, 130, 255});
  }
  if (SimulatedAds::InterstitialShowing()) {
    const Vec2 screen = Renderer::ScreenSize();
    Renderer::DrawQuad(plain, {0, 0, screen.x, screen.y}, {0, 0, 1, 1}, {20, 20, 30, 235});
    const Rect safe = Device::SafeArea();
    const float m = 0.06f * std::min(safe.width, safe.height);
    const Rect card{safe.x + m, safe.y + m, safe.width - 2 * m, safe.height - 2 * m};
    Renderer::DrawQuad(plain, card, {0, 0, 1, 1}, {250, 250, 250, 255});
    Renderer::DrawQuad(plain, {card.x, card.yMax() - card.height * 0.3f, card.width, card.height * 0.3f}, {0, 0, 1, 1},
                       {40, 120, 220, 255});
    Renderer::DrawQuad(
        plain, {card.x + card.width * 0.15f, card.y + card.height * 0.35f, card.width * 0.7f, card.height * 0.06f},
        {0, 0, 1, 1}, {255, 204, 64, 255});
    const Rect close = Detail::CloseButtonRectOnScreen();
    Renderer::DrawQuad(plain, close, {0, 0, 1, 1}, {50, 50, 50, 255});
    const float len = close.width * 0.7f, thick = close.width * 0.12f;
    DrawStroke(close.center(), len, thick, true, {255, 255, 255, 255});
    DrawStroke(close.center(), len, thick, false, {255, 255, 255, 255});
  }
}

}  // namespace

void InstallAds() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (const char* path = std::getenv("FENLORA_ADS_SETTINGS"); path && *path)
    if (auto s = SimulatedAds::LoadSettingsFile(path)) SimulatedAds::SetBaseSettings(*s);
  Engine::AddStartHook("platform.Ads", [] {
    SimulatedAds::Reset();
    cover = {};
  });
  // Before other main-queue hooks, so a callback's posts are queued as early as possible.
  Engine::AddPhaseHook(FramePhase::MainThreadQueue, DeliverAtFrameStart, -1000);
  // Before the UI's event system (order 0): the card sits above every canvas.
  Engine::AddPhaseHook(FramePhase::Input, CloseOnTap, -100, /*whileCovered=*/true);
  // Above the canvases (order 0), below the frame's end (900).
  Engine::AddPhaseHook(FramePhase::Render, DrawAds, 500);
}

}  // namespace platform
