// The design of one nail: its painted layer, an optional full-nail stamp and up to twelve stickers
// or gems. Designs are shared (std::shared_ptr) between the salon controller that owns the five
// of them and the views that show them; nothing of them is stored.
#pragma once
#include <memory>
#include <vector>

#include "nail_salon/pincel_una.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace Fenlora::Unas {

// One sticker or gem on a nail.
struct Pegote {
  int pieza = 0;         // the catalogue's combined index: stickers first, then gems
  platform::Vec2 pos{};  // centre as a fraction of the view's width and height, (0, 0) at its centre
  float escala = 1;      // size multiplier
  float giro = 0;        // degrees about the view's normal
};

class DisenoUna {
 public:
  static constexpr int MaximoDePegotes = 12;

  DisenoUna();
  DisenoUna(const DisenoUna&) = delete;
  DisenoUna& operator=(const DisenoUna&) = delete;

  Capa pintura;                 // made at construction, released by Liberar
  bool pintado = false;         // a stroke reached the layer since the last reset
  int sello = -1;               // stamp index, -1 for none
  float selloAlfa = 0;          // the stamp's opacity
  std::vector<Pegote> pegotes;  // oldest first, at most MaximoDePegotes
  platform::Event<> alCambiar;

  // Something shows: paint, a visible stamp or a piece.
  [[nodiscard]] bool HayAlgo() const;
  // Raises alCambiar when it has listeners.
  void Cambio();
  // Back to an empty design (layer cleared), then alCambiar.
  void Reiniciar();
  // Copies otro's layer, flags, stamp and pieces (as new records); nothing for none or itself.
  void CopiarDe(const DisenoUna* otro);
  // Releases the layer and forgets it.
  void Liberar();
};

using Diseno = std::shared_ptr<DisenoUna>;

}  // namespace Fenlora::Unas
