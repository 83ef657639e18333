// The salon controller, one per salon scene: owns the five nail designs, switches the four
// screens, drives the shared Next button, starts the salon's music, answers the back key, offers
// the ad pauses and shows the guide hand when the child has been idle.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "nail_salon/diseno_una.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"

namespace Fenlora::Unas {

class ManoUnas;
class PintarUna;
class ManitaGuia;

class UnasJuego : public platform::Component {
 public:
  enum class Pantalla : std::int32_t { Mano = 0, Una = 1, Foto = 2, Album = 3 };
  static constexpr platform::Vec3 EscalaSiguiente{1, 1, 1};
  static constexpr int NumeroDeDisenos = 5;
  static constexpr float MusicaVolumen = 0.45f;
  static constexpr float PausaFoto = 2.5f;

  // The photo and album screens and their operations; any may be missing, and then the feature
  // that needs it is skipped (no photo is taken, no album is shown).
  struct Fotos {
    platform::Ref<platform::Object> foto, album;  // the screens' objects
    std::function<void(bool)> abrirFoto;          // takes a photo when true
    std::function<void()> cerrarFoto;
    std::function<bool()> tomando;  // a photo is being taken
    std::function<void()> abrirAlbum, cerrarAlbum;
    std::function<bool()> cerrarVisor;  // closes the photo viewer; whether it was open
    std::function<bool()> hayFotos;     // the album folder holds a photo
  };

  // Scene references, set before it wakes.
  platform::Ref<ManoUnas> mano;
  platform::Ref<PintarUna> pintar;
  Fotos fotos;
  platform::Ref<platform::Button> botonCasa, botonRegresar, botonSiguiente;
  platform::Ref<ManitaGuia> manita;
  platform::Texture pincel;     // the brush's dab profile
  platform::SharedClip musica;  // optional: without it the menu song continues
  float segundosParaLaPista = 5;

  [[nodiscard]] const std::vector<Diseno>& Disenos() const { return disenos_; }
  [[nodiscard]] Pantalla Actual() const { return actual_; }
  [[nodiscard]] float Inactivo() const { return inactivo_; }

  void Mostrar(Pantalla p);
  void AbrirUna(int numero);
  void AbrirFoto();
  void AbrirAlbum();
  void NuevaMano();
  void OtraVez();
  void SaltarAPintar();
  void MostrarSiguiente(bool listo);
  void ActualizarSiguiente();
  void Actividad();
  void FotoGuardada();
  void SenalarSiguiente(ManitaGuia* m);
  void PausaSiPintoDos();
  bool Atras();

  // The salon's own music source (null without music or before the first frame).
  [[nodiscard]] platform::AudioSource* Musica() const { return fuenteMusica_.Get(); }

 protected:
  void OnWake() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  std::vector<Diseno> disenos_;
  Pantalla actual_ = Pantalla::Mano;
  float inactivo_ = 0;
  platform::Ref<platform::AudioSource> fuenteMusica_;
};

}  // namespace Fenlora::Unas
