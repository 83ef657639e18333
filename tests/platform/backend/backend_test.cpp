// Backends: the headless one's screen facts and clock, and the window one's event mapping
// (driven through SDL's offscreen video driver, so no display is needed).
#include "platform/backend/backend.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/render/render.h"
#include "platform/render/render_internal.h"
#include "platform/testing/harness.h"

namespace platform::Testing {
namespace {

using HeadlessBackendTest = EngineTest;

// Walks one headless backend through its whole life: start, fixed clock, resize, a drawn frame,
// quit and teardown.
TEST_F(HeadlessBackendTest, SetsTheScreenFactsAndRunsAFixedClock) {
  auto backend = CreateBackend(
      {.headless = true, .width = 120, .height = 260, .dpi = 326, .safeArea = {0, 20, 120, 220}, .fixedDelta = 0.02});
  if (!backend) GTEST_SKIP() << "No EGL surfaceless context on this machine";
  EXPECT_TRUE(backend->IsHeadless());
  EXPECT_TRUE(Renderer::Attached());
  EXPECT_TRUE(backend->FinishStart());  // created whole: nothing to wait for
  EXPECT_EQ(Device::ScreenSize(), (Vec2{120, 260}));
  EXPECT_FLOAT_EQ(Device::Dpi(), 326);
  EXPECT_EQ(Device::SafeArea(), (Rect{0, 20, 120, 220}));
  // Asked twice in a row, the clock gives the same step, so it does not depend on how much real
  // time went by.
  EXPECT_DOUBLE_EQ(backend->NextDelta(), 0.02);
  EXPECT_DOUBLE_EQ(backend->NextDelta(), 0.02);
  EXPECT_NE(backend->ContextDescription().find("OpenGL ES"), std::string::npos) << backend->ContextDescription();

  backend->SetScreenSize(90, 50);
  EXPECT_EQ(Device::ScreenSize(), (Vec2{90, 50}));
  Renderer::BeginFrame(Color(1, 0, 0, 1));
  Renderer::EndFrame();
  backend->Present();
  PixelBuffer shot = Renderer::ReadScreen();
  EXPECT_EQ(shot.width, 90);
  EXPECT_EQ(shot.height, 50);
  // (89, 49) is the last pixel of a 90 by 50 screen, so a surface still at the old size or only
  // partly cleared would show here.
  EXPECT_EQ(shot.At(89, 49), (Color32{255, 0, 0, 255}));

  EXPECT_FALSE(backend->QuitRequested());
  // The quit is raised on Device, not through the backend, and the backend has to report it
  // without pumping events.
  Device::RaiseQuit();
  EXPECT_TRUE(backend->QuitRequested());

  backend.reset();
  EXPECT_FALSE(Renderer::Attached());
}

// With startAhead the backend is returned before its renderer is attached. What is set in between
// must be kept and applied once FinishStart succeeds.
TEST_F(HeadlessBackendTest, StartedAheadTheRendererAttachesAtFinishStart) {
  auto backend = CreateBackend(
      {.headless = true, .width = 64, .height = 32, .dpi = 160, .safeArea = {0, 4, 64, 24}, .startAhead = true});
  ASSERT_TRUE(backend);
  // The screen facts at once; the renderer once the context is made.
  EXPECT_EQ(Device::ScreenSize(), (Vec2{64, 32}));
  EXPECT_FLOAT_EQ(Device::Dpi(), 160);
  EXPECT_EQ(Device::SafeArea(), (Rect{0, 4, 64, 24}));
  EXPECT_FALSE(Renderer::Attached());
  backend->SetScreenSize(40, 20);  // before the context: the renderer takes it when it attaches
  EXPECT_EQ(Device::ScreenSize(), (Vec2{40, 20}));
  // So does a backdrop set by a screen built meanwhile.
  const Color32 green{0, 255, 0, 255};
  // Made while no renderer is attached, so its pixels have to wait for the context before they can
  // be drawn.
  const Texture side = Texture::Create(4, 4, std::vector<Color32>(16, green), {.name = "side"});
  Renderer::SetBackdrop(Sprite::Create({.texture = side}));
  if (!backend->FinishStart()) GTEST_SKIP() << "No EGL surfaceless context on this machine";
  EXPECT_TRUE(Renderer::Attached());
  EXPECT_TRUE(backend->FinishStart());  // once is enough
  Renderer::BeginFrame(Color(0, 0, 1, 1));
  Renderer::EndFrame();
  const PixelBuffer shot = Renderer::ReadScreen();
  EXPECT_EQ(shot.width, 40);
  EXPECT_EQ(shot.height, 20);
  // The far corner has the clear colour although a backdrop is set: at this point the screen fills
  // the whole surface and leaves no sides.
  EXPECT_EQ(shot.At(39, 19), (Color32{0, 0, 255, 255}));
  Renderer::ResizeWindow(80, 40, true);  // wider than 3:4: a 30-wide screen between the sides
  Renderer::BeginFrame(Color(0, 0, 1, 1));
  Renderer::EndFrame();
  const PixelBuffer wide = Renderer::ReadScreen();
  // The 30-wide screen is centred in 80, so it covers x from 25 to 55. x = 2 lies in the left side
  // and shows the backdrop; x = 40 lies inside and shows the clear colour.
  EXPECT_EQ(wide.At(2, 20), green);
  EXPECT_EQ(wide.At(40, 20), (Color32{0, 0, 255, 255}));
  // The backdrop was set through a static call and not on this backend, so the test takes it back
  // itself.
  Renderer::ClearBackdrop();
  backend.reset();
  EXPECT_FALSE(Renderer::Attached());

  // A start never finished is waited for and let go with its backend.
  backend = CreateBackend({.headless = true, .width = 8, .height = 8, .startAhead = true});
  ASSERT_TRUE(backend);
  backend.reset();
  EXPECT_FALSE(Renderer::Attached());
  // A plain start right after the abandoned one shows that nothing of it is left in the way.
  backend = CreateBackend({.headless = true, .width = 8, .height = 8});
  EXPECT_TRUE(backend && Renderer::Attached());
}

// Started ahead, the backend's second context uploads pictures decoded ahead on their own
// threads (waiting for the context when they are decoded before it): they draw and read back the
// same as pictures uploaded on the main thread, and one left over from a backend that went is
// read from its file again.
TEST_F(HeadlessBackendTest, PicturesDecodedAheadUploadOnTheirThreadsAndDrawTheSame) {
  // 37 by 29 is odd both ways, so a row length rounded up to an even number or a power of two
  // would shift the picture. The largest values are 36 * 7 = 252 and 28 * 8 = 224, so no byte
  // wraps and each pixel is different.
  PixelBuffer img{37, 29, std::vector<Color32>(37 * 29)};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.pixels[static_cast<std::size_t>(y) * 37 + static_cast<std::size_t>(x)] = {
          static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 8), 90, 255};
  const std::string path = h.TempFolder() + "/ahead.png";
  ASSERT_TRUE(img.SavePng(path));
  // The quad has the size of the picture and of the screen, so one texel lands on one pixel and
  // the readback can be compared exactly.
  const auto drawn = [](const Texture& t) {
    Renderer::BeginFrame(Color::Black());
    Renderer::DrawQuad({.texture = t}, {0, 0, 37, 29});
    Renderer::EndFrame();
    return Renderer::ReadScreen();
  };
  // Opens the file anew on each call and starts its decoding. A failed open is recorded with
  // EXPECT, since ASSERT cannot be used in a function that returns a value, and an empty texture
  // stands in for the picture.
  const auto open = [&path] {
    std::optional<Texture> t = Texture::OpenPng(path, {.filter = FilterMode::Point});
    EXPECT_TRUE(t.has_value());
    if (t) t->DecodeAhead();
    return t ? *t : Texture();
  };

