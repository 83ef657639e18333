// The coin purse: a balance kept in the preferences, read on every call, saved at once on every
// change and then announced. No screen of the app spends or earns coins yet.
#pragma once
#include <string_view>

#include "platform/core/event.h"

namespace Fenlora {

class Monedas {
 public:
  // Preference key (integer): the balance; 0 when absent.
  static constexpr std::string_view Clave = "monedas";

  [[nodiscard]] static int Saldo();
  // Only a positive amount is stored; the balance stops at the largest integer instead of
  // wrapping round to a negative one.
  static void Agregar(int cantidad);
  // False, storing nothing, for a negative amount or one above the balance. Spending 0 succeeds.
  static bool Gastar(int cantidad);

  // Raised with the new balance after it was stored and saved.
  inline static platform::Event<int> alCambiar;

 private:
  static void Guardar(int saldo);
};

}  // namespace Fenlora
