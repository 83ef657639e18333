// The salon controller's photo and album screens through its hooks: the photo's ad pause and
// Next, the album from the photo, the back rule on the album, and a new hand.
#include <gtest/gtest.h>

#include "shell/ui/ventana_borrar.h"
#include "tests/nail_salon/escena_prueba.h"

namespace Fenlora::Unas {
namespace {

using Pantalla = UnasJuego::Pantalla;

class FotosTest : public Testing::EscenaTest {
 protected:
  // Screens of plain objects and hooks that count what the salon asked for.
  void Enganchar() {
    foto = platform::Object::Create("FotoPrueba");
    album = platform::Object::Create("AlbumPrueba");
    UnasJuego::Fotos& f = juego->fotos;
    f.foto = foto;
    f.album = album;
    f.abrirFoto = [this](bool tomar) { fotosPedidas += tomar; };
    f.cerrarFoto = [this] { ++cierres; };
    f.tomando = [this] { return tomando; };
    f.abrirAlbum = [this] { ++albumes; };
    f.cerrarAlbum = [this] { ++cierresAlbum; };
    f.cerrarVisor = [this] {
      const bool habia = visor;
      visor = false;
      return habia;
    };
  }
  platform::Object* foto = nullptr;
  platform::Object* album = nullptr;
  int fotosPedidas = 0, cierres = 0, albumes = 0, cierresAlbum = 0;
  bool tomando = true, visor = true;
};

TEST_F(FotosTest, ThePhotoHidesNextUntilSavedOffersAPauseAfterTwoAndAHalfSecondsAndNextOpensTheAlbum) {
  Empezar(true);
  Enganchar();
  juego->AbrirFoto();
  EXPECT_EQ(juego->Actual(), Pantalla::Foto);
  EXPECT_EQ(fotosPedidas, 1);
  EXPECT_TRUE(foto->activeSelf());
  EXPECT_FALSE(mano->object().activeSelf());
  EXPECT_FALSE(juego->botonSiguiente->object().activeSelf());  // a photo is being taken
  h.Advance(2.4);
  EXPECT_EQ(Oportunidades(), 0);
  h.Advance(0.2);
  EXPECT_EQ(Oportunidades(), 1);
  tomando = false;
  juego->FotoGuardada();
  EXPECT_TRUE(juego->botonSiguiente->object().activeSelf());
  h.Advance(0.35);
  EXPECT_NEAR(juego->botonSiguiente->transform().localScale().x, 1.25f, 0.02f);
  ASSERT_TRUE(Tocar("Siguiente"));
  EXPECT_EQ(juego->Actual(), Pantalla::Album);
  EXPECT_EQ(cierres, 1);
  EXPECT_EQ(albumes, 1);
  EXPECT_FALSE(foto->activeSelf());
  EXPECT_TRUE(album->activeSelf());
  // A new hand from the album: the scale of Next is back to rest, the designs are empty.
  D(0).pintado = true;
  juego->NuevaMano();
  EXPECT_EQ(cierresAlbum, 1);
  EXPECT_EQ(juego->Actual(), Pantalla::Mano);
  EXPECT_FALSE(D(0).HayAlgo());
  EXPECT_EQ(juego->botonSiguiente->transform().localScale(), UnasJuego::EscalaSiguiente);
}

TEST_F(FotosTest, LeavingThePhotoBeforeTwoAndAHalfSecondsOffersNoPause) {
  Empezar(true);
  Enganchar();
  juego->AbrirFoto();
  h.Advance(1);
  juego->OtraVez();
  h.Advance(2);
  EXPECT_EQ(Oportunidades(), 0);
  EXPECT_EQ(juego->Actual(), Pantalla::Mano);
}

TEST_F(FotosTest, BackOnTheAlbumClosesTheDialogThenTheViewerThenLeaves) {
  Empezar();
  Enganchar();
  juego->AbrirAlbum();
  ASSERT_EQ(juego->Actual(), Pantalla::Album);
  UI::VentanaBorrar::Abrir(&juego->botonCasa->transform(), [] {});
  h.Frames(2);
  ASSERT_TRUE(UI::VentanaBorrar::Abierta());
  EXPECT_TRUE(juego->Atras());
  h.Advance(1.5);
  EXPECT_FALSE(UI::VentanaBorrar::Abierta());
  EXPECT_TRUE(visor);  // only the dialog closed
  EXPECT_TRUE(juego->Atras());
  EXPECT_FALSE(visor);
  EXPECT_FALSE(juego->Atras());
}

TEST_F(FotosTest, WithPhotosInTheAlbumTheSalonOpensOnTheAlbum) {
  // The hooks are in place before the controller's first frame.
  platform::Scenes::Register(std::string(NombreEscena), [this] {
    AdmobManager::Place();
    Armar(arte);
    juego = platform::Object::FindAnywhere(std::string(NombreEscena))->GetComponent<UnasJuego>();
    Enganchar();
    juego->fotos.hayFotos = [] { return true; };
  });
  Empezar();
  EXPECT_EQ(juego->Actual(), Pantalla::Album);
  EXPECT_EQ(albumes, 1);
  EXPECT_TRUE(juego->botonCasa->object().activeSelf());
  EXPECT_FALSE(juego->botonSiguiente->object().activeSelf());
}

}  // namespace
}  // namespace Fenlora::Unas