  auto backend = CreateBackend({.headless = true, .width = 37, .height = 29, .startAhead = true});
  ASSERT_TRUE(backend);
  const Texture early = open();  // decoded before the context is there
  if (!backend->FinishStart()) GTEST_SKIP() << "No EGL surfaceless context on this machine";
  // Opened once the context exists, so this one takes the other order: context first, decoding
  // second.
  const Texture late = open();
  // Built from pixels already in memory and never decoded ahead, this is the picture the other two
  // are measured against.
  const PixelBuffer reference =
      drawn(Texture::Create(img.width, img.height, img.pixels, {.filter = FilterMode::Point}));
  EXPECT_EQ(drawn(early).pixels, reference.pixels);
  EXPECT_EQ(drawn(late).pixels, reference.pixels);
  EXPECT_EQ(late.ReadPixels().pixels, img.pixels);

  const Texture orphan = open();
  // Without the wait the backend could go while the decoding still ran, and the case of a picture
  // already uploaded to a lost context would not be reached for certain.
  orphan.data()->ahead.wait();  // decoded and uploaded under this backend
  backend.reset();
  backend = CreateBackend({.headless = true, .width = 37, .height = 29, .startAhead = true});
  ASSERT_TRUE(backend && backend->FinishStart());
  // The texture's upload went with the first backend, so drawing it under the second one depends
  // on its pixels being loaded again.
  EXPECT_EQ(drawn(orphan).pixels, reference.pixels);
  EXPECT_TRUE(h.Log().empty() || h.Log().front().level == LogLevel::Info);
}

// Line art uploaded on a worker's context keeps only its alpha there too, and draws the same.
TEST_F(HeadlessBackendTest, APictureOfOneColourUploadedAheadKeepsOneChannel) {
  // Red, green and blue are zero throughout and only alpha varies, which is what lets the texture
  // be stored in one channel. The alpha wraps at 256: the last pixel has 36 * 29 + 28 * 17 = 1520,
  // stored as 240.
  PixelBuffer img{37, 29, std::vector<Color32>(37 * 29)};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.pixels[static_cast<std::size_t>(y) * 37 + static_cast<std::size_t>(x)] = {
          0, 0, 0, static_cast<std::uint8_t>((x * 29 + y * 17) % 256)};
  const std::string path = h.TempFolder() + "/line-art.png";
  ASSERT_TRUE(img.SavePng(path));
  auto backend = CreateBackend({.headless = true, .width = 37, .height = 29, .startAhead = true});
  ASSERT_TRUE(backend);
  if (!backend->FinishStart()) GTEST_SKIP() << "No EGL surfaceless context on this machine";
  std::optional<Texture> ahead = Texture::OpenPng(path);
  ASSERT_TRUE(ahead.has_value());
  ahead->DecodeAhead();
  // Makes sure the upload has been done ahead before the first draw asks for the texture.
  ahead->data()->ahead.wait();
  const auto drawn = [](const Texture& t) {
    // The background is coloured because the picture is black: on a black screen its alpha would
    // leave no trace and any two results would match.
    Renderer::BeginFrame(Color(0.3f, 0.6f, 0.9f, 1));
    // The 37 by 29 picture is squeezed into 30 by 20, so filtering of the one-channel texture is
    // compared as well.
    Renderer::DrawQuad({.texture = t}, {2, 3, 30, 20});
    Renderer::EndFrame();
    return Renderer::ReadScreen();
  };
  const PixelBuffer reference = drawn(Texture::Create(img));
  EXPECT_EQ(drawn(*ahead).pixels, reference.pixels);
  EXPECT_EQ(ahead->data()->channels, 1);
  // Reading back must give four channels again, with the zero colour filled in beside the stored
  // alpha.
  EXPECT_EQ(ahead->ReadPixels().pixels, img.pixels);
}

// Follows one texture through no context, a first context, none again and a second one.
// NativeHandle is 0 while there is no GL texture, and ReadPixels must give the same colour at each
// stage.
TEST_F(HeadlessBackendTest, TexturesSurviveTheContextGoingAndComingBack) {
  // Made before any context: the pixels wait on the CPU and upload at first use.
  const Color32 px[1] = {{10, 20, 30, 255}};
  Texture t = Texture::Create(1, 1, px);
  EXPECT_EQ(t.NativeHandle(), 0u);
  EXPECT_EQ(t.ReadPixels().At(0, 0), px[0]);
  auto backend = CreateBackend({.headless = true, .width = 8, .height = 8});
  if (!backend) GTEST_SKIP() << "No EGL surfaceless context on this machine";
  // Nothing has been drawn yet, so a texture made before the context must get its GL object
  // without a draw call.
  ASSERT_NE(t.NativeHandle(), 0u);
  Renderer::BeginFrame();
  // The single texel is stretched over the whole screen, so the pixel in the middle shows exactly
  // its colour.
  Renderer::DrawQuad({.texture = t}, {0, 0, 8, 8});
  Renderer::EndFrame();
  EXPECT_EQ(Renderer::ReadScreen().At(4, 4), px[0]);

  // The context goes: the pixels are read back and kept; a new context gets them again.
  backend.reset();
  EXPECT_EQ(t.NativeHandle(), 0u);
  EXPECT_EQ(t.ReadPixels().At(0, 0), px[0]);
  backend = CreateBackend({.headless = true, .width = 8, .height = 8});
  ASSERT_TRUE(backend);
  // The handle is only compared with 0: the new context makes a new GL object, whose number may or
  // may not equal the old one.
  EXPECT_NE(t.NativeHandle(), 0u);
  EXPECT_EQ(t.ReadPixels().At(0, 0), px[0]);
}

TEST_F(HeadlessBackendTest, DesktopGlContextRunsTheSameShaders) {
  auto backend = CreateBackend({.headless = true, .width = 16, .height = 16, .desktopGl = true});
  if (!backend) GTEST_SKIP() << "No desktop OpenGL 3.3 core context through EGL here";
  // The opposite of the check in the first test: finding "OpenGL ES" here would mean the wrong
  // kind of context was made.
  EXPECT_EQ(backend->ContextDescription().find("OpenGL ES"), std::string::npos) << backend->ContextDescription();
  // A shader of the test's own is compiled beside the default one, so both built-in and user
  // sources are tried on desktop GL.
  auto tint = Shader::Create("Test/DesktopTint", {{Shader::StandardVertexSource(), R"(
in vec4 v_color;
uniform vec4 _Tint;
out vec4 fragColor;
void main() { fragColor = v_color * _Tint; }
)"}});
  ASSERT_TRUE(tint.has_value());
  Material m = Material::Create(*tint);
  m.SetColor("_Tint", Color(0, 1, 0, 1));
  Renderer::BeginFrame(Color::Black());
  Renderer::DrawQuad({}, {0, 0, 8, 16}, {0, 0, 1, 1}, Color32{255, 0, 0, 255});  // default sprite shader
  // No colour is passed, so the result is the default vertex colour times _Tint. Pure green comes
  // out only if the uniform reached the shader.
  Renderer::DrawQuad({.material = m}, {8, 0, 8, 16});
  Renderer::EndFrame();
  PixelBuffer s = Renderer::ReadScreen();
  // x = 2 lies in the left quad, drawn with the default shader, and x = 12 in the right one, drawn
  // with the material.
  EXPECT_EQ(s.At(2, 2), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(s.At(12, 2), (Color32{0, 255, 0, 255}));
}

// The window backend on SDL's offscreen driver; events are injected into SDL's queue.
class SdlBackendTest : public EngineTest {
 protected:
  void SetUp() override {
    // SDL reads the variable when its video part starts, so it is set before the backend is made.
    // It is removed straight afterwards so that later tests in the process do not inherit it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    backend = CreateBackend({.headless = false, .width = 100, .height = 200, .vsync = false});
    unsetenv("SDL_VIDEODRIVER");
    if (!backend) GTEST_SKIP() << "SDL's offscreen video driver has no GL context here";
    Input::BeginFrame();  // start from an empty queue
  }
  // Also runs after a skip in SetUp, when backend is null and the reset does nothing.
  void TearDown() override { backend.reset(); }

  // SDL gives finger positions as fractions of the window from 0 to 1, measured from the top left,
  // so x and y here are not pixels.
  static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  // SDL_Event is a union, so only the member that belongs to the type may be filled. Positions are
  // in window pixels counted from the top, and buttons are always the left one.
  static void PushMouse(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which, e.motion.x = x, e.motion.y = y;
    } else {
      e.button.which = which, e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  static void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  // The order matters: PumpEvents moves SDL's queue into Input, BeginFrame makes what was queued
  // the current frame's events, and only then does FrameEvents hold them. The result is a copy
  // that later frames cannot change.
  std::vector<RawInput> Drain() {
    backend->PumpEvents();
    Input::BeginFrame();
    return Input::FrameEvents();
  }

  // Null when the machine has no offscreen GL context; the tests are skipped then.
  std::unique_ptr<Backend> backend;
};

TEST_F(SdlBackendTest, TouchesGetSmallStableIdsAndTouchMiceAreIgnored) {
  // Both ids need more than 32 bits, so they would not survive being stored in an int pointer id
  // and have to be mapped to small numbers.
  const SDL_FingerID big1 = 0x7fff00001234, big2 = 0x55aa00009999;
  PushFinger(SDL_FINGERDOWN, big1, 0.25f, 0.75f);
  PushFinger(SDL_FINGERDOWN, big2, 0.5f, 0.5f);
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 25, 150);  // synthesised from the touch
  PushFinger(SDL_FINGERMOTION, big2, 0.5f, 0.25f);
  PushFinger(SDL_FINGERUP, big1, 0.25f, 0.75f);
  PushFinger(SDL_FINGERDOWN, 42, 1.0f, 0.0f);  // reuses the freed id 0
  auto ev = Drain();
  // Six events went in and five come out, the touch mouse being dropped. It is an ASSERT because
  // the loop below indexes five entries.
  ASSERT_EQ(ev.size(), 5u);
  // Fractions become pixels of the 100 by 200 window with y turned over: (0.25, 0.75) gives x = 25
  // and y = (1 - 0.75) * 200 = 50. The second finger keeps id 1 while it moves, and 0 is given out
  // again after its finger lifts.
  struct Want {
    RawInputKind kind;
    int id;
    Vec2 at;
  } want[] = {{RawInputKind::PointerDown, 0, {25, 50}},
              {RawInputKind::PointerDown, 1, {50, 100}},
              {RawInputKind::PointerMove, 1, {50, 150}},
              {RawInputKind::PointerUp, 0, {25, 50}},
              {RawInputKind::PointerDown, 0, {100, 200}}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(ev[i].kind, want[i].kind) << i;
    EXPECT_EQ(ev[i].pointerId, want[i].id) << i;
    EXPECT_EQ(ev[i].position, want[i].at) << i;
  }
}

TEST_F(SdlBackendTest, MouseIsItsOwnPointerAndEscapeIsBack) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 0, 10, 20);
  PushMouse(SDL_MOUSEMOTION, 0, 30, 40);
  PushMouse(SDL_MOUSEBUTTONUP, 0, 30, 40);
  PushKey(SDLK_ESCAPE);
  PushKey(SDLK_AC_BACK);
  // An ordinary key makes no raw event, so six pushes give five events.
  PushKey(SDLK_a);
  auto ev = Drain();
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].kind, RawInputKind::PointerDown);
  EXPECT_EQ(ev[0].pointerId, MousePointerId);
  EXPECT_EQ(ev[0].position, (Vec2{10, 180}));  // y flipped: bottom-left origin
  EXPECT_EQ(ev[1].kind, RawInputKind::PointerMove);
  EXPECT_EQ(ev[2].kind, RawInputKind::PointerUp);
  // 200 - 40 = 160, the same flip as for the press.
  EXPECT_EQ(ev[2].position, (Vec2{30, 160}));
  EXPECT_EQ(ev[3].kind, RawInputKind::BackKey);
  EXPECT_EQ(ev[4].kind, RawInputKind::BackKey);
}

