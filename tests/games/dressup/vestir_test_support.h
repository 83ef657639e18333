// Shared by the dress-up game's tests: the game in a scene "Prueba" with art and sounds made in
// code, and helpers to find and tap its pieces.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "games/dressup/escena_vestir.h"
#include "games/dressup/juego_vestir.h"
#include "platform/io/preferences.h"
#include "platform/text/text.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/show_interstitial_on_init.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Vestir::Testing {

using Juegos::Testing::ClipDe;
using Juegos::Testing::SpriteDe;

// Every operation and field of the game opened up for the tests.
class VestirDePrueba : public JuegoVestir {
 public:
  using JuegoVestir::AlgunaDelPaso;
  using JuegoVestir::Atras;
  using JuegoVestir::Cara;
  using JuegoVestir::casillas;
  using JuegoVestir::cat;
  using JuegoVestir::Categoria;
  using JuegoVestir::colgante;
  using JuegoVestir::contenido;
  using JuegoVestir::cuerpo;
  using JuegoVestir::D;
  using JuegoVestir::Fundido;
  using JuegoVestir::guardada;
  using JuegoVestir::Ir;
  using JuegoVestir::lugar;
  using JuegoVestir::panel;
  using JuegoVestir::paso;
  using JuegoVestir::Pecho;
  using JuegoVestir::pestanaBrillo;
  using JuegoVestir::pestanaRelleno;
  using JuegoVestir::princesa;
  using JuegoVestir::puesto;
  using JuegoVestir::scroll;
  using JuegoVestir::terminando;
  using JuegoVestir::Velado;
  using JuegoVestir::volando;
  using JuegoVestir::Zona;
};

inline bool Cerca(platform::Vec2 a, platform::Vec2 b, float tol = 0.05f) {
  return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol;
}

// Pixel size of each garment's test art: width 100, height by category.
inline int AltoDeArte(std::string_view categoria) {
  if (categoria == "vestidos") return 160;
  if (categoria == "zapatos") return 40;
  if (categoria == "alas") return 60;
  return 100;
}

class VestirTest : public Juegos::Testing::MaquetaTest {
 protected:
  static constexpr int BaseOportunidades = -1000;

  void ArmarEscena() override {
    AdmobManager::Place();
    platform::Object* o = platform::Object::Create("Vestir");
    o->SetActive(false);
    auto* j = o->AddComponent<VestirDePrueba>();
    const platform::Color32 c{255, 255, 255, 255};
    j->arte.push_back(SpriteDe("VESTIRGAME-princesa-cuerpo", 77, 148, {255, 220, 196, 255}));
    for (std::string_view cat : Categorias)
      for (int n = 1; n <= 5; ++n)
        j->arte.push_back(SpriteDe("VESTIRGAME-" + std::string(cat) + "-" + std::to_string(n), 100, AltoDeArte(cat),
                                   {200, 80, 160, 255}));
    j->arte.push_back(SpriteDe("MAINSCENE-copo", 40, 44, c));
    j->arte.push_back(SpriteDe("UNICORNGAME-corazon-lleno", 40, 40, {255, 60, 90, 255}));
    for (std::string_view n : NombresSonidos) {
      j->nombresSonidos.emplace_back(n);
      j->sonidos.push_back(ClipDe(std::string(n), 0.2));
    }
    j->casita = SpriteDe("casita", 100, 100, c);
    j->regresar = SpriteDe("regresar", 100, 100, c);
    j->palomita = SpriteDe("palomita", 80, 80, c);
    j->sonidoPaso = ClipDe("paso");
    juego = j;
    platform::Object::Create("EscenaMinijuego")->AddComponent<EscenaMinijuego>();
    o->SetActive(true);
  }

