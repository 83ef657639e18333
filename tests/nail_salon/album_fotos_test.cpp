// The album's files: names from the local clock, listing, trimming to nine, deleting and loading,
// on real files in the harness's data folder.
#include "nail_salon/album_fotos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/device.h"
#include "platform/io/data_folder.h"
#include "platform/io/png.h"
#include "platform/testing/harness.h"

namespace Fenlora::Unas {
namespace {

namespace fs = std::filesystem;
using platform::LocalTime;

// A small upright PNG: its top half red, its bottom half blue.
std::vector<std::uint8_t> PngDosColores(int w, int h) {
  // The buffer starts zeroed and the loop writes only bytes 0, 2 and 3 of a pixel, so green stays
  // 0. Row 0 is the top of the picture.
  platform::PngImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      // Integer halves: in the 8 x 6 photo rows 0 to 2 are red and 3 to 5 blue; with an odd height
      // the extra row is blue.
      const bool arriba = y < h / 2;
      p[0] = arriba ? 255 : 0;
      p[2] = arriba ? 0 : 255;
      p[3] = 255;
    }
  return *platform::EncodePng(img);
}

// True when a warning starts with prefix (the rest is the system's message).
bool AvisoQueEmpieza(const platform::Testing::Harness& h, std::string_view prefijo) {
  for (const auto& l : h.Log())
    if (l.level == platform::LogLevel::Warning && std::string_view(l.text).starts_with(prefijo)) return true;
  return false;
}

// Pins the device clock before a test body runs, because photo names come from it, and releases it
// afterwards so the fixed time doesn't reach later tests. The photo and thumbnail differ in size,
// so their bytes tell which one a file holds.
class AlbumFotosTest : public platform::Testing::EngineTest {
 protected:
  AlbumFotosTest() { platform::Device::SetClock({2026, 12, 27, 23, 15, 0, 0}); }
  ~AlbumFotosTest() override { platform::Device::ClearClock(); }

