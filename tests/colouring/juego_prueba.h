// The colouring scene for the screen and control tests: the real controller with small scene
// data made in code (line art with a frame and a middle line, patterns, tips, pieces and short
// clips), the shell's services, the ad layer in lockstep and the headless GL backend.
#pragma once
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/boot.h"
#include "colouring/colorear_juego.h"
#include "colouring/escena_colorear.h"
#include "platform/ads/simulated_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/io/data_folder.h"
#include "platform/testing/gl_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/anuncios.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "shell/core/escenas.h"
#include "shell/core/servicios_carga.h"
#include "shell/minijuego/escena_minijuego.h"

namespace Fenlora::Colorear::Testing {

namespace UiTesting = platform::UiTesting;
using platform::Color32;
using platform::Object;
using platform::Vec2;

// Line art of w x h: transparent, with an opaque frame `borde` wide and a vertical middle line.
inline platform::Texture ArteMarco(int w, int h, std::string nombre, int borde = 3) {
  std::vector<Color32> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool linea = x < borde || y < borde || x >= w - borde || y >= h - borde || std::abs(2 * x - w) < 2 * borde;
      if (linea) px[static_cast<std::size_t>(y) * w + x] = {20, 20, 40, 255};
    }
  return platform::Texture::Create(w, h, px, {.name = std::move(nombre)});
}

// A checker of 4 x 4 squares of `lado` pixels in two colours (row 0 at the bottom).
inline platform::Texture Cuadros(Color32 a, Color32 b, std::string nombre, int lado = 1) {
  const int n = 4 * lado;
  std::vector<Color32> px(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) px[static_cast<std::size_t>(y) * n + x] = (x / lado + y / lado) % 2 ? b : a;
  return platform::Texture::Create(
      n, n, px, {.filter = platform::FilterMode::Point, .wrap = platform::WrapMode::Repeat, .name = std::move(nombre)});
}

inline platform::SharedClip ClipCorto(std::string nombre, float segundos = 0.3f) {
  std::vector<float> s(static_cast<std::size_t>(48000 * segundos), 0.1f);
  return platform::Share(platform::AudioClip::FromSamples(std::move(nombre), s, 1, 48000));
}

// A piece of w x h in one colour, named as the atlas names it.
inline platform::Sprite Pieza(std::string nombre, int w, int h, Color32 c) {
  std::vector<Color32> px(static_cast<std::size_t>(w) * h, c);
  return platform::Sprite::Create({.texture = platform::Texture::Create(w, h, px), .name = std::move(nombre)});
}

