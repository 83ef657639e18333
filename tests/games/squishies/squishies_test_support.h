// Shared by the snow-globe game's tests: the game in a scene "Prueba" with art and sounds made in
// code, and helpers to find and tap its pieces.
#pragma once
#include <string>
#include <vector>

#include "games/squishies/juego_bola_de_nieve.h"
#include "platform/audio/audio.h"
#include "platform/io/preferences.h"
#include "platform/text/text.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::BolasDeNieve::Testing {

using Juegos::Testing::ClipDe;
using Juegos::Testing::SpriteDe;

// Adds no behaviour: the using lines make D, Hex and Ir of the game class public here, so tests
// can reach them whatever their access in the base.
class BolaDePrueba : public JuegoBolaDeNieve {
 public:
  using JuegoBolaDeNieve::D;
  using JuegoBolaDeNieve::Hex;
  using JuegoBolaDeNieve::Ir;
};

// A test stores any preferences it needs, calls Abrir, then acts through the tap helpers, which
// also let time pass. The finders look only under the current view, so a pointer from before a
// view change should be looked up again.
class SquishiesTest : public Juegos::Testing::MaquetaTest {
 protected:
  // Tests set TIMES to this value before the stretch they measure. Oportunidades subtracts it
  // again, so TIMES at -999 reads as 1 chance.
  static constexpr int BaseOportunidades = -1000;

  // The game object stays inactive while its art, sounds and buttons are filled in, and is
  // activated last, when everything the game may look up is in place.
  void ArmarEscena() override {
    AdmobManager::Place();
    platform::Object* o = platform::Object::Create("BolasDeNieve");
    o->SetActive(false);
    auto* j = o->AddComponent<BolaDePrueba>();
    const platform::Color32 c{255, 255, 255, 255};
    for (const auto& a : ArteDe) j->arte.push_back(SpriteDe("SQUISHYGAME-" + std::string(a.id), 90, 90, c));
    for (std::string_view f : Fijo) j->arte.push_back(SpriteDe("SQUISHYGAME-" + std::string(f) + "-fijo", 40, 40, c));
    for (const auto& p : Muneco) j->arte.push_back(SpriteDe("SQUISHYGAME-muneco-" + std::string(p.parte), 40, 40, c));
    for (const char* cara : {"feliz", "sorprendido", "dormido", "risa", "apretado"})
      j->arte.push_back(SpriteDe(std::string("SQUISHYGAME-cara-") + cara, 50, 30, {40, 30, 60, 255}));
    j->arte.push_back(SpriteDe("SQUISHYGAME-fondo-nubes", 64, 64, c));
    j->arte.push_back(SpriteDe("MAINSCENE-copo", 40, 44, c));
    // Names and clips are parallel lists: entry i of one belongs to entry i of the other, so push
    // to both together.
    for (const char* n : {"elegir-squishy", "pintar-squishy", "elegir-fondo", "apretar", "soltar"}) {
      j->nombresSonidos.emplace_back(n);
      j->sonidos.push_back(ClipDe(n, 0.2));
    }
    j->casita = SpriteDe("casita", 100, 100, c);
    j->regresar = SpriteDe("regresar", 100, 100, c);
    j->siguiente = SpriteDe("siguiente", 100, 50, c);
    j->sonidoPaso = ClipDe("paso");
    juego = j;
    platform::Object::Create("EscenaMinijuego")->AddComponent<EscenaMinijuego>();
    o->SetActive(true);
  }

  // The play log is switched on before the scene loads, so sounds from opening are in it too;
  // tests call Sonados once to drop them.
  BolaDePrueba& Abrir() {
    platform::Audio::SetPlayLog(true);
    h.LoadScene("Prueba");
    h.Frames(2);
    return *juego;
  }
  static int Oportunidades() { return ShowInterstitialOnInit::TIMES - BaseOportunidades; }
  // The fallback tells a key that was never written from one holding an empty text.
  static std::string Almacenado() { return platform::Preferences::GetString(Clave, "<none>"); }

