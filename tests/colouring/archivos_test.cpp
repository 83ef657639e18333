// Saving and loading a picture's painting and thumbnail in the data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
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

class Archivos : public platform::Testing::EngineTest {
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

TEST_F(Archivos, PaintingOfAnotherSizeIsScaledToTheCanvas) {
  Pintura p;
  Abrir(p, "nieve");
  Pintar(p);
  ASSERT_TRUE(p.Guardar());
  const auto pintado = p.pixeles;
  const auto bytes = platform::DataFolder::ReadFile("colorear/nieve.png");
  h.ClearLog();
  // Twice the size: every canvas pixel (x, y) comes from the saved pixel (x / 2, y / 2).
  Pintura q;
  Abrir(q, "nieve", 80, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(q.pixeles[static_cast<std::size_t>(y * 80 + x)],
                pintado[static_cast<std::size_t>((y / 2) * 40 + x / 2)]);
  EXPECT_FALSE(q.HuboCambios());
  bool dicho = false;
  for (const auto& l : h.Log()) dicho |= l.text.find("mide 40x50; se escaló al lienzo de 80x100") != std::string::npos;
  EXPECT_TRUE(dicho);
  // One pixel narrower: still the painting, not white paper.
  Pintura r;
  Abrir(r, "nieve", 39, 50);
  EXPECT_NE(r.pixeles, std::vector<Color32>(39 * 50, Blanco));
  EXPECT_EQ(platform::DataFolder::ReadFile("colorear/nieve.png"), bytes);  // untouched until a change is saved
}

TEST_F(Archivos, FileThatIsNoPictureIsKeptAsideNeverOverwritten) {
  ASSERT_TRUE(platform::DataFolder::CreateFolder("colorear"));
  // Not a PNG at all, then a PNG cut in half: each is moved aside with a warning.
  platform::PngImage bien{.width = 40, .height = 50, .rgba = std::vector<std::uint8_t>(40 * 50 * 4, 9)};
  auto cortado = platform::EncodePng(bien);
  ASSERT_TRUE(cortado);
  cortado->resize(cortado->size() / 2);
  const std::vector<std::uint8_t> texto{'h', 'o', 'l', 'a'};
  const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> casos{
      {texto, "colorear/roto.png.apartado"}, {*cortado, "colorear/roto.png.apartado-2"}};
  for (const auto& [contenido, aparte] : casos) {
    ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/roto.png", contenido));
    h.ClearLog();
    Pintura p;
    Abrir(p, "roto");
    for (const auto& c : p.pixeles) ASSERT_EQ(c, Blanco);
    EXPECT_TRUE(AvisoQueEmpieza("[Pintar] " + Ruta("colorear/roto.png").string())) << aparte;
    EXPECT_EQ(platform::DataFolder::ReadFile(aparte), contenido);
    EXPECT_FALSE(fs::exists(Ruta("colorear/roto.png")));
    Pintar(p);
    ASSERT_TRUE(p.Guardar());
    EXPECT_EQ(platform::DataFolder::ReadFile(aparte), contenido);
    ASSERT_TRUE(platform::DataFolder::DeleteFile("colorear/roto.png"));
  }
  // A thumbnail of another size is not read (it is made again by the next save).
  platform::PngImage otro{.width = 7, .height = 3, .rgba = std::vector<std::uint8_t>(7 * 3 * 4, 9)};
  auto png = platform::EncodePng(otro);
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/roto-mini.png", *png));
  EXPECT_FALSE(Pintura::LeerMiniatura("roto"));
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

// The files of a save cut short between its two renames: the new painting in place, its new
// thumbnail still under the temporary name, the old thumbnail in place.
TEST_F(Archivos, KillBetweenTheRenamesIsCompletedAtStart) {
  Pintura p;
  Abrir(p, "castillo");
  p.Presionar({20, 25}, 0);
  p.Soltar(0);
  ASSERT_TRUE(p.Guardar());
  const auto miniVieja = platform::DataFolder::ReadFile("colorear/castillo-mini.png");
  Pintar(p);
  ASSERT_TRUE(p.Guardar());
  const auto miniNueva = Pintura::LeerMiniatura("castillo");
  ASSERT_TRUE(miniNueva);
  for (bool alEntrar : {false, true}) {
    fs::rename(Ruta("colorear/castillo-mini.png"), Ruta("colorear/castillo-mini.png.nuevo"));
    ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/castillo-mini.png", *miniVieja));
    // Either the scene's sweep at start or the picker's read completes the save.
    if (alEntrar) Pintura::RepararCarpeta();
    auto mini = Pintura::LeerMiniatura("castillo");
    ASSERT_TRUE(mini);
    EXPECT_EQ(mini->pixels, miniNueva->pixels) << alEntrar;
    EXPECT_FALSE(fs::exists(Ruta("colorear/castillo-mini.png.nuevo")));
  }
  // A thumbnail temporary that is not whole is removed with the thumbnail it would replace, so the
  // card shows the line art rather than a thumbnail of another painting.
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/castillo-mini.png.nuevo", std::string_view("\x89PNG")));
  Pintura::RepararCarpeta();
  EXPECT_FALSE(fs::exists(Ruta("colorear/castillo-mini.png.nuevo")));
  EXPECT_FALSE(Pintura::LeerMiniatura("castillo"));
}

TEST_F(Archivos, KillBeforeTheRenamesKeepsTheOldPair) {
  Pintura p;
  Abrir(p, "helado");
  Pintar(p);
  ASSERT_TRUE(p.Guardar());
  const auto pintura = platform::DataFolder::ReadFile("colorear/helado.png");
  const auto mini = platform::DataFolder::ReadFile("colorear/helado-mini.png");
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/helado.png.nuevo", std::string_view("medio")));
  ASSERT_TRUE(platform::DataFolder::WriteFile("colorear/helado-mini.png.nuevo", std::string_view("medio")));
  Pintura::RepararCarpeta();
  EXPECT_FALSE(fs::exists(Ruta("colorear/helado.png.nuevo")));
  EXPECT_FALSE(fs::exists(Ruta("colorear/helado-mini.png.nuevo")));
  EXPECT_EQ(platform::DataFolder::ReadFile("colorear/helado.png"), pintura);
  EXPECT_EQ(platform::DataFolder::ReadFile("colorear/helado-mini.png"), mini);
}

TEST_F(Archivos, LinksPlantedAtTheTemporaryNamesAreNotFollowed) {
  ASSERT_TRUE(platform::DataFolder::CreateFolder("colorear"));
  const fs::path fuera = fs::path(platform::DataFolder::Root()).parent_path() / "victima.txt";
  { std::ofstream(fuera) << "intacto"; }
  for (const char* temporal : {"colorear/sirena.png.nuevo", "colorear/sirena-mini.png.nuevo"}) {
    fs::remove(Ruta(temporal));
    fs::create_symlink(fuera, Ruta(temporal));
    Pintura p;
    p.Abrir(Contorno(), "sirena", 40, 50, {4, 5, 32, 40});
    Pintar(p);
    fs::create_symlink(fuera, Ruta(temporal));  // planted again after the open's repair
    ASSERT_TRUE(p.Guardar()) << temporal;
    std::ifstream in(fuera);
    std::string texto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(texto, "intacto") << temporal;
    EXPECT_FALSE(fs::is_symlink(Ruta("colorear/sirena.png")));
    EXPECT_FALSE(fs::is_symlink(Ruta("colorear/sirena-mini.png")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Ruta(temporal))));
  }
  fs::remove(fuera);
}

TEST_F(Archivos, FolderInThePaintingsPlaceLogsTheRealCause) {
  ASSERT_TRUE(platform::DataFolder::CreateFolder("colorear/pez.png"));
  Pintura p;
  Abrir(p, "pez");
  Pintar(p);
  h.ClearLog();
  EXPECT_FALSE(p.Guardar());
  std::vector<std::string> avisos;
  for (const auto& l : h.Log())
    if (l.level == platform::LogLevel::Warning) avisos.push_back(l.text);
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0], "[Pintar] No se pudo guardar pez: " + std::string(std::strerror(EISDIR)));
  EXPECT_FALSE(fs::exists(Ruta("colorear/pez.png.nuevo")));
  EXPECT_FALSE(fs::exists(Ruta("colorear/pez-mini.png.nuevo")));
  EXPECT_TRUE(p.HuboCambios());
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

// A FIFO where the painting should be: opening the picture does not wait for a writer that never
// comes; the picture opens white with a warning, and the FIFO is left where it was.
TEST_F(Archivos, AFifoInThePaintingsPlaceIsRefusedAndLeftAlone) {
  ASSERT_TRUE(platform::DataFolder::CreateFolder("colorear"));
  ASSERT_EQ(::mkfifo(Ruta("colorear/tren.png").c_str(), 0600), 0);
  Pintura p;
  Abrir(p, "tren");
  for (const auto& c : p.pixeles) ASSERT_EQ(c, Blanco);
  EXPECT_TRUE(AvisoQueEmpieza("[Pintar] No se pudo leer " + Ruta("colorear/tren.png").string() +
                              ": not a regular file (a FIFO)"));
  EXPECT_TRUE(fs::is_fifo(Ruta("colorear/tren.png")));
}

}  // namespace
}  // namespace Fenlora::Colorear
