// The photo and album screens in the salon scene: the salon opens on the album when it holds a
// photo, the back key steps back through the delete dialog, the viewer and then the scene, and the
// album's new-hand card brings a fresh dirty hand.
#include <gtest/gtest.h>

#include "nail_salon/album_fotos.h"
#include "nail_salon/album_unas.h"
#include "platform/io/data_folder.h"
#include "platform/io/png.h"
#include "shell/ui/ventana_borrar.h"
#include "tests/nail_salon/escena_prueba.h"

namespace Fenlora::Unas {
namespace {

using Pantalla = UnasJuego::Pantalla;

class FotosEscenaTest : public Testing::EscenaTest {
 protected:
  AlbumUnas* Album() const { return juego->fotos.album->GetComponent<AlbumUnas>(); }
};

TEST_F(FotosEscenaTest, WithoutPhotosTheSalonOpensOnTheHand) {
  Empezar();
  EXPECT_EQ(juego->Actual(), Pantalla::Mano);
  EXPECT_FALSE(juego->fotos.album->activeSelf());
  EXPECT_FALSE(juego->fotos.foto->activeSelf());
}

TEST_F(FotosEscenaTest, BackStepsThroughTheDialogTheViewerAndThenTheScene) {
  ASSERT_TRUE(AlbumFotos::Guardar(std::vector<std::uint8_t>{1}, {}));
  // A real photo to open: the album reads PNGs.
  const auto lista = AlbumFotos::Lista();
  platform::PngImage img{4, 4, std::vector<std::uint8_t>(64, 200)};
  ASSERT_TRUE(platform::DataFolder::WriteFile(lista[0], *platform::EncodePng(img)));
  Empezar();
  ASSERT_EQ(juego->Actual(), Pantalla::Album);
  h.Advance(1);
  Album()->Ver(0);
  ASSERT_TRUE(Album()->VisorAbierto());
  Album()->PedirBorrar();
  ASSERT_TRUE(UI::VentanaBorrar::Abierta());
  h.PressBack();  // the dialog only
  h.Advance(1);
  EXPECT_FALSE(UI::VentanaBorrar::Abierta());
  EXPECT_TRUE(Album()->VisorAbierto());
  EXPECT_EQ(AlbumFotos::Lista().size(), 1u);
  h.PressBack();  // the viewer
  EXPECT_FALSE(Album()->VisorAbierto());
  EXPECT_EQ(platform::Scenes::Current(), std::string(NombreEscena));
  h.PressBack();  // the scene
  h.Advance(3);
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

TEST_F(FotosEscenaTest, TheNewHandCardBringsAFreshDirtyHand) {
  ASSERT_TRUE(AlbumFotos::Guardar(std::vector<std::uint8_t>{1}, {}));
  Empezar();
  ASSERT_EQ(juego->Actual(), Pantalla::Album);
  h.Advance(1);
  ASSERT_TRUE(Tocar("Album/Desliza/Lista/Nueva"));
  EXPECT_EQ(juego->Actual(), Pantalla::Mano);
  EXPECT_EQ(mano->PasoActual(), ManoUnas::PasoLimpiar);
  int sucias = 0;
  for (const auto& s : mano->manchas) sucias += s.activo ? 1 : 0;
  EXPECT_EQ(sucias, 6);
  EXPECT_FALSE(juego->fotos.album->activeSelf());
}

}  // namespace
}  // namespace Fenlora::Unas
