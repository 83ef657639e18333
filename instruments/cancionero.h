// A song book beside a keyboard instrument: tapping a song's button makes the instrument play the
// tune by itself, over and over, until the button is tapped again or another song is chosen.
//
// Song text: notes separated by white space; each a whole number (the key counted from 1; below 1
// a rest) with an optional length mark as its last character: none 1 beat, "*" 1.5, "-" 2, "/" 0.5.
// A piece that is not a whole number (after its mark) is skipped and takes no time.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/image.h"

namespace Fenlora::Instrumentos {

class Cancionero : public platform::Component {
 public:
  struct Cancion {
    platform::Ref<platform::Object> boton;
    std::string nombre;  // nothing reads it at run time
    std::string notas;   // the song text
  };
  struct Nota {
    int tecla = 0;      // key index from 0; -1 or less is a rest
    float tiempos = 1;  // length in beats
    bool operator==(const Nota&) const = default;
  };

  std::vector<Cancion> canciones;
  // The halo around the playing song's button (behind the buttons, same parent).
  platform::Ref<platform::Image> estela;
  // Seconds per beat, and beats of silence before the song starts again.
  float pulso = 0.42f;
  float pausaEntreVueltas = 2;
  // Set by the instrument: called with the key index and the note's seconds for every sounding note.
  std::function<void(int, float)> alTocarNota;
  // The playing song, -1 = none.
  int activa = -1;
  platform::RoutineHandle sonando;

  // A song button was pressed: the playing song stops; another song starts, the same one stays
  // stopped with a small punch of its button.
  void Elegir(int i);
  void Prender(int i);
  // Stops the playing song, its button and its halo.
  void Apagar();

  // The notes of a song text; never throws, an empty or missing text gives none.
  [[nodiscard]] static std::vector<Nota> Leer(std::string_view texto);
  // Playback: 0.2 s lead-in, each note pulso x its beats, pausaEntreVueltas beats between passes.
  platform::Routine Tocando(std::vector<Nota> notas);

 protected:
  void OnWake() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace Fenlora::Instrumentos
