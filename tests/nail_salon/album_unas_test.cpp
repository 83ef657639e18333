// The album screen: cards in their slots for none, some and nine photos, the new-hand card, a
// card without a thumbnail, the viewer with the frame's hole, and deleting through the dialog.
#include "nail_salon/album_unas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "nail_salon/album_fotos.h"
#include "platform/core/device.h"
#include "platform/io/data_folder.h"
#include "platform/io/png.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_testing.h"
#include "shell/ui/ventana_borrar.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Unas {
namespace {

namespace fs = std::filesystem;
namespace UiTesting = platform::UiTesting;

// The value lands in byte 1 of a pixel, its green; red, blue and alpha keep the 255 they were
// filled with.
std::vector<std::uint8_t> Png(int w, int h, std::uint8_t rojo) {
  platform::PngImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255)};
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i + 1] = rojo;
  return *platform::EncodePng(img);
}

// Builds the album on a fresh canvas and counts its callbacks in actividades and nuevas. A test
// saves photos first, then calls Construir and Abrir, because the cards are filled from the files
// present when Abrir runs. The destructor releases the clock that Fotos pins.
class AlbumUnasTest : public Fenlora::Testing::ShellTest {
 protected:
  AlbumUnasTest() {
    platform::Device::SetScreenSize(621, 1344);
    canvas = platform::Canvas::Create({.name = "UI"});
  }
  ~AlbumUnasTest() override { platform::Device::ClearClock(); }

  AlbumUnas* Construir(platform::Sprite marco = {}, platform::Vec2 pos = {}, platform::Vec2 tam = {}) {
    album = ConstruirAlbum(&canvas->object(), nullptr, std::move(marco), pos, tam);
    album->actividad = [this] { ++actividades; };
    album->nuevaMano = [this] { ++nuevas; };
    h.Frames(1);
    return album;
  }
  // n photos saved a minute apart, each with its thumbnail.
  void Fotos(int n) {
    // The loop index is the minute, so the last photo saved is the newest and comes first in the
    // list. The photo is 12 wide and its thumbnail 4, which later shows which one was loaded.
    for (int i = 0; i < n; ++i) {
      platform::Device::SetClock({2026, 12, 27, 22, i, 0, 0});
      ASSERT_TRUE(AlbumFotos::Guardar(Png(12, 16, 10), Png(4, 4, 200)));
    }
  }
  // The active children of the list with that name, by slot.
  std::vector<platform::Object*> Activas(std::string_view nombre) const {
    std::vector<platform::Object*> out;
    // Spare cards are hidden rather than removed, and an object marked for destruction can stay
    // among the children until a later frame, so both are skipped.
    for (platform::Object* o : album->lista->children())
      if (o->name() == nombre && o->activeSelf() && !o->destroyRequested()) out.push_back(o);
    return out;
  }
  static platform::Vec2 Pos(platform::Object* o) { return platform::RectOf(o)->anchoredPosition(); }

  platform::Canvas* canvas = nullptr;
  AlbumUnas* album = nullptr;
  int actividades = 0, nuevas = 0;
};

TEST(AlbumUnasLugares, ThreeBySlotsFromTheTopCentre) {
  // Columns are 364 apart and rows 424, counted from the top row at -230. Slot 4 is row 1, column
  // 1: (0, -230 - 424) = (0, -654); slot 8 is row 2, column 2: (364, -230 - 848) = (364, -1078).
  const std::pair<int, platform::Vec2> casos[] = {
      {0, {-364, -230}}, {1, {0, -230}}, {2, {364, -230}}, {4, {0, -654}}, {8, {364, -1078}}};
  for (const auto& [i, p] : casos) EXPECT_EQ(AlbumUnas::Lugar(i), p) << i;
}

