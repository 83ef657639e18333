// The scene builder reads the colouring game's data from a mounted pack by the agreed names.
#include "colouring/escena_colorear.h"

#include <fstream>

#include "platform/resources/resources.h"
#include "shell/core/escenas.h"
#include "tests/colouring/juego_prueba.h"

namespace Fenlora::Colorear {
namespace {

namespace fs = std::filesystem;
using platform::Color32;

// Reuses the game fixture's helpers for opening and painting, but its data comes from a pack on
// disk.
class EscenaColorear : public Testing::JuegoTest {
 protected:
  void TearDown() override {
    // The mounted pack is shared static state that would leak into the next test. It is let go
    // before the base class takes down the engine.
    platform::Resources::Reset();
    JuegoTest::TearDown();
  }
  // A pack with one picture, one pattern, the soft tip, two pieces, a background sprite and a clip.
  void Montar() {
    const fs::path pack = fs::path(h.TempFolder()) / "pack";
    fs::create_directories(pack / "textures");
    fs::create_directories(pack / "audio");
    fs::create_directories(pack / "data");
    // One small opaque black picture serves as texture for nearly every name in the index, since
    // these tests check names and not looks.
    platform::PixelBuffer img{8, 8, std::vector<Color32>(64, {0, 0, 0, 255})};
    ASSERT_TRUE(img.SavePng((pack / "textures" / "gris.png").string()));
    ASSERT_TRUE(Testing::Cuadros({1, 2, 3, 255}, {4, 5, 6, 255}, "x")
                    .ReadPixels()
                    .SavePng((pack / "textures" / "patron.png").string()));
    {
      // The list names "pez" although the index has no such texture, which sets up the missing
      // picture case.
      std::ofstream(pack / "data" / "dibujos.json") << R"({"dibujos": ["castillo", "pez"]})";
      // The stream lives until the end of this block, so the sound is fully written before the
      // pack is mounted.
      std::ofstream wav(pack / "audio" / "magia.wav", std::ios::binary);
      // Writes the bytes in the machine's own order, which matches the little-endian WAV format on
      // the usual platforms.
      auto u32 = [&](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
      auto u16 = [&](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
      wav.write("RIFF", 4);
      // The RIFF size leaves out its own first eight bytes: 36 for the rest of the header plus 200
      // of samples.
      u32(36 + 200);
      wav.write("WAVEfmt ", 8);
      u32(16);
      u16(1);
      u16(1);
      u32(48000);
      // Bytes per second: 48000 samples x 1 channel x 2 bytes.
      u32(96000);
      u16(2);
      u16(16);
      wav.write("data", 4);
      u32(200);
      // A hundred samples of two bytes fill the 200 declared above. The negative value keeps its
      // two's complement bits through the unsigned cast.
      for (int i = 0; i < 100; ++i) u16(static_cast<std::uint16_t>(i % 2 ? 4000 : -4000));
    }
    std::ofstream(pack / "index.json") << R"({"version": 1,
      "textures": {"colorear/dibujos/castillo": {"file": "textures/gris.png"},
                   "colorear/patrones/patron-1": {"file": "textures/patron.png"},
                   "colorear/puntas/suave": {"file": "textures/gris.png"},
                   "gris": {"file": "textures/gris.png"}},
      "sprites": {"colorear/piezas/boton-deshacer": {"texture": "gris", "rect": [0, 0, 8, 8]},
                  "colorear/piezas/paintgame-muestra-color": {"texture": "gris", "rect": [0, 0, 4, 4]},
                  "colorear/fondo/copo-1": {"texture": "gris", "rect": [0, 0, 2, 2]},
                  "colorear/boton-regresar": {"texture": "gris", "rect": [0, 0, 8, 8]}},
      "atlases": {"colorear/piezas": {"texture": "gris", "sprites": ["colorear/piezas/paintgame-muestra-color"]}},
      "clips": {"colorear/sonidos/magia": {"file": "audio/magia.wav"}},
      "data": {"colorear/dibujos": {"file": "data/dibujos.json"}}})";
    ASSERT_TRUE(platform::Resources::Mount(pack.string()));
  }
};

TEST_F(EscenaColorear, DataComesFromThePackByItsNames) {
  Montar();
  EXPECT_EQ(ClavesDeDibujos(), (std::vector<std::string>{"castillo", "pez"}));
  platform::Object* o = platform::Object::Create("Prueba");
  // Created inactive so that the component gets its data before it starts; the piece lookups come
  // only after it is activated.
  o->SetActive(false);
  auto* j = o->AddComponent<ColorearJuego>();
  CargarDatos(*j);
  ASSERT_EQ(j->dibujos.size(), 2u);
  // The key is recovered from the loaded picture itself, without the folder part of its name.
  EXPECT_EQ(ColorearJuego::ClaveDibujo(j->dibujos[0]), "castillo");
  EXPECT_FALSE(j->dibujos[1]);  // "pez" is not in this pack: its card shows nothing
  // The list keeps its full length with empty entries for missing patterns, so an index means the
  // same pattern in any pack.
  ASSERT_EQ(j->patrones.size(), static_cast<std::size_t>(CantidadPatrones));
  EXPECT_TRUE(j->patrones[0]);
  EXPECT_FALSE(j->patrones[1]);
  EXPECT_TRUE(j->puntaSuave);
  EXPECT_FALSE(j->puntaCrayon);
  EXPECT_TRUE(j->sonidos.magia);
  EXPECT_FALSE(j->sonidos.musica);
  EXPECT_TRUE(j->botonRegresar);
  EXPECT_FALSE(j->botonCasa);
  o->SetActive(true);
  // Pieces are indexed by their own names, the atlas prefix removed.
  EXPECT_TRUE(j->Pieza("boton-deshacer"));
  // This sprite is stored with a prefix before its name and "boton-deshacer" without one; both
  // must be found by the short name.
  EXPECT_TRUE(j->Pieza("muestra-color"));
  EXPECT_TRUE(j->fondoPiezas.contains("copo-1"));
  platform::Object::Destroy(o);
  // Destruction is completed by running a frame, here while the pack is still mounted.
  h.Frames(1);
}

TEST_F(EscenaColorear, TheBuiltSceneSavesThePictureUnderItsKey) {
  Montar();
  platform::Scenes::Register(std::string(Escenas::Colorear), [] {
    AdmobManager::Place();
    ConstruirEscena();
  });
  h.LoadScene(std::string(Escenas::Colorear));
  h.Frames(2);
  // The inherited helpers work on this member, so it must point to the built scene's game before
  // Abrir and Trazo are called.
  juego = platform::UiTesting::FindByPath("Colorear")->GetComponent<ColorearJuego>();
  ASSERT_NE(juego, nullptr);
  ASSERT_NE(EscenaMinijuego::Actual(), nullptr);
  Abrir(0);
  Trazo(ZonaIzquierda());
  // Going back is what saves: there is no other save call between the stroke and the files.
  h.PressBack();
  EXPECT_TRUE(platform::DataFolder::Exists("colorear/castillo.png"));
  EXPECT_TRUE(platform::DataFolder::Exists("colorear/castillo-mini.png"));
  // The card also holds the small picture in memory, so the menu can show it without reading the
  // file again.
  EXPECT_TRUE(juego->tarjetas[0].mini.has_value());
}

}  // namespace
}  // namespace Fenlora::Colorear
