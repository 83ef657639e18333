// The toy phone's keypad pieces: one key, the keypad that gathers its keys and sounds their tones,
// the press-and-hold delete button that repeats, and the tab bar's height for the screen height.
// Every tween runs on real time.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/color.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"

namespace Fenlora::Telefono {

// One key: sinks and darkens while any finger holds it and raises alPresionar on every press.
class TeclaTelefono : public platform::Component,
                      public platform::PointerDownHandler,
                      public platform::PointerUpHandler {
 public:
  using Requires = platform::RequiredComponents<platform::Image>;

  std::string valor = "1";  // a digit 0 to 9, "*" or "#"
  platform::SharedClip tono;
  float hundida = 0.9f;
  platform::Color colorPresionada{0.78f, 0.78f, 0.78f, 1};

  // ---- run-time state ----
  platform::Image* imagen = nullptr;  // on its own object
  platform::Color colorNormal = platform::Color::White();
  int dedos = 0;
  platform::Event<TeclaTelefono*> alPresionar;

  [[nodiscard]] const std::string& Valor() const { return valor; }
  [[nodiscard]] const platform::SharedClip& Tono() const { return tono; }

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;

 protected:
  void OnWake() override;
  void OnDisable() override;

 private:
  void Soltar();
};

// The keypad: every key among its descendants (hidden ones too) sounds its tone on fuente and
// reports its value through alTeclear.
class TecladoTelefono : public platform::Component {
 public:
  platform::Ref<platform::AudioSource> fuente;
  platform::Event<const std::string&> alTeclear;

  void Presionada(TeclaTelefono* tecla);

 protected:
  void OnWake() override;

 private:
  std::vector<platform::Subscription> teclas_;
};

// A button that acts on press and, held, again after espera seconds and then every intervalo
// seconds, at most once a frame (real time).
class BotonRepetir : public platform::Component,
                     public platform::PointerDownHandler,
                     public platform::PointerUpHandler {
 public:
  float espera = 0.45f;
  float intervalo = 0.09f;
  platform::Event<> alRepetir;

  // ---- run-time state ----
  bool presionado = false;
  double siguiente = 0;  // real time of the next repetition

  void OnPointerDown(platform::PointerEventData& e) override;
  // The release counts wherever the finger is lifted (the pressed object gets it).
  void OnPointerUp(platform::PointerEventData& e) override;

 protected:
  void OnUpdate() override;
  void OnDisable() override;
};

// The two faces of a button: its image shows presionado while a finger holds it, normal otherwise.
class CarasBoton : public platform::Component, public platform::PointerDownHandler, public platform::PointerUpHandler {
 public:
  using Requires = platform::RequiredComponents<platform::Image>;

  platform::Sprite normal, presionado;
  bool abajo = false;

  // New faces; the one for the current state shows at once.
  void Poner(const platform::Sprite& cara, const platform::Sprite& caraPresionada);

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;

 protected:
  void OnDisable() override;

 private:
  void Pintar();
};

// Sets the tab bar's height for the screen height (its parent's) and keeps the screens on top of it.
class AcomodarTelefono : public platform::Component {
 public:
  static constexpr float BarraAlta = 320;
  static constexpr float BarraBaja = 200;
  static constexpr float PantallaCorta = 1500;

  platform::Ref<platform::Object> barra;
  std::vector<platform::Ref<platform::Object>> arribaDeLaBarra;
  float altoVisto = -1;  // the height last laid out; -1: none

  [[nodiscard]] static float AltoBarra(float altoPantalla) {
    return altoPantalla < PantallaCorta ? BarraBaja : BarraAlta;
  }
  void Acomodar(float altoPantalla);
  void Conectar(platform::Object* barraPestanas, const std::vector<platform::Object*>& pantallas);

 protected:
  void OnEnable() override { altoVisto = -1; }
  void OnAfterUpdate() override;
};

}  // namespace Fenlora::Telefono
