// The data handed from one view to the next: a dictionary from text keys to typed values.
// Values are stored in a normal form so that a reader finds what a writer stored whatever
// spelling of the type either used: every text (literal, pointer, view or string) is kept as
// std::string, every whole number (not bool) as int, every floating number as float, a nullptr
// as "none"; anything else (bools, enums, Refs, records) as its own decayed type.
#pragma once
#include <any>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Fenlora::Juegos {

namespace Detail {

template <typename T>
inline constexpr bool EsTexto =
    !std::is_same_v<std::decay_t<T>, std::nullptr_t> && std::is_convertible_v<const std::decay_t<T>&, std::string_view>;

template <typename T>
inline constexpr bool EsEntero = std::is_integral_v<std::decay_t<T>> && !std::is_same_v<std::decay_t<T>, bool>;

// The type a value of type T is stored as.
template <typename T>
struct Normal {
  using D = std::decay_t<T>;
  using type = std::conditional_t<
      EsTexto<T>, std::string,
      std::conditional_t<EsEntero<T>, int, std::conditional_t<std::is_floating_point_v<D>, float, D>>>;
};
template <typename T>
using NormalDe = typename Normal<T>::type;

// What Dato gives back for a default of type T: texts as std::string, the rest as themselves.
template <typename T>
using LeidoDe = std::conditional_t<EsTexto<T>, std::string, std::decay_t<T>>;

// True when every argument at an even position (0, 2, 4, ...) is a text.
template <typename... A, std::size_t... I>
constexpr bool ClavesDeTexto(std::index_sequence<I...>) {
  using Tupla = std::tuple<A...>;
  return ((I % 2 != 0 || EsTexto<std::tuple_element_t<I, Tupla>>)&&...);
}

}  // namespace Detail

// Argument lists of D: text keys at every even position, values in between.
template <typename... A>
concept ParesConClave = Detail::ClavesDeTexto<A...>(std::index_sequence_for<A...>{});

class Datos {
 public:
  // Stores valor under clave in its normal form; a key already there gets the new value.
  template <typename V>
  void Poner(std::string clave, V&& valor) {
    if constexpr (std::is_same_v<std::decay_t<V>, std::nullptr_t>) {
      valores[std::move(clave)] = std::any{};
    } else if constexpr (Detail::EsTexto<V>) {
      valores[std::move(clave)] = std::string(std::string_view(valor));
    } else {
      valores[std::move(clave)] = static_cast<Detail::NormalDe<V>>(std::forward<V>(valor));
    }
  }

  // The value under clave when it is stored as T's normal form (and is not none or a null pointer).
  template <typename T>
  [[nodiscard]] std::optional<Detail::LeidoDe<T>> Leer(std::string_view clave) const {
    using S = Detail::NormalDe<T>;
    auto it = valores.find(clave);
    if (it == valores.end()) return std::nullopt;
    const S* v = std::any_cast<S>(&it->second);
    if (!v) return std::nullopt;
    if constexpr (std::is_pointer_v<S>)
      if (*v == nullptr) return std::nullopt;
    return static_cast<Detail::LeidoDe<T>>(*v);
  }

  [[nodiscard]] bool Tiene(std::string_view clave) const { return valores.find(clave) != valores.end(); }
  // True when clave is there with a none (a nullptr was stored).
  [[nodiscard]] bool EsNada(std::string_view clave) const {
    auto it = valores.find(clave);
    return it != valores.end() && !it->second.has_value();
  }
  [[nodiscard]] std::size_t Cantidad() const { return valores.size(); }
  [[nodiscard]] bool Vacio() const { return valores.empty(); }

 private:
  std::map<std::string, std::any, std::less<>> valores;
};

namespace Detail {

inline void Llenar(Datos&) {}
template <typename K>
void Llenar(Datos&, K&&) {}  // a trailing key without a value is ignored
template <typename K, typename V, typename... Resto>
void Llenar(Datos& d, K&& clave, V&& valor, Resto&&... resto) {
  d.Poner(std::string(std::string_view(clave)), std::forward<V>(valor));
  Llenar(d, std::forward<Resto>(resto)...);
}

}  // namespace Detail

}  // namespace Fenlora::Juegos
