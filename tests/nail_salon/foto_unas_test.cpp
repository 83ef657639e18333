// The photo screen through the real frame loop and real GL: the camera draws into the photo's
// texture, the capture waits, hides the sparkles, flashes and saves both files with the clock's
// name; failures save and announce nothing; the album button waits for the capture.
#include "nail_salon/foto_unas.h"

#include <gtest/gtest.h>

#include "nail_salon/album_fotos.h"
#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/io/data_folder.h"
#include "platform/io/png.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

namespace Fenlora::Unas {
namespace {

using platform::Color32;
namespace UiTesting = platform::UiTesting;
constexpr Color32 Rojo{255, 0, 0, 255}, Azul{0, 0, 255, 255}, Blanco{255, 255, 255, 255};

class FotoUnasTest : public platform::Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    platform::InstallUi();
    backend->SetScreenSize(108, 154);
    // The app's boot opens and closes the screen's frame around the render step; so do we.
    hooks[0] = platform::Engine::AddPhaseHook(
        platform::FramePhase::Render, [] { platform::Renderer::BeginFrame(platform::Color::Black()); }, -1000);
    hooks[1] = platform::Engine::AddPhaseHook(
        platform::FramePhase::Render, [] { platform::Renderer::EndFrame(); }, 900);
    platform::Device::SetClock({2026, 12, 27, 23, 40, 5, 100});
    pantalla = platform::Canvas::Create({.name = "UI", .referenceResolution = {1242, 2688}});
    ArteFoto arte;
    arte.destellos = {platform::Sprite::FromTexture(Solid(Blanco), "destello")};
    arte.lugares = {{{-100, 300}, 0.4f, 10}, {{0, 350}, 0.4f, 0}};
    foto = ConstruirFoto(&pantalla->object(), arte);
    foto->fotoGuardada = [this] { ++guardadas; };
    foto->abrirAlbum = [this] { ++albums; };
    h.Frames(1);
  }
  void TearDown() override {
    for (int id : hooks) platform::Engine::RemovePhaseHook(id);
    platform::Device::ClearClock();
    GlTest::TearDown();
  }
  // The background as a two-colour picture: red above, blue below (texture rows bottom first).
  void FondoDosColores() {
    std::vector<Color32> px = {Azul, Azul, Rojo, Rojo};
    foto->fondoFoto->SetTexture(platform::Texture::Create(1, 4, px, {.filter = platform::FilterMode::Point}));
  }
  // Runs frames until the capture ends (at most two seconds).
  void HastaTomada() {
    for (int i = 0; i < 120 && foto->Tomando(); ++i) h.Frames(1);
  }
  platform::Vec2 PixelDeBrillito(int i) const {
    // The photo's units are its pixels, from its centre.
    const platform::Vec2 p = platform::RectOf(foto->brillitos[static_cast<std::size_t>(i)].Get())->anchoredPosition();
    return {p.x + FotoUnas::Ancho / 2.0f, p.y + FotoUnas::Alto / 2.0f};
  }

  platform::Canvas* pantalla = nullptr;
  FotoUnas* foto = nullptr;
  int guardadas = 0, albums = 0;
  int hooks[2] = {0, 0};
};

TEST_F(FotoUnasTest, TheTargetIsMadeOnceAndShownOnScreen) {
  ASSERT_TRUE(foto->textura);
  EXPECT_EQ(foto->textura.width(), 1080);
  EXPECT_EQ(foto->textura.height(), 1540);
  EXPECT_EQ(foto->textura.texture().name(), "foto-unas");
  EXPECT_EQ(foto->vista->texture(), foto->textura.texture());
  EXPECT_EQ(foto->camara->target(), foto->textura);
  EXPECT_FALSE(foto->camara->enabled());
  foto->Abrir(false);
  EXPECT_TRUE(foto->camara->enabled());
  const platform::RenderTarget primera = foto->textura;
  foto->Cerrar();
  foto->Abrir(false);
  EXPECT_EQ(foto->textura, primera);
  EXPECT_FALSE(foto->Tomando());
  EXPECT_EQ(foto->lugaresUnas.size(), 2u);
}

