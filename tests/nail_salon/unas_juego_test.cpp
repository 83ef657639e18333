// The salon controller, the sound player, the edge pin and the hand screen's paint step on the
// real scene.
#include "nail_salon/unas_juego.h"

#include <gtest/gtest.h>

#include "nail_salon/orilla.h"
#include "platform/core/input.h"
#include "shell/core/musica_del_menu.h"
#include "tests/nail_salon/escena_prueba.h"

namespace Fenlora::Unas {
namespace {

using platform::Vec2;
using Pantalla = UnasJuego::Pantalla;

class SalonTest : public Testing::EscenaTest {};

TEST_F(SalonTest, OpensOnTheDirtyHandAndAtThePaintStepANailOpensThePaintingScreen) {
  Empezar();
  EXPECT_EQ(juego->Actual(), Pantalla::Mano);
  EXPECT_EQ(mano->PasoActual(), ManoUnas::PasoLimpiar);
  EXPECT_FLOAT_EQ(mano->Escala(), ManoUnas::EscalaNormal);
  juego->SaltarAPintar();
  h.Frames(1);
  EXPECT_EQ(mano->PasoActual(), ManoUnas::PasoPintar);
  EXPECT_FLOAT_EQ(mano->Escala(), ManoUnas::EscalaZoom);
  EXPECT_FALSE(juego->botonSiguiente->object().activeSelf());
  EXPECT_TRUE(juego->botonCasa->object().activeSelf());
  EXPECT_FALSE(juego->botonRegresar->object().activeSelf());
  ASSERT_NE(juego->Musica(), nullptr);
  EXPECT_TRUE(juego->Musica()->isPlaying());
  EXPECT_FLOAT_EQ(juego->Musica()->volume(), 0.45f);
  // A tap on the third nail of the hand, and on the fourth of the tray.
  ASSERT_TRUE(Tocar("Mano/Mano/Una-3/Toque"));
  EXPECT_EQ(juego->Actual(), Pantalla::Una);
  EXPECT_EQ(juego->pintar->una, 2);
  EXPECT_FALSE(juego->botonCasa->object().activeSelf());
  EXPECT_TRUE(juego->botonRegresar->object().activeSelf());
  ASSERT_TRUE(Tocar("Regresar"));
  EXPECT_EQ(juego->Actual(), Pantalla::Mano);
  ASSERT_TRUE(Tocar("Mano/Tira/BandejaUna-4"));
  EXPECT_EQ(juego->pintar->una, 3);
}

TEST_F(SalonTest, BackOnThePaintingScreenOffersAnAdPauseOnlyWithTwoNailsDesigned) {
  EmpezarPintando(true);
  juego->AbrirUna(0);
  D(0).pintado = true;
  EXPECT_TRUE(juego->Atras());
  EXPECT_EQ(Oportunidades(), 0);
  EXPECT_TRUE(mano->Listo());
  h.PressBack();  // the back key leaves the scene from the hand
  h.Frames(2);
  ShowInterstitialOnInit::TIMES = BaseOportunidades;
}

TEST_F(SalonTest, TwoDesignedNailsAndBackMakeOnePauseAndTheBackKeyStepsBackFirst) {
  Empezar(true);
  juego->AbrirUna(0);
  D(0).pintado = true;
  D(3).pegotes.push_back({});
  h.PressBack();
  h.Frames(1);
  EXPECT_EQ(juego->Actual(), Pantalla::Mano);
  EXPECT_EQ(Oportunidades(), 1);
  EXPECT_EQ(platform::Scenes::Current(), std::string(NombreEscena));
  EXPECT_FALSE(juego->Atras());
}

TEST_F(SalonTest, NextGrowsThenPulsesAndResetsToItsRestingScale) {
  Empezar();
  juego->MostrarSiguiente(true);
  platform::Transform& t = juego->botonSiguiente->transform();
  h.Advance(0.35);
  EXPECT_NEAR(t.localScale().x, 1.25f, 0.02f);
  h.Advance(0.5);
  EXPECT_NEAR(t.localScale().x, 1.1f, 0.02f);
  h.Advance(0.5);
  EXPECT_NEAR(t.localScale().x, 1.25f, 0.02f);
  h.Advance(0.25);
  EXPECT_GT(t.localScale().x, 1.1f);
  EXPECT_LT(t.localScale().x, 1.25f);
  juego->MostrarSiguiente(false);
  EXPECT_EQ(t.localScale(), UnasJuego::EscalaSiguiente);
  h.Advance(1);
  EXPECT_EQ(t.localScale(), UnasJuego::EscalaSiguiente);
}

TEST_F(SalonTest, NextInThePaintStepCopiesTheFirstDesignToEmptyNailsAndAdvancesOnce) {
  EmpezarPintando();
  // Nothing painted: the button is hidden and a press does nothing.
  mano->PulsarSiguiente();
  EXPECT_EQ(mano->PasoActual(), ManoUnas::PasoPintar);
  D(2).sello = 1;
  D(2).selloAlfa = 1;
  D(2).pegotes.push_back({3, {0.1f, 0.1f}, 1, 0});
  D(4).pintado = true;
  mano->RevisarListo();
  EXPECT_TRUE(mano->Listo());
  EXPECT_TRUE(juego->botonSiguiente->object().activeSelf());
  ASSERT_TRUE(Tocar("Siguiente"));
  EXPECT_TRUE(mano->saliendoDePintar);
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(D(i).sello, 1) << i;
    ASSERT_EQ(D(i).pegotes.size(), 1u);
  }
  EXPECT_TRUE(D(4).pintado);
  EXPECT_EQ(D(4).sello, -1);  // already designed: kept
  mano->PulsarSiguiente();    // a second press while leaving does nothing
  h.Advance(0.5);
  EXPECT_EQ(mano->PasoActual(), ManoUnas::PasoPintar);
  h.Advance(0.2);
  EXPECT_EQ(mano->PasoActual(), ManoUnas::PasoSecar);
  EXPECT_GT(mano->Escala(), 1.3f);  // the pose glides back over 0.9 s
  h.Advance(1);
  EXPECT_NEAR(mano->Escala(), ManoUnas::EscalaNormal, 1e-3);
}

TEST_F(SalonTest, TheIdleHintComesEveryFiveSecondsAndAnyPressHidesIt) {
  EmpezarPintando();
  ManitaGuia* m = juego->manita.Get();
  ASSERT_NE(m, nullptr);
  juego->Actividad();
  h.Advance(4.9);
  EXPECT_FALSE(m->Visible());
  h.Advance(0.15);
  ASSERT_TRUE(m->Visible());  // a tap on the first empty nail, until the child acts
  EXPECT_NEAR(Centro(m->object()).x, Centro(mano->unas[0]->object()).x, 1);
  h.Advance(6);
  EXPECT_TRUE(m->Visible());
  Testing::UiTesting::Tap({5, 5});
  EXPECT_FALSE(m->Visible());
  EXPECT_LT(juego->Inactivo(), 0.1f);
  // On the painting screen the hint is a drag that hides itself; the timer shows it again.
  juego->AbrirUna(0);
  h.Advance(5.05);
  EXPECT_TRUE(m->Visible());
  h.Advance(4);
  EXPECT_FALSE(m->Visible());
  h.Advance(1.1);
  EXPECT_TRUE(m->Visible());
}

TEST_F(SalonTest, WithoutItsMusicTheSalonCarriesTheMenuSongOn) {
  arte.musica = nullptr;
  Empezar();
  EXPECT_EQ(juego->Musica(), nullptr);
  EXPECT_NE(raiz->GetComponent<Fenlora::Main::MusicaDelMenu>(), nullptr);
}

class SonidosTest : public Testing::EscenaTest {
 protected:
  void SetUp() override {
    Empezar();
    s = SonidosUnas::Actual();
    ASSERT_NE(s, nullptr);
  }
  SonidosUnas* s = nullptr;
};

TEST_F(SonidosTest, RepeatedSoundsPlayAtMostOncePerSpacingAndSevenSoundsReuseTheFirstSource) {
  const int turno = s->Turno();
  int sonados = 0, antes = turno;
  // Requested every frame for one second: at most once per 0.18 s (at 60 frames a second).
  for (int f = 0; f < 60; ++f) {
    SonidosUnas::Tocar("barniz", 0.7f, 1, true);
    if (s->Turno() != antes) ++sonados;
    antes = s->Turno();
    h.Frames(1);
  }
  EXPECT_EQ(sonados, 6);  // at 0, 0.183, 0.367, 0.55, 0.733, 0.917 s
  // Without the flag nothing is gated; the pitch is set first.
  const int t0 = s->Turno();
  for (int i = 0; i < 7; ++i) SonidosUnas::Tocar("sticker", 1, 1 + 0.1f * static_cast<float>(i));
  EXPECT_EQ(s->Turno(), (t0 + 7) % SonidosUnas::Bocinas);
  EXPECT_FLOAT_EQ(s->Bocina(t0)->pitch(), 1.6f);  // the seventh reused the first one's source
  // A name without a clip plays nothing.
  SonidosUnas::Tocar("no-existe", 1, 1);
  EXPECT_EQ(s->Turno(), (t0 + 7) % SonidosUnas::Bocinas);
}

TEST_F(SonidosTest, ALoopPlaysWhileRequestedAndStopsSoonAfterAndWhenDisabled) {
  for (int f = 0; f < 20; ++f) {
    SonidosUnas::Continuo("secador", 0.8f);
    h.Frames(1);
  }
  platform::AudioSource* f = s->ContinuoDe("secador");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isPlaying());
  EXPECT_TRUE(f->loop());
  EXPECT_FLOAT_EQ(f->volume(), 0.8f);
  // The last request was a frame ago: it stops between 0.15 s and a frame after it.
  h.Advance(0.12);
  EXPECT_TRUE(f->isPlaying());
  h.Advance(0.03);
  EXPECT_FALSE(f->isPlaying());
  SonidosUnas::Continuo("secador", 0.8f);
  EXPECT_TRUE(f->isPlaying());
  s->object().SetActive(false);
  EXPECT_FALSE(f->isPlaying());
}

TEST_F(SalonTest, TheEdgePinFollowsTheVisibleWidth) {
  Empezar();
  platform::Object* casa = juego->botonCasa.Get() ? &juego->botonCasa->object() : nullptr;
  ASSERT_NE(casa, nullptr);
  // 414 x 896 gives a canvas of 1242 wide: the content fits it, so the pin is at 621 - 150.
  EXPECT_NEAR(platform::RectOf(casa)->anchoredPosition().x, -(621 - 150), 0.5f);
  // A wider screen shows more: the button moves to the new edge.
  platform::Device::SetScreenSize(600, 896);
  h.Frames(3);
  const float visto = casa->GetComponent<AOrilla>()->AnchoVisto();
  EXPECT_GT(visto, 621);
  EXPECT_NEAR(platform::RectOf(casa)->anchoredPosition().x, -(visto - 150), 0.5f);
}

}  // namespace
}  // namespace Fenlora::Unas
