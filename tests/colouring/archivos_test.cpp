// Saving and loading a picture's painting and thumbnail in the data folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "colouring/pintura.h"
#include "platform/io/data_folder.h"
#include "platform/io/png.h"
#include "platform/testing/harness.h"
#include "tests/colouring/fixtures.h"

namespace Fenlora::Colorear {
namespace {

namespace fs = std::filesystem;
using platform::Color32;

constexpr Color32 Blanco{255, 255, 255, 255};

class Archivos : public platform::testing::EngineTest {
 protected:
  // A warning that starts with the text (the end is the system's message).
  bool AvisoQueEmpieza(std::string_view inicio) const {
    for (const auto& l : h.Log())
      if (l.level == platform::LogLevel::Warning && l.text.starts_with(inicio)) return true;
    return false;
  }
  fs::path Ruta(const std::string& nombre) { return fs::path(platform::DataFolder::Root()) / nombre; }
  // A 4 x 4 line art with an opaque blue frame cell at the bottom left and a half-alpha one.
  static platform::PixelBuffer Contorno() {
    platform::PixelBuffer b{4, 4, std::vector<Color32>(16, Color32{0, 0, 0, 0})};
    b.pixels[0] = {0, 0, 200, 255};
    b.pixels[15] = {100, 0, 0, 128};
    return b;
  }
  void Abrir(Pintura& p, const std::string& clave, int ancho = 40, int alto = 50) {
    p.Abrir(Contorno(), clave, ancho, alto, {4, 5, 32, 40});
  }
  static void Pintar(Pintura& p) {
    p.herramienta = Herramienta::Cubeta;
    p.relleno.color = {10, 200, 30, 255};
    p.Presionar({20, 25}, 0);
    p.herramienta = Herramienta::Pincel;
    p.Presionar({5, 5}, 0);
    p.Arrastrar({30, 40}, 0);
    p.Soltar(0);
  }
};

TEST_F(Archivos, SaveAndReopenGiveTheSamePixels) {
  Pintura p;
  Abrir(p, "castillo");
  Pintar(p);
  ASSERT_TRUE(p.HuboCambios());
  const auto pintado = p.pixeles;
  EXPECT_TRUE(p.Guardar());
  EXPECT_FALSE(p.HuboCambios());
  EXPECT_TRUE(fs::exists(Ruta("colorear/castillo.png")));
  EXPECT_TRUE(fs::exists(Ruta("colorear/castillo-mini.png")));
  // The file is upright: the canvas's bottom row is the image's last row.
  auto img = platform::LoadPng(Ruta("colorear/castillo.png").string());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width, 40);
  EXPECT_EQ(img->height, 50);
  EXPECT_EQ(0, std::memcmp(img->rgba.data() + 49 * 40 * 4, pintado.data(), 40 * 4));
  Pintura q;
  Abrir(q, "castillo");
  EXPECT_EQ(q.pixeles, pintado);
  EXPECT_FALSE(q.HuboCambios());
  EXPECT_FALSE(q.PuedeDeshacer());
  // Nothing changed: nothing written, no temporary files left.
  const auto antes = fs::last_write_time(Ruta("colorear/castillo.png"));
  EXPECT_FALSE(q.Guardar());
  EXPECT_EQ(fs::last_write_time(Ruta("colorear/castillo.png")), antes);
  int archivos = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(Ruta("colorear"))) ++archivos;
  EXPECT_EQ(archivos, 2);
}

TEST_F(Archivos, UnchangedPictureWritesNothing) {
  Pintura p;
  Abrir(p, "unicornio");
  EXPECT_FALSE(p.Guardar());
  EXPECT_FALSE(fs::exists(Ruta("colorear")));
}

TEST_F(Archivos, PaintingOfAnotherSizeOpensWhiteAndStays) {
  Pintura p;
  Abrir(p, "nieve");
  Pintar(p);
  ASSERT_TRUE(p.Guardar());
  const auto bytes = platform::DataFolder::ReadFile("colorear/nieve.png");
  for (auto [w, hgt] : {std::pair{41, 50}, std::pair{40, 49}}) {
    Pintura q;
    Abrir(q, "nieve", w, hgt);
    for (const auto& c : q.pixeles) ASSERT_EQ(c, Blanco);
    EXPECT_FALSE(q.HuboCambios());
  }
  EXPECT_EQ(platform::DataFolder::ReadFile("colorear/nieve.png"), bytes);  // untouched
}

