// Held pieces: a tool lifted 110 units above the finger on press (the finger then lies exactly on
// the bottom edge of a 220-tall tool) stays held under a still finger, while it follows a moving
// one, and until the finger lifts or is cancelled, on a table of screens and finger spots.
#include <string>
#include <vector>

#include "platform/core/device.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Juegos::Testing {
namespace {

using platform::RectTransform;
using platform::Vec2;
using platform::UiTesting::Cancel;
using platform::UiTesting::Move;
using platform::UiTesting::Press;
using platform::UiTesting::Release;

constexpr float AltoPieza = 220, AnchoPieza = 200, Alzado = 110;

class SostenerTest : public MaquetaTest {
 protected:
  SostenerTest() {
    definir = [this](JuegoDePrueba& g) {
      g.Vistas["inicio"] = [this, &g](const Datos&) {
        j = g.Juego();
        platform::Image* pieza = g.Panel(j, 591, 1064, AnchoPieza, AltoPieza, {1, 0.5f, 0.5f, 1});
        herramienta = &pieza->rectTransform();
        toque = g.Tocable(pieza);
        toque->sostener = sostener;
        // As the framed games drag a tool: its centre is the finger's design point lifted 110 up.
        auto alzar = [this](platform::PointerEventData& e) {
          Vec2 p = EnJ(e.position);
          herramienta->SetAnchoredPosition({p.x, -(p.y - alzado)});
        };
        toque->alApretar = alzar;
        toque->alMover = alzar;
        toque->alSoltar = [this](platform::PointerEventData&) { ++soltadas; };
      };
    };
  }

  // A screen point as a point of the design rectangle (origin top-left, y down).
  Vec2 EnJ(Vec2 pantalla) const {
    Vec2 local;
    EXPECT_TRUE(platform::RectUtility::ScreenPointToLocalPoint(*j, pantalla, local));
    platform::Rect r = j->rect();
    return {local.x - r.x, r.yMax() - local.y};
  }
  // A design point as a screen point.
  Vec2 Pantalla(Vec2 diseno) const {
    platform::Rect r = j->rect();
    platform::Vec3 mundo = j->TransformPoint(platform::Vec3(r.x + diseno.x, r.yMax() - diseno.y, 0));
    return platform::RectUtility::WorldToScreenPoint(mundo);
  }
  // Puts the tool under a design point, ready to be pressed there.
  void PonerEn(Vec2 diseno) {
    herramienta->SetAnchoredPosition({diseno.x, -diseno.y});
    h.Frames(1);
  }
  // The tool's centre in design units.
  Vec2 Centro() const { return {herramienta->anchoredPosition().x, -herramienta->anchoredPosition().y}; }

  bool sostener = true;
  float alzado = Alzado;
  RectTransform* j = nullptr;
  RectTransform* herramienta = nullptr;
  Toque* toque = nullptr;
  int soltadas = 0;
};

struct Pantallazo {
  int w, h;
};

TEST_F(SostenerTest, ALiftedToolStaysHeldUntilItsFingerLiftsOnEveryScreen) {
  const std::vector<Pantallazo> pantallas = {{1242, 2688}, {1284, 2778}, {1170, 2532}, {1080, 1920},
                                             {750, 1334},  {828, 1792},  {1536, 2048}, {2048, 1536}};
  // Finger spots in design units; fractions on purpose, so the finger falls between pixels.
  const std::vector<Vec2> dedos = {{591, 1064}, {200.3f, 700.7f}, {977.9f, 1500.1f}, {120, 1900}, {1060.5f, 333.3f}};
  for (const Pantallazo& p : pantallas) {
    platform::Device::SetScreenSize(p.w, p.h);
    JuegoDePrueba& g = Empezar();
    for (Vec2 d : dedos) {
      SCOPED_TRACE(std::to_string(p.w) + " x " + std::to_string(p.h) + " at (" + std::to_string(d.x) + ", " +
                   std::to_string(d.y) + ")");
      for (bool cancelar : {false, true}) {
        soltadas = 0;
        PonerEn(d);
        const Vec2 dedo = Pantalla(d);
        Press(dedo);
        h.Frames(1);
        ASSERT_TRUE(toque->abajo);
        // Lifted: the finger is on the tool's bottom edge.
        EXPECT_NEAR(Centro().y + AltoPieza / 2, EnJ(dedo).y, 0.01f);
        // A still finger: the hover is checked again every frame, and the tool stays held.
        h.Frames(5);
        EXPECT_TRUE(toque->abajo);
        EXPECT_EQ(soltadas, 0);
        // A moving finger drags it; it stays held when the finger stops again.
        Vec2 ahora = dedo;
        for (Vec2 paso : {Vec2{30, -20}, Vec2{-7.5f, 41}, Vec2{12, 0.5f}}) {
          ahora += paso;
          Move(ahora);
          h.Frames(1);
          EXPECT_NEAR(Centro().y + AltoPieza / 2, EnJ(ahora).y, 0.01f);
        }
        h.Frames(4);
        EXPECT_TRUE(toque->abajo);
        EXPECT_EQ(soltadas, 0);
        if (cancelar)
          Cancel(ahora);
        else
          Release(ahora);
        h.Frames(1);
        EXPECT_FALSE(toque->abajo);
        EXPECT_EQ(soltadas, 1);
      }
    }
    EXPECT_EQ(g.VistaActual(), "inicio");
  }
}

TEST_F(SostenerTest, AToolLiftedClearOfAStillFingerIsReleasedOnlyWhenNotHeld) {
  alzado = 400;  // the finger ends well below the tool
  for (bool s : {false, true}) {
    SCOPED_TRACE(s ? "held" : "not held");
    sostener = s;
    soltadas = 0;
    Empezar();
    PonerEn({591, 1064});
    const Vec2 dedo = Pantalla({591, 1064});
    Press(dedo);
    h.Frames(3);
    // Without the hold, the finger sliding off without a drag counts as a release.
    EXPECT_EQ(toque->abajo, s);
    EXPECT_EQ(soltadas, s ? 0 : 1);
    Release(dedo);
    h.Frames(1);
    EXPECT_FALSE(toque->abajo);
    EXPECT_EQ(soltadas, 1);
  }
}

}  // namespace
}  // namespace Fenlora::Juegos::Testing
