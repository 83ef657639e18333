// The menu song carried into games: which clip the home screen plays, where it was left and at
// what volume (memory for the run, nothing stored on the device), and a component that plays it
// on in a game scene from that position and hands the position back when the scene ends.
#pragma once
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Fenlora::Main {

class MusicaDelMenu : public platform::Component {
 public:
  // A carried song never starts closer than this to the clip's end (seconds).
  static constexpr double MargenFinal = 0.05;
  // Default length of a Volumen fade (seconds).
  static constexpr float SegundosPorDefecto = 0.4f;

  // The remembered song; null when none. Written only by Recordar and Reiniciar.
  [[nodiscard]] static const platform::SharedClip& CancionDelMenu() { return cancionDelMenu; }
  // Where the song was left, seconds.
  [[nodiscard]] static float TiempoDelMenu() { return tiempoDelMenu; }
  // The song's volume, 0..1.
  [[nodiscard]] static float VolumenDelMenu() { return volumenDelMenu; }

  // Remembers cancion at volumen; another clip than the remembered one starts again at 0.
  static void Recordar(platform::SharedClip cancion, float volumen);
  // Stores the play position (seconds) of the scene that is ending.
  static void SiguioEn(float tiempo);
  // The component on donde, added when there is none (null for a null object).
  static MusicaDelMenu* Poner(platform::Object* donde);
  // Engine start: no song, at 0 s, volume 1.
  static void Reiniciar();

  // Pauses and resumes the carried song; nothing when no song was remembered.
  void Pausar();
  void Seguir();
  // Fades to parte (0..1) of VolumenDelMenu over about segundos (0 or less: at the next frame).
  void Volumen(float parte, float segundos = SegundosPorDefecto);

  // The source made on the first frame; null when no song was remembered (or once it is gone).
  platform::Ref<platform::AudioSource> fuente;
  // The part of VolumenDelMenu wanted now, 0..1.
  float factor = 1;
  // How fast the volume moves toward the wanted value, volume units per second of real time.
  float rapidez = 1;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Anotar();
  [[nodiscard]] platform::AudioSource* Propia() const;

  // The source's position as last read while it played; handed to SiguioEn on destroy.
  double posicion = 0;
  // The same source as fuente, for the destroy batch, where every Ref to it already reads null;
  // handed back on destroy only while it is still on this object.
  platform::AudioSource* propia = nullptr;

  inline static platform::SharedClip cancionDelMenu;
  inline static float tiempoDelMenu = 0;
  inline static float volumenDelMenu = 1;
};

}  // namespace Fenlora::Main