TEST_F(Archivos, HeaderCheckedBeforeDecoding) {
  ASSERT_TRUE(platform::DataFolder::CreateFolder("colorear"));
  // A header that claims another size over garbage: refused without decoding (no message).
  platform::PngImage otro{.width = 7, .height = 3, .rgba = std::vector<std::uint8_t>(7 * 3 * 4, 9)};
  auto png = platform::EncodePng(otro);
  ASSERT_TRUE(png);
  png->resize(40);
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/roto.png", *png));
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/roto-mini.png", *png));
  h.ClearLog();
  Pintura p;
  Abrir(p, "roto");
  for (const auto& c : p.pixeles) ASSERT_EQ(c, Blanco);
  EXPECT_FALSE(Pintura::LeerMiniatura("roto"));
  EXPECT_TRUE(h.Log().empty());
  // The right size over garbage decodes and fails: still white, a decoder line, no crash.
  platform::PngImage bien{.width = 40, .height = 50, .rgba = std::vector<std::uint8_t>(40 * 50 * 4, 9)};
  png = platform::EncodePng(bien);
  png->resize(png->size() / 2);
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/roto.png", *png));
  Pintura q;
  Abrir(q, "roto");
  for (const auto& c : q.pixeles) ASSERT_EQ(c, Blanco);
}

TEST_F(Archivos, ThumbnailIsOpaqueLineArtOverThePainting) {
  Pintura p;
  Abrir(p, "helado");
  p.Presionar({20, 25}, 0);  // a marker dab in the middle
  p.Soltar(0);
  auto mini = p.Miniatura(256, 400);
  EXPECT_EQ(mini.width, 256);
  EXPECT_EQ(mini.height, 400);
  for (const auto& c : mini.pixels) ASSERT_EQ(c.a, 255);
  // Bottom-left cell: the opaque blue line. Top-right: half red over white paper.
  EXPECT_EQ(mini.At(0, 0), (Color32{0, 0, 200, 255}));
  const float k = 128 / 255.0f;
  const auto mitad = static_cast<unsigned char>(255 + (100 - 255) * k);
  const auto resto = static_cast<unsigned char>(255 + (0 - 255) * k);
  EXPECT_EQ(mini.At(255, 399), (Color32{mitad, resto, resto, 255}));
  // The centre samples canvas pixel (4 + 16, 5 + 20), painted red by the dab.
  EXPECT_EQ(mini.At(128, 200), (Color32{237, 28, 36, 255}));
  EXPECT_EQ(mini.At(100, 10), Blanco);
  ASSERT_TRUE(p.Guardar());
  auto leida = Pintura::LeerMiniatura("helado");
  ASSERT_TRUE(leida);
  EXPECT_EQ(leida->pixels, mini.pixels);
}

TEST_F(Archivos, FailedSaveKeepsThePaintingUntilASaveSucceeds) {
  // A file where the folder should be makes every save fail.
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear", std::string_view("x")));
  Pintura p;
  Abrir(p, "princesa");
  Pintar(p);
  const auto pintado = p.pixeles;
  h.ClearLog();
  EXPECT_FALSE(p.Guardar());
  EXPECT_TRUE(p.HuboCambios());
  EXPECT_TRUE(AvisoQueEmpieza("[Pintar] No se pudo guardar princesa: "));
  // Opening another picture and coming back in the same visit shows the unsaved pixels.
  Abrir(p, "castillo");
  EXPECT_FALSE(p.HuboCambios());
  Abrir(p, "princesa");
  EXPECT_EQ(p.pixeles, pintado);
  EXPECT_TRUE(p.HuboCambios());
  ASSERT_TRUE(platform::DataFolder::DeleteFile("colorear"));
  EXPECT_TRUE(p.Guardar());
  EXPECT_FALSE(p.HuboCambios());
  Pintura q;
  Abrir(q, "princesa");
  EXPECT_EQ(q.pixeles, pintado);
}

TEST_F(Archivos, KeysThatLeaveTheFolderAreRefused) {
  for (const char* mala : {"../fuera", "a/b", "..", "a\\b", "."}) {
    EXPECT_FALSE(Pintura::ClaveValida(mala)) << mala;
    Pintura p;
    Abrir(p, mala);
    Pintar(p);
    EXPECT_FALSE(p.Guardar()) << mala;
    EXPECT_TRUE(p.HuboCambios());
    EXPECT_FALSE(Pintura::LeerMiniatura(mala));
  }
  EXPECT_FALSE(fs::exists(Ruta("colorear")));
  EXPECT_FALSE(fs::exists(fs::path(platform::DataFolder::Root()) / ".." / "fuera.png"));
  EXPECT_TRUE(Pintura::ClaveValida("castillo-2"));
  EXPECT_EQ(Pintura::RutaPintura("x"), "colorear/x.png");
  EXPECT_EQ(Pintura::RutaMini("x"), "colorear/x-mini.png");
}

}  // namespace
}  // namespace Fenlora::Colorear
