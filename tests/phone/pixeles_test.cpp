// The phone drawn with the shipped pack on the headless GL context: the green call button on the
// keypad screen, and an incoming call's lilac rings around the caller's photo.
#include <gtest/gtest.h>

#include "platform/resources/resources.h"
#include "platform/testing/gl_fixture.h"
#include "shell/core/escenas.h"
#include "tests/phone/telefono_test_support.h"

namespace Fenlora::Telefono::Testing {
namespace {

namespace UiTesting = platform::UiTesting;

class PixelesTelefonoTest : public Fenlora::Testing::ShellTest {};

TEST_F(PixelesTelefonoTest, TheCallButtonIsGreenAndAnIncomingCallShowsItsRings) {
  platform::Backend* backend = platform::Testing::SharedHeadlessBackend();
  if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
  ASSERT_TRUE(platform::Resources::MountDefault());
  backend->SetScreenSize(621, 1344);
  platform::Device::SetScreenSize(621, 1344);
  h.LoadScene(std::string(Escenas::Telefono));
  h.Frames(2);
  auto* tel = platform::Object::FindAnywhere(std::string(Escenas::Telefono))->GetComponentInChildren<TelefonoJuego>();
  ASSERT_NE(tel, nullptr);
  tel->esperaEntrante = 1e6f;
  h.Advance(0.5);

  platform::PixelBuffer px = platform::Testing::DrawCanvases();
  platform::Vec2 c = UiTesting::ScreenCenter(tel->botonLlamar->object());
  const platform::Color32 verde = px.At(static_cast<int>(c.x) - 30, static_cast<int>(c.y) - 30);
  EXPECT_GT(verde.g, verde.r + 60);
  EXPECT_GT(verde.g, verde.b + 40);

  tel->Recibir();
  h.Advance(1);
  px = platform::Testing::DrawCanvases();
  const platform::Image& anillo = *tel->anillos.back().Get();
  c = UiTesting::ScreenCenter(anillo.object());
  const float radio = UiTesting::RectInCanvas(anillo.object()).size.x * 0.5f;
  // On the ring's band (scaled to the screen and by the pulse) the lilac ring is lighter than the
  // call screen just inside it.
  const float escala = static_cast<float>(px.width) / 1242;
  int claros = 0;
  for (float k = 0.9f; k <= 1.06f; k += 0.005f) {
    const platform::Color32 p = px.At(static_cast<int>(c.x + radio * escala * k), static_cast<int>(c.y));
    claros += p.r > 150 && p.b > 200;
  }
  EXPECT_GT(claros, 0);
  const platform::Color32 adentro = px.At(static_cast<int>(c.x + radio * escala * 0.84f), static_cast<int>(c.y));
  EXPECT_LT(adentro.r, 120);
}

}  // namespace
}  // namespace Fenlora::Telefono::Testing
