// Shared by the game frame's tests: a small framed game whose views each test fills, placed in a
// scene "Prueba" with art and sounds made in code, on a 1242 x 2688 screen without insets.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "games/frame/juego_maqueta.h"
#include "platform/audio/audio.h"
#include "platform/core/device.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "shell/ads/anuncios.h"
#include "shell/core/servicios_carga.h"
#include "shell/settings/ventana_configuracion.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Juegos::Testing {

// The test game: every protected operation of the frame is opened up for the tests.
class JuegoDePrueba : public JuegoMaqueta {
 public:
  using JuegoMaqueta::Arte;
  using JuegoMaqueta::Bandeja;
  using JuegoMaqueta::Boton;
  using JuegoMaqueta::Bucle;
  using JuegoMaqueta::Casita;
  using JuegoMaqueta::Circulo;
  using JuegoMaqueta::Clip;
  using JuegoMaqueta::Colocar;
  using JuegoMaqueta::Confeti;
  using JuegoMaqueta::Copitos;
  using JuegoMaqueta::Correr;
  using JuegoMaqueta::D;
  using JuegoMaqueta::Dato;
  using JuegoMaqueta::Despues;
  using JuegoMaqueta::Estirado;
  using JuegoMaqueta::Fondo;
  using JuegoMaqueta::FondoDegradado;
  using JuegoMaqueta::FondoMosaico;
  using JuegoMaqueta::Hex;
  using JuegoMaqueta::Ir;
  using JuegoMaqueta::Juego;
  using JuegoMaqueta::Latir;
  using JuegoMaqueta::Llenar;
  using JuegoMaqueta::Local;
  using JuegoMaqueta::NuevaImagen;
  using JuegoMaqueta::Palomita;
  using JuegoMaqueta::Panel;
  using JuegoMaqueta::Pieza;
  using JuegoMaqueta::PiezaA;
  using JuegoMaqueta::Pivote;
  using JuegoMaqueta::Progreso;
  using JuegoMaqueta::Regresar;
  using JuegoMaqueta::Siguiente;
  using JuegoMaqueta::Sonar;
  using JuegoMaqueta::SonarAparece;
  using JuegoMaqueta::SonarFestejo;
  using JuegoMaqueta::SonarPaso;
  using JuegoMaqueta::T;
  using JuegoMaqueta::TamArte;
  using JuegoMaqueta::Texto;
  using JuegoMaqueta::Toast;
  using JuegoMaqueta::Tocable;
  using JuegoMaqueta::Vistas;

  // Fills Vistas when the game starts; "inicio" is opened first.
  std::function<void(JuegoDePrueba&)> definir;
  std::string inicial = "inicio";

  // The looping source of a loop name, or null.
  platform::AudioSource* FuenteDeBucle(const std::string& nombre) {
    platform::AudioSource* encontrada = nullptr;
    // Loops live on the game's object after the one-shot and music sources; tell them by clip.
    platform::SharedClip c = Clip(nombre);
    for (platform::AudioSource* s : object().GetComponents<platform::AudioSource>())
      if (s->loop() && s->clip() == c && s != FuenteMusica()) encontrada = s;
    return encontrada;
  }

 protected:
  void Definir() override {
    if (definir) definir(*this);
  }
  [[nodiscard]] std::string VistaInicial() const override { return inicial; }
};

// A solid sprite of w x h pixels made in code.
inline platform::Sprite SpriteDe(std::string nombre, int w, int h, platform::Color32 color) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(w * h), color);
  platform::Texture tex = platform::Texture::Create(w, h, px, {.filter = platform::FilterMode::Point, .name = nombre});
  return platform::Sprite::Create({.texture = tex, .name = std::move(nombre)});
}

// A quiet clip of `segundos` seconds.
inline platform::SharedClip ClipDe(std::string nombre, double segundos = 0.5) {
  auto n = static_cast<std::size_t>(segundos * platform::AudioRate);
  return platform::Share(platform::AudioClip(std::move(nombre), std::vector<float>(n * 2, 0.05f)));
}

class MaquetaTest : public Fenlora::Testing::ShellTest {
 protected:
  static constexpr int Ancho = 1242, Alto = 2688;

  MaquetaTest() {
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    platform::Scenes::Register("Prueba", [this] { ArmarEscena(); });
  }

  // The scene's objects: the game with its art, sounds and look, then whatever the test adds.
  virtual void ArmarEscena() {
    platform::Object* o = platform::Object::Create("Juego");
    auto* j = o->AddComponent<JuegoDePrueba>();
    j->arte = {
        SpriteDe("Sol", 200, 100, {255, 200, 0, 255}),      SpriteDe("MAINSCENE-copo", 40, 44, {255, 255, 255, 255}),
        SpriteDe("Tarjeta", 100, 100, {80, 160, 255, 255}), SpriteDe("Ladrillo", 20, 20, {200, 90, 60, 255}),
        SpriteDe("Estrella", 60, 60, {255, 120, 200, 255}), platform::Sprite{},
        SpriteDe("Doble", 10, 10, {0, 0, 0, 255}),          SpriteDe("DOBLE", 20, 30, {0, 0, 0, 255})};
    j->nombresSonidos = {"Pop", "Agua", "sin-clip", "Eco", "ECO", "Sobra"};
    j->sonidos = {ClipDe("pop"), ClipDe("agua"), nullptr, ClipDe("eco-1"), ClipDe("eco-2")};
    j->casita = SpriteDe("casita", 100, 100, {255, 255, 255, 255});
    j->regresar = SpriteDe("regresar", 100, 100, {255, 255, 255, 255});
    j->siguiente = SpriteDe("siguiente", 100, 50, {120, 220, 120, 255});
    j->palomita = SpriteDe("palomita", 80, 80, {60, 200, 90, 255});
    j->sonidoCasita = ClipDe("casita");
    j->sonidoPaso = ClipDe("paso");
    j->sonidoFestejo = ClipDe("festejo");
    j->sonidoAparece = ClipDe("aparece");
    j->musica = musica;
    j->musicaDelMain = musicaDelMain;
    j->definir = definir;
    juego = j;
  }

  // Loads "Prueba" and runs its first frame (the first view is built then).
  JuegoDePrueba& Empezar() {
    h.LoadScene("Prueba");
    h.Frames(1);
    EXPECT_TRUE(juego.isAlive());
    return *juego;
  }

  // A child of the current view root by path ("Area/Juego/Boton").
  platform::Object* EnVista(std::string_view ruta) {
    platform::RectTransform* e = juego->Escena();
    return e ? e->object().Find(ruta) : nullptr;
  }

  // Objects named nombre under obj that are not being destroyed.
  static int Vivos(const platform::Object* obj, std::string_view nombre) {
    int n = 0;
    for (const platform::Object* c : obj->children())
      if (c->name() == nombre && c->isAlive()) ++n;
    return n;
  }

  std::function<void(JuegoDePrueba&)> definir;
  platform::SharedClip musica;
  bool musicaDelMain = true;
  platform::Ref<JuegoDePrueba> juego;
};

}  // namespace Fenlora::Juegos::Testing