TEST_F(SdlBackendTest, WheelStepsBecomeScrollEventsOfTheMouse) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.which = 0;
  // The step is given both as a whole number and as a float, so the event is consistent whichever
  // field is read.
  e.wheel.y = -2;
  e.wheel.preciseY = -2;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&e);
  // SDL_PushEvent copies the event, so the same variable can be changed and pushed again. The
  // flipped direction turns -2 into 2.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other way round
  SDL_PushEvent(&e);
  auto ev = Drain();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, RawInputKind::Scroll);
  EXPECT_EQ(ev[0].pointerId, MousePointerId);
  EXPECT_EQ(ev[0].scroll, (Vec2{0, -2}));
  EXPECT_EQ(ev[1].scroll, (Vec2{0, 2}));
}

TEST_F(SdlBackendTest, MinimiseAndCloseRaisePauseThenQuit) {
  std::vector<std::string> order;
  // The subscriptions are kept in locals because a listener is dropped as soon as its Subscription
  // goes.
  auto pause = Device::onPause().Subscribe([&](bool p) { order.push_back(p ? "pause" : "resume"); });
  auto quit = Device::onQuit().Subscribe([&] { order.push_back("quit"); });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
  backend->PumpEvents();
  // Minimising and restoring only pause and resume; neither may count as a wish to quit.
  EXPECT_FALSE(backend->QuitRequested());
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  backend->PumpEvents();
  EXPECT_TRUE(backend->QuitRequested());
  // The single SDL_QUIT accounts for the last two entries: the app is told to pause before it is
  // told to quit, so work done on pause also happens on a close.
  EXPECT_EQ(order, (std::vector<std::string>{"pause", "resume", "pause", "quit"}));
}

