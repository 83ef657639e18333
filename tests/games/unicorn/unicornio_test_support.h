// Shared by the unicorn game's tests: the game in a scene "Prueba" with solid sprites made in code
// for its art (every name the game draws, at plausible sizes), quiet clips, the named sounds it
// plays recorded, and helpers to press, drag and lift at design points of the current view.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "games/unicorn/juego_unicornio.h"
#include "platform/audio/audio.h"
#include "platform/core/color.h"
#include "platform/core/random.h"
#include "shell/ads/admob_manager.h"
#include "shell/minijuego/escena_minijuego.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Unicornio::Testing {

using Juegos::Testing::ClipDe;
using Juegos::Testing::SpriteDe;

class UnicornioDePrueba : public JuegoUnicornio {
 public:
  using JuegoUnicornio::Arte;
  using JuegoUnicornio::Clip;
  using JuegoUnicornio::D;
  using JuegoUnicornio::Despues;
  using JuegoUnicornio::Ir;

  // True when the looping sound of that clip plays.
  bool Suena(const std::string& nombre) {
    platform::SharedClip c = Clip(nombre);
    for (platform::AudioSource* s : object().GetComponents<platform::AudioSource>())
      if (s->loop() && s->clip() == c && s->isPlaying()) return true;
    return false;
  }
};

// The sizes of the figure's parts, as the art tool draws them.
struct TamPieza {
  const char* nombre;
  int w, h;
};
inline const std::vector<TamPieza>& TamPiezas() {
  static const std::vector<TamPieza> t = {
      {"cola", 300, 360},           {"pata-trasera", 170, 260},   {"cuerpo", 560, 380},
      {"pata-delantera", 150, 280}, {"oreja", 130, 190},          {"cabeza", 520, 560},
      {"cuerno", 110, 230},         {"boca-sonrisa", 120, 60},    {"boca-abierta", 110, 80},
      {"boca-o", 70, 70},           {"boca-masticando", 120, 56}, {"ojos-abiertos", 236, 144},
      {"ojos-cerrados", 236, 144},  {"ojos-felices", 236, 144},
  };
  return t;
}

// Every sprite the game draws, as a solid block of a plausible size.
inline std::vector<platform::Sprite> ArteDePrueba(bool conCerrados = true) {
  const platform::Color32 c{230, 200, 240, 255};
  std::vector<platform::Sprite> a;
  auto mas = [&](const std::string& n, int w, int h) { a.push_back(SpriteDe("UNICORNGAME-" + n, w, h, c)); };
  for (const TamPieza& p : TamPiezas())
    if (conCerrados || std::string(p.nombre) != "ojos-cerrados") mas(p.nombre, p.w, p.h);
  for (const char* n : {"fondo-bano", "fondo-comedor", "fondo-vestidor", "fondo-dentista"}) mas(n, 120, 260);
  for (const char* cat : {"corona", "mono", "lentes", "collar", "capa", "zapato"})
    for (int i = 1; i <= 4; ++i) mas(std::string(cat) + "-" + std::to_string(i), 200, 120);
  for (const char* n : {"tarjeta-banar", "tarjeta-comer", "tarjeta-vestir", "tarjeta-dentista"}) mas(n, 260, 250);
  for (const char* n : {"dibujo-banar", "dibujo-comer", "dibujo-vestir", "dibujo-dentista"}) mas(n, 150, 150);
  mas("tapete-unicornio", 450, 125);
  mas("estrella-chica", 60, 60);
  mas("estrella-grande", 170, 170);
  mas("bandeja", 580, 160);
  mas("columna-ropa", 135, 520);
  mas("tina-atras", 470, 95);
  mas("tina-frente", 500, 282);
  mas("tapete", 470, 202);
  for (int i = 1; i <= 4; ++i) mas("lodo-" + std::to_string(i), 150, 130);
  for (int i = 1; i <= 3; ++i) mas("espuma-" + std::to_string(i), 150, 108);
  for (int i = 1; i <= 3; ++i) mas("burbuja-" + std::to_string(i), 64, 64);
  for (int i = 1; i <= 2; ++i) mas("gota-" + std::to_string(i), 50, 60);
  for (int i = 1; i <= 2; ++i) mas("destello-" + std::to_string(i), 64, 64);
  mas("chorro-agua", 95, 105);
  for (const char* n : {"jabon", "esponja", "regadera", "toalla", "secador", "cepillo-pelo", "pinzas", "pasta",
                        "cepillo-dientes", "vaso-agua", "espejito"})
    mas(n, 100, 110);
  mas("barra-corazones", 380, 70);
  mas("corazon-lleno", 54, 54);
  mas("corazon-vacio", 54, 54);
  for (const char* n : {"comida-fruta", "comida-galleta", "comida-lechuga", "manzana", "leche"}) mas(n, 75, 75);
  for (const char* n :
       {"base-pastelito", "glaseado-rosa", "glaseado-azul", "glaseado-lila", "chispas", "fresa-chica", "vela"})
    mas(n, 100, 80);
  mas("copo-azucar", 35, 35);
  mas("boca-dentista", 532, 403);
  mas("diente", 60, 65);
  mas("mancha", 40, 33);
  mas("bote", 140, 140);
  a.push_back(SpriteDe("MAINSCENE-copo", 40, 44, {255, 255, 255, 255}));
  return a;
}

inline const std::vector<const char*>& NombresSonidos() {
  static const std::vector<const char*> n = {"relincho",         "regadera",     "jabon", "burbujas", "toalla",
                                             "secador",          "cepillo",      "comer", "corazon",  "ponerse-ropa",
                                             "dentista-limpiar", "diente-limpio"};
  return n;
}