  fs::path Raiz() const { return platform::DataFolder::Root(); }
  fs::path Album() const { return Raiz() / "album-unas"; }
  // Saves a photo at a given time of day (minutes after 23:00).
  std::string GuardarA(int minuto, int milis = 0) {
    // The minute goes straight into the clock, so it has to stay within 0 to 59. Two calls with
    // the same minute and millisecond give the same name, and the second replaces the first photo:
    // (5, 7) gives foto-20261227-230500007.png.
    platform::Device::SetClock({2026, 12, 27, 23, minuto, 0, milis});
    auto r = AlbumFotos::Guardar(grande, mini);
    EXPECT_TRUE(r.has_value());
    return r.value_or("");
  }
  std::vector<std::uint8_t> grande = PngDosColores(8, 6);
  std::vector<std::uint8_t> mini = PngDosColores(4, 4);
};

TEST(AlbumFotosNombres, NameAndThumbnailFollowTheClock) {
  struct Caso {
    LocalTime hora;
    const char* nombre;
  };
  // Fields are padded with zeros to a fixed width, so the year 999 becomes 0999 and 9 ms becomes
  // 009. That keeps name order the same as time order, on which the newest-first listing depends.
  const Caso casos[] = {
      {{2026, 12, 27, 23, 15, 7, 42}, "foto-20261227-231507042.png"},
      {{2027, 1, 2, 0, 0, 0, 0}, "foto-20270102-000000000.png"},
      {{999, 9, 9, 9, 9, 9, 9}, "foto-09990909-090909009.png"},
      {{2026, 6, 30, 13, 59, 59, 999}, "foto-20260630-135959999.png"},
  };
  for (const Caso& c : casos) EXPECT_EQ(AlbumFotos::NombreDe(c.hora), c.nombre);
  EXPECT_EQ(AlbumFotos::Carpeta(), "album-unas");
  EXPECT_EQ(AlbumFotos::MiniDe("album-unas/foto-20261227-231507042.png"),
            "album-unas/foto-20261227-231507042-mini.png");
}

TEST_F(AlbumFotosTest, AMissingFolderListsEmptyWithoutAWarning) {
  EXPECT_TRUE(AlbumFotos::Lista().empty());
  EXPECT_FALSE(AvisoQueEmpieza(h, "[Unas]"));
}

TEST_F(AlbumFotosTest, SavingWritesPhotoAndThumbnailNamedByTheLocalTime) {
  platform::Device::SetClock({2026, 12, 27, 23, 15, 7, 42});
  const auto ruta = AlbumFotos::Guardar(grande, mini);
  ASSERT_TRUE(ruta);
  EXPECT_EQ(*ruta, "album-unas/foto-20261227-231507042.png");
  EXPECT_TRUE(fs::exists(Raiz() / *ruta));
  EXPECT_EQ(platform::DataFolder::ReadFile(*ruta), grande);
  EXPECT_EQ(platform::DataFolder::ReadFile(AlbumFotos::MiniDe(*ruta)), mini);
  EXPECT_EQ(AlbumFotos::Lista(), std::vector<std::string>{*ruta});
}

TEST_F(AlbumFotosTest, ListingIsNewestFirstWithoutThumbnailsOrOtherFiles) {
  // Saved out of order (minutes 1, 3, 2), so the expected b, c, a matches neither the order of
  // saving nor its reverse.
  const std::string a = GuardarA(1), b = GuardarA(3), c = GuardarA(2);
  // Things in the folder that are not photos.
  fs::create_directories(Album() / "foto-sub.png");
  // Near misses: the folder above has a photo's prefix and extension but isn't a file, nota.txt
  // has neither, and foto-x.jpg has only the prefix.
  std::ofstream(Album() / "nota.txt") << "x";
  std::ofstream(Album() / "foto-x.jpg") << "x";
  EXPECT_EQ(AlbumFotos::Lista(), (std::vector<std::string>{b, c, a}));
}

TEST_F(AlbumFotosTest, TheTenthPhotoTrimsTheOldestWithItsThumbnail) {
  std::vector<std::string> rutas;
  rutas.reserve(10);
  for (int i = 0; i < 10; ++i) rutas.push_back(GuardarA(i));
  const auto lista = AlbumFotos::Lista();
  ASSERT_EQ(lista.size(), 9u);
  EXPECT_EQ(lista.front(), rutas.back());
  EXPECT_FALSE(fs::exists(Raiz() / rutas.front()));
  EXPECT_FALSE(fs::exists(Raiz() / AlbumFotos::MiniDe(rutas.front())));
  for (int i = 1; i < 10; ++i) EXPECT_TRUE(fs::exists(Raiz() / AlbumFotos::MiniDe(rutas[i]))) << i;
}

TEST_F(AlbumFotosTest, AClockSetBackNeverTrimsThePhotoJustWritten) {
  std::vector<std::string> rutas;
  // Nine photos, 23:10 to 23:18, fill the album exactly, so the next save has to trim one.
  for (int i = 10; i < 19; ++i) rutas.push_back(GuardarA(i));
  // The clock went back a year: the new name sorts below all nine.
  platform::Device::SetClock({2025, 12, 27, 23, 0, 0, 0});
  // The name is foto-20251227-230000000.png, last in a newest-first list. Trimming by name order
  // alone would delete the very photo whose path is returned here.
  const auto nueva = AlbumFotos::Guardar(grande, mini);
  ASSERT_TRUE(nueva);
  EXPECT_TRUE(fs::exists(Raiz() / *nueva));
  EXPECT_TRUE(fs::exists(Raiz() / AlbumFotos::MiniDe(*nueva)));
  const auto lista = AlbumFotos::Lista();
  ASSERT_EQ(lista.size(), 9u);
  EXPECT_EQ(lista.back(), *nueva);
  // The oldest of the others went, with its thumbnail.
  EXPECT_FALSE(fs::exists(Raiz() / rutas.front()));
  EXPECT_FALSE(fs::exists(Raiz() / AlbumFotos::MiniDe(rutas.front())));
  EXPECT_TRUE(fs::exists(Raiz() / rutas[1]));
}

TEST_F(AlbumFotosTest, TheSameMillisecondReplacesThePhoto) {
  const std::string a = GuardarA(5, 7);
  const auto otra = PngDosColores(2, 2);
  platform::Device::SetClock({2026, 12, 27, 23, 5, 0, 7});
  // An empty thumbnail is allowed: the save succeeds and no thumbnail file is left, so the one
  // from the first save has to be removed.
  const auto b = AlbumFotos::Guardar(otra, {});
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, a);
  EXPECT_EQ(platform::DataFolder::ReadFile(a), otra);
  EXPECT_FALSE(fs::exists(Raiz() / AlbumFotos::MiniDe(a)));  // the old thumbnail showed another picture
  EXPECT_EQ(AlbumFotos::Lista().size(), 1u);
}