TEST_F(SdlBackendTest, ResizeChangesTheScreenSize) {
  EXPECT_EQ(Device::ScreenSize(), (Vec2{100, 200}));
  backend->SetScreenSize(150, 120);
  // Pumping handles whatever events the resize put in SDL's queue; the new size must still stand
  // afterwards, in Device and Renderer alike.
  backend->PumpEvents();
  EXPECT_EQ(Device::ScreenSize(), (Vec2{150, 120}));
  EXPECT_EQ(Renderer::ScreenSize(), (Vec2{150, 120}));
  const double d = backend->NextDelta();
  // The window backend measures real time, so the test can only ask for a positive step and not
  // for an exact one.
  EXPECT_GT(d, 0.0);
  EXPECT_FALSE(backend->IsHeadless());
}

TEST_F(SdlBackendTest, MinimisedOrHiddenWindowDrawsNoFramesUntilItIsBack) {
  int drawn = 0;
  // Counts the frames that reach the Render phase. The lambda refers to a local, so the hook has
  // to be removed before the test returns.
  const int hook = Engine::AddPhaseHook(FramePhase::Render, [&] { ++drawn; });
  auto push = [](Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  };
  EXPECT_TRUE(RunFrame(*backend));
  EXPECT_EQ(drawn, 1);
  struct Case {
    Uint8 away, back;
  };
  for (const Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                       Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}}) {
    // Remembered to show that turns spent asleep do not count as frames.
    const auto frames = Time::FrameCount();
    push(c.away);
    const auto start = std::chrono::steady_clock::now();
    // RunFrame returns false when it drew no frame. Two turns are taken so that staying asleep is
    // tested as well as falling asleep.
    EXPECT_FALSE(RunFrame(*backend));
    EXPECT_FALSE(RunFrame(*backend));
    EXPECT_TRUE(backend->Asleep());
    EXPECT_TRUE(Device::Paused());
    // Asleep, each turn waited on events instead of spinning.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.5 * AsleepWaitSeconds);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Time::FrameCount(), frames);
    push(c.back);
    EXPECT_TRUE(RunFrame(*backend));
    EXPECT_FALSE(Device::Paused());
    EXPECT_EQ(drawn, 2);
    // Puts the counter back to where the first frame left it, since both cases expect 1 while away
    // and 2 after coming back.
    drawn = 1;
  }
  Engine::RemovePhaseHook(hook);
}

