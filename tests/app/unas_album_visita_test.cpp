// A visit to the nail salon's care steps, photo and album through the headless runner on the real
// app and pack, with real GL for the photo: the home icon, the dirty hand, the guide hand, the six
// steps (soap and clipper dragged by a finger, the others finished by Next), the photo taken and
// saved, the album, a photo opened and deleted through the dialog, a new hand, home; then again
// with photos, when the salon opens on the album.
#include <filesystem>

#include "app/boot.h"
#include "app/runner.h"
#include "nail_salon/album_fotos.h"
#include "nail_salon/album_unas.h"
#include "nail_salon/manita_guia.h"
#include "nail_salon/mano_unas.h"
#include "nail_salon/unas_juego.h"
#include "platform/core/device.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui_testing.h"
#include "shell/ui/ventana_borrar.h"

namespace Fenlora::App {
namespace {

using Fenlora::Unas::AlbumFotos;
using Fenlora::Unas::ManoUnas;
using platform::Object;
using Pantalla = Fenlora::Unas::UnasJuego::Pantalla;

constexpr const char* Icono = "Lienzo/Telefono/ZonaSegura/Inicio/IconoUnas";
constexpr const char* Contenido = "Unas/Canvas/ZonaSegura/Juego/Contenido/";

class VisitaAlbumTest : public platform::Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    platform::Resources::Reset();
    ASSERT_TRUE(platform::Resources::MountDefault());
    Boot({.headless = true});
    h.Restart();
    h.LoadScene(std::string(FirstScene));
  }
  void TearDown() override {
    platform::Resources::Reset();
    GlTest::TearDown();
  }

  void play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(r.RunText(script, "visita", error)) << error;
  }
  void tap(const std::string& ruta) { play("tap-object " + std::string(Contenido) + ruta + "\nwait 0.4\n"); }
  void entrar() {
    play("screen 414 896\nwait 4\ntap-object " + std::string(Icono) + "\nwait 3\n");
    ASSERT_EQ(platform::Scenes::Current(), "Unas");
  }
  [[nodiscard]] Fenlora::Unas::UnasJuego* juego() const {
    Object* raiz = Object::FindAnywhere("Unas");
    return raiz ? raiz->GetComponent<Fenlora::Unas::UnasJuego>() : nullptr;
  }
  // A window pixel (top-left origin) of a point of the hand screen's content.
  [[nodiscard]] std::string Pixel(platform::Vec2 p) const {
    const platform::Vec3 w = juego()->mano->AlMundo(p);
    return std::to_string(static_cast<int>(w.x)) + " " +
           std::to_string(static_cast<int>(static_cast<float>(platform::Device::ScreenHeight()) - w.y));
  }
  [[nodiscard]] std::string PixelDe(const Object& o) const {
    const platform::Vec3 w = o.transform().position();
    return std::to_string(static_cast<int>(w.x)) + " " +
           std::to_string(static_cast<int>(static_cast<float>(platform::Device::ScreenHeight()) - w.y));
  }
  // A finger takes tool k from the strip and goes through the content points (tool points).
  void Llevar(int k, const std::vector<platform::Vec2>& puntos) {
    ManoUnas* m = juego()->mano.Get();
    std::string s = "press " + PixelDe(m->herramientas[static_cast<std::size_t>(k)]->object()) + "\nframes 1\n";
    for (platform::Vec2 p : puntos) s += "move " + Pixel(p - platform::Vec2{0, 120}) + "\nframes 1\n";
    play(s + "release\nwait 0.4\n");
  }

  Runner r;
};

