// The hand screen's care steps on the real salon scene: tools dragged by a finger over the hand,
// each tool's rule and timing, completion, the Next button, the hints and the mends.
#include <gtest/gtest.h>

#include "nail_salon/herramienta_una.h"
#include "tests/nail_salon/escena_prueba.h"

namespace Fenlora::Unas {
namespace {

using platform::Vec2;

class CuidadoTest : public Testing::EscenaTest {
 protected:
  void SetUp() override {
    Empezar();
    m = mano;
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->herramientas.size(), 8u);
  }

  // A finger event whose tool point (120 above the finger) is at p in the hand screen's content.
  platform::PointerEventData Dedo(Vec2 p, int id = 0) const {
    platform::PointerEventData e;
    e.pointerId = id;
    const platform::Vec3 w = m->AlMundo(p - Vec2{0, 120});
    e.position = {w.x, w.y};
    return e;
  }
  HerramientaUna& Herr(int k) { return *m->herramientas[static_cast<std::size_t>(k)].Get(); }
  // Drags tool k along the points (tool points), then lifts.
  void Arrastrar(int k, const std::vector<Vec2>& puntos, int id = 0, bool soltar = true) {
    m->EmpezarArrastre(Herr(k), Dedo(puntos.front(), id));
    for (std::size_t i = 1; i < puntos.size(); ++i) m->Arrastrar(Dedo(puntos[i], id));
    if (soltar) m->SoltarArrastre(Dedo(puntos.back(), id));
  }
  // Rubs tool k back and forth around p for a total distance.
  void Frotar(int k, Vec2 p, float distancia, float paso = 10) {
    std::vector<Vec2> puntos{p};
    float hecho = 0;
    for (int i = 0; hecho < distancia; ++i, hecho += paso)
      puntos.push_back(p + Vec2{i % 2 ? paso * 0.5f : -paso * 0.5f, 0});
    Arrastrar(k, puntos);
  }
  static int Activas(const std::vector<ManoUnas::Sucio>& pool) {
    int n = 0;
    for (const auto& s : pool) n += s.activo ? 1 : 0;
    return n;
  }
  float PesoDeEspumaActiva() const {
    float p = 0;
    for (const auto& s : m->espuma) p += s.activo ? s.peso : 0;
    return p;
  }
  int DestellosActivos() const {
    int n = 0;
    for (const auto& d : m->destellos) n += d && d->object().activeSelf() ? 1 : 0;
    return n;
  }
  bool Larga(int i) const {
    const platform::Image* l = m->unas[static_cast<std::size_t>(i)]->Larga();
    return l && l->object().activeInHierarchy();
  }
  void Pintar(int i) {
    D(i).sello = 0;
    D(i).selloAlfa = 1;
  }
  bool SiguienteVisible() const { return juego->botonSiguiente->object().activeSelf(); }
  void IrA(int n) {
    while (m->PasoActual() < n) {
      m->PulsarSiguiente();
      h.Advance(1);
    }
  }

