// The module order of the top CMakeLists.txt holds for includes too: a source file includes only
// headers of its own module and of modules listed before it, so no include points back up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/harness.h"

namespace Fenlora::App {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Modulos() {
  std::vector<std::string> modulos;
  std::stringstream lista(FENLORA_MODULES);
  for (std::string m; std::getline(lista, m, ',');) modulos.push_back(m);
  return modulos;
}

// The index of the module a path (relative to the root) belongs to, or -1.
int ModuloDe(const std::vector<std::string>& modulos, const std::string& ruta) {
  int mejor = -1;
  std::size_t largo = 0;
  for (std::size_t i = 0; i < modulos.size(); ++i)
    if (ruta.starts_with(modulos[i] + "/") && modulos[i].size() > largo) {
      mejor = static_cast<int>(i);
      largo = modulos[i].size();
    }
  return mejor;
}

// Every include under root that points at a module listed after the including file's own:
// "file: line" entries.
std::vector<std::string> IncludesHaciaArriba(const fs::path& root, const std::vector<std::string>& modulos) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> malos;
  for (const std::string& m : modulos) {
    if (!fs::exists(root / m)) continue;
    for (const auto& entrada : fs::recursive_directory_iterator(root / m)) {
      const std::string ext = entrada.path().extension().string();
      if (!entrada.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string ruta = fs::relative(entrada.path(), root).generic_string();
      const int propio = ModuloDe(modulos, ruta);
      std::ifstream in(entrada.path());
      std::string linea;
      for (int n = 1; std::getline(in, linea); ++n) {
        std::smatch hallado;
        if (!std::regex_search(linea, hallado, include)) continue;
        const int suyo = ModuloDe(modulos, hallado[1].str());
        if (suyo > propio) malos.push_back(ruta + ":" + std::to_string(n) + " includes " + hallado[1].str());
      }
    }
  }
  return malos;
}

TEST(CapasTest, NoIncludePointsUpTheModuleList) {
  const std::vector<std::string> modulos = Modulos();
  ASSERT_GT(modulos.size(), 10u);
  const std::vector<std::string> malos = IncludesHaciaArriba(FENLORA_SOURCE_DIR, modulos);
  std::string lista;
  for (const std::string& m : malos) lista += m + "\n";
  EXPECT_TRUE(malos.empty()) << lista;
}

TEST(CapasTest, ABackIncludeIsFound) {
  platform::Testing::Harness h;
  const fs::path root = fs::path(h.TempFolder()) / "arbol";
  fs::create_directories(root / "shell/core");
  fs::create_directories(root / "shell/ads");
  std::ofstream(root / "shell/core/a.cpp") << "#include \"shell/core/a.h\"\n#include \"shell/ads/b.h\"\n";
  std::ofstream(root / "shell/ads/b.cpp") << "#include \"shell/core/a.h\"\n#include <vector>\n";
  EXPECT_EQ(IncludesHaciaArriba(root, {"shell/core", "shell/ads"}),
            std::vector<std::string>{"shell/core/a.cpp:2 includes shell/ads/b.h"});
}

}  // namespace
}  // namespace Fenlora::App
