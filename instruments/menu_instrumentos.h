// The instrument picker: instrument buttons with their localized names; a tap wobbles the button
// and opens its screen in place of the picker, pausing the menu song; the back button or the back
// key closes it again, resumes the song and offers an ad chance. Nothing is stored.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "shell/core/musica_del_menu.h"

namespace Fenlora::Instrumentos {

class MenuInstrumentos : public platform::Component {
 public:
  struct Instrumento {
    std::string espanol, ingles, portugues;
    platform::Ref<platform::Button> boton;
    platform::Ref<platform::Text> nombre;
    platform::Ref<platform::Text> sombra;      // the same text, lighter and a little lower
    platform::Ref<platform::Object> pantalla;  // none while the instrument does not exist yet
  };

  std::vector<Instrumento> instrumentos;
  // What hides when an instrument opens: the picker's buttons.
  platform::Ref<platform::Object> menu;
  platform::Ref<platform::Button> botonCasa;
  platform::Ref<platform::Button> botonRegresar;
  // Where the menu song plays: an object never switched off (else the picker's own).
  platform::Ref<platform::Object> musicaEn;
  platform::Ref<platform::Object> abierta;
  platform::Ref<Main::MusicaDelMenu> musica;
  std::vector<platform::Tween> meneos;
  // The back handler given to the scene (it calls Atras while this picker lives).
  std::function<bool()> atras;
  // Raised with the index of the chosen instrument.
  platform::Event<int> alElegir;

  // A button was clicked: tap sound, wobble, alElegir, and its screen when it has one.
  void Elegir(int indice);
  void Abrir(int indice);
  // Back to the picker: the tap sound, the screen hides, the song resumes, an ad chance.
  void Regresar();
  // The scene's back handler: true when an instrument was open.
  bool Atras();
  void PonerNombres();

 protected:
  void OnWake() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  platform::Subscription idioma_;
};

}  // namespace Fenlora::Instrumentos
