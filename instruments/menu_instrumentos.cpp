/*
 * Switches between the picker and one open instrument screen, with abierta as the record of which
 * screen is showing. A click goes through Elegir to Abrir, and both the on-screen button and the
 * scene's back handler end in Regresar. The handler is installed on the first frame and taken back
 * on destruction.
 */
#include "instruments/menu_instrumentos.h"

#include "shell/ads/anuncios.h"
#include "shell/core/idioma.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/sonido_boton.h"

namespace Fenlora::Instrumentos {

using platform::Object;
using platform::Ref;

namespace {

// The back handler given to the scene; it knows its owner so that only the owner clears it.
struct ManejadorAtras {
  // A named type instead of a lambda, because OnDestroy has to ask the std::function for exactly
  // this type to read its owner.
  Ref<MenuInstrumentos> menu;
  bool operator()() const {
    MenuInstrumentos* m = menu.Get();
    return m && m->Atras();
  }
};

void Mostrar(const Ref<Object>& o, bool si) {
  if (Object* ob = o.Get()) ob->SetActive(si);
}

template <typename T>
void Mostrar(const Ref<T>& c, bool si) {
  if (T* comp = c.Get()) comp->object().SetActive(si);
}

}  // namespace

void MenuInstrumentos::OnWake() {
  meneos.assign(instrumentos.size(), {});
  Ref<MenuInstrumentos> yo(this);
  for (std::size_t i = 0; i < instrumentos.size(); ++i) {
    Instrumento& ins = instrumentos[i];
    const int k = static_cast<int>(i);
    if (platform::Button* b = ins.boton.Get())
      b->onClick().AddListener([yo, k] {
        if (MenuInstrumentos* m = yo.Get()) m->Elegir(k);
      });
    // Every screen starts hidden, whatever state the scene was built in.
    Mostrar(ins.pantalla, false);
  }
  PonerNombres();
  idioma_ = Idioma::alCambiar.Subscribe([yo] {
    if (MenuInstrumentos* m = yo.Get()) m->PonerNombres();
  });
  if (platform::Button* r = botonRegresar.Get()) {
    r->onClick().AddListener([yo] {
      if (MenuInstrumentos* m = yo.Get()) m->Regresar();
    });
    r->object().SetActive(false);
  }
}

void MenuInstrumentos::OnFirstFrame() {
  musica = Main::MusicaDelMenu::Poner(musicaEn ? musicaEn.Get() : &object());
  atras = ManejadorAtras{this};
  if (EscenaMinijuego* e = EscenaMinijuego::Actual()) e->AlAtras = atras;
}

void MenuInstrumentos::OnDestroy() {
  idioma_.Reset();
  if (EscenaMinijuego* e = EscenaMinijuego::Actual()) {
    // target gives null when the scene holds another kind of handler, and the menu comparison
    // spares one set by another picker. Clearing without both checks could disable the back key
    // for its new owner.
    const ManejadorAtras* m = e->AlAtras.target<ManejadorAtras>();
    if (m && m->menu == Ref<MenuInstrumentos>(this)) e->AlAtras = nullptr;
  }
  for (platform::Tween& t : meneos) t.Kill();
}

void MenuInstrumentos::PonerNombres() {
  for (const Instrumento& ins : instrumentos) {
    const std::string texto = Idioma::T(ins.espanol, ins.ingles, ins.portugues);
    if (platform::Text* t = ins.nombre.Get()) t->SetText(texto);
    if (platform::Text* t = ins.sombra.Get()) t->SetText(texto);
  }
}

void MenuInstrumentos::Elegir(int indice) {
  if (indice < 0 || indice >= static_cast<int>(instrumentos.size())) return;
  UI::SonidoBoton::Tocar(0.8f);
  const std::size_t k = static_cast<std::size_t>(indice);
  if (meneos.size() < instrumentos.size()) meneos.resize(instrumentos.size());
  // Finishes a wobble still running, so that the new punch starts from the resting angle; quick
  // taps would otherwise add up to a lasting tilt.
  meneos[k].Complete();
  if (platform::Button* b = instrumentos[k].boton.Get())
    meneos[k] = platform::Tweens::PunchRotation(b->transform(), {0, 0, 10}, 0.4f, {.vibrato = 8, .elasticity = 0.5f})
                    .SetRealTime();
  // Listeners hear the choice before the screen opens, and also for an instrument that has no
  // screen.
  alElegir.Raise(indice);
  if (instrumentos[k].pantalla) Abrir(indice);
}

void MenuInstrumentos::Abrir(int indice) {
  if (indice < 0 || indice >= static_cast<int>(instrumentos.size())) return;
  const std::size_t k = static_cast<std::size_t>(indice);
  // The picker is about to hide, so the button is brought to the end of its wobble first.
  if (k < meneos.size()) meneos[k].Complete();
  Object* pantalla = instrumentos[k].pantalla.Get();
  if (!pantalla) return;
  Mostrar(menu, false);
  pantalla->SetActive(true);
  abierta = pantalla;
  if (Main::MusicaDelMenu* m = musica.Get()) m->Pausar();
  Mostrar(botonCasa, false);
  Mostrar(botonRegresar, true);
}

void MenuInstrumentos::Regresar() {
  UI::SonidoBoton::Tocar(0.8f);
  // Read before abierta is reset below; a call with nothing open still restores the picker but
  // asks for no ad.
  const bool habia = static_cast<bool>(abierta);
  Mostrar(abierta, false);
  abierta.Reset();
  Mostrar(menu, true);
  if (Main::MusicaDelMenu* m = musica.Get()) m->Seguir();
  Mostrar(botonRegresar, false);
  Mostrar(botonCasa, true);
  if (habia) Anuncios::Pausa();
}

bool MenuInstrumentos::Atras() {
  // False tells the caller that the press was not used here, since no instrument was open to
  // close.
  if (!abierta) return false;
  Regresar();
  return true;
}

}  // namespace Fenlora::Instrumentos