TEST_F(AlbumUnasTest, NoPhotosGiveTheNewHandCardAndEightEmptyOnes) {
  Construir()->Abrir();
  ASSERT_EQ(Activas("Nueva").size(), 1u);
  EXPECT_EQ(Pos(Activas("Nueva")[0]), AlbumUnas::Lugar(0));
  EXPECT_EQ(Activas("Vacia").size(), 8u);
  EXPECT_TRUE(Activas("tarjeta").empty());
  // The list keeps room for three rows even with no photos: the last row's centre is 1078 down,
  // and 234 more reach its end.
  EXPECT_EQ(platform::RectOf(album->lista.Get())->sizeDelta().y, 1312);
  EXPECT_FALSE(album->VisorAbierto());
}

TEST_F(AlbumUnasTest, FourPhotosFillSlotsZeroToThreeNewestFirst) {
  Fotos(4);
  Construir()->Abrir();
  const auto tarjetas = Activas("tarjeta");
  ASSERT_EQ(tarjetas.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Pos(tarjetas[k]), AlbumUnas::Lugar(k));
  EXPECT_EQ(album->cartas[0].ruta, AlbumFotos::Lista()[0]);
  EXPECT_TRUE(album->cartas[0].textura);
  EXPECT_EQ(album->cartas[0].mini->color().a, 1);
  EXPECT_EQ(Pos(Activas("Nueva").at(0)), AlbumUnas::Lugar(4));
  const auto vacias = Activas("Vacia");
  ASSERT_EQ(vacias.size(), 4u);
  EXPECT_EQ(Pos(vacias[0]), AlbumUnas::Lugar(5));
  // Every card enters from scale 0, the later slots later.
  EXPECT_EQ(tarjetas[0]->transform().localScale().x, 0);
  // No time had passed since Abrir, so the entrance was still at its start; one second is enough
  // for the last slots to finish too.
  h.Advance(1);
  EXPECT_FLOAT_EQ(tarjetas[3]->transform().localScale().x, 1);
  EXPECT_FLOAT_EQ(vacias[3]->transform().localScale().x, 1);
}

TEST_F(AlbumUnasTest, NinePhotosLeaveNoNewHandCardAndCardsAreReused) {
  Fotos(9);
  Construir()->Abrir();
  EXPECT_EQ(Activas("tarjeta").size(), 9u);
  EXPECT_TRUE(Activas("Nueva").empty());
  EXPECT_TRUE(Activas("Vacia").empty());
  // Listing again keeps the same nine cards.
  const platform::Object* primera = album->cartas[0].raiz.Get();
  // The pointer kept above must not change here, which tells a reused card from a rebuilt one.
  album->Abrir();
  h.Frames(1);
  EXPECT_EQ(album->cartas.size(), 9u);
  EXPECT_EQ(album->cartas[0].raiz.Get(), primera);
  // Fewer photos later: the spare cards hide.
  AlbumFotos::Borrar(AlbumFotos::Lista()[0]);
  album->Abrir();
  h.Frames(1);
  EXPECT_EQ(Activas("tarjeta").size(), 8u);
  EXPECT_EQ(Pos(Activas("Nueva").at(0)), AlbumUnas::Lugar(8));
}

TEST_F(AlbumUnasTest, TheNewHandCardStartsANewHand) {
  Construir()->Abrir();
  // The cards enter from scale 0, so the tap waits until the card has its full size.
  h.Advance(1);
  ASSERT_TRUE(UiTesting::TapObject(*Activas("Nueva").at(0)));
  EXPECT_EQ(nuevas, 1);
}