class JuegoTest : public platform::Testing::GlTest {
 protected:
  static constexpr int AnchoPantalla = 414, AltoPantalla = 896;  // a canvas of exactly 1242 x 2688
  static constexpr int BaseOportunidades = -1000;

  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    Fenlora::App::BootForTests();
    h.Restart();
    platform::SimulatedAds::Settings ads;
    ads.delivery = platform::Delivery::Lockstep;
    ads.latency = platform::SimulatedAds::Latencies::None();
    platform::SimulatedAds::SetBaseSettings(ads);
    platform::SimulatedAds::Configure(ads);
    platform::Device::SetLanguage("en");
    Pantalla(AnchoPantalla, AltoPantalla);
    platform::Scenes::Reset(false);
    platform::Scenes::Register("Main", [] { Object::Create("Casa"); });
    platform::Scenes::Register(std::string(Escenas::Colorear), [this] { Armar(); });
  }
  void TearDown() override {
    platform::SimulatedAds::SetBaseSettings({});
    GlTest::TearDown();
  }

  void Pantalla(int w, int hh, platform::Rect seguro = {}) {
    backend->SetScreenSize(w, hh);
    platform::Device::SetScreenSize(w, hh);
    platform::Device::SetSafeArea(seguro);
  }

  // The scene data; tests change it before Empezar.
  void Datos(ColorearJuego& j) {
    for (int i = 0; i < cartas; ++i) j.dibujos.push_back(ArteMarco(64, 100, "dibujo-" + std::to_string(i + 1)));
    if (conPatrones) {
      j.patrones.push_back(Cuadros({0, 0, 255, 255}, {255, 255, 0, 255}, "patron-1"));
      j.patrones.push_back(Cuadros({0, 160, 0, 255}, {255, 255, 255, 255}, "patron-2"));
    }
    if (conParticula) j.puntaDura = platform::Texture::Create(8, 8, std::vector<Color32>(64, {255, 255, 255, 255}));
    j.piezas.push_back(Pieza("paintgame-tarjeta-dibujo", 120, 120, {255, 255, 255, 255}));
    j.piezas.push_back(Pieza("paintgame-boton-deshacer", 10, 10, {255, 255, 255, 255}));
    j.piezas.push_back(Pieza("paintgame-boton-deshacer-apagado", 10, 10, {128, 128, 128, 255}));
    j.piezas.push_back(Pieza("muestra-color", 10, 10, {255, 255, 255, 255}));
    j.piezas.push_back(Pieza("muestra-arcoiris", 10, 10, {255, 0, 255, 255}));
    // Tools of two widths: the marker twice as wide as tall, the others square; three colour layers.
    j.piezas.push_back(Pieza("herramienta-plumon", 20, 10, {90, 90, 90, 255}));
    for (const char* n : {"brillantina", "rodillo", "pincel", "cubeta", "crayon", "borrador"})
      j.piezas.push_back(Pieza(std::string("herramienta-") + n, 10, 10, {90, 90, 90, 255}));
    for (const char* n : {"plumon", "rodillo", "borrador"})
      j.piezas.push_back(Pieza(std::string("herramienta-") + n + "-color", 10, 10, {255, 255, 255, 255}));
    j.botonRegresar = Pieza("regresar", 10, 10, {40, 40, 200, 255});
    Sonidos& s = j.sonidos;
    for (platform::SharedClip* c :
         {&s.vozElegirEs, &s.vozElegirEn, &s.vozPintarEs,       &s.vozPintarEn, &s.vozPintarPt, &s.magia,
          &s.panelAbrir,  &s.panelCerrar, &s.elegirHerramienta, &s.elegirColor, &s.destellos,   &s.plumon,
          &s.rodillo,     &s.arcoiris,    &s.borrador,          &s.cubeta,      &s.deshacer,    &s.basuraAbrir,
          &s.basuraTapa,  &s.papel,       &s.barrido,           &s.cancelar})
      *c = ClipCorto("clip");
    for (platform::SharedClip* c : {&s.vozElegirEs, &s.vozElegirEn, &s.vozPintarEs, &s.vozPintarEn, &s.vozPintarPt})
      *c = ClipCorto("voz", 1);
  }

  // The scene: ad manager, controller (inactive until its data is set) and scene controller.
  void Armar() {
    AdmobManager::Place();
    Object* raiz = Object::Create("Colorear");
    raiz->SetActive(false);
    juego = raiz->AddComponent<ColorearJuego>();
    Datos(*juego);
    Object::Create("EscenaMinijuego")->AddComponent<EscenaMinijuego>();
    raiz->SetActive(true);
  }

  // Loads the scene and runs its first frames; with treinta, 31 s pass first so Pausa offers chances.
  void Empezar(bool treinta = true) {
    if (treinta) {
      h.SetStep(1.0);
      h.Frames(31);
      h.SetStep(platform::Testing::Harness::DefaultStep);
    }
    h.LoadScene(std::string(Escenas::Colorear));
    h.Frames(2);
    ShowInterstitialOnInit::TIMES = BaseOportunidades;
    ASSERT_NE(juego, nullptr);
  }

  static int Oportunidades() { return ShowInterstitialOnInit::TIMES - BaseOportunidades; }

  [[nodiscard]] platform::Canvas& Lienzo() const { return *juego->canvas->GetComponent<platform::Canvas>(); }
  // A point of the drawing in canvas pixels, as a screen point.
  [[nodiscard]] Vec2 PantallaDePixel(Vec2 p) const {
    const auto c = platform::EnsureRectTransform(juego->lienzo->object()).GetWorldCorners();
    return {c[0].x + (c[2].x - c[0].x) * p.x / static_cast<float>(juego->lienzo->Ancho()),
            c[0].y + (c[2].y - c[0].y) * p.y / static_cast<float>(juego->lienzo->Alto())};
  }
  // Inside the left zone of the drawing (a quarter across, half up).
  [[nodiscard]] Vec2 ZonaIzquierda() const {
    const RectEntero q = juego->lienzo->cuadro;
    return {static_cast<float>(q.xMin) + q.width * 0.25f, static_cast<float>(q.yMin) + q.height * 0.5f};
  }
  void Trazo(Vec2 pixel, float largo = 60) {
    const Vec2 a = PantallaDePixel(pixel), b = PantallaDePixel(pixel + Vec2{0, largo});
    UiTesting::DragAlong({a, (a + b) * 0.5f, b});
  }
  bool Tocar(std::string_view ruta) {
    Object* o = juego->canvas->Find(ruta);
    return o && UiTesting::TapObject(*o);
  }
  void Abrir(int i) {
    ASSERT_TRUE(Tocar("Elegir/ZonaSegura/Vista/Contenido/Tarjeta-" + std::to_string(i + 1)));
    ASSERT_EQ(juego->dibujoAbierto, i);
  }
  // A clip sounds (or waits in a delayed call) while something besides its owners holds it.
  static bool Sonando(const platform::SharedClip& c) { return c && c.use_count() > 1; }

  ColorearJuego* juego = nullptr;
  int cartas = 2;
  bool conPatrones = true;
  bool conParticula = true;
};

}  // namespace Fenlora::Colorear::Testing
