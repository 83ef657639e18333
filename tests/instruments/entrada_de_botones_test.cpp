// The staggered entrance: pops every separacionSonido, pitches from notes or steps by the button's
// index, four pop voices in rotation, squash back after each pop, and once per run per screen.
#include "instruments/entrada_de_botones.h"

#include <cmath>

#include "instruments/boton_squish.h"
#include "instruments/registrar.h"
#include "platform/core/scene.h"
#include "tests/instruments/instrumentos_test_support.h"

namespace Fenlora::Instrumentos {
namespace {

using platform::AudioSource;
using platform::Object;

// A pop heard: when, which voice and at what pitch.
struct Pop {
  double t;
  int voz;
  float tono;
};

class EntradaTest : public Testing::InstrumentosTest {
 protected:
  // Builds the screen "Pantalla" with n buttons (each with a BotonSquish) and an entrance.
  EntradaDeBotones* Armar(int n, bool primeraVez = false) {
    Object* pantalla = platform::CreateUiObject("Pantalla", &lienzo->object());
    pantalla->SetActive(false);
    fuente = pantalla->AddComponent<AudioSource>();
    fuente->SetPlayOnWake(false);
    fuente->SetVolume(0.5f);
    fuente->SetOutputGroup(platform::AudioGroup::Create("Pops"));
    auto* e = pantalla->AddComponent<EntradaDeBotones>();
    e->audioFuente = fuente;
    e->sonido = Testing::Clip("pop", 0.05f);
    e->soloLaPrimeraVez = primeraVez;
    botones.clear();
    for (int i = 0; i < n; ++i) {
      platform::Image* b = Imagen(("Boton-" + std::to_string(i)).c_str(), {100.0f + 80 * i, 500}, {60, 60}, pantalla);
      b->transform().SetLocalScale({1.5f, 1.5f, 1});
      b->object().AddComponent<BotonSquish>();
      e->botones.emplace_back(&b->object());
      botones.push_back(&b->object());
    }
    pantalla->SetActive(true);
    return e;
  }
  // Runs frames for segundos, noting every pop (a voice whose one-shots grew).
  std::vector<Pop> Escuchar(EntradaDeBotones& e, double segundos) {
    std::vector<Pop> pops;
    const double fin = platform::Time::RealTime() + segundos;
    int antes = e.siguienteFuente;
    std::size_t voces = e.fuentes.size();
    while (platform::Time::RealTime() < fin) {
      h.Frames(1);
      if (e.fuentes.size() != voces || e.siguienteFuente != antes) {
        const int usada = (e.siguienteFuente + 3) % 4;
        pops.push_back({platform::Time::RealTime(), usada, e.fuentes[static_cast<std::size_t>(usada)]->pitch()});
        antes = e.siguienteFuente;
        voces = e.fuentes.size();
      }
    }
    return pops;
  }
  AudioSource* fuente = nullptr;
  std::vector<Object*> botones;
};

TEST_F(EntradaTest, TenButtonsPopEveryOtherOneWithRisingStepsOnFourVoices) {
  EntradaDeBotones* e = Armar(10);
  e->subidaTono = 0.1f;
  const double t0 = platform::Time::RealTime();
  h.Frames(1);  // the first frame: every button at scale 0
  for (Object* b : botones) {
    EXPECT_EQ(b->transform().localScale().x, 0);
    EXPECT_FALSE(b->GetComponent<BotonSquish>()->enabled());
  }
  const std::vector<Pop> pops = Escuchar(*e, 1.2);
  // Buttons 0, 2, 4, 6 and 8 pop (0.1 s apart); their pitches keep the index of their button.
  ASSERT_EQ(pops.size(), 5u);
  const float tonos[] = {1.0f, 1.2f, 1.4f, 1.6f, 1.8f};
  const int voces[] = {0, 1, 2, 3, 0};
  for (std::size_t i = 0; i < pops.size(); ++i) {
    EXPECT_NEAR(pops[i].t - t0, 0.1 + 0.1 * static_cast<double>(i) + 1.0 / 60, 1.5 / 60) << i;
    EXPECT_NEAR(pops[i].tono, tonos[i], 1e-5f) << i;
    EXPECT_EQ(pops[i].voz, voces[i]) << i;
  }
  // The pool: the source itself and three more copying its group, volume and blend.
  ASSERT_EQ(e->fuentes.size(), 4u);
  EXPECT_EQ(e->fuentes[0].Get(), fuente);
  for (const auto& f : e->fuentes) {
    EXPECT_EQ(f->outputGroup(), fuente->outputGroup());
    EXPECT_FLOAT_EQ(f->volume(), 0.5f);
    EXPECT_FALSE(f->playOnWake());
  }
  // Every button back at its own scale, squashing again.
  for (Object* b : botones) {
    EXPECT_TRUE(b->GetComponent<BotonSquish>()->enabled());
    EXPECT_NEAR(b->transform().localScale().x, 1.5f, 0.1f);
  }
}

TEST_F(EntradaTest, NotesGivePitchesAboveTheBaseAndTheLastNoteRepeats) {
  EntradaDeBotones* e = Armar(4);
  e->entreBotones = 0.1f;
  e->notas = {0, 7};
  e->tonoBase = 0.5f;
  h.Frames(1);
  const std::vector<Pop> pops = Escuchar(*e, 1);
  ASSERT_EQ(pops.size(), 4u);
  const float esperados[] = {0.5f, 0.5f * std::pow(2.0f, 7 / 12.0f), 0.5f * std::pow(2.0f, 7 / 12.0f),
                             0.5f * std::pow(2.0f, 7 / 12.0f)};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(pops[i].tono, esperados[i], 1e-5f) << i;
  EXPECT_NEAR(e->Tono(0), 0.5f, 1e-6f);
}

TEST_F(EntradaTest, WithoutASourceOrPopNothingSoundsButTheButtonsStillPop) {
  EntradaDeBotones* e = Armar(3);
  e->sonido = nullptr;
  h.Frames(1);
  h.Advance(1);
  EXPECT_TRUE(e->fuentes.empty());
  for (Object* b : botones) EXPECT_NEAR(b->transform().localScale().x, 1.5f, 0.1f);
}

TEST_F(EntradaTest, OncePerRunAcrossSceneReloadsAndAgainAfterAnEngineRestart) {
  platform::Scenes::Register("Prueba", [this] { Armar(3, true); });
  auto veces = [this] {
    h.LoadScene("Prueba");
    h.Frames(1);
    auto* e = lienzo ? botones.front()->parent()->GetComponent<EntradaDeBotones>() : nullptr;
    const float escala = botones.front()->transform().localScale().x;
    const std::size_t pops = e ? Escuchar(*e, 0.8).size() : 0;
    return std::pair{escala, pops};
  };
  // The builder makes its own canvas each time: the old one went with the old scene.
  lienzo = nullptr;
  platform::Scenes::Register("Prueba", [this] {
    lienzo = platform::Canvas::Create({.name = "Lienzo", .scaleMode = platform::ScaleMode::ConstantPixelSize});
    Armar(3, true);
  });
  auto [escala1, pops1] = veces();
  EXPECT_EQ(escala1, 0);  // the entrance plays
  EXPECT_EQ(pops1, 2u);
  EXPECT_TRUE(EntradaDeBotones::yaEntraron.contains("Prueba/Pantalla"));
  auto [escala2, pops2] = veces();
  EXPECT_NEAR(escala2, 1.5f, 0.01f);  // shown at once (squashing already), no pops
  EXPECT_EQ(pops2, 0u);

  Registrar();  // the engine-start hook that forgets the entrances
  h.Restart();  // a new run of the app
  EXPECT_TRUE(EntradaDeBotones::yaEntraron.empty());
  auto [escala3, pops3] = veces();
  EXPECT_EQ(escala3, 0);
  EXPECT_EQ(pops3, 2u);
}

}  // namespace
}  // namespace Fenlora::Instrumentos
