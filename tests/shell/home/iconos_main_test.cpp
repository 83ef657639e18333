// The icons' entrance on the real home scene: held until the frame rate settles, the rising notes
// on four voices and the final sound, once per run; later visits show the icons at once.
#include "shell/home/iconos_main.h"

#include <cmath>

#include "tests/shell/home/main_test_support.h"

namespace Fenlora::Main {
namespace {

class EntradaTest : public Testing::MainTest {
 protected:
  [[nodiscard]] static std::vector<platform::Object*> Iconos() {
    std::vector<platform::Object*> out;
    for (auto& r : Entrada()->iconos) out.push_back(r.Get());
    return out;
  }
};

TEST_F(EntradaTest, IconsWaitAtScaleZeroUntilTheFrameRateSettles) {
  h.SetStep(0.2);  // slow frames: the entrance waits 0.6 s from waking
  h.LoadScene("Main");
  IconosMain* e = Entrada();
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->iconos.size(), 12u);
  for (int i = 0; i < 2; ++i) {
    h.Frames(1);
    EXPECT_TRUE(e->esperandoArranque);
    EXPECT_FLOAT_EQ(e->reloj, 0);  // its clock does not run
    for (platform::Object* o : Iconos()) EXPECT_FLOAT_EQ(o->transform().localScale().x, 0);
  }
  h.Frames(1);
  EXPECT_FALSE(e->esperandoArranque);
  EXPECT_NEAR(e->reloj, IconosMain::PasoMaximo, 1e-6);  // a slow frame moves the clock by 1/30 s at most
}

TEST_F(EntradaTest, TwoSmoothFramesInARowStartIt) {
  h.LoadScene("Main");
  IconosMain* e = Entrada();
  h.Frames(1);
  EXPECT_TRUE(e->esperandoArranque);
  EXPECT_FLOAT_EQ(Iconos()[0]->transform().localScale().x, 0);
  h.Frames(1);
  EXPECT_FALSE(e->esperandoArranque);
  EXPECT_GT(Iconos()[0]->transform().localScale().x, 0);  // the first icon grows at once
  EXPECT_FLOAT_EQ(Iconos()[1]->transform().localScale().x, 0);
}

TEST_F(EntradaTest, NotesRiseAlongThePentatonicScaleOnFourVoicesThenTheFinalSound) {
  h.LoadScene("Main");
  IconosMain* e = Entrada();
  ASSERT_EQ(e->voces.fuentes.size(), 4u);
  ASSERT_TRUE(e->sonidoIcono);
  ASSERT_TRUE(e->sonidoFinal);
  const std::vector<int> notas = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 24};  // the last two share the top
  int sonadas = 0;
  bool final = false;
  for (int f = 0; f < 120 && !final; ++f) {
    h.Frames(1);
    for (int i = 0; i < 12; ++i) {
      if (!e->estados[static_cast<std::size_t>(i)].sono || i < sonadas) continue;
      ASSERT_EQ(i, sonadas) << "notes sound in icon order";
      platform::AudioSource* voz = e->voces.fuentes[static_cast<std::size_t>(sonadas % 4)].Get();
      EXPECT_NEAR(voz->pitch(), 0.6f * std::pow(2.0f, notas[static_cast<std::size_t>(i)] / 12.0f), 1e-5) << i;
      EXPECT_NEAR(e->Tono(i), voz->pitch(), 1e-6);
      EXPECT_TRUE(voz->isPlaying());
      ++sonadas;
    }
    if (sonadas == 12 && e->finalEn < 0) {
      final = true;
      // The final sound: the next voice, at pitch 1, 0.6 x 0.35 s after the last icon started.
      EXPECT_FLOAT_EQ(e->voces.fuentes[0]->pitch(), 1.0f);
      EXPECT_TRUE(e->voces.fuentes[0]->isPlaying());
      EXPECT_GE(e->reloj, e->estados[11].inicio + 0.6f * 0.35f - 1e-4f);
    }
  }
  EXPECT_EQ(sonadas, 12);
  EXPECT_TRUE(final);
  EXPECT_NEAR(e->estados[5].inicio - e->estados[4].inicio, 0.084f, 1e-5);
  // Grown: within the breathing and a possible hop of full size.
  h.Advance(0.5);
  for (platform::Object* o : Iconos()) {
    EXPECT_GT(o->transform().localScale().x, 0.9f);
    EXPECT_LT(o->transform().localScale().x, 1.12f);
  }
}

TEST_F(EntradaTest, ASecondVisitShowsTheIconsAtOnceInSilence) {
  Entrar();
  EXPECT_TRUE(IconosMain::YaAparecieron());
  h.LoadScene("Main");
  IconosMain* e = Entrada();
  EXPECT_FALSE(e->esperandoArranque);
  for (platform::Object* o : Iconos()) EXPECT_FLOAT_EQ(o->transform().localScale().x, 1);
  for (int f = 0; f < 90; ++f) {
    h.Frames(1);
    for (platform::Object* o : Iconos()) EXPECT_NEAR(o->transform().localScale().y, 1, 0.1);
    for (auto& v : e->voces.fuentes) EXPECT_FALSE(v->isPlaying());
  }
  EXPECT_LT(e->finalEn, 0);
}

TEST_F(EntradaTest, IdleIconsBreatheAndHop) {
  Entrar();
  IconosMain* e = Entrada();
  // The next hop is drawn 2.5 to 5 s ahead; a grown icon hops then.
  EXPECT_GE(e->siguienteSaltito - e->reloj, -0.5f);
  bool salto = false;
  for (int f = 0; f < 60 * 12 && !salto; ++f) {
    h.Frames(1);
    for (const auto& s : e->estados) salto = salto || s.saltito > 0;
  }
  EXPECT_TRUE(salto);
  // Disabled: every icon rests at scale 1, upright.
  e->SetEnabled(false);
  for (platform::Object* o : Iconos()) {
    EXPECT_EQ(o->transform().localScale(), platform::Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(o->transform().localEulerAngles().z, 0);
  }
}

TEST_F(EntradaTest, GrowthCurveAndPitches) {
  EXPECT_FLOAT_EQ(IconosMain::SalidaConRebote(0, 2.2f), 0);
  EXPECT_FLOAT_EQ(IconosMain::SalidaConRebote(1, 2.2f), 1);
  EXPECT_GT(IconosMain::SalidaConRebote(0.7f, 2.2f), 1);  // overshoots before settling
  platform::Object* o = platform::Object::Create("Suelto");
  auto* e = o->AddComponent<IconosMain>();
  EXPECT_FLOAT_EQ(e->Tono(0), 0.6f);
  EXPECT_NEAR(e->Tono(11), 2.4f, 1e-5);
  e->notas.clear();
  EXPECT_FLOAT_EQ(e->Tono(7), 0.6f);
  // Without a voice nothing sounds and nothing breaks.
  e->Sonar(platform::Resources::LoadClip(Main::ClipNota), 1, 1);
  EXPECT_TRUE(e->voces.fuentes.empty());
}

}  // namespace
}  // namespace Fenlora::Main