TEST_F(VisitaAlbumTest, SixStepsThePhotoTheAlbumAndANewHandThenTheAlbumFirst) {
  entrar();
  Fenlora::Unas::UnasJuego* j = juego();
  ASSERT_NE(j, nullptr);
  ManoUnas* m = j->mano.Get();
  EXPECT_EQ(j->Actual(), Pantalla::Mano);
  EXPECT_EQ(m->PasoActual(), ManoUnas::PasoLimpiar);
  // Idle: the guide hand shows the soap's way to a dirt spot; a touch hides it.
  play("wait 5.5\n");
  EXPECT_TRUE(j->manita->object().activeSelf());
  // The soap dragged over the first dirt spot soaps it and drops foam.
  const platform::Vec2 mancha = m->PosSucio(m->manchas[0]);
  Llevar(0, {mancha + platform::Vec2{0, 30}, mancha, mancha + platform::Vec2{10, 0}});
  EXPECT_FALSE(j->manita->object().activeSelf());
  EXPECT_TRUE(m->manchas[0].espumado);
  // Next finishes cleaning, then the clipper cuts two nails by hand.
  tap("Siguiente");
  play("wait 1.2\n");
  ASSERT_EQ(m->PasoActual(), ManoUnas::PasoCortar);
  const platform::Vec2 medio = (m->PuntaUna(2) + m->PuntaUna(3)) * 0.5f;
  Llevar(3, {medio + platform::Vec2{0, 20}, medio});
  EXPECT_TRUE(m->cortada[2]);
  EXPECT_TRUE(m->cortada[3]);
  for (int paso = ManoUnas::PasoCortar; paso < ManoUnas::PasoPintar; ++paso) {
    tap("Siguiente");
    play("wait 1.2\n");
  }
  ASSERT_EQ(m->PasoActual(), ManoUnas::PasoPintar);
  // A nail painted (a stamp), back, Next copies it and goes on to drying.
  j->AbrirUna(1);
  j->Disenos()[1]->sello = 0;
  j->Disenos()[1]->selloAlfa = 1;
  play("key back\nwait 0.5\n");
  tap("Siguiente");
  play("wait 1.2\n");
  ASSERT_EQ(m->PasoActual(), ManoUnas::PasoSecar);
  // Next dries every nail; 0.8 s later the photo screen opens and the capture starts.
  play("tap-object " + std::string(Contenido) + "Siguiente\nwait 0.85\n");
  // The photo: Next hidden while it is taken, then shown; the album gets one photo.
  ASSERT_EQ(j->Actual(), Pantalla::Foto);
  EXPECT_FALSE(j->botonSiguiente->object().activeSelf());
  play("wait 1.5\n");
  ASSERT_EQ(AlbumFotos::Lista().size(), 1u);
  EXPECT_TRUE(j->botonSiguiente->object().activeSelf());
  tap("Siguiente");
  ASSERT_EQ(j->Actual(), Pantalla::Album);
  play("wait 1\n");
  // A card opens its photo; back closes the viewer; the delete button asks the dialog.
  tap("Album/Desliza/Lista/tarjeta");
  auto* album = j->fotos.album->GetComponent<Fenlora::Unas::AlbumUnas>();
  ASSERT_TRUE(album->VisorAbierto());
  play("key back\nwait 0.4\n");
  EXPECT_FALSE(album->VisorAbierto());
  tap("Album/Desliza/Lista/tarjeta");
  tap("Album/Visor/Borrar");
  ASSERT_TRUE(Fenlora::UI::VentanaBorrar::Abierta());
  play("wait 1\n");
  ASSERT_TRUE(platform::UiTesting::TapObject(*Fenlora::UI::VentanaBorrar::Actual()->caja()->FindChild("Aceptar")));
  play("wait 1\n");
  EXPECT_TRUE(AlbumFotos::Lista().empty());
  EXPECT_FALSE(album->VisorAbierto());
  // The new-hand card: a dirty hand at the first step again.
  tap("Album/Desliza/Lista/Nueva");
  EXPECT_EQ(j->Actual(), Pantalla::Mano);
  EXPECT_EQ(m->PasoActual(), ManoUnas::PasoLimpiar);
  tap("Casa");
  play("wait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");

  // With a photo in the album the salon opens on the album.
  ASSERT_TRUE(AlbumFotos::Guardar(std::vector<std::uint8_t>{1, 2, 3}, {}));
  play("tap-object " + std::string(Icono) + "\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Unas");
  EXPECT_EQ(juego()->Actual(), Pantalla::Album);
  tap("Casa");
  play("wait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

}  // namespace
}  // namespace Fenlora::App