TEST_F(AlbumFotosTest, AFailedWriteWarnsAndSavesNothing) {
  platform::Device::SetClock({2026, 12, 27, 23, 20, 0, 0});
  // Worked out before saving, because two of the cases put a folder where the photo or its
  // thumbnail will go. Guardar reaches the same name, foto-20261227-232000000.png, only while the
  // clock shows this same time.
  const std::string nombre = "album-unas/" + AlbumFotos::NombreDe(platform::Device::Now());
  struct Caso {
    const char* que;
    std::function<void()> preparar;
    const char* mensaje;
  };
  // The first case gives just the fixed start of the message, since the reason after it comes from
  // the system; the others also expect the system's text for writing over a folder.
  const std::vector<Caso> casos = {
      {"the folder is a file", [&] { std::ofstream(Album()) << "x"; }, "[Unas] No pude guardar la foto: "},
      {"the photo's name is a folder", [&] { fs::create_directories(Raiz() / nombre); },
       "[Unas] No pude guardar la foto: Is a directory"},
      {"the thumbnail's name is a folder", [&] { fs::create_directories(Raiz() / AlbumFotos::MiniDe(nombre)); },
       "[Unas] No pude guardar la foto: Is a directory"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // Clears what the last case left, be it a file or a folder named album-unas. The root is then
    // created if need be, as an ofstream doesn't make parent folders.
    fs::remove_all(Album());
    fs::create_directories(Raiz());
    c.preparar();
    platform::Device::SetClock({2026, 12, 27, 23, 20, 0, 0});
    // The cases share the same message start, so a warning left from the one before would satisfy
    // the check below.
    h.ClearLog();
    EXPECT_FALSE(AlbumFotos::Guardar(grande, mini).has_value());
    EXPECT_TRUE(AvisoQueEmpieza(h, c.mensaje));
    // Matters most in the thumbnail case: a photo whose thumbnail can't be written must not stay
    // in the album. In the second case it also shows that the blocking folder isn't listed.
    EXPECT_TRUE(AlbumFotos::Lista().empty());
  }
}

TEST_F(AlbumFotosTest, DeletingTakesPhotoAndThumbnail) {
  const std::string a = GuardarA(1), b = GuardarA(2);
  fs::remove(Raiz() / AlbumFotos::MiniDe(b));  // a photo without its thumbnail deletes fine too
  AlbumFotos::Borrar(a);
  AlbumFotos::Borrar(b);
  EXPECT_TRUE(AlbumFotos::Lista().empty());
  EXPECT_FALSE(fs::exists(Raiz() / AlbumFotos::MiniDe(a)));
  EXPECT_FALSE(AvisoQueEmpieza(h, "[Unas]"));
  // Only the album's own photos.
  ASSERT_TRUE(platform::DataFolder::WriteFile("otra.png", "x"));
  AlbumFotos::Borrar("otra.png");
  // This path starts with the album's folder but climbs out of it, so comparing the start of the
  // path isn't enough to keep the deletion inside.
  AlbumFotos::Borrar("album-unas/../otra.png");
  EXPECT_TRUE(fs::exists(Raiz() / "otra.png"));
  EXPECT_TRUE(AvisoQueEmpieza(h, "[Unas] No pude borrar la foto: "));
}

TEST_F(AlbumFotosTest, DeletingAFileThatWontGoWarns) {
  const std::string a = GuardarA(1);
  fs::remove(Raiz() / a);
  fs::create_directories(Raiz() / a);  // a folder where the photo was: DeleteFile refuses it
  AlbumFotos::Borrar(a);
  EXPECT_TRUE(h.Logged(platform::LogLevel::Warning, "[Unas] No pude borrar la foto: it is a folder."));
  EXPECT_FALSE(fs::exists(Raiz() / AlbumFotos::MiniDe(a)));  // the thumbnail still goes
}

TEST_F(AlbumFotosTest, DeletingAllRemovesTheFolder) {
  AlbumFotos::BorrarTodo();  // none yet: nothing to say
  EXPECT_FALSE(AvisoQueEmpieza(h, "[Unas]"));
  GuardarA(1);
  GuardarA(2);
  ASSERT_TRUE(platform::DataFolder::WriteFile("queda.txt", "x"));
  AlbumFotos::BorrarTodo();
  EXPECT_FALSE(fs::exists(Album()));
  EXPECT_TRUE(fs::exists(Raiz() / "queda.txt"));
  EXPECT_TRUE(AlbumFotos::Lista().empty());
}

TEST_F(AlbumFotosTest, LoadingGivesAClampedUprightTexture) {
  const std::string a = GuardarA(1);
  const auto t = AlbumFotos::Cargar(a);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 8);
  EXPECT_EQ(t->height(), 6);
  EXPECT_EQ(t->wrap(), platform::WrapMode::Clamp);
  const platform::PixelBuffer px = t->ReadPixels();
  // Textures keep row 0 at the bottom: blue below, red above.
  EXPECT_EQ(px.At(0, 0), (platform::Color32{0, 0, 255, 255}));
  EXPECT_EQ(px.At(0, 5), (platform::Color32{255, 0, 0, 255}));
  EXPECT_TRUE(AlbumFotos::Cargar(AlbumFotos::MiniDe(a)));
}

