// The hand screen's pools and effects, its markers and strip, and the salon on real pixels.
#include "nail_salon/mano_unas.h"

#include <gtest/gtest.h>

#include "platform/render/render.h"
#include "platform/testing/gl_fixture.h"
#include "tests/nail_salon/escena_prueba.h"

namespace Fenlora::Unas {
namespace {

using platform::Vec2;

// Each test here starts from EmpezarPintando, so the paint step, marker 4, is already the current
// one and the care steps are behind it.
class ManoTest : public Testing::EscenaTest {
 protected:
  void SetUp() override { EmpezarPintando(); }
  // Counts the images whose own active flag is set. Pool images are hidden and reused, not
  // destroyed, so this is the number of effects still running.
  static int Activos(const std::vector<platform::Ref<platform::Image>>& l) {
    int n = 0;
    for (const auto& r : l) n += r->object().activeSelf();
    return n;
  }
};

TEST_F(ManoTest, PoolsAreMadeOnceWithTheirCountsNamesAndWeights) {
  EXPECT_EQ(mano->manchas.size(), 6u);
  EXPECT_EQ(mano->espuma.size(), 30u);
  EXPECT_EQ(mano->cremas.size(), 9u);
  EXPECT_EQ(mano->destellos.size(), 16u);
  EXPECT_EQ(mano->polvito.size(), 10u);
  EXPECT_EQ(mano->pedacitos.size(), 5u);
  EXPECT_EQ(mano->gotas.size(), 10u);
  EXPECT_EQ(mano->burbujitas.size(), 14u);
  // These weights add to the total that decides when cleaning is done, so changing one also shifts
  // the tenth-of-the-weight threshold of the clean step.
  EXPECT_EQ(mano->espuma[2].peso, 0.2f);
  EXPECT_EQ(mano->espuma[1].peso, 0.4f);
  EXPECT_EQ(mano->cremas[0].peso, 0.3f);
  EXPECT_EQ(mano->manchas[0].img->object().name(), "mancha");
  EXPECT_EQ(mano->burbujitas[0]->object().name(), "burbujita");
  EXPECT_FALSE(mano->pedacitos[0]->raycastTarget());
  const std::size_t hijos = mano->efectos->children().size();
  mano->Reiniciar();
  EXPECT_EQ(mano->efectos->children().size(), hijos);  // a new hand makes no new images
}

TEST_F(ManoTest, TheSeventeenthSparkleRestartsTheFirstAndEveryEffectEndsHidden) {
  for (int i = 0; i < 16; ++i) mano->Destello({0, 0}, 1);
  EXPECT_EQ(Activos(mano->destellos), 16);
  h.Advance(0.1);
  // A scale above 0.2 proves the first sparkle was under way; without it, the zero expected after
  // the restart could just mean that it had never grown.
  const float a = mano->destellos[0]->transform().localScale().x;
  EXPECT_GT(a, 0.2f);
  mano->Destello({50, 50}, 0.7f);
  // iDest is the next slot to use: seventeen calls over sixteen slots wrap round to 1.
  EXPECT_EQ(mano->iDest, 1);
  EXPECT_EQ(mano->destellos[0]->transform().localScale().x, 0);  // restarted mid-animation
  EXPECT_EQ(platform::RectOf(&mano->destellos[0]->object())->anchoredPosition(), (Vec2{50, 50}));
  mano->Burbujita({0, 0});
  mano->SoltarGota({0, 0});
  mano->Pedacito(mano->PuntaUna(1), 1);
  mano->Polvito({0, 0});
  // The first sixteen are now 0.1 + 0.45 = 0.55 s old, past their 0.5 s life, while the restarted
  // one is only 0.45 s old.
  h.Advance(0.45);
  EXPECT_EQ(Activos(mano->destellos), 1);  // 0.2 + 0.3 s: the sixteen are gone, the restart is not
  h.Advance(1.5);
  for (const auto* l : {&mano->destellos, &mano->burbujitas, &mano->gotas, &mano->pedacitos, &mano->polvito})
    EXPECT_EQ(Activos(*l), 0);
  // LimpiarEfectos cuts running effects short.
  mano->SoltarGota({0, 0});
  mano->Destello({0, 0}, 1);
  // No time passes between starting the effects and this call, so the zero counts can only come
  // from the cut, not from animations that ran out.
  mano->LimpiarEfectos();
  EXPECT_EQ(Activos(mano->gotas), 0);
  EXPECT_EQ(Activos(mano->destellos), 0);
}

TEST_F(ManoTest, TheClippedTipFallsFromTheNailAndTheDropFallsWhileFading) {
  const Vec2 q = mano->PuntaUna(2);
  mano->Pedacito(q, 2);
  platform::Image* p = mano->pedacitos[0].Get();
  // The piece scales with its nail: one 101 wide would get it at 101 / 202, half the art's width.
  EXPECT_NEAR(p->rectTransform().rect().width, arte.Pieza("pedacito").rect().width * mano->TamanoUna(2).x / 202, 0.01f);
  h.Advance(0.9);
  EXPECT_NEAR(platform::RectOf(&p->object())->anchoredPosition().y, q.y - 330, 1);
  mano->SoltarGota({0, 0});
  platform::Image* g = mano->gotas[0].Get();
  // Read before any frame runs: the drop starts transparent, is opaque by 0.15 s and has lost over
  // half its alpha by 0.85 s.
  EXPECT_EQ(g->color().a, 0);
  h.Advance(0.15);
  EXPECT_NEAR(g->color().a, 1, 0.05f);
  h.Advance(0.7);
  EXPECT_LT(g->color().a, 0.5f);
}

TEST_F(ManoTest, MarkersShowDoneStepsAndTheCurrentOneBiggerAndTheTrayIsCentred) {
  EXPECT_EQ(mano->pasos[4]->rectTransform().sizeDelta(), (Vec2{96, 96}));
  EXPECT_EQ(mano->pasos[3]->rectTransform().sizeDelta(), (Vec2{80, 80}));
  EXPECT_EQ(mano->pasos[3]->sprite(), arte.Pieza("paso-hecho"));
  EXPECT_EQ(mano->pasos[4]->sprite(), arte.Pieza("paso-vacio"));
  h.Advance(0.6);
  EXPECT_NEAR(mano->pasos[4]->transform().localScale().x, 1.1f, 0.01f);  // pulsing while not complete
  // The strip centres the tray's five nails.
  const float x7 = platform::RectOf(mano->elementos[7].Get())->anchoredPosition().x;
  const float x11 = platform::RectOf(mano->elementos[11].Get())->anchoredPosition().x;
  // The strip moves by minus the midpoint of the tray's end items: with them at 100 and 500 it
  // would sit at -300, which puts the middle nail at the centre.
  EXPECT_NEAR(platform::RectOf(mano->tira.Get())->anchoredPosition().x, -(x7 + x11) / 2, 0.01f);
  // The design is set directly, without a touch, so RevisarListo has to be called for the marker
  // to follow. The marker turns done while its step is still the current one.
  D(0).pintado = true;
  mano->RevisarListo();
  EXPECT_EQ(mano->pasos[4]->sprite(), arte.Pieza("paso-hecho"));
}

TEST_F(ManoTest, EmptyNailsAreNudgedEveryTwoPointSixSecondsInThePaintStep) {
  D(1).pintado = true;
  mano->RevisarListo();
  // With a nudge every 2.6 s, the readings fall at 2.8 s, inside the punch, and at 3.3 s, after it
  // has settled and well before the next one at 5.2 s.
  h.Advance(2.7);
  // Mid-punch: the empty hand nails move, the designed one does not.
  h.Advance(0.1);
  EXPECT_NE(mano->unas[0]->transform().localScale().x, 1.0f);
  EXPECT_EQ(mano->unas[1]->transform().localScale().x, 1.0f);
  h.Advance(0.5);
  EXPECT_NEAR(mano->unas[0]->transform().localScale().x, 1.0f, 1e-4);
}

// The salon drawn by the headless GL backend with the shipped art.
class SalonPixeles : public Testing::EscenaDe<platform::Testing::GlTest> {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // The base set-up may skip the test, and the backend must not be touched then.
    if (IsSkipped()) return;
    // A third of 1242 x 2688 on each side, so the proportions of that reference resolution are
    // kept with far fewer pixels to draw.
    backend->SetScreenSize(414, 896);
  }
};

TEST_F(SalonPixeles, PaintNearTheTipShowsNearTheTipOnTheLargeNailAndOnTheHand) {
  Empezar();
  PintarUna* p = AbrirUna(2);
  // A tap near the tip in the first polish colour.
  const Vec2 punta = EnUna({0.5f, 0.88f}), base = EnUna({0.5f, 0.12f});
  Testing::UiTesting::Tap(punta);
  h.Frames(1);
  ASSERT_TRUE(D(2).pintado);
  platform::PixelBuffer px = platform::Testing::DrawCanvases();
  // The tapped screen point also serves as the pixel index, with no vertical flip, so the sample
  // is taken exactly where the finger went.
  const platform::Color32 c = px.At(static_cast<int>(punta.x), static_cast<int>(punta.y));
  const platform::Color32 polaco = platform::ToColor32(arte.barnices[0]);
  EXPECT_NEAR(c.r, polaco.r, 24);
  EXPECT_NEAR(c.g, polaco.g, 24);
  EXPECT_NEAR(c.b, polaco.b, 24);
  const platform::Color32 b = px.At(static_cast<int>(base.x), static_cast<int>(base.y));
  EXPECT_GT(b.g, 170);  // the bare nail's pale pink, not the polish
  (void)p;
  // Back on the hand, the same nail shows the paint at its tip.
  ASSERT_TRUE(juego->Atras());
  h.Frames(2);
  px = platform::Testing::DrawCanvases();
  const VistaUna* v = mano->unas[2].Get();
  const platform::RectTransform& rm = v->Mascara()->rectTransform();
  const platform::Rect r = rm.rect();
  // The same fractions as the tap, measured from the corner of the mask's own rectangle, so the
  // point holds wherever its pivot is: with x = -50 and width 100, 0.5 gives 0. TransformPoint
  // then applies the hand's position and scale.
  const platform::Vec3 t = rm.TransformPoint({r.x + 0.5f * r.width, r.y + 0.88f * r.height, 0});
  const platform::Color32 enMano = px.At(static_cast<int>(t.x), static_cast<int>(t.y));
  EXPECT_NEAR(enMano.r, polaco.r, 30);
  EXPECT_NEAR(enMano.g, polaco.g, 30);
}

}  // namespace
}  // namespace Fenlora::Unas