  VestirDePrueba& Abrir() {
    h.LoadScene("Prueba");
    h.Frames(2);
    ShowInterstitialOnInit::TIMES = BaseOportunidades;
    return *juego;
  }
  static int Oportunidades() { return ShowInterstitialOnInit::TIMES - BaseOportunidades; }
  static std::string Almacenado() { return platform::Preferences::GetString(JuegoVestir::Clave, "<none>"); }
  static void Guardar(const std::string& texto) {
    platform::Preferences::SetString(JuegoVestir::Clave, texto);
    ASSERT_TRUE(platform::Preferences::Save());
  }

  platform::Object* Vista() const { return juego->Escena() ? &juego->Escena()->object() : nullptr; }
  // Every live object named nombre under o (the view by default), in hierarchy order.
  std::vector<platform::Object*> Todos(std::string_view nombre, platform::Object* o = nullptr) const {
    std::vector<platform::Object*> out;
    std::vector<platform::Object*> pila{o ? o : Vista()};
    while (!pila.empty()) {
      platform::Object* x = pila.back();
      pila.pop_back();
      if (!x || !x->isAlive()) continue;
      if (x->name() == nombre) out.push_back(x);
      const auto& hijos = x->children();
      for (auto it = hijos.rbegin(); it != hijos.rend(); ++it) pila.push_back(*it);
    }
    return out;
  }
  platform::Object* Uno(std::string_view nombre, std::size_t i = 0) const {
    auto v = Todos(nombre);
    return i < v.size() ? v[i] : nullptr;
  }
  void Tocar(platform::Object* o, double esperar = 0.1) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(platform::UiTesting::TapObject(*o)) << o->name();
    h.Advance(esperar);
  }
  // The button of garment k (1..5) of the shown list.
  platform::Object* BotonPrenda(int k) const {
    platform::Object* c = juego->contenido.Get();
    if (!c) return nullptr;
    platform::Object* hueco = c->FindChild("Prenda " + std::to_string(k));
    return hueco ? hueco->children().back() : nullptr;
  }
  // Taps garment k of the shown list and waits until it is on.
  void Prenda(int k, double esperar = 0.8) { Tocar(BotonPrenda(k), esperar); }
  // Tab i of the step's panel.
  platform::Object* BotonPestana(int i) const {
    platform::Object* p = juego->panel.Get();
    const std::string nombre =
        "Pestana-" + std::string(Pasos[static_cast<std::size_t>(juego->paso)].cats[static_cast<std::size_t>(i)]);
    return p ? p->FindChild(nombre) : nullptr;
  }
  void Pestana(int i, double esperar = 0.6) { Tocar(BotonPestana(i), esperar); }
  // Taps the hanging check mark and waits for the next view.
  void Palomita(double esperar = 2.5) {
    platform::Object* c = juego->colgante.Get();
    ASSERT_NE(c, nullptr);
    Tocar(c->FindChild("Palomita"), esperar);
  }
  static platform::Object* Nav(std::string_view nombre) {
    return platform::UiTesting::FindByPath("UI/ZonaSegura/Vista/" + std::string(nombre));
  }
  // The images of a category drawn on the doll being dressed.
  std::vector<platform::Object*> Capa(std::string_view categoria) const {
    std::vector<platform::Object*> out;
    const std::string prefijo = "VESTIRGAME-" + std::string(categoria) + "-";
    if (platform::Object* c = juego->cuerpo.Get())
      for (platform::Object* x : c->children())
        if (x->isAlive() && x->name().starts_with(prefijo)) out.push_back(x);
    return out;
  }
  // Names of the doll's drawn layers, back to front.
  std::vector<std::string> Dibujadas(platform::Object* m = nullptr) const {
    std::vector<std::string> out;
    platform::Object* c = m ? m : juego->cuerpo.Get();
    if (!c) return out;
    for (platform::Object* x : c->children())
      if (x->isAlive()) out.push_back(x->name());
    return out;
  }

  platform::Ref<VestirDePrueba> juego;
};

}  // namespace Fenlora::Vestir::Testing
