// The painting screen: one nail large, decorated with seven tools (polish, glitter, gradient,
// stamps, stickers, gems, eraser), pieces moved with a finger, two fingers or two sliders, and the
// magic wand that copies the nail to the other four. With it: the vertical slider SliderUna and
// the option button OpcionUna.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "nail_salon/vista_una.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"

namespace Fenlora::Unas {

class UnasJuego;
class ManitaGuia;
class PintarUna;

// The painting tools: also the order of the tool buttons and of the option rows.
enum class HerramientaPintar : std::int32_t {
  Barniz = 0,
  Brillos = 1,
  Aurora = 2,
  Sellos = 3,
  Stickers = 4,
  Gemas = 5,
  Goma = 6
};

class SliderUna : public platform::Component,
                  public platform::PointerDownHandler,
                  public platform::InitializePotentialDragHandler,
                  public platform::DragHandler {
 public:
  platform::Ref<platform::Object> perilla;  // the knob (editor-set)
  float Valor = 0.5f;
  platform::Event<float> alCambiar;  // only when the child moves it

  void Poner(float v);
  void Colocar();
  void Ensenar();

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnInitializePotentialDrag(platform::PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(platform::PointerEventData& e) override { Mover(e); }

 private:
  void Mover(platform::PointerEventData& e);
  void Limites(float& lo, float& hi) const;
};

class OpcionUna : public platform::Component, public platform::PointerClickHandler {
 public:
  platform::Ref<PintarUna> pintar;
  HerramientaPintar herramienta = HerramientaPintar::Barniz;
  int indice = 0;
  void OnPointerClick(platform::PointerEventData& e) override;
};

class PintarUna : public platform::Component {
 public:
  static constexpr float RadioPincel = 30, RadioGoma = 36;
  static constexpr float EscalaMinima = 0.4f, EscalaMaxima = 2.2f;
  static constexpr int Herramientas = 7;
  static constexpr int Destellos = 8;

  // Scene references, set before it wakes.
  platform::Ref<UnasJuego> juego;
  platform::Ref<platform::Object> contenido;
  platform::Ref<VistaUna> grande;
  platform::Ref<ZonaFrotar> zona;
  platform::Ref<platform::Object> dedo;
  platform::Ref<platform::Object> efectos;
  std::vector<platform::Ref<platform::Button>> botones;  // 7, in tool order
  platform::Ref<platform::Button> botonVarita, botonOk;
  platform::Ref<platform::Object> resalte;
  platform::Ref<platform::Image> panelGoma;
  std::vector<platform::Ref<platform::Object>> ocultables;
  platform::Ref<platform::ScrollRect> opciones;
  std::vector<platform::Ref<platform::Object>> grupos;  // 6 option rows
  platform::Ref<SliderUna> sliderTamano, sliderGiro;

  // State (read freely).
  HerramientaPintar herramienta = HerramientaPintar::Barniz, anterior = HerramientaPintar::Barniz;
  std::array<int, Herramientas> elegida{};
  int una = 0, seleccion = -1;
  platform::Vec2 ultimoUv{};
  bool pintando = false;
  float dedoY = 0;
  bool iniciado = false;
  bool pellizco = false;
  float pDist = 1, pAng = 0, pEsc = 1, pGiro = 0;
  bool fijarAlSoltar = false;

  void Abrir(int numero);
  void ElegirHerramienta(HerramientaPintar h);
  void ElegirOpcion(HerramientaPintar h, int i);
  void MarcarOpcion();
  void Varita();
  void Pista(ManitaGuia* manita);
  void Deseleccionar();
  [[nodiscard]] DisenoUna* Diseno() const;
  [[nodiscard]] bool Hay() const;

  // Handlers (the zone, the large view's pieces, the tick).
  void Empezar(platform::PointerEventData& e);
  void Seguir(platform::PointerEventData& e);
  void Soltar(platform::PointerEventData& e);
  void TocarPegote(int i);
  void ArrastrarPegote(int i, int fase, platform::PointerEventData& e);
  void Poner(int pieza, platform::Vec2 donde);
  void Seleccionar(int i);
  void MostrarSliders(bool si);

  [[nodiscard]] platform::Vec2 UvDe(const platform::PointerEventData& e) const;
  [[nodiscard]] static bool Dentro(platform::Vec2 uv, float margen);
  [[nodiscard]] int PiezaDe(HerramientaPintar h, int opcion) const;
  // Paints the segment a-b on the open nail with the current tool.
  void Pasar(platform::Vec2 a, platform::Vec2 b);

  // The options of row h (for tests and hints).
  [[nodiscard]] std::vector<OpcionUna*> OpcionesDe(int fila) const;
  // The finger that draws the running stroke, and the pinch's two fingers (-1 for none).
  [[nodiscard]] int DedoTrazo() const { return dedoTrazo_; }

 protected:
  void OnWake() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Pellizcar();
  void SoltarSeleccion();
  platform::Vec3 PuntoEnMascara(platform::Vec2 f) const;
  std::vector<platform::Subscription> subs_;
  int dedoTrazo_ = -1;
  int dedoA_ = -1, dedoB_ = -1;
};

}  // namespace Fenlora::Unas
