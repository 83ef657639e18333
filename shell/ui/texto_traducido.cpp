/*
 * Paints the current language's text into the text component. Painting on every enable also
 * catches a language change that happened while the component was disabled and unsubscribed.
 */
#include "shell/ui/texto_traducido.h"

#include "shell/core/idioma.h"

namespace Fenlora::UI {

std::string TextoTraducido::Texto() const { return Idioma::T(es, en, pt); }

void TextoTraducido::Pintar() {
  if (!texto) texto = GetComponent<platform::Text>();
  if (platform::Text* t = texto.Get()) t->SetText(Texto());
}

void TextoTraducido::OnEnable() {
  suscripcion = Idioma::alCambiar.Subscribe([this] { Pintar(); });
  Pintar();
}

}  // namespace Fenlora::UI