TEST_F(AlbumUnasTest, ACardWithoutItsThumbnailIsClearAndStillOpens) {
  Fotos(1);
  const std::string ruta = AlbumFotos::Lista()[0];
  fs::remove(fs::path(platform::DataFolder::Root()) / AlbumFotos::MiniDe(ruta));
  Construir()->Abrir();
  EXPECT_FALSE(album->cartas[0].textura);
  EXPECT_EQ(album->cartas[0].mini->color().a, 0);
  h.Advance(1);
  ASSERT_TRUE(UiTesting::TapObject(*Activas("tarjeta").at(0)));
  EXPECT_TRUE(album->VisorAbierto());
  EXPECT_EQ(album->verRuta, ruta);
  // 12 is the photo's width; a thumbnail would give 4.
  EXPECT_EQ(album->visorFoto->texture().width(), 12);
  EXPECT_FALSE(album->titulo->activeSelf());
  EXPECT_GE(actividades, 1);
}

TEST_F(AlbumUnasTest, AnUnreadablePhotoDoesNotOpen) {
  Fotos(1);
  const std::string ruta = AlbumFotos::Lista()[0];
  // Only the photo is overwritten. Its name still puts it in the list, and the failure shows when
  // Ver tries to load it.
  ASSERT_TRUE(platform::DataFolder::WriteFile(ruta, "roto"));
  Construir()->Abrir();
  album->Ver(0);
  EXPECT_FALSE(album->VisorAbierto());
  album->Ver(5);  // an unused card
  EXPECT_FALSE(album->VisorAbierto());
}

TEST_F(AlbumUnasTest, ClosingTheViewerTellsWhetherItWasOpen) {
  Fotos(2);
  Construir()->Abrir();
  // The result says whether this call closed something: false before a photo is open, true once,
  // then false again.
  EXPECT_FALSE(album->CerrarVisor());
  album->Ver(1);
  ASSERT_TRUE(album->VisorAbierto());
  EXPECT_TRUE(album->CerrarVisor());
  EXPECT_FALSE(album->VisorAbierto());
  EXPECT_TRUE(album->titulo->activeSelf());
  // Closing also lets go of the large texture, both in the image and in grande, and forgets the
  // path.
  EXPECT_FALSE(album->visorFoto->texture());
  EXPECT_FALSE(album->grande);
  EXPECT_TRUE(album->verRuta.empty());
  EXPECT_FALSE(album->CerrarVisor());
  // The close button does it too, with its sound.
  album->Ver(0);
  h.Advance(0.5);
  ASSERT_TRUE(UiTesting::TapObject(*album->botonCerrar.Get()));
  EXPECT_FALSE(album->VisorAbierto());
}

TEST_F(AlbumUnasTest, DeletingTheOnlyPhotoThroughTheDialog) {
  Fotos(1);
  Construir()->Abrir();
  album->Ver(0);
  h.Advance(0.5);
  // Asking only opens the dialog; the file goes when Aceptar is tapped, after the dialog has had a
  // second to come in.
  album->PedirBorrar();
  ASSERT_TRUE(UI::VentanaBorrar::Abierta());
  h.Advance(1);
  ASSERT_TRUE(UiTesting::TapObject(*UI::VentanaBorrar::Actual()->caja()->FindChild("Aceptar")));
  h.Frames(1);
  EXPECT_TRUE(AlbumFotos::Lista().empty());
  EXPECT_FALSE(fs::exists(fs::path(platform::DataFolder::Root()) / "album-unas" / "x"));
  EXPECT_FALSE(album->VisorAbierto());
  EXPECT_TRUE(Activas("tarjeta").empty());
  EXPECT_EQ(Pos(Activas("Nueva").at(0)), AlbumUnas::Lugar(0));
  EXPECT_EQ(Activas("Vacia").size(), 8u);
}

TEST_F(AlbumUnasTest, TheDialogClosesWithoutDeletingAndNoPhotoMeansNoDialog) {
  Fotos(1);
  Construir()->Abrir();
  album->PedirBorrar();  // nothing open
  EXPECT_FALSE(UI::VentanaBorrar::Abierta());
  album->Ver(0);
  album->PedirBorrar();
  ASSERT_TRUE(UI::VentanaBorrar::Abierta());
  EXPECT_TRUE(UI::VentanaBorrar::CerrarAbierta());
  // Two seconds cover a late effect of the closing dialog: the photo must still be there and its
  // viewer open.
  h.Advance(2);
  EXPECT_EQ(AlbumFotos::Lista().size(), 1u);
  EXPECT_TRUE(album->VisorAbierto());
}

