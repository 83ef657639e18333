// The toy guitar: strings plucked with a guard and a sideways shake, strums in crossing order,
// chord buttons held down, and percussion loops that all run silently on the audio clock from one
// start per opening, so a loop switched on is in time with the others; the buttons and halos of
// the loops that are on pulse on the heard beat.
#pragma once
#include <functional>
#include <vector>

#include "instruments/bocinas.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Instrumentos {

class GuitarraJuguete : public platform::Component {
 public:
  struct Cuerda {
    platform::Ref<platform::Object> cuerda;
    platform::SharedClip nota;
  };
  // One chord button.
  struct Nota {
    platform::Ref<platform::Image> boton;
    platform::Sprite normal, presionado;
    platform::SharedClip sonido;
  };
  struct Percusion {
    platform::Ref<platform::Object> boton;
    platform::SharedClip sonido;  // a single hit heard at once when switched on
    platform::SharedClip pista;   // the loop track
    platform::Ref<platform::Image> estela;
    platform::Ref<platform::AudioSource> fuente;
    bool prendida = false;
  };

  platform::Ref<platform::Object> guitarra;
  std::vector<Cuerda> cuerdas;
  std::vector<Nota> notas;
  std::vector<Percusion> percusiones;
  platform::Ref<platform::AudioSource> audioFuente;
  float repiqueMinimo = 0.045f;
  float vibracion = 6;
  float duracionVibracion = 0.5f;
  // Seconds per beat of the loops (100 beats per minute).
  float tiempo = 0.6f;
  float volumenPista = 0.9f;
  std::vector<platform::Vec2> posicionesCuerda;
  platform::Vec3 escalaGuitarra{1, 1, 1};
  // Audio-clock time the loops started at.
  double inicioPistas = 0;
  std::vector<Bocinas> vocesCuerda;
  std::vector<double> ultimoToque;  // real time of each string's last note, -1 = never
  Bocinas vocesAcorde, vocesGolpe;

  // Plucks string i, unless outside the strings or it sounded less than repiqueMinimo ago.
  void TocarCuerda(int i);
  // Plucks the strings crossed from x = a to x = b in the zone's space, in crossing order.
  void Rasguear(const platform::RectTransform& zona, float a, float b);
  // The string nearest to x within alcance (a later string wins a tie), or -1.
  [[nodiscard]] int CuerdaCercana(const platform::RectTransform& zona, float x, float alcance) const;
  // The x of string i's resting position in the zone's space.
  [[nodiscard]] float XEn(const platform::RectTransform& zona, int i) const;
  // A chord button pressed and let go.
  void Presionar(int i);
  void Soltar(int i);
  // Switches percussion i on or off.
  void Percutir(int i);
  // Pulses o to grande and back on the loops' heard beat, largest on every beat, without end.
  void Latir(platform::Object& o, float grande);
  // Adds a listener for one pointer event kind.
  static void Agregar(platform::EventTrigger& trigger, platform::EventTriggerType tipo, std::function<void()> accion);

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Descansar(int i);
  void Fundir(platform::AudioSource& fuente, float volumen, float segundos);
};

// The strumming zone over the strings: every finger (the mouse as Mouse when there are no
// touches) plucks the nearest string where it lands and strums the strings its path crosses
// while inside the zone's height.
class RasgueoCuerdas : public platform::Component {
 public:
  static constexpr int Mouse = -1;
  platform::Ref<GuitarraJuguete> guitarra;
  // How close to a string a tap must land, on either side (zone units).
  float alcance = 22;

  void Empezar(int id, platform::Vec2 pantalla);
  void Mover(int id, platform::Vec2 pantalla);
  // A screen point in the zone's space (overlay canvases; false when it cannot be mapped).
  [[nodiscard]] bool Local(platform::Vec2 pantalla, platform::Vec2& local) const;
  // The x range of the segment q to p inside the zone's height, when something remains.
  struct Tramo {
    float desde = 0, hasta = 0;
    bool hay = false;
  };
  [[nodiscard]] Tramo Recortar(platform::Vec2 q, platform::Vec2 p) const;
  // Fingers with their last local point.
  [[nodiscard]] const std::vector<std::pair<int, platform::Vec2>>& Ultimas() const { return ultimas; }

 protected:
  void OnUpdate() override;
  void OnDisable() override;

 private:
  platform::Vec2* Ultima(int id);
  void Olvidar(int id);
  std::vector<std::pair<int, platform::Vec2>> ultimas;
};

}  // namespace Fenlora::Instrumentos
