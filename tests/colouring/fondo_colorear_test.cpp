// Background, card grid and star sprite.
#include <gtest/gtest.h>

#include "colouring/colorear.h"
#include "platform/core/device.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"

namespace Fenlora::Colorear {
namespace {

using platform::Color32;
using platform::Object;
using platform::Vec2;

// Supplies a canvas with a full-size screen object and white sprites of chosen sizes, so the
// expected layouts can be worked out by hand.
class Fondo : public platform::Testing::EngineTest {
 protected:
  Fondo() {
    // The size is set before the canvas exists. With a constant pixel size one canvas unit is one
    // pixel, so the screen is 1242 units wide.
    platform::Device::SetScreenSize(1242, 2688);
    canvas = platform::Canvas::Create({.name = "C", .scaleMode = platform::ScaleMode::ConstantPixelSize});
    pantalla = platform::CreateUiObject("Pantalla", &canvas->object());
    auto& rt = platform::EnsureRectTransform(*pantalla);
    // Anchors at opposite corners with zero offsets make the screen object fill the canvas.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, 0});
    // A child that is there beforehand, so that being placed first among the siblings means
    // something.
    platform::CreateUiObject("Boton", pantalla);
  }
  static platform::Sprite Pieza(int w, int h, const char* nombre) {
    return TexturasToque::Hacer(std::vector<Color32>(static_cast<std::size_t>(w * h), Color32{255, 255, 255, 255}), w,
                                h, nombre);
  }
  static IndiceSprites Todas() {
    IndiceSprites p;
    p["castillo"] = Pieza(300, 200, "castillo");
    // The hill widths are a half and a third of 1242, so stretching them doubles and triples their
    // height of 100.
    p["colina-1"] = Pieza(621, 100, "colina-1");
    p["colina-2"] = Pieza(414, 100, "colina-2");
    p["escarcha-izq"] = Pieza(40, 30, "escarcha-izq");
    p["escarcha-der"] = Pieza(50, 20, "escarcha-der");
    for (const char* c : {"copo-1", "copo-2", "copo-3"}) p[c] = Pieza(100, 100, c);
    return p;
  }
  platform::Canvas* canvas = nullptr;
  Object* pantalla = nullptr;
};

TEST_F(Fondo, BuildsBehindTheScreenInOrder) {
  FondoColorear* f = FondoColorear::Crear(pantalla, Todas());
  Object* raiz = &f->object();
  // Later siblings are drawn on top, so index 0 puts the background behind the button.
  EXPECT_EQ(pantalla->child(0), raiz);
  EXPECT_EQ(raiz->name(), "Fondo");
  std::vector<std::string> nombres;
  for (Object* c : raiz->children()) nombres.push_back(c->name());
  std::vector<std::string> esperado{"Cielo", "Castillo", "Colina", "Colina", "Escarcha", "Escarcha"};
  for (int i = 1; i <= 14; ++i) esperado.push_back("Copo-" + std::to_string(i));
  EXPECT_EQ(nombres, esperado);
  EXPECT_EQ(f->copos.size(), 14u);
  // Hills: stretched across, as high as the sprite's aspect at 1242 wide; colina-2 175 up.
  auto* colina2 = platform::RectOf(raiz->child(2));
  // The hill at the back is colina-2: 100 x 1242 / 414 = 300 high. The one in front of it is
  // colina-1, with 200.
  EXPECT_FLOAT_EQ(colina2->sizeDelta().y, 100 * 1242.0f / 414);
  EXPECT_FLOAT_EQ(colina2->anchoredPosition().y, 175);
  EXPECT_FLOAT_EQ(platform::RectOf(raiz->child(3))->sizeDelta().y, 100 * 1242.0f / 621);
  EXPECT_EQ(platform::RectOf(raiz->child(1))->anchoredPosition(), (Vec2{0, 150}));
  // The castle keeps its sprite's own size, unlike the hills.
  EXPECT_EQ(platform::RectOf(raiz->child(1))->sizeDelta(), (Vec2{300, 200}));
  EXPECT_EQ(platform::RectOf(raiz->child(5))->pivot(), (Vec2{1, 1}));
  // The background covers the whole screen, so none of its graphics may catch touches meant for
  // the controls.
  for (Object* c : raiz->children()) EXPECT_FALSE(c->GetComponent<platform::Graphic>()->raycastTarget());
  // Sky: 1 x 64, top (159, 212, 255), bottom (244, 251, 255).
  EXPECT_EQ(f->cielo.width(), 1);
  EXPECT_EQ(f->cielo.height(), 64);
  // Rows count from the bottom, so 63 is the top of the sky and 0 its lower edge.
  const auto top = FondoColorear::ColorCielo(63), fondo = FondoColorear::ColorCielo(0);
  EXPECT_NEAR(top.r * 255, 159, 1e-3);
  EXPECT_NEAR(top.g * 255, 212, 1e-3);
  EXPECT_NEAR(fondo.r * 255, 244, 1e-3);
  EXPECT_NEAR(fondo.g * 255, 251, 1e-3);
  // A second handle to the texture, because the component can't be asked once it is destroyed. It
  // shows that the background releases the sky it made.
  platform::Texture cielo = f->cielo;
  Object::Destroy(raiz);
  h.Frames(1);
  EXPECT_TRUE(cielo.released());
}

TEST_F(Fondo, MissingSpritesLeaveTheirElementsOut) {
  IndiceSprites p = Todas();
  p.erase("copo-2");
  p.erase("castillo");
  FondoColorear* f = FondoColorear::Crear(pantalla, p);
  // The three sprites are used in turn, so flakes 2, 5, 8, 11 and 14 need copo-2: 14 - 5 = 9. The
  // others keep their numbers, which leaves a gap at Copo-2.
  EXPECT_EQ(f->copos.size(), 9u);  // every third flake skipped
  EXPECT_EQ(f->object().FindChild("Copo-2"), nullptr);
  EXPECT_NE(f->object().FindChild("Copo-3"), nullptr);
  EXPECT_EQ(f->object().FindChild("Castillo"), nullptr);
  FondoColorear* vacio = FondoColorear::Crear(pantalla, {});
  EXPECT_TRUE(vacio->copos.empty());
  // The sky is generated and not loaded, so it is there even with an empty index.
  EXPECT_EQ(vacio->object().childCount(), 1);  // the sky only
}

TEST_F(Fondo, FlakesFallAndComeBackAboveTheTop) {
  FondoColorear* f = FondoColorear::Crear(pantalla, Todas());
  h.Frames(1);
  const auto& c = f->copos[0];
  auto* r = platform::RectOf(c.rect.Get());
  // Puts the flake at a known height, so the next frame's movement can be measured exactly.
  r->SetAnchoredPosition({0, -500});
  const float giro = r->localEulerAngles().z;
  h.Frames(1);
  // The fall and the turn are both scaled by the frame's step, so their speed doesn't depend on
  // the frame rate.
  EXPECT_NEAR(r->anchoredPosition().y, -500 - c.velocidad * static_cast<float>(h.Step()), 1e-2);
  EXPECT_NEAR(r->localEulerAngles().z, giro + c.giro * static_cast<float>(h.Step()), 1e-3);
  // Past max(2688, 1000) + 200: back 150 above the top.
  r->SetAnchoredPosition({0, -2889});
  h.Frames(1);
  EXPECT_FLOAT_EQ(r->anchoredPosition().y, 150);
  // The horizontal place is kept as a fraction of the width, so it must stay between 0 and 1 after
  // the flake comes back.
  EXPECT_GE(f->copos[0].x, 0.0f);
  EXPECT_LE(f->copos[0].x, 1.0f);
}

class Rejilla : public Fondo {
 protected:
  // A viewport of the given width with a grid on its content.
  RejillaColorear* Vista(float ancho) {
    Object* vista = platform::CreateUiObject("Vista", pantalla);
    auto& rt = platform::EnsureRectTransform(*vista);
    // With both anchors on one corner, the size delta is the real size, so the viewport is exactly
    // as wide as asked.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetSizeDelta({ancho, 1500});
    Object* contenido = platform::CreateUiObject("Contenido", vista);
    grid = contenido->AddComponent<platform::GridLayoutGroup>();
    auto* r = vista->AddComponent<RejillaColorear>();
    // Preferred cell of 560 x 700, two to three columns, gaps and side margins of 44, then 320
    // above and 60 below the cards.
    r->Configurar(grid, {560, 700}, 2, 3, 44, 44, 320, 60);
    return r;
  }
  platform::GridLayoutGroup* grid = nullptr;
};

TEST_F(Rejilla, ColumnsAndCellsForTheViewportWidth) {
  struct Caso {
    float ancho;
    int columnas;
    Vec2 celda;
  };
  // For 1242 the inside is 1154: (1154 + 44) / 604 = 1.98 gives 2 columns, (1154 - 44) / 2 = 555
  // wide and 555 x 700 / 560 = 693.75, cut to 693. At 300 the count would be 0 and at 5000 it
  // would be 8, so the limits give 2 and 3.
  for (const Caso& c : {Caso{1242, 2, {555, 693}}, Caso{2016, 3, {613, 766}}, Caso{1554, 2, {711, 888}},
                        Caso{300, 2, {84, 105}}, Caso{5000, 3, {1608, 2010}}}) {
    // Each call builds another viewport and points the grid member to its content, so the checks
    // below read the newest one.
    Vista(c.ancho);
    EXPECT_EQ(grid->constraint(), platform::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount(), c.columnas) << c.ancho;
    EXPECT_EQ(grid->cellSize(), c.celda) << c.ancho;
    EXPECT_EQ(grid->spacing(), (Vec2{44, 44}));
    EXPECT_EQ(grid->childAlignment(), platform::TextAnchor::UpperCenter);
    EXPECT_EQ(grid->padding(), (platform::RectOffset{44, 44, 320, 60}));
  }
}

TEST_F(Rejilla, HalvesRoundToEvenAndResizingRelays) {
  RejillaColorear* r = Vista(1242);
  EXPECT_EQ(r->ColumnasPara(1554), 2);  // (44 + 1466) / 604 = 2.5
  // Raises the limit of 3, which would otherwise hide how 3.5 is rounded.
  r->maximoColumnas = 9;
  // The width is 2158, chosen so that (2158 - 88 + 44) / 604 is exactly 3.5.
  EXPECT_EQ(r->ColumnasPara(44 * 2 + 604 * 3.5f - 44), 4);  // 3.5 -> 4
  r->maximoColumnas = 3;
  platform::RectOf(&r->object())->SetSizeDelta({2016, 1500});
  // Nothing asks the component to refresh here: the layout pass after the new size must be enough.
  platform::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(grid->constraintCount(), 3);
  EXPECT_EQ(grid->cellSize(), (Vec2{613, 766}));
}

TEST_F(Rejilla, NoWidthOrNoGridChangesNothing) {
  RejillaColorear* r = Vista(0);
  EXPECT_EQ(grid->cellSize(), (Vec2{100, 100}));  // the grid's own default, untouched
  // The width becomes valid afterwards, so only the missing grid can be what stops the refresh.
  r->rejilla.Reset();
  platform::RectOf(&r->object())->SetSizeDelta({1242, 100});
  r->Refrescar();
  EXPECT_EQ(grid->cellSize(), (Vec2{100, 100}));
}

TEST(Estrella, WhiteStarWithADarkOutlineOnClear) {
  const auto px = TexturasToque::PixelesEstrella(96);
  ASSERT_EQ(px.size(), 96u * 96u);
  // Pixels are stored row by row with y growing upwards, so the star's top point is at a high y.
  auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 96 + x]; };
  EXPECT_EQ(at(48, 48), (Color32{255, 255, 255, 255}));
  // The top point's tip, (48, 48 + 0.46 x 96 = 92.16): the dark outline, opaque.
  EXPECT_EQ(at(47, 91), (Color32{30, 24, 44, 255}));
  // The corners lie outside the star and must be fully clear, or a square would show around it.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{95, 0}, std::pair{0, 95}, std::pair{95, 95}}) EXPECT_EQ(at(x, y).a, 0);
  const platform::Sprite s = TexturasToque::Estrella(96);
  EXPECT_EQ(s.name(), "estrella");
  EXPECT_EQ(s.rect().size(), (Vec2{96, 96}));
  EXPECT_EQ(s.pivot(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(s.pixelsPerUnit(), 100.0f);
  // Reading the texture back shows that the sprite holds the generated pixels unchanged and in the
  // same row order.
  EXPECT_EQ(s.texture().ReadPixels().pixels, px);
}

}  // namespace
}  // namespace Fenlora::Colorear
