// The wallpaper service and the background's cross-fade, on a small pack written to a temp folder.
#include "shell/home/fondo_pantalla.h"

#include <climits>

#include "platform/io/asset_pack.h"
#include "shell/settings/ventana_configuracion.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::Main {
namespace {

using platform::Object;
using platform::Sprite;

// Names for a complete atlas: numbers 1 to 6, one for each slot that CargarMiniaturas must fill.
// Tests that need gaps, odd names or another order pass their own list to Montar.
std::vector<std::string> Normales() {
  return {"fondo-miniatura-1", "fondo-miniatura-2", "fondo-miniatura-3",
          "fondo-miniatura-4", "fondo-miniatura-5", "fondo-miniatura-6"};
}

// Builds the canvas and counts change events. Montar and Fondo are separate steps, so a test that
// only concerns the stored number can run with no pack and no background. A test that needs a
// picture calls Montar first, since the component takes its wallpaper as soon as Fondo adds it.
class FondoTest : public Testing::UiTest {
 protected:
  FondoTest() {
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    lienzo = platform::Canvas::Create({.name = "Lienzo", .scaleMode = platform::ScaleMode::ConstantPixelSize});
  }

  // Wallpapers 4 x 8 pixels of their own grey (number x 20), except those in faltan; thumbnails
  // 4 x 6 in one atlas, named as given.
  void Montar(const std::vector<std::string>& miniaturas = Normales(), std::vector<int> faltan = {}) {
    namespace fs = std::filesystem;
    fs::path pack = dir / "fondos";
    fs::create_directories(pack / "textures");
    std::string texturas, sprites;
    for (int n = 1; n <= 6; ++n) {
      // A missing wallpaper is left out of both the textures and the sprites of the index, so the
      // lookup by its path finds nothing.
      if (std::find(faltan.begin(), faltan.end(), n) != faltan.end()) continue;
      // The greys run from 20 to 120, so they fit a byte and tell the wallpapers apart: wallpaper
      // 6 is 6 x 20 = 120.
      const auto g = static_cast<unsigned char>(n * 20);
      platform::PixelBuffer img{4, 8, std::vector<platform::Color32>(32, {g, g, g, 255})};
      const std::string archivo = "textures/f" + std::to_string(n) + ".png";
      EXPECT_TRUE(img.SavePng((pack / archivo).string()));
      const std::string ruta = "fondos-pantalla/" + std::string(FondoPantalla::Archivos[n - 1]);
      texturas += "\"" + ruta + "\": {\"file\": \"" + archivo + "\"},";
      // Both strings end in a comma here. The atlas entry added later follows the one in texturas;
      // the one in sprites is cut off before writing.
      sprites += "\"" + ruta + "\": {\"texture\": \"" + ruta + "\", \"rect\": [0, 0, 4, 8]},";
    }
    // Four pixels of width per thumbnail, so six names give 24. An empty list still counts as one,
    // because an image of width 0 could not hold a picture.
    const int ancho = 4 * static_cast<int>(std::max<std::size_t>(miniaturas.size(), 1));
    platform::PixelBuffer atlas{
        ancho, 6, std::vector<platform::Color32>(static_cast<std::size_t>(ancho * 6), {200, 100, 50, 255})};
    EXPECT_TRUE(atlas.SavePng((pack / "textures" / "mini.png").string()));
    const std::string atlasRuta(FondoPantalla::AtlasMiniaturas);
    texturas += "\"" + atlasRuta + "\": {\"file\": \"textures/mini.png\"}";
    std::string lista;
    // Thumbnail i takes the strip that starts at x = 4i: the third name (i = 2) covers x from 8 to
    // 11. The order in lista is the order given, which lets tests shuffle the numbers.
    for (std::size_t i = 0; i < miniaturas.size(); ++i) {
      const std::string ruta = atlasRuta + "/" + miniaturas[i];
      sprites +=
          "\"" + ruta + "\": {\"texture\": \"" + atlasRuta + "\", \"rect\": [" + std::to_string(i * 4) + ", 0, 4, 6]},";
      lista += (i ? ", \"" : "\"") + ruta + "\"";
    }
    // Drops the last comma, which JSON does not allow. It needs at least one wallpaper or
    // thumbnail in the pack, or the string would be empty.
    sprites.pop_back();
    Testing::EscribirTexto(pack / "index.json", R"({"version": 1, "textures": {)" + texturas + R"(}, "sprites": {)" +
                                                    sprites + R"(}, "atlases": {")" + atlasRuta +
                                                    R"(": {"texture": ")" + atlasRuta + R"(", "sprites": [)" + lista +
                                                    "]}}}");
    // Mounting comes last because the images and the index must already be on disk. A failed
    // ASSERT leaves Montar but not the test that called it, so later failures in that test may
    // start here.
    ASSERT_TRUE(platform::Resources::Mount(pack.string()));
  }

