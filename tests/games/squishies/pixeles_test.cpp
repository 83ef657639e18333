// The paint shader's bands and a squeezed mesh, on real pixels through the headless GL backend.
#include <memory>
#include <string>

#include "games/squishies/deformar_squishy.h"
#include "games/squishies/malla_squishy.h"
#include "games/squishies/pintura_squishy.h"
#include "platform/testing/gl_fixture.h"
#include "platform/ui/ui.h"

namespace Fenlora::BolasDeNieve {
namespace {

using platform::Color32;
using platform::Testing::Near;

class PixelesTest : public platform::Testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    platform::InstallUi();
    lienzo = platform::Canvas::Create({.name = "C", .scaleMode = platform::ScaleMode::ConstantPixelSize});
    platform::Object* o = platform::CreateUiObject("Squishy", &lienzo->object());
    platform::EnsureRectTransform(*o).SetSizeDelta({64, 64});
    def = o->AddComponent<DeformarSquishy>();
    platform::Object* m = platform::CreateUiObject("Malla", o);
    malla = m->AddComponent<MallaSquishy>();
    malla->sprite = platform::Sprite::FromTexture(Solid({255, 255, 255, 255}, 8, 8), "blanco");
    malla->rectTransform().SetSizeDelta({64, 64});
    def->Registrar(malla);
    h.Frames(1);
  }
  platform::Canvas* lienzo = nullptr;
  DeformarSquishy* def = nullptr;
  MallaSquishy* malla = nullptr;
};

TEST_F(PixelesTest, OneToThreeLayersPaintEqualBandsFromTheBottomUp) {
  const Color32 rojo{255, 0, 0, 255}, verde{0, 255, 0, 255}, azul{0, 0, 255, 255};
  struct Caso {
    const char* texto;
    Color32 abajo, medio, arriba;  // rows 6, 30 and 58 (0.1, 0.47 and 0.9 of the height)
  };
  for (const Caso& c : {Caso{"#FF0000", rojo, rojo, rojo}, Caso{"#FF0000,#00FF00", rojo, rojo, verde},
                        Caso{"#FF0000,#00FF00,#0000FF", rojo, verde, azul}}) {
    SCOPED_TRACE(c.texto);
    malla->Pintable(MaterialPintura(), std::make_shared<PinturaSquishy>(PinturaSquishy::Leer(c.texto)));
    h.Frames(1);
    const platform::PixelBuffer px = platform::Testing::DrawCanvases();
    EXPECT_TRUE(Near(px.At(32, 6), c.abajo));
    EXPECT_TRUE(Near(px.At(32, 30), c.medio));
    EXPECT_TRUE(Near(px.At(10, 58), c.arriba));
    // the band's border runs across the whole width
    if (std::string(c.texto).size() > 7) { EXPECT_TRUE(Near(px.At(60, 30), c.medio)); }
  }
}

TEST_F(PixelesTest, AColourSweepingInCoversTheTopFirstAndTheVertexColourTints) {
  auto p = std::make_shared<PinturaSquishy>(PinturaSquishy::Leer("#FF0000"));
  malla->Pintable(MaterialPintura(), p);
  p->Agregar({0, 0, 1, 1}, false);
  h.SetStep(0.25);  // the edge falls 0.6: from 1.6 to 1.0, then to 0.4
  h.Frames(2);
  platform::PixelBuffer px = platform::Testing::DrawCanvases();
  EXPECT_TRUE(Near(px.At(32, 58), Color32{0, 0, 255, 255}));
  EXPECT_TRUE(Near(px.At(32, 6), Color32{255, 0, 0, 255}));
  malla->SetColor({0.5f, 0.5f, 0.5f, 1});
  h.Frames(1);
  px = platform::Testing::DrawCanvases();
  EXPECT_TRUE(Near(px.At(32, 6), Color32{128, 0, 0, 255}));
}

TEST_F(PixelesTest, AHeldPressSquashesTheTopDownAndADragPullsTheSides) {
  platform::PixelBuffer px = platform::Testing::DrawCanvases();
  EXPECT_TRUE(Near(px.At(32, 62), Color32{255, 255, 255, 255}));
  EXPECT_TRUE(Near(px.At(1, 32), Color32{255, 255, 255, 255}));
  def->Apretar({0, -32});  // the middle of the bottom edge
  h.SetStep(1.0 / 60);
  h.Frames(90);
  px = platform::Testing::DrawCanvases();
  // the top comes down by 7 % of 64 (to row 59.5); the bottom edge stays
  EXPECT_TRUE(Near(px.At(32, 62), Color32{0, 0, 0, 255}));
  EXPECT_TRUE(Near(px.At(32, 56), Color32{255, 255, 255, 255}));
  EXPECT_TRUE(Near(px.At(32, 1), Color32{255, 255, 255, 255}));
  // dragged right, the left side near the finger leaves its column
  EXPECT_TRUE(Near(px.At(1, 4), Color32{255, 255, 255, 255}));
  def->Mover({40, -32});
  h.Frames(90);
  px = platform::Testing::DrawCanvases();
  EXPECT_TRUE(Near(px.At(1, 4), Color32{0, 0, 0, 255}));
  // released, it springs back to the square
  def->Soltar();
  h.Frames(240);
  ASSERT_TRUE(def->Quieto());
  px = platform::Testing::DrawCanvases();
  EXPECT_TRUE(Near(px.At(32, 62), Color32{255, 255, 255, 255}));
  EXPECT_TRUE(Near(px.At(1, 4), Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace Fenlora::BolasDeNieve
