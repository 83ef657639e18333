// The settings window: a rounded panel over a dimmed screen with the title, one button per offered
// language, the music switch and, in portrait, the wallpaper thumbnails. Made from the nearly empty
// template "Configuracion" and built in code; one at a time; covers the ad banner while it exists.
// It stores nothing itself: choices go to Idioma, MusicaGlobal and the wallpaper service.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/text/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "shell/core/diseno.h"
#include "shell/core/ficha_app.h"
#include "shell/settings/i_fondos_pantalla.h"

namespace Fenlora::Config {

// The builder of the template "Configuracion" (registered by Config::Registrar): the window's
// objects under padre (null: a root), art from the asset pack.
platform::Object* ConstruirPlantilla(platform::Object* padre);

class VentanaConfiguracion : public platform::Component {
 public:
  // Template name in the store of window templates.
  static constexpr std::string_view Plantilla = "Configuracion";
  static constexpr int OrdenLienzo = 940;  // below the loading screen (1000)
  static constexpr platform::Vec2 ReferenciaVertical = UI::ReferenciaVertical;
  static constexpr platform::Vec2 ReferenciaHorizontal{2160, 1080};

  static constexpr platform::Color AzulArriba{0x8E / 255.f, 0x9C / 255.f, 0xEC / 255.f, 1};
  static constexpr platform::Color MoradoAbajo{0x9C / 255.f, 0x84 / 255.f, 0xDE / 255.f, 1};
  static constexpr platform::Color Ciruela = UI::Ciruela;
  static constexpr platform::Color VerdeClaro{0xC9 / 255.f, 0xF0 / 255.f, 0xD3 / 255.f, 1};
  static constexpr platform::Color VerdeBoton{0x6F / 255.f, 0xCB / 255.f, 0x86 / 255.f, 1};
  static constexpr platform::Color GrisApagado{0xB9 / 255.f, 0xB0 / 255.f, 0xC4 / 255.f, 1};

  // Layout in canvas units, from the panel's top centre.
  static constexpr float FondosDebajoDeMusica = 200;
  static constexpr float PrimeraFilaDebajo = 60;
  static constexpr platform::Vec2 MedidaMarco{270, 390};
  static constexpr platform::Vec2 MedidaMiniatura{240, 360};
  static constexpr float PasoMiniaturaX = 300;
  static constexpr float PasoMiniaturaY = 420;
  static constexpr float PalomitaFondo = 96;
  static constexpr float MargenAbajo = 90;

  struct BotonIdioma {
    Lengua lengua = Lengua::Espanol;
    platform::Ref<platform::Image> fondo;
    platform::Ref<platform::Image> palomita;
  };
  struct BotonFondo {
    int numero = 0;  // 1 to 6
    platform::Ref<platform::Image> marco;
    platform::Ref<platform::Image> palomita;
  };

  // Opens the window from its template unless one exists; a missing template logs a warning.
  static void Abrir();
  // A window exists: from Abrir until it destroyed itself after closing (closing included).
  [[nodiscard]] static bool EstaAbierta() { return abierta != nullptr; }
  // The open window, or null.
  [[nodiscard]] static VentanaConfiguracion* Abierta() { return abierta; }
  // The language's own name: "Español", "Português", else "English".
  [[nodiscard]] static std::string_view NombreDe(Lengua lengua);
  // Engine start: no window.
  static void Reiniciar() { abierta = nullptr; }

  // Closes with the shrink and fade, then destroys itself. Ignored while closing.
  void Cerrar();
  // Repaints texts, wallpaper frames, language buttons and the switch (without animation).
  void Pintar();
  void PintarFondos();
  // The switch's knob, track and text for the current music state; animado: over 0.18 s (real time).
  void PintarMusica(bool animado);
  // Chooses a language / a wallpaper (ignored while closing).
  void Elegir(Lengua lengua);
  void ElegirFondo(int numero);

  // The wallpaper service, set once at start-up by the home screen; null: no wallpaper section.
  inline static std::shared_ptr<IFondosPantalla> Fondos;

  // Template settings.
  platform::Sprite redondo;              // panel, switch, knob and thumbnail frames (sliced)
  platform::Sprite cerrarCirculo;        // the round close button
  platform::Sprite palomita;             // the tick
  platform::Sprite botonBlanco;          // the white language button (sliced)
  platform::FontAsset* letra = nullptr;  // null keeps the default font

  // Read-only state of an open window (tests and the home screen look, never write).
  bool vertical = true;
  bool cerrando = false;
  // The objects of the window's own rectangle, the panel and the switch's knob.
  platform::Ref<platform::Object> lienzo, panel, perilla;
  platform::Ref<platform::CanvasGroup> grupo;
  platform::Ref<platform::Text> titulo, etiquetaIdioma, etiquetaMusica, textoInterruptor, etiquetaFondo;
  platform::Ref<platform::Image> pista;
  std::vector<BotonIdioma> idiomas;
  std::vector<BotonFondo> fondos;
  bool conMiniaturas = false;

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Empezar();
  void Armar();
  void ArmarIdiomas(platform::Object* padre, float yMusica);
  void ArmarFondos(platform::Object* padre, const std::vector<platform::Sprite>& miniaturas, float yPrimeraFila);
  void DetenerTweens();

  std::vector<platform::Sprite> miniaturas_;
  platform::Subscription alIdioma_, alMusica_;

  // Raw on purpose: EstaAbierta must stay true until the real destruction, after handles die.
  inline static VentanaConfiguracion* abierta = nullptr;
};

}  // namespace Fenlora::Config
