// The hand screen: a child's hand with five nails, the strip of care tools and the tray of nails at
// the bottom, six progress markers, and the care effects (sparkles, bubbles, drops, clipped tips,
// file dust) drawn from pools of images made once. The six steps run in order through the Next
// button; the paint step (4) zooms the hand, and a tap on a nail opens the painting screen.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "nail_salon/herramienta_una.h"
#include "nail_salon/vista_una.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"

namespace Fenlora::Unas {

class UnasJuego;
class ManitaGuia;

class ManoUnas : public platform::Component {
 public:
  static constexpr int Pasos = 6;
  static constexpr int Unas = 5;
  static constexpr int PasoLimpiar = 0, PasoCortar = 1, PasoLimar = 2, PasoCrema = 3, PasoPintar = 4, PasoSecar = 5;
  static constexpr float UmbralLimpio = 0.1f;
  static constexpr float RadioEsponja = 95, RadioToalla = 100;
  static constexpr float Limado = 260, Secado = 1;
  static constexpr platform::Vec2 PosicionNormal{0, 68};
  static constexpr float EscalaNormal = 1.1f;
  static constexpr platform::Vec2 PosicionZoom{0, -484};
  static constexpr float EscalaZoom = 1.4f;
  static constexpr std::array<int, Pasos> Cuantos{3, 1, 1, 2, 5, 1};
  static constexpr std::array<int, Pasos> Desde{0, 3, 4, 5, 7, 12};
  static constexpr int Elementos = 13;
  static constexpr float Revision = 0.25f;  // seconds between checks of the one-at-a-time steps
  static constexpr float Empujon = 2.6f;    // seconds between nudges of the empty nails in step 4
  static constexpr float EsperaAvance = 0.8f, EsperaPintar = 0.6f;

  // One dirt, foam or cream spot.
  struct Sucio {
    platform::Ref<platform::Image> img;
    float vida = 1;
    float peso = 1;
    bool activo = false;
    bool espumado = false;
  };

  // Scene references, set before it wakes.
  platform::Ref<UnasJuego> juego;
  platform::Ref<platform::Object> contenido;  // every point of this screen is in its local space
  platform::Ref<platform::Object> mano;       // its anchored position and uniform scale are the pose
  std::vector<platform::Ref<VistaUna>> unas;  // the five nails on the hand
  platform::Ref<platform::Object> efectos;
  platform::Ref<platform::Object> arrastre;
  platform::Ref<platform::Image> arrastreImagen;
  platform::Ref<platform::Object> tira;
  std::vector<platform::Ref<platform::Object>> elementos;  // 13 strip elements (missing ones empty)
  std::vector<platform::Ref<VistaUna>> unasBandeja;        // the tray's five nails
  std::vector<platform::Ref<platform::Image>> pasos;       // six markers
  platform::Sprite pasoVacio, pasoHecho;
  platform::Ref<ZonaFrotar> zonaMano;
  std::vector<platform::Ref<HerramientaUna>> herramientas;  // soap, sponge, towel, clipper, file, cream, towel, dryer

  // State (read freely).
  int paso = 0;
  bool listo = false;
  int sub = 0;
  bool saliendoDePintar = false;
  bool avanceEnEspera = false;
  std::array<bool, Unas> cortada{}, limaLista{}, secaLista{};
  std::array<float, Unas> limado{}, secado{};
  float pesoGastado = 0;
  int cremaSoltada = 0;
  float revisar = 0, pulso = 0;
  bool arrastrando = false;
  bool construido = false;

  // Spot pools (made by Iniciar) and the transient effect pools.
  std::vector<Sucio> manchas, espuma, cremas;
  int idxEspuma = 0, idxCrema = 0;
  std::vector<platform::Ref<platform::Image>> destellos, polvito, pedacitos, gotas, burbujitas;
  int iDest = 0, iPol = 0, iPed = 0, iGota = 0, iBur = 0;

