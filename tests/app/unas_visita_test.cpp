// A visit to the nail salon played through the headless runner on the real app and pack: the home
// icon, the zoomed hand, one nail painted with every tool (polish, glitter, gradient, a stamp, a
// sticker moved and pinched, a gem, the eraser), the wand, back to the hand, Next, and home.
#include "app/boot.h"
#include "app/runner.h"
#include "nail_salon/mano_unas.h"
#include "nail_salon/pintar_una.h"
#include "nail_salon/unas_juego.h"
#include "platform/core/device.h"
#include "platform/core/scene.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui_testing.h"

namespace Fenlora::App {
namespace {

using Fenlora::Unas::HerramientaPintar;
using platform::Object;

constexpr const char* Icono = "Lienzo/Telefono/ZonaSegura/Inicio/IconoUnas";
constexpr const char* Contenido = "Unas/Canvas/ZonaSegura/Juego/Contenido/";

// Boots the real app for a test and turns fractions of the large nail into script text for the
// runner. The helpers that reach into the salon look it up afresh on each call, so they work only
// while its scene is loaded.
class VisitaUnasTest : public platform::Testing::EngineTest {
 protected:
  // The pack is mounted before Boot and the first scene load. A constructor cannot use ASSERT
  // macros, which return from the function, so a failed mount is recorded and the setup goes on.
  VisitaUnasTest() {
    platform::Resources::Reset();
    EXPECT_TRUE(platform::Resources::MountDefault());
    Boot({.headless = true});
    h.Restart();
    h.LoadScene(std::string(FirstScene));
  }
  // The mount is reached through static calls and would outlive the fixture, so it is dropped
  // here.
  ~VisitaUnasTest() override { platform::Resources::Reset(); }

  // A failed ASSERT leaves only this helper: the test body carries on with its next line.
  void play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(r.RunText(script, "visita", error)) << error;
  }
  void tap(const std::string& ruta) { play("tap-object " + std::string(Contenido) + ruta + "\nwait 0.4\n"); }
  // A stroke over the large nail through fractions of its mask, in window pixels from the top left.
  std::string Trazo(std::initializer_list<platform::Vec2> puntos) const {
    std::string s;
    bool primero = true;
    for (platform::Vec2 f : puntos) {
      const platform::Vec2 p = EnUna(f);
      // The first point presses and the later ones move, with one frame after each so that every
      // point gets its own frame.
      s += (primero ? "press " : "move ") + std::to_string(static_cast<int>(p.x)) + " " +
           std::to_string(static_cast<int>(p.y)) + "\nframes 1\n";
      primero = false;
    }
    return s + "release\nwait 0.2\n";
  }
  [[nodiscard]] platform::Vec2 EnUna(platform::Vec2 f) const {
    const platform::Image* m = pintar()->grande->Mascara();
    const platform::Rect rr = m->rectTransform().rect();
    // Fractions count from the rect's lower left corner, while scripts count pixels from the top,
    // hence the flip: on an 896 high screen a world y of 600 becomes 296.
    const platform::Vec3 w = m->rectTransform().TransformPoint({rr.x + f.x * rr.width, rr.y + f.y * rr.height, 0});
    return {w.x, static_cast<float>(platform::Device::ScreenHeight()) - w.y};
  }
  [[nodiscard]] Fenlora::Unas::UnasJuego* juego() const {
    Object* raiz = Object::FindAnywhere("Unas");
    return raiz ? raiz->GetComponent<Fenlora::Unas::UnasJuego>() : nullptr;
  }
  // No null check here: the test asserts juego() before anything calls this.
  [[nodiscard]] Fenlora::Unas::PintarUna* pintar() const { return juego()->pintar.Get(); }

