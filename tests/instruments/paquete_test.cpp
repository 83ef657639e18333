// The shipped pack: every picture, note and song book the scene names loads, and every loop is a
// whole number of 0.6 s beats in samples once decoded, so loops repeat without drift.
#include <gtest/gtest.h>

#include "instruments/cancionero.h"
#include "instruments/escena_instrumentos.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"

namespace Fenlora::Instrumentos {
namespace {

// Mounts the default pack anew for each test, since gtest builds a fresh fixture every time.
// Resetting on both sides keeps mounts from leaking in from earlier tests or out to later ones.
class PaqueteTest : public platform::Testing::EngineTest {
 protected:
  PaqueteTest() {
    platform::Resources::Reset();
    // Kept for the tests to assert, because gtest's fatal assertions can't be used in a
    // constructor.
    montado = platform::Resources::MountDefault();
  }
  ~PaqueteTest() override { platform::Resources::Reset(); }
  bool montado = false;
};

TEST_F(PaqueteTest, EveryLoopIsAWholeNumberOfBeatsAfterLoading) {
  ASSERT_TRUE(montado);
  for (int i = 1; i <= Percusiones; ++i) {
    const std::string ruta = std::string(CarpetaSonidos) + "percusion-pista-" + std::to_string(i);
    platform::SharedClip c = platform::Resources::LoadClip(ruta);
    // Fatal, since the lines below dereference the clip.
    ASSERT_NE(c, nullptr) << ruta;
    EXPECT_FALSE(c->streamed());
    // At 48000 samples a second a 0.6 s beat is 28800 samples, so the four beats required next are
    // 115200 samples, or 2.4 s.
    EXPECT_EQ(c->samples() % 28800, 0) << ruta << ": " << c->samples();
    EXPECT_EQ(c->samples(), 4 * 28800) << ruta;
  }
}

TEST_F(PaqueteTest, TheSceneFindsEveryPieceNoteAndSongBook) {
  ASSERT_TRUE(montado);
  const ArteInstrumentos arte = CargarArte();
  for (const char* p : {"fondo",
                        "boton-casa",
                        "boton-regresar",
                        "boton-piano",
                        "boton-xilofono",
                        "boton-soplo",
                        "boton-guitarra",
                        "estela",
                        "piano",
                        "tecla",
                        "boton-grave",
                        "xilofono",
                        "soplo",
                        "llave",
                        "guitarra",
                        "cuerda",
                        "acorde",
                        "acorde-presionado",
                        "percusion-tambor",
                        "percusion-maracas",
                        "percusion-pandero",
                        "cancion-1",
                        "cancion-4",
                        "barra-1",
                        "barra-8"})
    EXPECT_TRUE(arte.Pieza(p)) << p;
  // An exact total, so a sound that is missing or added without updating this sum fails here, even
  // though no sound is looked up by name.
  EXPECT_EQ(arte.sonidos.size(), 3u * Teclas + Cuerdas + Acordes + 2u * Percusiones + 1u);
  for (const char* libro : {"piano", "xilofono", "soplo"}) {
    auto it = arte.canciones.find(libro);
    ASSERT_NE(it, arte.canciones.end()) << libro;
    ASSERT_EQ(it->second.size(), 4u) << libro;
    for (const CancionDeLibro& c : it->second) {
      const auto notas = Cancionero::Leer(c.notas);
      EXPECT_GT(notas.size(), 10u) << c.nombre;
      // Keys are indexed from 0, so with eight of them the highest index allowed is 7. Only this
      // upper bound is checked.
      for (const auto& n : notas) EXPECT_LT(n.tecla, Teclas) << c.nombre;  // within the eight keys
    }
  }
}

// Covers text that isn't JSON and valid JSON whose root is an array instead of an object. Neither
// needs the pack, hence no fixture.
TEST(LeerCancionesTest, AnUnreadableRecordGivesNoBooksAndMissingBooksAreLeftOut) {
  EXPECT_TRUE(LeerCanciones("no json").empty());
  EXPECT_TRUE(LeerCanciones("[1, 2]").empty());
  // The empty soplo list counts as missing, just like the absent xilofono, which leaves piano as
  // the one book.
  const auto libros = LeerCanciones(R"({"piano": [{"nombre": "a", "notas": "1 2"}], "soplo": []})");
  ASSERT_EQ(libros.size(), 1u);
  EXPECT_EQ(libros.at("piano")[0].notas, "1 2");
}

}  // namespace
}  // namespace Fenlora::Instrumentos
