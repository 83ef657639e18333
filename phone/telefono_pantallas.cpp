// The phone's screens: the wiring when the controller wakes, the tabs with their sliding
// highlight, typing and deleting the number, and the contact rows: copies for contacts without
// one, names that fit, animated characters, the scroll view and the order.
#include <algorithm>
#include <numeric>

#include "phone/telefono_juego.h"
#include "platform/text/letters.h"
#include "platform/text/utf8.h"
#include "platform/ui/layout.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_tweens.h"
#include "shell/core/idioma.h"
#include "shell/ui/armado.h"
#include "shell/ui/avatar_spine.h"
#include "shell/ui/sonido_boton.h"

namespace Fenlora::Telefono {

using platform::Object;
using platform::RectTransform;
using platform::Tweens;

namespace {

// Writes only if the reference resolves, so callers can pass text fields that were left unset.
void Escribir(const platform::Ref<platform::Text>& t, std::string_view texto) {
  if (platform::Text* p = t.Get()) p->SetText(texto);
}

}  // namespace

// Order matters here: ArmarScroll moves the row container, the loop then gives contacts their
// rows, and only after that can OrdenarContactos place them. Each reference is tested before use,
// so a control that is not set is skipped and the rest still gets wired.
void TelefonoJuego::OnWake() {
  // The row listeners below capture this Ref and resolve it on each click, because they are not
  // kept in suscripciones_ like the subscriptions that capture the bare pointer.
  const platform::Ref<TelefonoJuego> yo(this);
  // 1. The keypad screen and the tabs.
  if (TecladoTelefono* k = teclado.Get())
    suscripciones_.push_back(k->alTeclear.Subscribe([this](const std::string& v) { Teclear(v); }));
  if (platform::Button* b = botonLlamar.Get())
    suscripciones_.push_back(Toque(*b).alTocar.Subscribe([this] { LlamarNumero(); }));
  if (BotonRepetir* b = botonBorrar.Get()) suscripciones_.push_back(b->alRepetir.Subscribe([this] { Borrar(); }));
  if (platform::Button* b = pestanaContactos.Get())
    suscripciones_.push_back(Toque(*b).alTocar.Subscribe([this] { MostrarContactos(true, true); }));
  if (platform::Button* b = pestanaTeclado.Get())
    suscripciones_.push_back(Toque(*b).alTocar.Subscribe([this] { MostrarContactos(false, true); }));
  // 2. and 3. The list and its rows.
  ArmarScroll();
  // Each row's listener keeps the index i, so contactos must not be reordered or have elements
  // removed once this has run. OrdenarContactos respects that by moving only the row objects.
  for (int i = 0; i < static_cast<int>(contactos.size()); ++i) {
    Contacto& c = contactos[static_cast<std::size_t>(i)];
    if (!c.boton) ArmarRenglon(c);
    platform::Button* b = c.boton.Get();
    // ArmarRenglon leaves boton null when it has no row to copy or no way to copy it; such a
    // contact simply has no row.
    if (!b) continue;
    if (platform::Text* t = c.textoNombre.Get()) {
      t->SetText(Nombre(c));
      AjustarNombre(t);
    }
    if (c.spine) PonerSpineEnRenglon(c);
    // Rows answer to the button's own onClick rather than to AlTocar as the other buttons do, so
    // an AlTocar found on the row is switched off.
    if (auto* toque = b->object().GetComponent<UI::AlTocar>()) toque->SetEnabled(false);
    // The row outlives nothing of ours, but a click may come while the scene goes.
    b->onClick().AddListener([yo, i] {
      if (TelefonoJuego* t = yo.Get()) t->LlamarContacto(i);
    });
  }
  // 4.
  OrdenarContactos();
  // 5. The call screen's controls.
  if (TecladoTelefono* k = tecladoLlamada.Get())
    suscripciones_.push_back(k->alTeclear.Subscribe([this](const std::string& v) { TeclearEnLlamada(v); }));
  if (platform::Button* b = botonAudio.Get())
    suscripciones_.push_back(Toque(*b).alTocar.Subscribe([this] { CambiarAudio(); }));
  if (platform::Button* b = botonTecladoLlamada.Get())
    suscripciones_.push_back(Toque(*b).alTocar.Subscribe([this] { CambiarTecladoLlamada(); }));
  if (platform::Button* b = botonColgar.Get())
    suscripciones_.push_back(Toque(*b).alTocar.Subscribe([this] { Terminar(true); }));
  // 6. Texts.
  const std::string contactosTexto = Idioma::T("Contactos", "Contacts", "Contatos");
  const std::string tecladoTexto = Idioma::T("Teclado", "Keypad", "Teclado");
  Escribir(textoPestanaContactos, contactosTexto);
  Escribir(tituloContactos, contactosTexto);
  Escribir(textoPestanaTeclado, tecladoTexto);
  Escribir(etiquetaTeclado, tecladoTexto);
  Escribir(etiquetaAudio, Idioma::T("Audio", "Audio", "\xC3\x81udio"));
  Escribir(etiquetaColgar, Idioma::T("Colgar", "End", "Desligar"));
  // 7. to 9.
  if (platform::CanvasGroup* g = pantallaLlamada.Get()) {
    g->SetAlpha(0);
    g->object().SetActive(false);
  }
  // Start on the keypad with the highlight put straight in place, with no slide and no sound.
  MostrarContactos(false, false);
  // Also brings the delete button in line with the starting number, hiding it when that is empty.
  PintarNumero();
  // 10. and 11.
  musica = Main::MusicaDelMenu::Poner(&object());
  ArmarAnillos();
  ArmarBotonContestar();
  ProgramarEntrante();
}

// ---------------------------------------------------------------- tabs

void TelefonoJuego::MostrarContactos(bool valor, bool conSonido) {
  if (Object* o = pantallaContactos.Get()) o->SetActive(valor);
  if (Object* o = pantallaTeclado.Get()) o->SetActive(!valor);
  if (platform::Image* i = iconoContactos.Get()) i->SetSprite(valor ? contactosActivo : contactosApagado);
  if (platform::Image* i = iconoTeclado.Get()) i->SetSprite(valor ? tecladoApagado : tecladoActivo);
  if (platform::Text* t = textoPestanaContactos.Get()) t->SetColor(valor ? colorActivo : colorApagado);
  if (platform::Text* t = textoPestanaTeclado.Get()) t->SetColor(valor ? colorApagado : colorActivo);
  platform::Button* objetivo = (valor ? pestanaContactos : pestanaTeclado).Get();
  if (Object* r = resaltado.Get()) {
    RectTransform& rt = platform::EnsureRectTransform(*r);
    // Stops a slide still running from an earlier tab change, which would otherwise go on moving
    // the highlight away from the new position.
    Tweens::Kill(&rt);
    const float x =
        objetivo ? platform::EnsureRectTransform(objetivo->object()).anchoredPosition().x : rt.anchoredPosition().x;
    if (!conSonido) {
      rt.SetAnchoredPosition({x, rt.anchoredPosition().y});
      return;
    }
    platform::UiTweens::MoveAnchoredX(rt, x, 0.22f).SetEase(platform::Ease::OutCubic).SetRealTime().SetLink(r);
  } else if (!conSonido) {
    // A silent change ends here too when there is no highlight, so the sound and the bounce below
    // stay reserved for conSonido.
    return;
  }
  UI::SonidoBoton::Tocar(0.8f);
  if (objetivo) {
    platform::Transform& t = objetivo->transform();
    // Finishes an earlier bounce first, so that quick taps start from the resting scale and do not
    // add up.
    Tweens::Complete(&t);
    Tweens::PunchScale(t, {0.08f, 0.08f, 0.08f}, 0.2f, {.vibrato = 6, .elasticity = 0.5f})
        .SetRealTime()
        .SetLink(&objetivo->object());
  }
}

// ---------------------------------------------------------------- the number

void TelefonoJuego::Teclear(std::string_view valor) {
  if (fase != Fase::Marcando) return;
  // The limit counts characters, not bytes, and is tested before appending. If maximoDigitos were
  // 10, a key pressed at 9 characters is added and the next one leaves the number alone and shakes
  // the text instead.
  if (static_cast<int>(platform::CountUtf8(numero)) < maximoDigitos) {
    numero += valor;
    PintarNumero();
    return;
  }
  if (platform::Text* t = textoNumero.Get()) {
    RectTransform& rt = t->rectTransform();
    // Ends a running shake so the new one starts from the text's resting position.
    Tweens::Complete(&rt);
    platform::UiTweens::PunchAnchored(rt, {22, 0}, 0.3f, {.vibrato = 12, .elasticity = 1})
        .SetRealTime()
        .SetLink(&t->object());
  }
}

void TelefonoJuego::Borrar() {
  if (fase != Fase::Marcando || numero.empty()) return;
  // Back over a whole character (the keys type ASCII, but a number set in code may not be).
  std::size_t fin = numero.size() - 1;
  while (fin > 0 && (static_cast<unsigned char>(numero[fin]) & 0xC0) == 0x80) --fin;
  // Cuts from the start of the last character to the end. For "5" followed by the bytes C3 81, fin
  // goes from 2 (81 is a continuation byte) to 1 (C3 is not), and "5" remains.
  numero.erase(fin);
  Sonar(sonidoBorrar);
  PintarNumero();
}

// Call this after every change to numero: it keeps both the text and the delete button's
// visibility in step with it.
void TelefonoJuego::PintarNumero() {
  Escribir(textoNumero, numero);
  if (BotonRepetir* b = botonBorrar.Get()) b->object().SetActive(!numero.empty());
}

// ---------------------------------------------------------------- the contact list

std::string TelefonoJuego::Nombre(const Contacto& c) {
  // Both the row's label and the sort use this, so the list is ordered by the names as shown.
  return Idioma::T(c.nombreEspanol, c.nombreIngles, c.nombrePortugues);
}

std::string TelefonoJuego::NombreRenglon(std::string_view ingles) { return UI::NombreRenglon(ingles); }

// Puts a masked window where the row container stood and moves the container inside it as scroll
// content. The container is found through the first contact's button, so without one nothing is
// built. A container already under a ScrollRect is left as it is.
void TelefonoJuego::ArmarScroll() {
  if (contactos.empty() || !contactos.front().boton) return;
  Object* contenedor = contactos.front().boton->object().parent();
  if (!contenedor || contenedor->GetComponentInParent<platform::ScrollRect>()) return;
  Object* padre = contenedor->parent();
  RectTransform& rc = platform::EnsureRectTransform(*contenedor);
  Object* ventana = platform::CreateUiObject("Ventana", padre);
  ventana->SetLayer(platform::UiLayer);
  // Takes the container's place among its siblings while the container is still there, which keeps
  // the drawing order.
  ventana->SetSiblingIndex(contenedor->siblingIndex());
  RectTransform& rv = platform::EnsureRectTransform(*ventana);
  // The window copies the container's rectangle, so this must come before rc is reset below.
  rv.SetAnchors(rc.anchorMin(), rc.anchorMax());
  rv.SetPivot(rc.pivot());
  rv.SetAnchoredPosition(rc.anchoredPosition());
  rv.SetSizeDelta(rc.sizeDelta());
  ventana->AddComponent<platform::RectMask2D>();
  ventana->AddComponent<platform::Image>()->SetColor({1, 1, 1, 0});  // drags anywhere in it scroll

  contenedor->SetParent(ventana);
  // Stretched across the window's top edge with the pivot at the top, the content matches the
  // window's width and grows downwards; its height comes from the fitter.
  rc.SetAnchors({0, 1}, {1, 1});
  rc.SetPivot({0.5f, 1});
  rc.SetAnchoredPosition({0, 0});
  rc.SetSizeDelta({0, 0});
  auto* ajuste = contenedor->GetComponent<platform::ContentSizeFitter>();
  if (!ajuste) ajuste = contenedor->AddComponent<platform::ContentSizeFitter>();
  ajuste->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
  ajuste->SetHorizontalFit(platform::ContentSizeFitter::FitMode::Unconstrained);
  if (auto* v = contenedor->GetComponent<platform::VerticalLayoutGroup>()) {
    // Works on a copy of the padding so that only the bottom changes, leaving space under the last
    // row.
    platform::RectOffset p = v->padding();
    p.bottom = 40;
    v->SetPadding(p);
  }
  auto* scroll = ventana->AddComponent<platform::ScrollRect>();
  scroll->SetContent(&rc);
  scroll->SetViewport(&rv);
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = platform::ScrollRect::MovementType::Elastic;
  scroll->inertia = true;
  scroll->decelerationRate = 0.135f;
  scroll->scrollSensitivity = 40;
}

// Borrows the first contact that has a row, which may itself be an earlier copy, and clones it
// under the same parent. Without a lender or the armarRenglon callback, the contact stays without
// a button.
void TelefonoJuego::ArmarRenglon(Contacto& contacto) {
  const Contacto* presta = nullptr;
  for (const Contacto& c : contactos)
    if (c.boton) {
      presta = &c;
      break;
    }
  if (!presta || !armarRenglon) return;
  const Object& fila = presta->boton->object();
  Object* copia = armarRenglon(fila.parent(), fila);
  if (!copia) return;
  // Named from the English name, so the object's name does not depend on the language in use.
  copia->SetName(NombreRenglon(contacto.nombreIngles));
  contacto.boton = copia->GetComponent<platform::Button>();
  // Clears listeners that came with the copy, so a tap cannot call the lender's contact. It has to
  // happen before OnWake adds this row's own.
  if (platform::Button* b = contacto.boton.Get()) b->onClick().RemoveAllListeners();
  Object* nombre = copia->FindChild("nombre");
  platform::Text* texto = nombre ? nombre->GetComponent<platform::Text>() : nullptr;
  // Falls back to a Text among the copy's children when there is no "nombre" child with one.
  contacto.textoNombre = texto ? texto : copia->GetComponentInChildren<platform::Text>(true);
  if (platform::Image* f = FotoDelRenglon(contacto)) {
    // Its own face, never the lender's character: PonerSpineEnRenglon adds its own when it has one.
    UI::AvatarSpine::Quitar(f);
    f->SetSprite(contacto.foto ? contacto.foto : fotoDesconocido);
  }
}

void TelefonoJuego::AjustarNombre(platform::Text* texto) {
  if (!texto || texto->autoSize()) return;
  const float tam = texto->fontSize();
  // Names may shrink to 44 but never grow: a size of 60 gives the range 44 to 60, while 30 gives
  // 30 to 30 and stays fixed. With wrapping off, a long name shrinks instead of breaking into two
  // lines.
  texto->SetFontSizeRange(std::min(tam, 44.0f), tam);
  texto->SetAutoSize(true);
  texto->SetWrap(false);
}

// Null when the contact has no row, or the row has no "foto" child with an Image; callers must
// check.
platform::Image* TelefonoJuego::FotoDelRenglon(const Contacto& contacto) {
  platform::Button* b = contacto.boton.Get();
  Object* f = b ? b->object().FindChild("foto") : nullptr;
  return f ? f->GetComponent<platform::Image>() : nullptr;
}

void TelefonoJuego::PonerSpineEnRenglon(Contacto& contacto) {
  platform::Image* f = FotoDelRenglon(contacto);
  if (!f) return;
  // A row copied a moment ago has not been laid out yet, so the layout is brought up to date
  // before the character is placed on the photo.
  platform::Canvas::ForceUpdateCanvases();
  UI::AvatarSpine::Poner(f, contacto.spine, materialSpine, fondoSpine, contornoSpine, yAbajo, yArriba, animQuieta);
}

// Contacts marked primero come first in their contactos order, then the rest by displayed name.
// Only sibling indices change; contactos keeps its order, on which the row listeners rely.
void TelefonoJuego::OrdenarContactos() {
  std::vector<int> fijos, otros;
  std::vector<std::string> nombres(contactos.size());
  for (int i = 0; i < static_cast<int>(contactos.size()); ++i) {
    const Contacto& c = contactos[static_cast<std::size_t>(i)];
    (c.primero ? fijos : otros).push_back(i);
    nombres[static_cast<std::size_t>(i)] = Nombre(c);
  }
  // Stable, so contacts with equal names keep their order in contactos.
  std::stable_sort(otros.begin(), otros.end(), [&](int a, int b) {
    return platform::CompareNames(nombres[static_cast<std::size_t>(a)], nombres[static_cast<std::size_t>(b)]) < 0;
  });
  fijos.insert(fijos.end(), otros.begin(), otros.end());
  int lugar = 0;
  for (int i : fijos)
    if (platform::Button* b = contactos[static_cast<std::size_t>(i)].boton.Get()) b->object().SetSiblingIndex(lugar++);
}

}  // namespace Fenlora::Telefono
