// Shared by the dessert maker's tests: the game in a scene "Prueba" with solid sprites made in
// code for its art (or none), quiet clips, the named sounds it plays recorded, and helpers to
// turn design points of the current view into screen points and to drag between them.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "games/dessert/juego_helado.h"
#include "platform/core/color.h"
#include "platform/core/random.h"
#include "shell/ads/admob_manager.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Helados::Testing {

using Juegos::Testing::ClipDe;
using Juegos::Testing::SpriteDe;

class HeladoDePrueba : public JuegoHelado {
 public:
  using JuegoHelado::D;
  using JuegoHelado::Ir;
};

// Every sprite the game draws, as a solid block of a plausible size.
inline std::vector<platform::Sprite> ArteDePrueba() {
  const platform::Color32 c{230, 200, 180, 255};
  std::vector<platform::Sprite> a;
  auto mas = [&](const std::string& n, int w, int h) { a.push_back(SpriteDe("HELADOGAME-" + n, w, h, c)); };
  for (const char* n : {"fondo-heladeria", "fondo-mesa"}) mas(n, 120, 216);
  mas("tazon", 400, 260);
  for (const char* n : {"azucar", "leche", "crema"}) mas(n, 200, 260);
  mas("batidora", 180, 420);
  mas("tabla", 500, 320);
  mas("cortador", 120, 320);
  for (const char* n : {"fresa", "platano", "chocolate"}) mas(n, 220, 220);
  for (const char* n : {"rebanada-fresa", "rebanada-platano", "trozo-chocolate"}) mas(n, 120, 120);
  for (const char* n : {"tazon-fresa", "tazon-platano", "tazon-chocolate", "tazon-vainilla"}) mas(n, 260, 180);
  mas("maquina", 420, 560);
  mas("manivela", 266, 282);
  mas("molde", 425, 300);
  for (std::string_view s : JuegoHelado::Sabores) mas("sabor-" + std::string(s), 464, 344);
  for (std::string_view s : JuegoHelado::Sabores) mas("bola-" + std::string(s), 300, 238);
  mas("congelador-abierto", 700, 600);
  mas("congelador", 567, 439);
  mas("termometro", 90, 420);
  mas("termometro-flecha", 60, 50);
  mas("soporte", 300, 120);
  mas("cono", 258, 398);
  mas("barquillo", 280, 300);
  mas("vasito", 300, 240);
  mas("cuchara", 120, 110);
  for (const auto& [b, p] : JuegoHelado::Toppings) {
    mas("topping-" + std::string(b), 300, 200);
    mas("pieza-" + std::string(p), 100, 100);
  }
  a.push_back(SpriteDe("MAINSCENE-copo", 40, 44, {255, 255, 255, 255}));
  return a;
}

struct Sonido {
  std::string nombre;
  float volumen;
};

class HeladoTest : public Juegos::Testing::MaquetaTest {
 protected:
  void ArmarEscena() override {
    AdmobManager::Place();
    platform::Object* o = platform::Object::Create("Helados");
    o->SetActive(false);
    auto* j = o->AddComponent<HeladoDePrueba>();
    if (conArte) j->arte = ArteDePrueba();
    for (const char* n : {"azucar", "leche", "crema", "batidora", "elegir-cono", "cortar-fruta", "echar-sabor",
                          "manivela", "vaciar-molde", "congelador", "frio", "servir-bola", "topping", "mordida"}) {
      j->nombresSonidos.emplace_back(n);
      j->sonidos.push_back(ClipDe(n, 0.3));
    }
    j->casita = SpriteDe("casita", 100, 100, {255, 255, 255, 255});
    j->siguiente = SpriteDe("siguiente", 100, 50, {120, 220, 120, 255});
    j->sonidoPaso = ClipDe("paso");
    j->alSonar = [this](std::string_view n, float v) { sonidos.push_back({std::string(n), v}); };
    juego = j;
    platform::Object::Create("EscenaMinijuego")->AddComponent<EscenaMinijuego>();
    o->SetActive(true);
  }

  HeladoDePrueba& Jugar() {
    platform::Random::Global().Seed(3);
    h.LoadScene("Prueba");
    h.Frames(2);
    return *juego;
  }
  // Opens a view at step paso (the bar follows it) and lets its entrance settle.
  void Abrir(const std::string& vista, int paso = 0) {
    juego->paso = paso;
    juego->Ir(vista);
    h.Frames(40);
  }

  // A child of the current view root by path ("Area/Juego/Camara").
  platform::Object* EnVista(std::string_view ruta) {
    platform::RectTransform* e = juego->Escena();
    return e ? e->object().Find(ruta) : nullptr;
  }

  int Veces(std::string_view nombre) const {
    int n = 0;
    for (const Sonido& s : sonidos)
      if (s.nombre == nombre) ++n;
    return n;
  }

  platform::RectTransform& Cam() { return *juego->Camara(); }
  // A design point of the current view's layer in screen pixels.
  platform::Vec2 Pantalla(platform::Vec2 p) {
    platform::RectTransform& c = Cam();
    const platform::Rect r = c.rect();
    platform::Vec3 mundo = c.TransformPoint(platform::Vec3(r.x + p.x, r.y + r.height - p.y, 0));
    return platform::RectUtility::WorldToScreenPoint(mundo);
  }
  // The design centre of an image of the current view's layer.
  static platform::Vec2 Centro(const platform::Image* img) { return JuegoHelado::P(img->rectTransform()); }

  void Apretar(platform::Vec2 p) {
    platform::UiTesting::Press(Pantalla(p));
    h.Frames(1);
  }
  void Soltar(platform::Vec2 p) {
    platform::UiTesting::Release(Pantalla(p));
    h.Frames(1);
  }
  // Press at a design point, slide in a few frames to another and lift there.
  void Arrastrar(platform::Vec2 de, platform::Vec2 a) {
    Apretar(de);
    for (int i = 1; i <= 4; ++i) {
      platform::UiTesting::Move(Pantalla(de + (a - de) * (static_cast<float>(i) / 4)));
      h.Frames(1);
    }
    Soltar(a);
  }
  void Segundos(double s) { h.Frames(static_cast<int>(std::lround(s * 60))); }
  void Siguiente() { ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Siguiente"))); }

  // The current view's images of that name under the layer "Camara" (not being destroyed).
  std::vector<platform::Image*> Imagenes(std::string_view nombre, platform::Object* bajo = nullptr) {
    std::vector<platform::Image*> out;
    platform::Object* raiz = bajo ? bajo : &Cam().object();
    for (platform::Object* c : raiz->children())
      if (c->name() == nombre && c->isAlive())
        if (auto* i = c->GetComponent<platform::Image>()) out.push_back(i);
    return out;
  }
  platform::Image* Imagen(std::string_view nombre, platform::Object* bajo = nullptr) {
    auto v = Imagenes(nombre, bajo);
    return v.empty() ? nullptr : v.front();
  }

  bool conArte = true;
  std::vector<Sonido> sonidos;
  platform::Ref<HeladoDePrueba> juego;
};

}  // namespace Fenlora::Helados::Testing
