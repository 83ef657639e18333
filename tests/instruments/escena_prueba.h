// The instruments scene for the screen tests: the real builder with clips and songs made in code
// (every note a short constant level, the loops a click on every beat), the shell's services, the
// ad layer in lockstep and a 414 x 896 screen (a canvas of exactly 1242 x 2688).
#pragma once
#include <string>
#include <vector>

#include "app/boot.h"
#include "instruments/escena_instrumentos.h"
#include "instruments/guitarra_juguete.h"
#include "instruments/menu_instrumentos.h"
#include "instruments/registrar.h"
#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/anuncios.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/instruments/instrumentos_test_support.h"

namespace Fenlora::Instrumentos::Testing {

namespace UiTesting = platform::UiTesting;
using platform::Object;
using platform::Vec2;

inline constexpr int Beat = 28800;  // samples of one 0.6 s beat

// A loop of four beats: silent but for a click of 48 samples at level nivel at each beat's start.
inline platform::SharedClip Pista(std::string nombre, float nivel) {
  std::vector<float> s(static_cast<std::size_t>(4 * Beat), 0);
  for (int b = 0; b < 4; ++b)
    for (int i = 0; i < 48; ++i) s[static_cast<std::size_t>(b) * Beat + i] = nivel;
  return platform::Share(platform::AudioClip::FromSamples(std::move(nombre), s, 1, 48000));
}

// Base: the harness's fixture, or the GL fixture for pixel tests.
template <typename Base>
class EscenaDe : public Base {
 protected:
  using Base::h;
  static constexpr int BaseOportunidades = -1000;

  EscenaDe() {
    // The shipped pack gives the shared tap sound; the scene's own art and notes are made here.
    platform::Resources::Reset();
    (void)platform::Resources::MountDefault();
    Fenlora::App::BootForTests();
    h.Restart();
    platform::SimulatedAds::Settings ads;
    ads.delivery = platform::Delivery::Lockstep;
    ads.latency = platform::SimulatedAds::Latencies::None();
    platform::SimulatedAds::SetBaseSettings(ads);
    platform::SimulatedAds::Configure(ads);
    platform::Device::SetLanguage("en");
    platform::Device::SetScreenSize(414, 896);
    platform::Device::SetSafeArea({});
    platform::Scenes::Reset(false);
    platform::Scenes::Register("Main", [] { Object::Create("Casa"); });
    platform::Scenes::Register(std::string(NombreEscena), [this] {
      AdmobManager::Place();
      Armar(arte);
    });
    for (int i = 1; i <= Teclas; ++i)
      for (const char* n : {"piano-", "xilofono-", "soplo-"}) Nombrar(n + std::to_string(i), 1.5f);
    for (int i = 1; i <= Cuerdas; ++i) Nombrar("guitarra-cuerda-" + std::to_string(i), 1);
    for (int i = 1; i <= Acordes; ++i) Nombrar("guitarra-acorde-" + std::to_string(i), 1);
    for (int i = 1; i <= Percusiones; ++i) {
      Nombrar("percusion-golpe-" + std::to_string(i), 0.3f);
      arte.sonidos["percusion-pista-" + std::to_string(i)] = Pista("pista-" + std::to_string(i), 0.1f * i);
    }
    Nombrar("pop", 0.05f);
  }
  ~EscenaDe() override {
    platform::SimulatedAds::SetBaseSettings({});
    platform::Resources::Reset();
  }

  void Nombrar(const std::string& n, float segundos) { arte.sonidos[n] = Clip(n, segundos); }

  // Loads the scene and runs its first frames; with treinta, 31 s pass first so Pausa offers chances.
  void Empezar(bool treinta = false) {
    if (treinta) {
      h.SetStep(1.0);
      h.Frames(31);
      h.SetStep(platform::Testing::Harness::DefaultStep);
    }
    h.LoadScene(std::string(NombreEscena));
    h.Frames(2);
    raiz = Object::FindAnywhere(std::string(NombreEscena));
    ASSERT_NE(raiz, nullptr);
    menu = raiz->GetComponent<MenuInstrumentos>();
    h.Advance(1);  // the buttons pop in first
    ShowInterstitialOnInit::TIMES = BaseOportunidades;
  }
  static int Oportunidades() { return ShowInterstitialOnInit::TIMES - BaseOportunidades; }

  [[nodiscard]] Object* Buscar(std::string_view ruta) const { return raiz->Find(ruta); }
  [[nodiscard]] Object* Pantalla(std::string_view nombre) const {
    return Buscar("Canvas/ZonaSegura/Pantallas/" + std::string(nombre));
  }
  bool Tocar(std::string_view ruta) {
    Object* o = Buscar("Canvas/ZonaSegura/" + std::string(ruta));
    return o && UiTesting::TapObject(*o);
  }
  // Opens instrument i from the picker and lets its pop finish.
  void Abrir(int i) {
    static const char* botones[] = {"Boton-piano", "Boton-xilofono", "Boton-soplo", "Boton-guitarra"};
    ASSERT_TRUE(Tocar(std::string("Menu/") + botones[i]));
    h.Advance(0.5);
  }
  void Hasta(double t) {
    while (platform::Time::RealTime() + 1e-9 < t) h.Frames(1);
  }
  // The screen point of a point in an object's own space.
  static Vec2 Pantallazo(const Object& o, Vec2 local) {
    const platform::Vec3 w = o.transform().TransformPoint({local.x, local.y, 0});
    return {w.x, w.y};
  }

  ArteInstrumentos arte;
  Object* raiz = nullptr;
  MenuInstrumentos* menu = nullptr;
};

using EscenaTest = EscenaDe<platform::Testing::EngineTest>;

}  // namespace Fenlora::Instrumentos::Testing