  void Iniciar();
  void Reiniciar();
  void PulsarSiguiente();
  void RevisarListo();
  void SaltarAPintar();
  void Pista(ManitaGuia* manita);
  [[nodiscard]] bool PuedeSeguir() const;
  [[nodiscard]] int PasoActual() const { return paso; }
  [[nodiscard]] bool Listo() const { return listo; }
  [[nodiscard]] float Escala() const;
  [[nodiscard]] bool UnaALaVez() const { return paso == PasoLimpiar || paso == PasoCrema; }
  void Toco();

  // ---- the care steps (mano_unas_pasos.cpp) ----
  platform::Ref<HerramientaUna> herr;  // the tool being dragged
  int dedo = -1;                       // the finger whose drag it is: other fingers wait until it lifts
  platform::Vec2 antes{}, ahora{};     // the previous and current tool point (120 above the finger)
  float acumSuelta = 0, acumEfecto = 0;
  [[nodiscard]] bool EsActiva(const HerramientaUna& h) const;
  void DecirNo(HerramientaUna& h);
  void EmpezarArrastre(HerramientaUna& h, const platform::PointerEventData& e);
  void Arrastrar(const platform::PointerEventData& e);
  void SoltarArrastre(const platform::PointerEventData& e);
  void EnsuciarMano();
  void RevisarHerramienta();
  void Limpiado();
  void CortarUna(int i);
  void UnaLista(int i, std::array<bool, Unas>& marcas);
  // Remaining dirt and foam weight: vida x peso of the active spots.
  [[nodiscard]] float PesoRestante() const;
  [[nodiscard]] platform::Vec2 PosSucio(const Sucio& s) const;

  // Steps.
  void IrAlPaso(int n, bool animar);
  void PonerPose(bool zoom, bool animar);
  void ActualizarBarra();
  void Deslizar(bool animar);
  void Completar();
  void SaltarPaso();
  void Avanzar();
  void CopiarAVacias();
  void TocarUna(int i);
  [[nodiscard]] bool AlgunaPintada() const;

  // Spots.
  void Apagar(Sucio& s);
  void Encender(Sucio& s, platform::Vec2 q);
  static void AplicarVida(Sucio& s);

  // Effects (q in the content's space).
  platform::Image* Tomar(std::vector<platform::Ref<platform::Image>>& lista, int& indice);
  void Destello(platform::Vec2 q, float tam);
  void Burbujita(platform::Vec2 q);
  void SoltarGota(platform::Vec2 q);
  void Pedacito(platform::Vec2 q, int una);
  void Polvito(platform::Vec2 q);
  void LimpiarEfectos();
  platform::Image* NuevaImagen(const char* nombre, const platform::Sprite& sprite, float factor);

  // Geometry, in the content's space.
  [[nodiscard]] platform::Vec2 PosicionMano() const;
  [[nodiscard]] platform::Vec2 CentroUna(int i) const;
  [[nodiscard]] platform::Vec2 TamanoUna(int i) const;
  [[nodiscard]] platform::Vec2 PuntaUna(int i) const;
  [[nodiscard]] bool EnLaMano(platform::Vec2 q, float margen) const;
  [[nodiscard]] platform::Vec2 Local(const platform::PointerEventData& e) const;
  [[nodiscard]] platform::Vec3 AlMundo(platform::Vec2 q) const;

 protected:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // What a new hand starts with: a dirty hand at the first step (the paint step when the strip has
  // no care tools).
  void Empezar();
  // The care steps' parts of the shared operations.
  void RevisarCuidado();
  void PistaCuidado(ManitaGuia* manita);
  void CuidarCadaCuadro(float dt);
  [[nodiscard]] platform::Vec2 PuntoEnPalma() const;
  void PonerEspuma(platform::Vec2 q);
  void MoverArrastre();
  void Trabajar(platform::Vec2 delta);
  void Jabonar(float m);
  void Esponjar(float m);
  void Toallar(float m);
  void Cortar();
  void Limar(float m);
  void Cremar(float m);
  void Soplar(float dt);
  void OlvidarAvance();
  void Empujar();
  static void Alfa(platform::Object* o, float a);
  platform::Tween avance_;
  bool hayAvance_ = false;
  std::vector<platform::Subscription> subs_;
};

}  // namespace Fenlora::Unas