  ManoUnas* m = nullptr;
};

TEST_F(CuidadoTest, AFreshHandCarriesSixUnitsOfDirtApart) {
  EXPECT_EQ(m->PasoActual(), 0);
  EXPECT_EQ(Activas(m->manchas), 6);
  EXPECT_FLOAT_EQ(m->pesoGastado, 6);
  EXPECT_EQ(m->espuma.size(), 30u);
  EXPECT_EQ(m->cremas.size(), 9u);
  EXPECT_FLOAT_EQ(m->espuma[2].peso, 0.2f);
  EXPECT_FLOAT_EQ(m->espuma[3].peso, 0.4f);
  EXPECT_FLOAT_EQ(m->cremas[0].peso, 0.3f);
  for (const auto& s : m->manchas) EXPECT_TRUE(m->EnLaMano(m->PosSucio(s), 60));
  // Normal pose.
  EXPECT_EQ(platform::RectOf(m->mano.Get())->anchoredPosition(), ManoUnas::PosicionNormal);
  EXPECT_FLOAT_EQ(m->Escala(), ManoUnas::EscalaNormal);
}

TEST_F(CuidadoTest, SoapingEachSpotOnceAddsTwoFoamSpotsAndTheSpongeComesNext) {
  for (const auto& s : m->manchas) {
    const Vec2 p = m->PosSucio(s);
    Arrastrar(0, {p, p + Vec2{1, 0}});  // a short touch: no 55-unit drop
  }
  EXPECT_EQ(Activas(m->espuma), 12);
  EXPECT_NEAR(m->pesoGastado, 6 + PesoDeEspumaActiva(), 1e-4);
  // Soaping the same spot again adds nothing.
  const float antes = m->pesoGastado;
  const Vec2 p = m->PosSucio(m->manchas[0]);
  Arrastrar(0, {p, p + Vec2{1, 0}});
  EXPECT_FLOAT_EQ(m->pesoGastado, antes);
  // Every remaining spot soaped: the sponge is the tool within a quarter second.
  h.Advance(0.3);
  EXPECT_EQ(m->sub, 1);
  EXPECT_TRUE(m->EsActiva(Herr(1)));
  EXPECT_FALSE(m->EsActiva(Herr(0)));
}

TEST_F(CuidadoTest, EveryFiftyFiveUnitsOfSoapingOverTheHandDropsFoam) {
  const Vec2 centro = m->PosicionMano() + Vec2{20, -140} * m->Escala();
  // Far from every dirt spot would be ideal; the palm is where the drops are counted, so count
  // only the drops: soaping spots first so that no new spot gets foam.
  for (const auto& s : m->manchas) Arrastrar(0, {m->PosSucio(s), m->PosSucio(s) + Vec2{1, 0}});
  const int antes = Activas(m->espuma);
  std::vector<Vec2> puntos;
  for (int i = 0; i <= 11; ++i) puntos.push_back(centro + Vec2{i % 2 ? 5.5f : 0, 0});  // 11 moves of 5.5 = 60.5
  Arrastrar(0, puntos);
  EXPECT_EQ(Activas(m->espuma), antes + 1);
}

TEST_F(CuidadoTest, ThirtyFoamSpotsRecycleAndTakeTheirRemainingWeightOff) {
  const Vec2 centro = m->PosicionMano() + Vec2{20, -140} * m->Escala();
  for (const auto& s : m->manchas) Arrastrar(0, {m->PosSucio(s), m->PosSucio(s) + Vec2{1, 0}});
  // Enough soaping over the palm to place more than thirty foam spots in all.
  std::vector<Vec2> puntos{centro};
  for (int i = 0; i < 25 * 12; ++i) puntos.push_back(centro + Vec2{i % 2 ? 5 : -5.0f, 0});
  Arrastrar(0, puntos);
  EXPECT_EQ(Activas(m->espuma), 30);
  // The total counts each live spot once: dirt 6 plus the foam alive now.
  EXPECT_NEAR(m->pesoGastado, 6 + PesoDeEspumaActiva(), 1e-3);
}

TEST_F(CuidadoTest, TheCleanStepCompletesAtATenthOfTheWeightLeft) {
  for (const auto& s : m->manchas) Arrastrar(0, {m->PosSucio(s), m->PosSucio(s) + Vec2{1, 0}});
  h.Advance(0.3);
  ASSERT_EQ(m->sub, 1);
  // Scrub every dirt spot away: 1 / 0.0045 = 223 units each.
  for (const auto& s : m->manchas)
    if (s.activo) Frotar(1, m->PosSucio(s), 240);
  EXPECT_EQ(Activas(m->manchas), 0);
  EXPECT_FALSE(m->Listo());
  h.Advance(0.3);
  EXPECT_EQ(m->sub, 2);  // the towel once no dirt is left
  // Wipe foam until at most a tenth of the total remains.
  for (const auto& s : m->espuma)
    if (s.activo && !m->Listo()) Frotar(2, m->PosSucio(s), 80);
  EXPECT_TRUE(m->Listo());
  EXPECT_LE(m->PesoRestante(), 0.1f * m->pesoGastado + 1e-4f);
  EXPECT_EQ(Activas(m->espuma), 0);  // the rest fade out with the clean
  EXPECT_TRUE(SiguienteVisible());
}

TEST_F(CuidadoTest, InactiveToolsShakeAndStartNoDrag) {
  const Vec2 antes = platform::RectOf(&Herr(3).object())->anchoredPosition();
  platform::PointerEventData e = Dedo({0, 0});
  Herr(3).OnPointerDown(e);
  EXPECT_FLOAT_EQ(juego->Inactivo(), 0);
  h.Advance(0.1);
  EXPECT_NE(platform::RectOf(&Herr(3).object())->anchoredPosition(), antes);
  h.Advance(0.4);
  EXPECT_EQ(platform::RectOf(&Herr(3).object())->anchoredPosition(), antes);
  Herr(3).OnBeginDrag(e);
  EXPECT_FALSE(m->arrastrando);
  Herr(0).OnBeginDrag(e);
  EXPECT_TRUE(m->arrastrando);
}

TEST_F(CuidadoTest, ADragBelongsToTheFingerThatBeganIt) {
  const Vec2 a = m->PosSucio(m->manchas[0]);
  m->EmpezarArrastre(Herr(0), Dedo(a, 1));
  // A second finger neither takes the tool nor moves it.
  m->EmpezarArrastre(Herr(0), Dedo(a + Vec2{400, 0}, 2));
  m->Arrastrar(Dedo(a + Vec2{400, 0}, 2));
  EXPECT_NEAR(m->ahora.x, a.x, 0.01f);
  m->SoltarArrastre(Dedo(a, 2));
  EXPECT_TRUE(m->arrastrando);
  m->Arrastrar(Dedo(a + Vec2{3, 0}, 1));
  EXPECT_NEAR(m->ahora.x, a.x + 3, 0.01f);
  m->SoltarArrastre(Dedo(a, 1));
  EXPECT_FALSE(m->arrastrando);
}

TEST_F(CuidadoTest, ASecondFingerOnTheToolsIsIgnoredUntilTheFirstLifts) {
  namespace UiTesting = platform::UiTesting;
  const Vec2 jabon = UiTesting::ScreenCenter(Herr(0).object());
  // Finger 1 takes the soap and moves it.
  UiTesting::Press(jabon, 1);
  h.Frames(1);
  UiTesting::Move(jabon + Vec2{0, 40}, 1);
  h.Frames(1);
  ASSERT_TRUE(m->arrastrando);
  const Vec2 conElPrimero = m->ahora;
  // Finger 2 on the same tool drags far away: the tool stays with finger 1.
  UiTesting::Press(jabon, 2);
  h.Frames(1);
  UiTesting::Move(jabon + Vec2{200, 200}, 2);
  h.Frames(1);
  EXPECT_NEAR(m->ahora.x, conElPrimero.x, 0.01f);
  EXPECT_NEAR(m->ahora.y, conElPrimero.y, 0.01f);
  UiTesting::Release(jabon + Vec2{200, 200}, 2);
  h.Frames(1);
  EXPECT_TRUE(m->arrastrando);
  UiTesting::Move(jabon + Vec2{0, 80}, 1);
  h.Frames(1);
  EXPECT_GT(m->ahora.y, conElPrimero.y + 50);
  UiTesting::Release(jabon + Vec2{0, 80}, 1);
  h.Frames(1);
  EXPECT_FALSE(m->arrastrando);
}

TEST_F(CuidadoTest, NextFinishesAStepAdvancesLaterAndIgnoresASecondPress) {
  IrA(1);
  ASSERT_EQ(m->PasoActual(), 1);
  EXPECT_TRUE(Larga(0));
  // Two nails cut by hand, then Next: the other three are cut with their effects.
  m->cortada[0] = m->cortada[1] = true;
  m->PulsarSiguiente();
  EXPECT_TRUE(m->Listo());
  EXPECT_GE(DestellosActivos(), 3);  // a sparkle at each tip cut now
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(m->cortada[static_cast<std::size_t>(i)]);
  m->PulsarSiguiente();  // within the 0.8 s: nothing
  h.Advance(0.7);
  EXPECT_EQ(m->PasoActual(), 1);
  h.Advance(0.2);
  EXPECT_EQ(m->PasoActual(), 2);
}

TEST_F(CuidadoTest, AClipperStrokeNearTwoTipsCutsBoth) {
  IrA(1);
  // Between the tips of nails 2 and 3, within 170 of both.
  const Vec2 p = (m->PuntaUna(2) + m->PuntaUna(3)) * 0.5f;
  ASSERT_LE((p - m->PuntaUna(2)).Length(), 170);
  ASSERT_LE((p - m->PuntaUna(3)).Length(), 170);
  Arrastrar(3, {p + Vec2{0, 2}, p});
  EXPECT_TRUE(m->cortada[2]);
  EXPECT_TRUE(m->cortada[3]);
  EXPECT_FALSE(m->cortada[0]);
  EXPECT_FALSE(Larga(2));
}

TEST_F(CuidadoTest, AFileHeldStillDoesNothingAndTwoHundredSixtyUnitsFileANail) {
  IrA(2);
  const Vec2 c = m->CentroUna(2);
  Arrastrar(4, {c, c, c});
  EXPECT_FLOAT_EQ(m->limado[2], 0);
  Frotar(4, c, 250);
  EXPECT_FALSE(m->limaLista[2]);
  Frotar(4, c, 20);
  EXPECT_TRUE(m->limaLista[2]);
}

TEST_F(CuidadoTest, TheBlobLimitAndTheSecondTowel) {
  IrA(3);
  ASSERT_EQ(m->PasoActual(), 3);
  const Vec2 palma = m->PosicionMano() + Vec2{20, -140} * m->Escala();
  // Seven drops' worth of cream in one drag: the seventh blob is not dropped while six are active.
  std::vector<Vec2> puntos{palma};
  for (int i = 0; i < 7 * 10; ++i) puntos.push_back(palma + Vec2{i % 2 ? 10.0f : 0, 0});
  Arrastrar(5, puntos);
  EXPECT_EQ(Activas(m->cremas), 6);
  EXPECT_EQ(m->cremaSoltada, 6);
  h.Advance(0.3);
  EXPECT_EQ(m->sub, 1);  // the second towel after the third blob
  EXPECT_TRUE(m->EsActiva(Herr(6)));
  EXPECT_FALSE(m->Listo());
  for (const auto& s : m->cremas)
    if (s.activo) Frotar(6, m->PosSucio(s), 80);
  EXPECT_EQ(Activas(m->cremas), 0);
  EXPECT_TRUE(m->Listo());
}

TEST_F(CuidadoTest, PaintStepCopiesTheFirstDesignToEmptyNailsAndGuardsAnEmptyHand) {
  IrA(4);
  ASSERT_EQ(m->PasoActual(), 4);
  h.Advance(1);  // the zoom takes 0.9 s
  EXPECT_EQ(platform::RectOf(m->mano.Get())->anchoredPosition(), ManoUnas::PosicionZoom);
  EXPECT_FLOAT_EQ(m->Escala(), ManoUnas::EscalaZoom);
  EXPECT_FALSE(m->PuedeSeguir());
  m->PulsarSiguiente();  // nothing painted: nothing happens
  h.Advance(1);
  EXPECT_EQ(m->PasoActual(), 4);
  Pintar(2);
  m->RevisarListo();
  EXPECT_TRUE(m->Listo());
  EXPECT_TRUE(m->PuedeSeguir());
  m->PulsarSiguiente();
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(D(i).HayAlgo()) << i;
  h.Advance(0.5);
  EXPECT_EQ(m->PasoActual(), 4);
  h.Advance(0.2);
  EXPECT_EQ(m->PasoActual(), 5);
  h.Advance(1);
  EXPECT_EQ(platform::RectOf(m->mano.Get())->anchoredPosition(), ManoUnas::PosicionNormal);
}

TEST_F(CuidadoTest, DryingNeedsASecondNearTheNailAndKeepsPartialTime) {
  m->SaltarAPintar();
  Pintar(0);
  m->PulsarSiguiente();
  h.Advance(1);
  ASSERT_EQ(m->PasoActual(), 5);
  const Vec2 c = m->CentroUna(0) + Vec2{0, 250};  // within 280
  m->EmpezarArrastre(Herr(7), Dedo(c));
  h.Advance(0.5);
  m->SoltarArrastre(Dedo(c));
  EXPECT_GT(m->secado[0], 0.4f);
  EXPECT_FALSE(m->secaLista[0]);
  const float parcial = m->secado[0];
  h.Advance(0.5);
  EXPECT_FLOAT_EQ(m->secado[0], parcial);  // released: the partial time stays
  m->EmpezarArrastre(Herr(7), Dedo(c));
  h.Advance(0.6);
  EXPECT_TRUE(m->secaLista[0]);
  m->SoltarArrastre(Dedo(c));
}

TEST_F(CuidadoTest, NextAfterTheLastStepOpensThePhoto) {
  m->SaltarAPintar();
  Pintar(1);
  m->PulsarSiguiente();
  h.Advance(1);
  ASSERT_EQ(m->PasoActual(), 5);
  m->PulsarSiguiente();  // finishes drying
  EXPECT_TRUE(m->Listo());
  h.Advance(1);
  EXPECT_EQ(juego->Actual(), UnasJuego::Pantalla::Foto);
}

TEST_F(CuidadoTest, SkippingToPaintFinishesTheFirstFourSteps) {
  m->SaltarAPintar();
  EXPECT_EQ(m->PasoActual(), 4);
  EXPECT_EQ(Activas(m->manchas), 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(m->cortada[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(m->limaLista[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(platform::RectOf(m->mano.Get())->anchoredPosition(), ManoUnas::PosicionZoom);
}

TEST_F(CuidadoTest, HintsPointFromTheToolToItsWork) {
  ManitaGuia* manita = juego->manita.Get();
  ASSERT_NE(manita, nullptr);
  auto en = [&] { return manita->transform().position(); };
  m->Pista(manita);  // step 0: the hand starts at the soap
  EXPECT_TRUE(manita->object().activeSelf());
  EXPECT_EQ(en(), Herr(0).transform().position());
  manita->Ocultar();
  IrA(2);
  m->Pista(manita);  // from the file
  EXPECT_EQ(en(), Herr(4).transform().position());
  manita->Ocultar();
  m->PulsarSiguiente();
  EXPECT_TRUE(m->Listo());
  m->Pista(manita);  // complete: the Next button is tapped
  const platform::Vec3 siguiente = juego->botonSiguiente->transform().position();
  EXPECT_NEAR(en().x, siguiente.x, 1);
  EXPECT_NEAR(en().y, siguiente.y, 1);
}

TEST_F(CuidadoTest, MarkersShowDoneStepsAndTheCurrentOneLarger) {
  IrA(2);
  EXPECT_EQ(platform::RectOf(&m->pasos[2]->object())->sizeDelta(), (Vec2{96, 96}));
  EXPECT_EQ(platform::RectOf(&m->pasos[1]->object())->sizeDelta(), (Vec2{80, 80}));
}

}  // namespace
}  // namespace Fenlora::Unas