TEST_F(FotoUnasTest, TheCaptureSavesUprightFilesNamedByTheClockWithoutSparkles) {
  foto->Abrir(true);
  FondoDosColores();
  EXPECT_TRUE(foto->Tomando());
  h.Advance(0.3);
  // Twinkling: the camera shows the sparkles before the capture hides them.
  const platform::Vec2 b = PixelDeBrillito(0);
  EXPECT_TRUE(
      platform::Testing::Near(foto->textura.ReadPixels().At(static_cast<int>(b.x), static_cast<int>(b.y)), Blanco, 8));
  EXPECT_TRUE(AlbumFotos::Lista().empty());
  EXPECT_EQ(guardadas, 0);  // Next stays hidden until the photo is saved
  HastaTomada();
  EXPECT_FALSE(foto->Tomando());
  EXPECT_EQ(guardadas, 1);
  const auto lista = AlbumFotos::Lista();
  ASSERT_EQ(lista.size(), 1u);
  // The clock was set at 23:40:05.100 and ran with the frames: the name is that day and minute.
  EXPECT_TRUE(lista[0].starts_with("album-unas/foto-20261227-2340")) << lista[0];
  auto grande = platform::DecodePng(*platform::DataFolder::ReadFile(lista[0]));
  auto mini = platform::DecodePng(*platform::DataFolder::ReadFile(AlbumFotos::MiniDe(lista[0])));
  ASSERT_TRUE(grande && mini);
  EXPECT_EQ(grande->width, 1080);
  EXPECT_EQ(grande->height, 1540);
  EXPECT_EQ(mini->width, 240);
  EXPECT_EQ(mini->height, 222);
  auto en = [](const platform::PngImage& img, int x, int fila) {
    const std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(fila) * img.width + x) * 4;
    return Color32{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(platform::Testing::Near(en(*grande, 540, 20), Rojo));  // top row on top
  EXPECT_TRUE(platform::Testing::Near(en(*grande, 540, 1520), Azul));
  EXPECT_TRUE(platform::Testing::Near(en(*mini, 120, 10), Rojo));
  EXPECT_TRUE(platform::Testing::Near(en(*mini, 120, 210), Azul));
  // No sparkle in the photo: where one twinkled, the background shows.
  for (int i = 0; i < static_cast<int>(foto->brillitos.size()); ++i) {
    const platform::Vec2 p = PixelDeBrillito(i);
    const Color32 c = en(*grande, static_cast<int>(p.x), FotoUnas::Alto - 1 - static_cast<int>(p.y));
    EXPECT_FALSE(platform::Testing::Near(c, Blanco, 40)) << i;
  }
  // The sparkles are back and the flash fades from 0.9.
  EXPECT_TRUE(foto->brillitos[0]->activeSelf());
  EXPECT_LE(foto->flash->color().a, 0.9f);
  EXPECT_GT(foto->flash->color().a, 0.5f);
  h.Advance(0.6);
  EXPECT_LT(foto->flash->color().a, 0.01f);
}

TEST_F(FotoUnasTest, TheCaptureWaitsHalfASecondThenTwoFrames) {
  h.SetStep(0.05);
  foto->Abrir(true);
  h.Frames(10);  // 0.5 s
  EXPECT_TRUE(foto->brillitos[0]->activeSelf());
  h.Frames(2);  // past 0.55 s: the sparkles hide
  EXPECT_FALSE(foto->brillitos[0]->activeSelf());
  EXPECT_TRUE(foto->Tomando());
  h.Frames(2);
  EXPECT_FALSE(foto->Tomando());
  EXPECT_EQ(guardadas, 1);
}

TEST_F(FotoUnasTest, AFailedSaveAnnouncesNothing) {
  // The album folder's name is taken by a file: the write fails.
  ASSERT_TRUE(platform::DataFolder::WriteFile("album-unas", "x"));
  foto->Abrir(true);
  HastaTomada();
  EXPECT_EQ(guardadas, 0);
  EXPECT_TRUE(platform::Testing::LoggedPrefix(h, platform::LogLevel::Warning, "[Unas] No pude guardar la foto: "));
  EXPECT_TRUE(foto->brillitos[0]->activeSelf());
}

TEST_F(FotoUnasTest, AFailedReadBackSavesNothing) {
  foto->Abrir(true);
  foto->textura.Release();
  HastaTomada();
  EXPECT_EQ(guardadas, 0);
  EXPECT_TRUE(AlbumFotos::Lista().empty());
  EXPECT_TRUE(foto->brillitos[0]->activeSelf());
}

TEST_F(FotoUnasTest, TheAlbumButtonWaitsForTheCapture) {
  foto->Abrir(true);
  h.Frames(2);
  ASSERT_TRUE(foto->Tomando());
  ASSERT_TRUE(UiTesting::TapObject(foto->botonAlbum->object()));
  EXPECT_EQ(albums, 0);
  EXPECT_TRUE(foto->Tomando() || guardadas == 1);  // the capture goes on
  HastaTomada();
  EXPECT_EQ(guardadas, 1);
  ASSERT_TRUE(UiTesting::TapObject(foto->botonAlbum->object()));
  EXPECT_EQ(albums, 1);
}

TEST_F(FotoUnasTest, ClosingStopsARunningCapture) {
  foto->Abrir(true);
  h.Frames(3);
  foto->Cerrar();
  EXPECT_FALSE(foto->Tomando());
  EXPECT_FALSE(foto->camara->enabled());
  h.Advance(1);
  EXPECT_EQ(guardadas, 0);
  EXPECT_TRUE(AlbumFotos::Lista().empty());
  // Opening again with a capture takes a new one.
  foto->Abrir(true);
  HastaTomada();
  EXPECT_EQ(guardadas, 1);
}

TEST_F(FotoUnasTest, SparklesTwinkleFromAThirdInTurn) {
  foto->Abrir(false);
  EXPECT_FLOAT_EQ(foto->brillitos[0]->transform().localScale().x, 0.3f);
  EXPECT_FLOAT_EQ(foto->brillitos[3]->transform().localScale().x, 0.3f);
  h.Advance(0.4);
  EXPECT_GT(foto->brillitos[0]->transform().localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(foto->brillitos[3]->transform().localScale().x, 0.3f);  // starts after 0.75 s
  foto->DetenerAnimacion();
  const float s = foto->brillitos[0]->transform().localScale().x;
  h.Advance(0.3);
  EXPECT_FLOAT_EQ(foto->brillitos[0]->transform().localScale().x, s);
}

TEST_F(FotoUnasTest, DestroyingTheScreenTakesItsCameraAndTexture) {
  platform::RenderTarget t = foto->textura;
  platform::Ref<platform::Canvas> cam = foto->camara;
  platform::Object::Destroy(&foto->object());
  h.Frames(1);
  EXPECT_TRUE(t.texture().released());
  EXPECT_FALSE(cam.isAlive());
}

}  // namespace
}  // namespace Fenlora::Unas