  // The home background: a stretched image with the wallpaper component, under the canvas.
  FondoPantalla* Fondo() {
    // The order of creation sets the order of the children: Fondo is child 0 and Iconos child 1. A
    // fade has to slip its object in between, at index 1, to cover the wallpaper and stay below
    // the icons.
    Object* obj = platform::CreateUiObject("Fondo", &lienzo->object());
    auto& rt = platform::EnsureRectTransform(*obj);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    platform::CreateUiObject("Iconos", &lienzo->object());  // drawn above the wallpaper
    return obj->AddComponent<FondoPantalla>();
  }

  // Children named "FondoNuevo" that are not on their way out.
  int Nuevos() const {
    // A finished fade's object may still be among the children in the same frame, already marked
    // for destruction. Counting it would give 2 right after a second change.
    int n = 0;
    for (Object* o : lienzo->object().children())
      if (o->name() == "FondoNuevo" && !o->destroyRequested()) ++n;
    return n;
  }

  // Asks the store by path, so comparing with the result shows whether a picture is the very
  // texture the store holds, not just an equal one. The number must be 1 to 6, as it indexes
  // Archivos at numero - 1.
  static platform::Texture TexturaDe(int numero) {
    return platform::Resources::LoadSprite("fondos-pantalla/" + std::string(FondoPantalla::Archivos[numero - 1]))
        .texture();
  }

