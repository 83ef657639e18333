// The stand-in home scene: its title in the device language and its button squashing and sounding.
#include "shell/ui/main_provisional.h"

#include "platform/text/text.h"
#include "shell/ui/boton_rebote.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

namespace ui = platform::UiTesting;

class MainProvisionalTest : public testing::UiTest {};

TEST_F(MainProvisionalTest, ShowsTheTitleAndTheButtonSquashesAndSounds) {
  // The clip lasts 0.1 s (4800 samples at 48000 Hz). It has to be mounted before the tap, since a
  // missing clip starts no voice to count.
  testing::EscribirWav(dir / "pack" / "audio" / "toque.wav", 48000, 4800);
  MontarPaquete("{}", R"("clips": {"boton-toque": {"file": "audio/toque.wav"}})");
  platform::Device::SetScreenSize(1242, 2688);
  // Set before the scene is built, so the title is checked as first painted, without any language
  // change.
  platform::Device::SetLanguage("es");
  ConstruirMainProvisional();
  h.Frames(1);

  platform::Object* texto = ui::FindByPath("Lienzo/ZonaSegura/Titulo/Texto");
  ASSERT_NE(texto, nullptr);
  EXPECT_EQ(texto->GetComponent<platform::Text>()->text(), "¡Hola!");

  platform::Object* boton = ui::FindByPath("Lienzo/ZonaSegura/Boton");
  ASSERT_NE(boton, nullptr);
  ui::Press(ui::ScreenCenter(*boton));
  h.Advance(0.1);
  EXPECT_FLOAT_EQ(boton->transform().localScale().x, 0.92f);
  ui::Release(ui::ScreenCenter(*boton));
  // Only one frame after the release, while the clip still sounds. A voice started by the press
  // would have ended during the 0.1 s hold, so the one counted belongs to the click.
  h.Frames(1);
  EXPECT_EQ(platform::Audio::AliveVoices(), 1);  // the click's tap sound
  h.Advance(0.3);
  EXPECT_FLOAT_EQ(boton->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace Fenlora::UI
