// The scene table against the home screen's icons: every scene the boot registers has an icon,
// and the README's "Not done yet" line names exactly the icons whose game is not built.
#include "shell/core/escenas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/boot.h"
#include "platform/core/scene.h"
#include "platform/testing/harness.h"
#include "shell/home/escena_main.h"

namespace Fenlora::App {
namespace {

namespace Escenas = Fenlora::Escenas;

// The README's words for each icon's game.
const std::map<std::string_view, std::string_view> Nombres = {
    {Escenas::Chat, "chat"},
    {Escenas::Unas, "nail salon"},
    {Escenas::Unicornio, "unicorn care"},
    {Escenas::Instrumentos, "instruments"},
    {Escenas::Helados, "frozen desserts"},
    {Escenas::Vestir, "dress-up"},
    {Escenas::Snowboard, "snowboard"},
    {Escenas::BolasDeNieve, "snow globes"},
    {Escenas::Colorear, "colouring"},
    {Escenas::Telefono, "phone"},
};

// The scenes of the home icons, in screen order (the dock's windows have none).
std::vector<std::string_view> EscenasDeIconos() {
  std::vector<std::string_view> escenas;
  escenas.reserve(std::size(Fenlora::Main::AppsDelMenu) + std::size(Fenlora::Main::AppsDelDock));
  for (const auto& app : Fenlora::Main::AppsDelMenu) escenas.push_back(app.escena);
  for (const auto& app : Fenlora::Main::AppsDelDock)
    if (!app.escena.empty()) escenas.push_back(app.escena);
  return escenas;
}

// The README line, made from the icons whose scene is not registered.
std::string LineaNoHecho() {
  std::vector<std::string_view> faltan;
  for (std::string_view e : EscenasDeIconos())
    if (!platform::Scenes::IsRegistered(e)) faltan.push_back(Nombres.at(e));
  if (faltan.empty()) return "Every home screen icon opens its game.";
  std::string linea =
      "The home screen icons whose game is not built yet show the loading screen, log the failed "
      "change and uncover the home screen again: ";
  for (std::size_t i = 0; i < faltan.size(); ++i) linea += (i ? ", " : "") + std::string(faltan[i]);
  return linea + ".";
}

class EscenasTest : public platform::Testing::EngineTest {
 protected:
  EscenasTest() {
    BootForTests();
    h.Restart();
  }
};

TEST_F(EscenasTest, EveryRegisteredSceneHasAnIconOrIsTheHomeScene) {
  const std::vector<std::string_view> iconos = EscenasDeIconos();
  ASSERT_TRUE(platform::Scenes::IsRegistered(FirstScene));
  for (const std::string& escena : platform::Scenes::Registered()) {
    if (escena == FirstScene) continue;
    EXPECT_NE(std::find(iconos.begin(), iconos.end(), escena), iconos.end()) << escena << " has no home icon";
  }
  for (std::string_view e : iconos) EXPECT_TRUE(Nombres.contains(e)) << e << " has no README name";
}

TEST_F(EscenasTest, ReadmeNamesTheIconsWhoseGameIsNotBuilt) {
  std::ifstream in(std::string(FENLORA_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md not found";
  std::string linea, anterior, encontrada;
  bool seccion = false;
  while (std::getline(in, linea)) {
    if (linea.starts_with("## ")) seccion = linea == "## Not done yet";
    if (seccion && !linea.empty() && !linea.starts_with("#")) {
      encontrada = linea;
      break;
    }
  }
  EXPECT_EQ(encontrada, LineaNoHecho()) << "the first line under \"## Not done yet\" in README.md should read:\n"
                                        << LineaNoHecho();
}

}  // namespace
}  // namespace Fenlora::App