TEST_F(AlbumFotosTest, LoadingRefusesWhatIsNotAnAlbumPicture) {
  ASSERT_TRUE(platform::DataFolder::CreateFolder("album-unas"));
  // A real PNG one pixel wider or taller than a photo.
  const auto ancho = PngDosColores(AlbumFotos::AnchoFoto + 1, 2);
  const auto alto = PngDosColores(2, AlbumFotos::AltoFoto + 1);
  ASSERT_TRUE(platform::DataFolder::WriteFile("album-unas/ancho.png", ancho));
  ASSERT_TRUE(platform::DataFolder::WriteFile("album-unas/alto.png", alto));
  // A header that claims a huge picture, with nothing behind it: refused from the header alone.
  std::vector<std::uint8_t> enorme(ancho.begin(), ancho.begin() + 33);
  // The 33 bytes kept are the PNG signature (8) and the whole IHDR chunk (25). The width is
  // big-endian at bytes 16 to 19, so 00 01 00 00 reads as 65536; the height stays 2.
  enorme[16] = 0x00, enorme[17] = 0x01, enorme[18] = 0x00, enorme[19] = 0x00;  // width 65536
  ASSERT_TRUE(platform::DataFolder::WriteFile("album-unas/enorme.png", enorme));
  ASSERT_TRUE(platform::DataFolder::WriteFile("album-unas/texto.png", "no soy un png"));
  auto roto = PngDosColores(8, 6);
  // The closing IEND chunk takes 12 bytes, so cutting 20 also damages the chunk before it. The
  // header still gives 8 x 6, which passes the size limits, so the decoder has to refuse this one.
  roto.resize(roto.size() - 20);
  ASSERT_TRUE(platform::DataFolder::WriteFile("album-unas/roto.png", roto));
  h.ClearLog();
  // falta.png was never written, and ../fuera.png lies outside the album; the other five exist and
  // fail on size or content.
  for (const char* r : {"album-unas/falta.png", "album-unas/ancho.png", "album-unas/alto.png", "album-unas/enorme.png",
                        "album-unas/texto.png", "album-unas/roto.png", "../fuera.png"}) {
    SCOPED_TRACE(r);
    EXPECT_FALSE(AlbumFotos::Cargar(r).has_value());
  }
  // Refused by size before the decoder saw them: no decoder warning names them.
  for (const auto& l : h.Log()) {
    EXPECT_EQ(l.text.find("ancho.png"), std::string::npos) << l.text;
    EXPECT_EQ(l.text.find("enorme.png"), std::string::npos) << l.text;
  }
  // The largest picture the album makes still loads.
  ASSERT_TRUE(platform::DataFolder::WriteFile("album-unas/justa.png",
                                              PngDosColores(AlbumFotos::AnchoFoto, AlbumFotos::AltoFoto)));
  EXPECT_TRUE(AlbumFotos::Cargar("album-unas/justa.png"));
}

}  // namespace
}  // namespace Fenlora::Unas
