// The tap sound: one shared source kept across scenes, overlapping one-shots, the default clip
// loaded on first use, and nothing at all while the clip is missing.
#include "shell/ui/sonido_boton.h"

#include <cmath>

#include "platform/core/scene.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

using platform::Object;
namespace UiTesting = platform::UiTesting;

class SonidoBotonTest : public Testing::UiTest {
 protected:
  // Puts a 0.1 s clip under the key the shared source looks up. Tests that need the default sound
  // call this themselves, because the fixture starts without it.
  void MontarToque() {
    Testing::EscribirWav(dir / "pack" / "audio" / "toque.wav", 48000, 4800);
    MontarPaquete("{}", R"("clips": {"boton-toque": {"file": "audio/toque.wav"}})");
  }
  // Largest absolute sample captured since the last clear, or 0 when nothing was captured.
  static double Pico() {
    double pico = 0;
    for (float s : platform::Audio::Captured()) pico = std::max(pico, static_cast<double>(std::fabs(s)));
    return pico;
  }
};

TEST_F(SonidoBotonTest, WithoutTheClipNothingPlaysAndNoSourceIsMade) {
  SonidoBoton::Tocar();
  SonidoBoton::Tocar();
  EXPECT_EQ(Object::FindAnywhere("SonidoBoton"), nullptr);
  EXPECT_EQ(platform::Audio::AliveVoices(), 0);
  int avisos = 0;
  for (const auto& l : h.Log()) avisos += l.level == platform::LogLevel::Warning;
  EXPECT_EQ(avisos, 1);  // the store's warning, once
  // The next call tries again: once the clip is there, it plays.
  MontarToque();
  // Playing here shows that the earlier misses were not remembered as final.
  SonidoBoton::Tocar();
  EXPECT_NE(Object::FindAnywhere("SonidoBoton"), nullptr);
  EXPECT_EQ(platform::Audio::AliveVoices(), 1);
}

TEST_F(SonidoBotonTest, TapsOverlapOnOneSourceKeptAcrossScenes) {
  MontarToque();
  platform::Scenes::Register("Uno", [] {});
  platform::Scenes::Register("Dos", [] {});
  h.LoadScene("Uno");
  SonidoBoton::Tocar();
  platform::AudioSource& bocina = SonidoBoton::Bocina();
  EXPECT_EQ(bocina.object().name(), "SonidoBoton");
  EXPECT_TRUE(bocina.object().keptAcrossScenes());
  EXPECT_FALSE(bocina.playOnWake());
  // One frame uses up about 0.017 s of the 0.1 s clip, so the first voice is still alive when the
  // second starts.
  h.Frames(1);
  SonidoBoton::Tocar();
  EXPECT_EQ(platform::Audio::AliveVoices(), 2);  // the second does not cut the first
  h.LoadScene("Dos");
  SonidoBoton::Tocar();
  EXPECT_EQ(&SonidoBoton::Bocina(), &bocina);
  // Counts the roots by name, because a lookup that returns a single object would not reveal a
  // duplicate source.
  int fuentes = 0;
  for (Object* r : Object::Roots()) fuentes += r->name() == "SonidoBoton";
  EXPECT_EQ(fuentes, 1);
}

TEST_F(SonidoBotonTest, TocarPlaysAtTheGivenVolume) {
  MontarToque();
  platform::Audio::SetCapture(true);
  SonidoBoton::Tocar(1.0f);
  h.Frames(3);
  double lleno = Pico();
  // Rules out silence before this peak becomes the divisor below.
  ASSERT_GT(lleno, 0.1);
  // Lets the full-volume tap finish before its samples are dropped. Left in the capture, they
  // would keep the peak at the old level and the ratio at 1 instead of 0.8.
  h.Advance(0.2);
  platform::Audio::ClearCapture();
  SonidoBoton::Tocar();  // 0.8 by default
  h.Frames(3);
  EXPECT_NEAR(Pico() / lleno, 0.8, 0.02);
  platform::Audio::SetCapture(false);
}

TEST_F(SonidoBotonTest, ComponentSoundsItsClipOnPressWhileEnabled) {
  auto clip = platform::Share(platform::AudioClip("pio", std::vector<float>(4800 * 2, 0.2f)));
  platform::Image* img = Imagen("Boton", {500, 1000}, {200, 200});
  auto* sonido = img->object().AddComponent<SonidoBoton>();
  UiTesting::Tap(UiTesting::ScreenCenter(img->object()));
  EXPECT_EQ(platform::Audio::AliveVoices(), 0);  // no clip set: silent
  sonido->sonido = clip;
  UiTesting::Tap(UiTesting::ScreenCenter(img->object()));
  EXPECT_EQ(platform::Audio::AliveVoices(), 1);
  EXPECT_EQ(sonido->volumen, 0.8f);
  // No frame runs after the last count, so the earlier voice is still sounding. A count that stays
  // at 1 means Sonar added nothing, and that disabling did not cut what was already playing.
  sonido->SetEnabled(false);
  sonido->Sonar();
  EXPECT_EQ(platform::Audio::AliveVoices(), 1);
}

TEST_F(SonidoBotonTest, EngineStartForgetsTheSource) {
  MontarToque();
  SonidoBoton::Tocar();
  h.Restart();
  EXPECT_EQ(Object::FindAnywhere("SonidoBoton"), nullptr);
  // The source is made only when the clip is found, so this also shows that the mounted pack still
  // serves after the restart and that a new source replaces the lost one.
  SonidoBoton::Tocar();
  EXPECT_NE(Object::FindAnywhere("SonidoBoton"), nullptr);
}

}  // namespace
}  // namespace Fenlora::UI
