// The home screen's wallpaper: the stored choice of six built-in pictures, loading and releasing
// them, the thumbnails for the settings window, and the component on the background image that
// shows the choice and cross-fades to a new one.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "shell/settings/i_fondos_pantalla.h"

namespace Fenlora::Main {

class FondoPantalla : public platform::Component {
 public:
  using Requires = platform::RequiredComponents<platform::Image, platform::AspectRatioFitter>;

  // Preference key (integer): the chosen wallpaper, 1 to 6.
  static constexpr std::string_view Clave = "fondo-pantalla";
  // Folder of the wallpapers in the resource store.
  static constexpr std::string_view Carpeta = "fondos-pantalla/";
  // The one atlas with every thumbnail.
  static constexpr std::string_view AtlasMiniaturas = "fondos-pantalla/miniaturas/fondos-miniaturas";
  static constexpr int PorDefecto = 6;
  // Resource names under Carpeta; wallpaper number = position + 1.
  static constexpr std::array<std::string_view, 6> Archivos = {
      "MAINSCENE-fondo-1-rosa",       "MAINSCENE-fondo-2-colinas", "MAINSCENE-fondo-3-copos-morados",
      "MAINSCENE-fondo-4-copos-lila", "MAINSCENE-fondo-5-aurora",  "MAINSCENE-fondo-6-castillo"};

  // The settings window's view of the wallpaper service.
  class FondosParaConfiguracion : public Config::IFondosPantalla {
   public:
    [[nodiscard]] int Actual() const override { return FondoPantalla::Actual(); }
    [[nodiscard]] std::optional<std::vector<platform::Sprite>> CargarMiniaturas() override {
      return FondoPantalla::CargarMiniaturas();
    }
    void DescargarMiniaturas() override { FondoPantalla::DescargarMiniaturas(); }
    void Elegir(int numero) override { FondoPantalla::Cambiar(numero); }
  };

  [[nodiscard]] static constexpr int Cuantos() { return static_cast<int>(Archivos.size()); }
  // The stored number, read on every call; absent, 0 or less, or above 6 reads as 6.
  [[nodiscard]] static int Actual();
  // Stores numero, saves at once and raises alCambiar; ignored when invalid or already chosen.
  static void Cambiar(int numero);
  // The wallpaper's sprite, or an empty one (invalid number; a missing picture also warns).
  [[nodiscard]] static platform::Sprite Cargar(int numero);
  // Starts decoding the chosen wallpaper on a worker thread: the home screen's largest picture
  // is then ready, or nearly, when the screen has been built around it.
  static void Adelantar();
  // Lets the resource store forget the sprite's texture (and the sprites cut from it), so its
  // memory goes as soon as nothing shows it any more. An image still showing it keeps it alive.
  static void Descargar(const platform::Sprite& dibujo);
  // The six thumbnails in wallpaper order, held in miniaturasCargadas; none (and a warning) when
  // any is missing.
  [[nodiscard]] static std::optional<std::vector<platform::Sprite>> CargarMiniaturas();
  static void DescargarMiniaturas();
  // The number after the first "miniatura-" of a sprite name; 0 without one. Saturates at the
  // largest int.
  [[nodiscard]] static int NumeroDeMiniatura(std::string_view nombre);
  // Hands a new adapter to the settings window (engine start, before the first scene).
  static void DarselosAConfiguracion();
  // Engine start: no thumbnails held.
  static void Reiniciar() { miniaturasCargadas.reset(); }

  // Raised by Cambiar with the new number.
  inline static platform::Event<int> alCambiar;
  // The thumbnails held for the settings window, or none.
  inline static std::optional<std::vector<platform::Sprite>> miniaturasCargadas;

  // Seconds of the cross-fade (real time).
  float fundido = 0.4f;

  // State, read-only from outside.
  platform::Ref<platform::Image> imagen;
  platform::Ref<platform::AspectRatioFitter> ajuste;
  platform::Ref<platform::Image> nueva;  // the incoming "FondoNuevo" during a cross-fade
  platform::Sprite puesto;               // the sprite shown
  platform::Sprite entrando;             // the sprite fading in, or none

  // Ends a running cross-fade at once (also when the component is disabled): the background takes the incoming sprite,
  // "FondoNuevo" goes and the replaced sprite is released. Nothing without a cross-fade.
  void Terminar();

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static void Poner(platform::Image* img, platform::AspectRatioFitter* fitter, const platform::Sprite& dibujo);
  void AlCambiar(int numero);
  void Terminar(const platform::Sprite& siguiente);

  platform::Tween fade_;
  platform::Subscription suscripcion_;
};

}  // namespace Fenlora::Main
