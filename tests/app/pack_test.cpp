// The shipped asset pack has everything the shell looks up: building the home screen, opening the
// settings window and the music player and changing scene behind the loading screen use no fallback.
#include "app/boot.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"
#include "shell/core/pantalla_carga.h"
#include "shell/home/reproductor_musica.h"
#include "shell/settings/ventana_configuracion.h"

namespace fenlora_app {
namespace {

using PackTest = platform::testing::EngineTest;

bool IsFallbackLine(const std::string& line) {
  for (const char* tag : {"[Recursos]", "[Audio]", "[Ficha]", "[Fondo]", "[Render] Cannot", "Armar ventanas"})
    if (line.find(tag) != std::string::npos) return true;
  return false;
}

TEST_F(PackTest, ShellScreensFindAllTheirArtAndSounds) {
  platform::Resources::Reset();
  ASSERT_TRUE(platform::Resources::MountDefault());
  Boot({.headless = true});
  platform::Scenes::Register("Destino", [] {});
  h.Restart();
  h.LoadScene(std::string(FirstScene));
  h.Advance(4);  // the icons' entrance and its sounds

  Fenlora::Config::VentanaConfiguracion::Abrir();
  h.Advance(1);
  ASSERT_TRUE(Fenlora::Config::VentanaConfiguracion::EstaAbierta());
  h.PressBack();
  h.Advance(1);

  std::vector<Fenlora::Main::ReproductorMusica*> players;
  for (platform::Object* root : platform::Object::Roots())
    for (auto* p : root->GetComponentsInChildren<Fenlora::Main::ReproductorMusica>(true)) players.push_back(p);
  ASSERT_EQ(players.size(), 1u);
  players[0]->Abrir();
  h.Advance(1);
  EXPECT_TRUE(players[0]->Abierta());
  h.PressBack();
  h.Advance(1);

  Fenlora::UI::PantallaCarga::Cambiar("Destino");
  h.Advance(2);
  EXPECT_EQ(platform::Scenes::Current(), "Destino");

  for (const auto& line : h.Log()) EXPECT_FALSE(IsFallbackLine(line.text)) << line.text;
  platform::Resources::Reset();
}

}  // namespace
}  // namespace fenlora_app
