#include "shell/core/monedas.h"

#include <limits>

#include "platform/io/preferences.h"

namespace Fenlora {

int Monedas::Saldo() { return platform::Preferences::GetInt(Clave, 0); }

void Monedas::Agregar(int cantidad) {
  if (cantidad <= 0) return;
  int saldo = Saldo();
  constexpr int Tope = std::numeric_limits<int>::max();
  Guardar(saldo > Tope - cantidad ? Tope : saldo + cantidad);
}

bool Monedas::Gastar(int cantidad) {
  int saldo = Saldo();
  if (cantidad < 0 || cantidad > saldo) return false;
  Guardar(saldo - cantidad);
  return true;
}

void Monedas::Guardar(int saldo) {
  platform::Preferences::SetInt(Clave, saldo);
  // A failed save is logged by the preferences; the balance still holds for this run.
  (void)platform::Preferences::Save();
  alCambiar.Raise(saldo);
}

}  // namespace Fenlora