  Runner r;
};

TEST_F(VisitaUnasTest, FromTheHomeIconThroughEveryToolOnANailTheWandBackNextAndHome) {
  play("screen 414 896\nwait 4\ntap-object " + std::string(Icono) + "\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Unas");
  ASSERT_NE(juego(), nullptr);
  // This pointer, like p and d below, is borrowed from the salon's scene and is not used after the
  // tap on Casa.
  Fenlora::Unas::ManoUnas* mano = juego()->mano.Get();
  // A dirty hand at the first step; Next finishes each care step until the paint step.
  EXPECT_EQ(mano->PasoActual(), Fenlora::Unas::ManoUnas::PasoLimpiar);
  for (int i = 0; i < 4; ++i) {
    tap("Siguiente");
    play("wait 1\n");
  }
  EXPECT_EQ(mano->PasoActual(), Fenlora::Unas::ManoUnas::PasoPintar);

  // Names count nails from 1 and the designs from 0, so Una-2 is Disenos()[1].
  tap("Mano/Mano/Una-2/Toque");
  ASSERT_EQ(juego()->Actual(), Fenlora::Unas::UnasJuego::Pantalla::Una);
  Fenlora::Unas::PintarUna* p = pintar();
  // A reference, so the later checks read the design as it changes.
  const auto& d = *juego()->Disenos()[1];
  play(Trazo({{0.2f, 0.9f}, {0.5f, 0.92f}, {0.8f, 0.9f}, {0.8f, 0.75f}, {0.2f, 0.75f}}));
  EXPECT_TRUE(d.pintado);

  tap("Una/Herramientas/Herramienta-2");
  EXPECT_EQ(p->herramienta, HerramientaPintar::Brillos);
  // Rows count from 0 and options from 1: tool 2 has Fila-1, and Opcion-3 is stored as 2.
  tap("Una/Opciones/Fila-1/Opcion-3");
  EXPECT_EQ(p->elegida[1], 2);
  play(Trazo({{0.2f, 0.6f}, {0.5f, 0.62f}, {0.8f, 0.6f}}));

  tap("Una/Herramientas/Herramienta-3");
  EXPECT_EQ(p->herramienta, HerramientaPintar::Aurora);
  tap("Una/Opciones/Fila-2/Opcion-2");
  play(Trazo({{0.2f, 0.4f}, {0.5f, 0.42f}, {0.8f, 0.4f}, {0.8f, 0.2f}, {0.2f, 0.2f}}));

  tap("Una/Herramientas/Herramienta-4");
  EXPECT_EQ(p->herramienta, HerramientaPintar::Sellos);
  tap("Una/Opciones/Fila-3/Opcion-3");
  EXPECT_EQ(d.sello, 2);

  tap("Una/Herramientas/Herramienta-5");
  tap("Una/Opciones/Fila-4/Opcion-1");
  ASSERT_EQ(d.pegotes.size(), 1u);
  EXPECT_TRUE(p->Hay());
  // The sticker dragged up, then pinched bigger with two fingers.
  const platform::Vec2 c = EnUna({0.5f, 0.5f}), arriba = EnUna({0.5f, 0.75f});
  // Up means a larger nail fraction but a smaller window y, so c.y - 20 and arriba lie the same
  // way.
  play("press " + std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(c.y)) +
       "\nframes 1\nmove " + std::to_string(static_cast<int>(c.x)) + " " + std::to_string(static_cast<int>(c.y - 20)) +
       "\nframes 1\nmove " + std::to_string(static_cast<int>(arriba.x)) + " " +
       std::to_string(static_cast<int>(arriba.y)) + "\nframes 1\nrelease\nwait 0.2\n");
  EXPECT_GT(d.pegotes[0].pos.y, 0.15f);
  const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
  // The last number of each command is the finger. They go from 60 pixels apart to 90, and 90 / 60
  // gives the expected scale of 1.5. They start around the nail's centre, although the sticker has
  // moved up.
  play("press " + std::to_string(x - 30) + " " + std::to_string(y) + " 0\npress " + std::to_string(x + 30) + " " +
       std::to_string(y) + " 1\nframes 1\nmove " + std::to_string(x - 45) + " " + std::to_string(y) + " 0\nmove " +
       std::to_string(x + 45) + " " + std::to_string(y) + " 1\nframes 1\nrelease 0\nrelease 1\nwait 0.2\n");
  EXPECT_NEAR(d.pegotes[0].escala, 1.5f, 0.05f);
  tap("Una/Ok");
  EXPECT_FALSE(p->Hay());

  tap("Una/Herramientas/Herramienta-6");
  // The gem joins the same list as the sticker, hence two entries.
  tap("Una/Opciones/Fila-5/Opcion-6");
  ASSERT_EQ(d.pegotes.size(), 2u);
  tap("Una/Ok");

  tap("Una/Derecha/Goma");
  EXPECT_EQ(p->herramienta, HerramientaPintar::Goma);
  play(Trazo({{0.1f, 0.1f}, {0.2f, 0.1f}}));
  // A second tap on the eraser brings back the tool in use before it, the gems.
  tap("Una/Derecha/Goma");
  EXPECT_EQ(p->herramienta, HerramientaPintar::Gemas);

  tap("Una/Derecha/Varita");
  // Index 1 is left out because it is the nail painted by hand.
  for (int i : {0, 2, 3, 4}) EXPECT_TRUE(juego()->Disenos()[static_cast<std::size_t>(i)]->HayAlgo()) << i;

  // Back on the nail screen returns to the hand, without leaving the salon.
  play("key back\nwait 0.5\n");
  EXPECT_EQ(juego()->Actual(), Fenlora::Unas::UnasJuego::Pantalla::Mano);
  EXPECT_TRUE(mano->Listo());
  EXPECT_TRUE(juego()->botonSiguiente->object().activeSelf());
  tap("Siguiente");
  play("wait 1\n");
  EXPECT_EQ(mano->PasoActual(), Fenlora::Unas::ManoUnas::PasoSecar);

  tap("Casa");
  play("wait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

}  // namespace
}  // namespace Fenlora::App
