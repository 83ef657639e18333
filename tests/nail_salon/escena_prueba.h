// The salon scene for the screen tests: the real builder with the shipped pack's art, colours and
// sounds, the shell's services, the ad layer in lockstep and a 414 x 896 screen (a canvas of
// exactly 1242 x 2688).
#pragma once
#include <string>
#include <vector>

#include "app/boot.h"
#include "nail_salon/catalogo_unas.h"
#include "nail_salon/escena_unas.h"
#include "nail_salon/manita_guia.h"
#include "nail_salon/mano_unas.h"
#include "nail_salon/pintar_una.h"
#include "nail_salon/sonidos_unas.h"
#include "nail_salon/unas_juego.h"
#include "platform/ads/simulated_ads.h"
#include "platform/core/device.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "shell/minijuego/escena_minijuego.h"

namespace Fenlora::Unas::Testing {

namespace UiTesting = platform::UiTesting;
using platform::Object;
using platform::Vec2;

template <typename Base>
class EscenaDe : public Base {
 protected:
  using Base::h;
  static constexpr int BaseOportunidades = -1000;
  static constexpr const char* Contenido = "Canvas/ZonaSegura/Juego/Contenido/";

  EscenaDe() {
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
    arte = CargarArte();
  }
  ~EscenaDe() override {
    platform::SimulatedAds::SetBaseSettings({});
    platform::Resources::Reset();
  }

  // Loads the scene and runs its first frames; with treinta, 31 s pass first so Pausa offers chances.
  void Empezar(bool treinta = false) {
    if (treinta) {
      h.SetStep(1.0);
      h.Frames(31);
      h.SetStep(platform::Testing::Harness::DefaultStep);
    }
    h.LoadScene(std::string(NombreEscena));
    h.Frames(3);
    raiz = Object::FindAnywhere(std::string(NombreEscena));
    ASSERT_NE(raiz, nullptr);
    juego = raiz->GetComponent<UnasJuego>();
    ASSERT_NE(juego, nullptr);
    mano = juego->mano.Get();
    ShowInterstitialOnInit::TIMES = BaseOportunidades;
  }
  // The same, then straight to the paint step (a new hand starts dirty, at the clean step).
  void EmpezarPintando(bool treinta = false) {
    Empezar(treinta);
    juego->SaltarAPintar();
    h.Frames(1);
  }
  static int Oportunidades() { return ShowInterstitialOnInit::TIMES - BaseOportunidades; }

  [[nodiscard]] Object* Buscar(std::string_view ruta) const {
    return raiz->Find(std::string(Contenido) + std::string(ruta));
  }
  bool Tocar(std::string_view ruta) {
    Object* o = Buscar(ruta);
    return o && UiTesting::TapObject(*o);
  }
  // Opens nail i on the painting screen and lets the finger slide in.
  PintarUna* AbrirUna(int i) {
    juego->AbrirUna(i);
    h.Advance(0.5);
    return juego->pintar.Get();
  }
  // The screen point of a point of the large nail's mask, as fractions of it (x from the left, y
  // from the bottom).
  [[nodiscard]] Vec2 EnUna(Vec2 f) const {
    const platform::Image* m = juego->pintar->grande->Mascara();
    const platform::Rect r = m->rectTransform().rect();
    const platform::Vec3 w = m->rectTransform().TransformPoint({r.x + f.x * r.width, r.y + f.y * r.height, 0});
    return {w.x, w.y};
  }
  [[nodiscard]] static Vec2 Centro(const Object& o) {
    const platform::Vec3 w = o.transform().position();
    return {w.x, w.y};
  }
  void Hasta(double t) {
    while (platform::Time::RealTime() + 1e-9 < t) h.Frames(1);
  }
  [[nodiscard]] DisenoUna& D(int i) const { return *juego->Disenos()[static_cast<std::size_t>(i)]; }

  ArteUnas arte;
  Object* raiz = nullptr;
  UnasJuego* juego = nullptr;
  ManoUnas* mano = nullptr;
};

using EscenaTest = EscenaDe<platform::Testing::EngineTest>;

}  // namespace Fenlora::Unas::Testing
