/*
 * Keeps one nail's layer, stamp and pieces together and tells listeners after a reset or a copy.
 */
#include "nail_salon/diseno_una.h"

namespace Fenlora::Unas {

DisenoUna::DisenoUna() : pintura(PincelUna::Crear()) {}

// A chosen stamp at opacity 0.05 or less does not count as showing.
bool DisenoUna::HayAlgo() const { return pintado || (sello >= 0 && selloAlfa > 0.05f) || !pegotes.empty(); }

void DisenoUna::Cambio() {
  if (alCambiar.ListenerCount() > 0) alCambiar.Raise();
}

void DisenoUna::Reiniciar() {
  PincelUna::Limpiar(pintura.get());
  pintado = false;
  sello = -1;
  selloAlfa = 0;
  pegotes.clear();
  alCambiar.Raise();
}

void DisenoUna::CopiarDe(const DisenoUna* otro) {
  if (!otro || otro == this) return;
  // The paint goes into this design's own layer, so later strokes on one design do not reach the
  // other.
  PincelUna::Copiar(otro->pintura.get(), pintura.get());
  pintado = otro->pintado;
  sello = otro->sello;
  selloAlfa = otro->selloAlfa;
  pegotes.clear();
  for (const Pegote& p : otro->pegotes) pegotes.push_back(Pegote{p.pieza, p.pos, p.escala, p.giro});
  alCambiar.Raise();
}

void DisenoUna::Liberar() {
  if (pintura) pintura->Liberar();
  pintura.reset();
}

}  // namespace Fenlora::Unas