  int eventos = 0;
  int ultimo = 0;
  // Initialised before the constructor body runs, so it is already listening when h.Restart() is
  // called. It stands after the two counters because its callback writes to them.
  platform::Subscription oido = FondoPantalla::alCambiar.Subscribe([this](int n) {
    ++eventos;
    ultimo = n;
  });
};

TEST_F(FondoTest, StoredValueReadsAsSixWhenAbsentOrOutOfRange) {
  EXPECT_EQ(FondoPantalla::Actual(), 6);  // absent
  // Covers both sides of each limit (0 and 1, 6 and 7) and a negative. The values are written
  // straight to the preferences because Cambiar would refuse the invalid ones.
  const std::pair<int, int> casos[] = {{0, 6}, {7, 6}, {-3, 6}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  for (auto [guardado, leido] : casos) {
    platform::Preferences::SetInt(FondoPantalla::Clave, guardado);
    EXPECT_EQ(FondoPantalla::Actual(), leido) << guardado;
  }
  // A stored 7 reads as 6, so choosing 6 is no change: nothing stored, no event.
  platform::Preferences::SetInt(FondoPantalla::Clave, 7);
  FondoPantalla::Cambiar(6);
  EXPECT_EQ(platform::Preferences::GetInt(FondoPantalla::Clave), 7);
  EXPECT_EQ(eventos, 0);
}

TEST_F(FondoTest, InvalidOrCurrentNumberChangesNothing) {
  // With nothing stored the current number reads as 6, so 6 is refused as no change and the other
  // three as out of range.
  for (int n : {0, -1, 7, 6}) FondoPantalla::Cambiar(n);
  EXPECT_EQ(eventos, 0);
  EXPECT_FALSE(platform::Preferences::HasKey(FondoPantalla::Clave));
  EXPECT_FALSE(std::filesystem::exists(platform::Preferences::File()));
}

TEST_F(FondoTest, ChangeStoresSavesRaisesOnceAndCrossFadesThroughOneFondoNuevo) {
  Montar();
  FondoPantalla* fondo = Fondo();
  platform::Image* img = fondo->imagen.Get();
  ASSERT_TRUE(img);
  EXPECT_EQ(img->sprite().texture(), TexturaDe(6));
  EXPECT_EQ(fondo->puesto, img->sprite());
  // The wallpapers are 4 x 8, so width over height is 0.5.
  EXPECT_FLOAT_EQ(fondo->ajuste->aspectRatio(), 0.5f);
  // This handle keeps the old texture observable after the swap. It is the one holder the use
  // count at the end allows for.
  platform::Texture vieja = img->sprite().texture();
  h.Frames(1);

  FondoPantalla::Cambiar(2);
  EXPECT_EQ(eventos, 1);
  EXPECT_EQ(ultimo, 2);
  // Read from the file straight after the call, with no frame in between: the change is saved at
  // once, not at some later flush.
  EXPECT_NE(ArchivoPreferencias().find("\"fondo-pantalla\": 2"), std::string::npos) << ArchivoPreferencias();
  // Right above the background, covering it, not catching touches, transparent at first.
  ASSERT_EQ(Nuevos(), 1);
  Object* nuevo = lienzo->object().child(1);
  ASSERT_EQ(nuevo->name(), "FondoNuevo");
  auto* nuevaImg = nuevo->GetComponent<platform::Image>();
  EXPECT_FALSE(nuevaImg->raycastTarget());
  EXPECT_FLOAT_EQ(nuevaImg->color().a, 0);
  EXPECT_EQ(nuevo->GetComponent<platform::AspectRatioFitter>()->aspectMode(),
            platform::AspectRatioFitter::AspectMode::EnvelopeParent);
  EXPECT_EQ(fondo->entrando.texture(), TexturaDe(2));

  // Somewhere in mid-fade. The wide bounds leave room for the easing curve and the frame step.
  h.Advance(0.2);
  EXPECT_GT(nuevaImg->color().a, 0.2f);
  EXPECT_LT(nuevaImg->color().a, 0.8f);
  // 0.45 s in all, by which time the fade has ended and its object is really gone, not merely
  // marked.
  h.Advance(0.25);
  EXPECT_EQ(Nuevos(), 0);
  EXPECT_EQ(lienzo->object().FindChild("FondoNuevo"), nullptr);
  EXPECT_EQ(img->sprite().texture(), TexturaDe(2));
  EXPECT_EQ(fondo->puesto, img->sprite());
  EXPECT_FALSE(fondo->entrando);
  EXPECT_EQ(eventos, 1);
  // Nothing but this test holds the replaced wallpaper any more: its memory goes with it.
  EXPECT_EQ(vieja.useCount(), 1);
}

TEST_F(FondoTest, TwoChangesInsideOneFadeKeepOneFondoNuevoAndReleaseTheFirst) {
  Montar();
  FondoPantalla* fondo = Fondo();
  platform::Texture seis = fondo->puesto.texture();
  FondoPantalla::Cambiar(2);
  // Taken while the fade runs, because entrando is emptied when it ends.
  platform::Texture dos = fondo->entrando.texture();
  h.Advance(0.1);
  FondoPantalla::Cambiar(3);
  // The first fade was finished at once: the background shows 2 and only the fade to 3 runs.
  EXPECT_EQ(Nuevos(), 1);
  EXPECT_EQ(fondo->imagen->sprite().texture(), dos);
  EXPECT_EQ(fondo->entrando.texture(), TexturaDe(3));
  // Checked after every frame, so a second object that appears briefly would be caught too. The
  // thirty frames also let the fade to 3 finish.
  for (int i = 0; i < 30; ++i) {
    h.Frames(1);
    EXPECT_LE(Nuevos(), 1);
  }
  EXPECT_EQ(Nuevos(), 0);
  EXPECT_EQ(fondo->imagen->sprite().texture(), TexturaDe(3));
  EXPECT_EQ(seis.useCount(), 1);
  EXPECT_EQ(dos.useCount(), 1);
}

// Back to the wallpaper that is still shown while the fade away from it runs: the incoming
// picture must stay loaded (the store keeps the very same texture).
TEST_F(FondoTest, SwitchingBackInsideOneFadeKeepsTheIncomingTexture) {
  Montar();
  FondoPantalla* fondo = Fondo();
  platform::Texture seis = fondo->puesto.texture();
  FondoPantalla::Cambiar(2);
  h.Advance(0.1);
  // Finishing the fade to 2 lets go of wallpaper 6, which is also the one now coming in. The
  // release must not unload it.
  FondoPantalla::Cambiar(6);
  h.Advance(0.5);
  EXPECT_EQ(Nuevos(), 0);
  // Compared with the handle taken at the start, so a reloaded copy of the same file would fail.
  EXPECT_EQ(fondo->imagen->sprite().texture(), seis);
  EXPECT_FALSE(seis.released());
  EXPECT_EQ(TexturaDe(6), seis);
  EXPECT_EQ(seis.ReadPixels().At(1, 1), (platform::Color32{120, 120, 120, 255}));
}

TEST_F(FondoTest, MissingWallpaperWarnsAndKeepsThePicture) {
  Montar(Normales(), {3});
  FondoPantalla* fondo = Fondo();
  const Sprite antes = fondo->imagen->sprite();
  FondoPantalla::Cambiar(3);
  EXPECT_TRUE(
      h.Logged(platform::LogLevel::Warning, "[Fondo] No está fondos-pantalla/MAINSCENE-fondo-3-copos-morados."));
  EXPECT_EQ(Nuevos(), 0);
  EXPECT_EQ(fondo->imagen->sprite(), antes);
  EXPECT_EQ(FondoPantalla::Actual(), 3);  // the choice is stored all the same
  // Archivos has no entry for 0 or 7, so the number has to be checked before it is used as an
  // index.
  EXPECT_FALSE(FondoPantalla::Cargar(0));
  EXPECT_FALSE(FondoPantalla::Cargar(7));
}

TEST_F(FondoTest, ThumbnailNumberComesFromTheDigitsAfterTheMarker) {
  // The rules in the table: the first marker counts and its case matters, leading zeros are
  // skipped, reading stops at the first non-digit, no digits gives 0, and a number too large for
  // an int stays at INT_MAX instead of wrapping round.
  const std::pair<const char*, int> casos[] = {{"fondo-miniatura-3", 3},
                                               {"miniatura-03", 3},
                                               {"x-miniatura-0004-b", 4},
                                               {"miniatura-12x", 12},
                                               {"miniatura-", 0},
                                               {"miniatura-x1", 0},
                                               {"fondo-3", 0},
                                               {"Miniatura-3", 0},
                                               {"a-miniatura-2-miniatura-5", 2},
                                               {"miniatura-99999999999999", INT_MAX},
                                               {"miniatura-2147483648", INT_MAX},
                                               {"miniatura-2147483647", INT_MAX}};
  for (auto [nombre, numero] : casos) EXPECT_EQ(FondoPantalla::NumeroDeMiniatura(nombre), numero) << nombre;
}

TEST_F(FondoTest, ThumbnailsLandInTheirSlotsWhateverTheOrderAndZeros) {
  // The numbers read are 6, 3, 3, 2, 1, 5, 4, 9 and INT_MAX. Number n goes to slot n - 1, and the
  // last two have no slot and are passed over.
  Montar({"miniatura-06", "x-miniatura-3", "fondo-miniatura-003", "miniatura-2", "miniatura-01", "miniatura-5",
          "miniatura-0004", "miniatura-9", "miniatura-99999999999999"});
  auto minis = FondoPantalla::CargarMiniaturas();
  ASSERT_TRUE(minis);
  ASSERT_EQ(minis->size(), 6u);
  // A later sprite with the same number replaces an earlier one.
  const char* esperados[] = {"miniatura-01",   "miniatura-2", "fondo-miniatura-003",
                             "miniatura-0004", "miniatura-5", "miniatura-06"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ((*minis)[static_cast<std::size_t>(i)].name(), esperados[i]) << i;
  ASSERT_TRUE(FondoPantalla::miniaturasCargadas);
  platform::Texture atlas = (*minis)[0].texture();
  // The returned list holds sprites of the atlas as well, so it must go before the count below can
  // fall to 1.
  minis.reset();
  FondoPantalla::DescargarMiniaturas();
  EXPECT_FALSE(FondoPantalla::miniaturasCargadas);
  EXPECT_EQ(atlas.useCount(), 1);
}

TEST_F(FondoTest, MissingThumbnailWarnsForTheFirstGapAndHoldsNothing) {
  // Numbers 4 and 6 are both missing, so the checks below can tell that the search stops at the
  // first gap.
  Montar({"miniatura-1", "miniatura-2", "miniatura-3", "miniatura-5"});
  platform::Texture atlas = platform::Resources::LoadTexture(FondoPantalla::AtlasMiniaturas);
  EXPECT_FALSE(FondoPantalla::CargarMiniaturas());
  EXPECT_TRUE(h.Logged(platform::LogLevel::Warning,
                       "[Fondo] Falta la miniatura 4 en fondos-pantalla/miniaturas/fondos-miniaturas: no sale la "
                       "sección de fondos."));
  EXPECT_FALSE(h.Logged("[Fondo] Falta la miniatura 6"));
  EXPECT_FALSE(FondoPantalla::miniaturasCargadas);
  // The thumbnails that were found must not stay held after the failure; the test's own handle is
  // the one left.
  EXPECT_EQ(atlas.useCount(), 1);
}

TEST_F(FondoTest, AdapterIsHandedToTheSettingsWindowAtEngineStart) {
  Montar();
  auto fondos = Config::VentanaConfiguracion::Fondos;
  ASSERT_TRUE(fondos);
  EXPECT_NE(dynamic_cast<FondoPantalla::FondosParaConfiguracion*>(fondos.get()), nullptr);
  EXPECT_EQ(fondos->Actual(), 6);
  // Goes through the same change as Cambiar, hence the one event counted below.
  fondos->Elegir(4);
  EXPECT_EQ(FondoPantalla::Actual(), 4);
  EXPECT_EQ(eventos, 1);
  EXPECT_TRUE(fondos->CargarMiniaturas());
  EXPECT_TRUE(FondoPantalla::miniaturasCargadas);
  fondos->DescargarMiniaturas();
  EXPECT_FALSE(FondoPantalla::miniaturasCargadas);
  h.Restart();
  EXPECT_NE(Config::VentanaConfiguracion::Fondos, fondos);  // a fresh adapter every engine start
}

// Destroying the background lets the store forget its wallpaper, while another image that still
// shows the same picture keeps it drawn.
TEST_F(FondoTest, DestroyReleasesItsWallpaperButNotWhatTheSceneStillShows) {
  Montar();
  FondoPantalla* fondo = Fondo();
  // A copy of the sprite, taken before the change, so that another image can show it after the
  // background has gone.
  const Sprite seis = fondo->puesto;
  FondoPantalla::Cambiar(1);
  h.Advance(0.1);
  platform::Image* otra = Imagen("Otra", {10, 10}, {10, 10});
  otra->SetSprite(seis);
  Object::Destroy(&fondo->object());
  // Destroy is a request; the frames let it be carried out, along with the fade object's.
  h.Frames(2);
  // Archivos[5] is wallpaper 6. Loading it again gives a different sprite, which shows that the
  // store had dropped its entry.
  EXPECT_NE(platform::Resources::LoadSprite("fondos-pantalla/" + std::string(FondoPantalla::Archivos[5])), seis);
  EXPECT_FALSE(seis.texture().released());
  EXPECT_EQ(otra->sprite(), seis);
  EXPECT_EQ(lienzo->object().FindChild("FondoNuevo"), nullptr);  // went with the fade
}

TEST_F(FondoTest, DisablingMidFadeEndsOnTheNewPictureAndStopsListening) {
  Montar();
  FondoPantalla* fondo = Fondo();
  FondoPantalla::Cambiar(4);
  h.Advance(0.1);
  // No frame follows before the checks, so disabling has to complete the fade itself: the new
  // picture in place, fully opaque, and the extra object gone.
  fondo->SetEnabled(false);
  EXPECT_EQ(Nuevos(), 0);
  EXPECT_EQ(fondo->imagen->sprite().texture(), TexturaDe(4));
  EXPECT_FLOAT_EQ(fondo->imagen->color().a, 1);
  FondoPantalla::Cambiar(5);
  EXPECT_EQ(Nuevos(), 0);
  EXPECT_EQ(fondo->imagen->sprite().texture(), TexturaDe(4));
}

}  // namespace
}  // namespace Fenlora::Main