TEST_F(AlbumUnasTest, TheViewerShowsOnlyTheFramesHole) {
  // The frame's own 4 x 4 size plays no part in the figures below, which come from the hole's
  // centre and size on a 601 x 857 canvas.
  platform::PixelBuffer px{4, 4, std::vector<platform::Color32>(16, platform::Color32{255, 255, 255, 255})};
  platform::Sprite marco = platform::Sprite::FromTexture(platform::Texture::Create(px), "marco");
  Construir(marco, {0, 40}, {500, 700});
  // ((0, 40) - (250, 350) + (300.5, 428.5)) / (601, 857) and (500, 700) / (601, 857).
  const platform::Rect uv = album->visorFoto->uvRect();
  // The hole's lower left corner, worked out: 0 - 250 + 300.5 = 50.5 across and 40 - 350 + 428.5 =
  // 118.5 up.
  EXPECT_NEAR(uv.x, 50.5f / 601, 1e-5);
  EXPECT_NEAR(uv.y, 118.5f / 857, 1e-5);
  EXPECT_NEAR(uv.width, 500.0f / 601, 1e-5);
  EXPECT_NEAR(uv.height, 700.0f / 857, 1e-5);
  platform::RectTransform* rt = platform::RectOf(&album->visorFoto->object());
  // Canvas units are shown 1.85 times larger: 500 gives 925 and 700 gives 1295. The hole's centre
  // is 40 up, so 40 x 1.85 = 74 is added to a base of 100, giving 174.
  EXPECT_NEAR(rt->sizeDelta().x, 925, 1e-3);
  EXPECT_NEAR(rt->sizeDelta().y, 1295, 1e-3);
  EXPECT_NEAR(rt->anchoredPosition().y, 174, 1e-3);
  platform::Object* m = album->visorFoto->object().FindChild("Marco");
  ASSERT_TRUE(m);
  // The whole frame is 601 x 1.85 = 1111.85 wide. It is a child of the photo, so -74 takes back
  // the hole's offset and leaves the frame centred at 100.
  EXPECT_NEAR(platform::RectOf(m)->sizeDelta().x, 1111.85f, 1e-3);
  EXPECT_NEAR(platform::RectOf(m)->anchoredPosition().y, -74, 1e-3);
  // Without a frame the whole photo shows at the frame canvas's size.
  platform::Object::Destroy(&album->object());
  // Lets the destruction finish before a second album is built on the same canvas.
  h.Frames(1);
  Construir();
  EXPECT_EQ(album->visorFoto->uvRect(), (platform::Rect{0, 0, 1, 1}));
  EXPECT_NEAR(platform::RectOf(&album->visorFoto->object())->sizeDelta().y, 1585.45f, 1e-3);
}

TEST_F(AlbumUnasTest, TitleAndDeleteButtonAreBuiltWhenItWakes) {
  Construir();
  platform::Object* t = album->titulo.Get();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->name(), "Titulo");
  EXPECT_EQ(t->GetComponent<platform::Text>()->text(), "My nails");
  EXPECT_EQ(platform::RectOf(t)->anchoredPosition(), AlbumUnas::TituloPorDefecto);
  EXPECT_EQ(platform::RectOf(t)->sizeDelta(), (platform::Vec2{1000, 180}));
  platform::RectTransform* b = platform::RectOf(&album->visorBorrar->object());
  EXPECT_EQ(b->anchoredPosition(), (platform::Vec2{0, -850}));
  EXPECT_EQ(b->sizeDelta(), (platform::Vec2{240, 240}));
  EXPECT_FALSE(album->visor->activeSelf());
}

}  // namespace
}  // namespace Fenlora::Unas
