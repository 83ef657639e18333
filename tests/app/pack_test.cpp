// The shipped asset pack has everything the shell looks up: building the home screen, opening the
// settings window and the music player and changing scene behind the loading screen use no fallback.
#include "app/boot.h"
#include "platform/audio/clip.h"
#include "platform/core/files.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/io/asset_pack.h"
#include "platform/io/json.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"
#include "shell/core/pantalla_carga.h"
#include "shell/home/reproductor_musica.h"
#include "shell/settings/ventana_configuracion.h"

namespace Fenlora::App {
namespace {

using PackTest = platform::Testing::EngineTest;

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
}  // namespace Fenlora::App

namespace Fenlora::App {
namespace {

// The last page's granule position: the stream's length in frames as its encoder wrote it.
std::int64_t LastGranule(const std::vector<std::uint8_t>& bytes) {
  for (std::size_t at = bytes.size() >= 27 ? bytes.size() - 27 : 0; at-- > 0;) {
    if (bytes[at] == 'O' && bytes[at + 1] == 'g' && bytes[at + 2] == 'g' && bytes[at + 3] == 'S') {
      std::int64_t g = 0;
      for (int i = 7; i >= 0; --i) g = (g << 8) | bytes[at + 6 + static_cast<std::size_t>(i)];
      return g;
    }
  }
  return -1;
}

// Every shipped clip and song decodes, at load and streamed, to the length its file states
// (the lengths the earlier decoder gave, all at 48 kHz), with no warning.
TEST_F(PackTest, EveryShippedClipDecodesToItsStatedLength) {
  platform::Resources::Reset();
  ASSERT_TRUE(platform::Resources::MountDefault());
  const std::string folder = platform::AssetPack::MountedFolders().back();
  auto index = platform::ParseJson(platform::ReadTextFile(folder + "/index.json").value_or(""));
  ASSERT_TRUE(index);
  const platform::Json clips = index->Get("clips");
  ASSERT_GE(clips.Size(), 40u);
  for (const std::string& name : clips.Keys()) {
    SCOPED_TRACE(name);
    const auto info = platform::AssetPack::Clip(name);
    ASSERT_TRUE(info);
    const auto bytes = platform::ReadFile(info->file);
    ASSERT_TRUE(bytes);
    const std::int64_t stated = LastGranule(*bytes);
    ASSERT_GT(stated, 0);
    auto decoded = platform::LoadAudioClip(info->file);
    auto streamed = platform::LoadAudioClip(info->file, {.stream = true});
    ASSERT_TRUE(decoded && streamed);
    EXPECT_EQ(decoded->samples(), stated);
    EXPECT_EQ(streamed->samples(), stated);
  }
  for (const auto& l : h.Log()) EXPECT_NE(l.level, platform::LogLevel::Warning) << l.text;
}

}  // namespace
}  // namespace Fenlora::App