TEST_F(SdlBackendTest, WithoutVsyncFramesComeAtTheDisplayRate) {
  // The offscreen driver has no vsync and reports no refresh rate: 60 frames a second.
  (void)RunFrame(*backend);
  // One frame has already run, so the cost of the first one is not part of the measured time.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 12; ++i) (void)RunFrame(*backend);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Twelve frames are asked to take at least eleven intervals, about 0.183 s, which leaves one
  // interval of slack. There is no upper limit, so a slow machine still passes.
  EXPECT_GE(seconds, 11.0 / 60.0);
}

TEST(FitWindowTest, LargestPhoneShapeInsideNinetyPercentOfTheUsableArea) {
  struct Case {
    int usableW, usableH;
    WindowSize expected;
  };
  // In the first case 90% of 1080 is 972, and 972 * 540 / 1170 = 448.6 rounds to 449. In the 500
  // by 2000 case the width limit is 450, which gives 450 * 1170 / 540 = 975, well below the height
  // limit of 1800.
  for (const Case c : {Case{1920, 1080, {449, 972}},  // a full-HD desktop: height decides
                       Case{1280, 984, {408, 885}},   // a 1024-pixel desktop less its panel
                       Case{2560, 1400, {582, 1260}}, Case{500, 2000, {450, 975}},  // a tall narrow area: width decides
                       Case{0, 0, {540, 1170}}}) {                                  // unknown: the shape itself
    SCOPED_TRACE(std::to_string(c.usableW) + " x " + std::to_string(c.usableH));
    const WindowSize s = FitWindow(540, 1170, c.usableW, c.usableH);
    EXPECT_EQ(s, c.expected);
    EXPECT_LE(s.height, c.usableH > 0 ? c.usableH * 9 / 10 : 1170);
  }
}

}  // namespace
}  // namespace platform::Testing