struct Sonido {
  std::string nombre;
  float volumen;
};

class UnicornioTest : public Juegos::Testing::MaquetaTest {
 protected:
  void ArmarEscena() override {
    AdmobManager::Place();
    platform::Object* o = platform::Object::Create("Unicornio");
    o->SetActive(false);
    auto* j = o->AddComponent<UnicornioDePrueba>();
    if (conArte) j->arte = ArteDePrueba(conCerrados);
    for (const char* n : NombresSonidos()) {
      j->nombresSonidos.emplace_back(n);
      j->sonidos.push_back(ClipDe(n, 0.3));
    }
    j->casita = SpriteDe("casita", 100, 100, {255, 255, 255, 255});
    j->regresar = SpriteDe("regresar", 100, 100, {255, 255, 255, 255});
    j->siguiente = SpriteDe("siguiente", 100, 50, {120, 220, 120, 255});
    j->sonidoPaso = ClipDe("paso");
    j->alSonar = [this](std::string_view n, float v) { sonidos.push_back({std::string(n), v}); };
    juego = j;
    platform::Object::Create("EscenaMinijuego")->AddComponent<EscenaMinijuego>();
    o->SetActive(true);
  }

  UnicornioDePrueba& Jugar() {
    platform::Random::Global().Seed(5);
    h.LoadScene("Prueba");
    h.Frames(2);
    return *juego;
  }
  // Opens a view and lets its entrance settle.
  void Abrir(const std::string& vista, Juegos::Datos d = {}) {
    juego->Ir(vista, std::move(d));
    h.Frames(30);
  }

  // A child of the current view's game rectangle by path.
  platform::Object* EnJ(std::string_view ruta) {
    platform::RectTransform* j = juego->J();
    return j ? j->object().Find(ruta) : nullptr;
  }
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

  platform::Vec2 Pantalla(platform::Vec2 p) { return juego->Pantalla(p); }
  void Apretar(platform::Vec2 p) {
    platform::UiTesting::Press(Pantalla(p));
    h.Frames(1);
  }
  void MoverA(platform::Vec2 p) {
    platform::UiTesting::Move(Pantalla(p));
    h.Frames(1);
  }
  void Soltar(platform::Vec2 p) {
    platform::UiTesting::Release(Pantalla(p));
    h.Frames(1);
  }
  // Press at a design point, slide in n frames to another and lift there.
  void Arrastrar(platform::Vec2 de, platform::Vec2 a, int n = 4) {
    Apretar(de);
    for (int i = 1; i <= n; ++i) MoverA(de + (a - de) * (static_cast<float>(i) / static_cast<float>(n)));
    Soltar(a);
  }
  void Tocar(platform::Vec2 p) {
    Apretar(p);
    Soltar(p);
  }
  void Segundos(double s) { h.Frames(static_cast<int>(std::lround(s * 60))); }
  void Siguiente() { ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Siguiente"))); }
  void Regresar() { ASSERT_TRUE(platform::UiTesting::TapObject(*EnVista("Regresar"))); }
  void TocarObjeto(std::string_view ruta) {
    platform::Object* o = EnJ(ruta);
    ASSERT_NE(o, nullptr) << ruta;
    ASSERT_TRUE(platform::UiTesting::TapObject(*o));
  }

  // The finger point that puts a held tool's tip at tip.
  static platform::Vec2 Dedo(const Herramienta& t, platform::Vec2 punta) {
    return punta - t.punta + platform::Vec2{0, JuegoUnicornio::AlzaHerramienta};
  }
  // Picks the tool up at its home and drags its tip through the points, one move a frame; lifts
  // at the end unless told otherwise.
  void Frotar(const std::shared_ptr<Herramienta>& t, const std::vector<platform::Vec2>& puntas, bool soltar = true) {
    ASSERT_TRUE(t);
    // A tool let go flies home first.
    for (int i = 0; i < 60 && t->img.Get() && (Centro(t->img->rectTransform()) - t->casa).Length() > 0.5f; ++i)
      h.Frames(1);
    Apretar(t->casa);
    // The finger glides to the first point, as a finger does.
    if (!puntas.empty())
      for (platform::Vec2 p : Linea(t->casa, Dedo(*t, puntas.front()))) MoverA(p);
    for (platform::Vec2 p : puntas) MoverA(Dedo(*t, p));
    if (soltar) Soltar(puntas.empty() ? t->casa : Dedo(*t, puntas.back()));
  }
  // Points from a to b every paso design units.
  static std::vector<platform::Vec2> Linea(platform::Vec2 a, platform::Vec2 b, float paso = 30) {
    std::vector<platform::Vec2> v;
    const int n = std::max(1, static_cast<int>((b - a).Length() / paso));
    for (int i = 0; i <= n; ++i) v.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
    return v;
  }
  // Back and forth between a and b, veces times.
  static std::vector<platform::Vec2> Vaiven(platform::Vec2 a, platform::Vec2 b, int veces, float paso = 30) {
    std::vector<platform::Vec2> v;
    for (int i = 0; i < veces; ++i) {
      auto ida = Linea(i % 2 == 0 ? a : b, i % 2 == 0 ? b : a, paso);
      v.insert(v.end(), ida.begin(), ida.end());
    }
    return v;
  }

  // The design centre of a piece placed by Colocar in the game rectangle or a layer over it.
  static platform::Vec2 Centro(const platform::RectTransform& r) {
    platform::Vec2 a = r.anchoredPosition();
    return {a.x, -a.y};
  }

  bool conArte = true;
  bool conCerrados = true;
  std::vector<Sonido> sonidos;
  platform::Ref<UnicornioDePrueba> juego;
};

}  // namespace Fenlora::Unicornio::Testing