  platform::Object* Vista() const { return juego->Escena() ? &juego->Escena()->object() : nullptr; }
  // Every object named nombre under the view, in hierarchy order.
  std::vector<platform::Object*> Todos(std::string_view nombre) const {
    std::vector<platform::Object*> out;
    std::vector<platform::Object*> pila{Vista()};
    while (!pila.empty()) {
      platform::Object* o = pila.back();
      pila.pop_back();
      if (!o) continue;
      if (o->name() == nombre) out.push_back(o);
      const auto& hijos = o->children();
      // Children go on the stack in reverse so the first is popped first: for A, B it pushes B,
      // then A, and visits A with its whole subtree before B.
      for (auto it = hijos.rbegin(); it != hijos.rend(); ++it) pila.push_back(*it);
    }
    return out;
  }
  platform::Object* Uno(std::string_view nombre, std::size_t i = 0) const {
    auto v = Todos(nombre);
    return i < v.size() ? v[i] : nullptr;
  }
  // A failed ASSERT leaves only this helper, so the calling test runs on after the failure is
  // recorded.
  void Tocar(platform::Object* o, double esperar = 0.1) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(platform::UiTesting::TapObject(*o)) << o->name();
    h.Advance(esperar);
  }
  // The card of toy i (the new one is moved after the others).
  platform::Object* CartaDe(int i) const {
    const auto& t = juego->Tarjetas();
    // A negative i turns into a huge unsigned number and gives null, just like one past the end.
    return static_cast<std::size_t>(i) < t.size() ? t[static_cast<std::size_t>(i)].caja->object().parent() : nullptr;
  }
  // Taps the card of toy i once the cards have grown in.
  // The sounds started since the last call.
  static std::vector<std::string> Sonados() {
    std::vector<std::string> r = platform::Audio::PlayLog();
    platform::Audio::ClearPlayLog();
    return r;
  }
  void Tarjeta(int i) {
    // This wait adds to the 0.1 s in Tocar, so tests that count seconds must allow 0.6 s per card.
    h.Advance(0.5);
    Tocar(CartaDe(i));
  }
  void Muestra(int k) { Tocar(Uno("Muestra", static_cast<std::size_t>(k))); }
  void Pestana(int i) { Tocar(Uno("Pestana", static_cast<std::size_t>(i))); }
  void Siguiente() { Tocar(platform::UiTesting::FindByPath("UI/ZonaSegura/Vista/Siguiente")); }
  // The next button of the current view, or null.
  static platform::Object* BotonSiguiente() { return platform::UiTesting::FindByPath("UI/ZonaSegura/Vista/Siguiente"); }
  // A toy: colour with the given swatches (on the current part), then next, next, next.
  void Terminar(int tarjeta, const std::vector<int>& muestras, int fondo = -1) {
    // The three next taps go from colouring to background, to play, to the collection. With no
    // swatches the toy must already have paint, or the next button is still inactive. The last 3 s
    // outlast the new card's pop and the ad pause.
    Tarjeta(tarjeta);
    for (int k : muestras) Muestra(k);
    Siguiente();
    if (fondo >= 0) Tocar(Uno("Fondo", static_cast<std::size_t>(fondo)));
    Siguiente();
    Siguiente();
    h.Advance(3);
  }
  std::vector<std::string> Textos() const {
    std::vector<std::string> out;
    std::vector<platform::Object*> pila{Vista()};
    while (!pila.empty()) {
      platform::Object* o = pila.back();
      pila.pop_back();
      if (!o) continue;
      if (auto* t = o->GetComponent<platform::Text>()) out.push_back(t->text());
      const auto& hijos = o->children();
      for (auto it = hijos.rbegin(); it != hijos.rend(); ++it) pila.push_back(*it);
    }
    return out;
  }

  platform::Ref<BolaDePrueba> juego;
};

}  // namespace Fenlora::BolasDeNieve::Testing
