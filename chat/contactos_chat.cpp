/*
 * Runs the contact list and its passage to and from the conversation. OnWake builds missing rows
 * and connects the buttons; then each time the list is enabled it is reordered and every contact
 * gets a story for its preview, kept in mostradas. AbrirChat hides the list and starts ChatEmojis
 * with that same story, and Regresar undoes this, which enables the list again and so reshuffles
 * it. The remaining components work on their own: one fits the chat to the screen height, one
 * shakes an object at random moments and one scrolls the list once at the start.
 */
#include "chat/contactos_chat.h"

#include <algorithm>
#include <utility>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "shell/core/idioma.h"
#include "shell/core/musica_del_menu.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/armado.h"
#include "shell/ui/avatar_spine.h"
#include "shell/ui/sonido_boton.h"

namespace Fenlora::Chat {

using platform::Object;
using platform::RectTransform;

namespace {

// The back handler put in the scene controller; it knows its owner so only the owner clears it.
struct ManejadorAtras {
  platform::Ref<ContactosChat> lista;
  bool operator()() const {
    // Gives false when the list is gone or no conversation is showing, so the press counts as not
    // handled.
    ContactosChat* l = lista.Get();
    return l && l->Atras();
  }
};

void Mostrar(Object* o, bool si) {
  if (o) o->SetActive(si);
}
void Mostrar(platform::Component* c, bool si) {
  // Switches the whole object, not just the component. Like the version above it accepts null, so
  // scene references may be left unset.
  if (c) c->object().SetActive(si);
}

}  // namespace

// ---------------------------------------------------------------- ContactosChat

std::string ContactosChat::NombreFila(std::string_view ingles) { return UI::NombreRenglon(ingles); }

void ContactosChat::OnWake() {
  // Sized before OnEnable, which fills in only as many entries as exist here.
  mostradas.assign(contactos.size(), 0);
  if (platform::Text* t = textoBuscador.Get())
    t->SetText(Idioma::T(buscadorEspanol, buscadorIngles, buscadorPortugues));
  if (platform::Text* t = titulo.Get()) t->SetText(Idioma::T(tituloEspanol, tituloIngles, tituloPortugues));
  for (int i = 0; i < static_cast<int>(contactos.size()); ++i) {
    Contacto& c = contactos[static_cast<std::size_t>(i)];
    if (!c.boton) ArmarRenglon(c);
    // No row could be built; the contact stays in the array but gets no listener and cannot be
    // opened.
    if (!c.boton) continue;
    if (c.spine) PonerSpine(c.foto.Get(), c.spine);
    if (platform::Text* n = c.textoNombre.Get())
      n->SetText(Idioma::T(c.nombreEspanol, c.nombreIngles, c.nombrePortugues));
    // The index is the contact's place in the array, not its row. Revolver moves only the scene
    // objects, so contactos itself must keep its order after this.
    c.boton->onClick().AddListener([this, i] { AbrirChat(i); });
  }
  // The back button is not ours: it may outlive the list.
  if (platform::Button* b = botonRegresar.Get())
    b->onClick().AddListener([yo = platform::Ref<ContactosChat>(this)] {
      if (ContactosChat* l = yo.Get()) l->Regresar();
    });
  Mostrar(pantallaChat.Get(), false);
  Mostrar(botonRegresar.Get(), false);
  Main::MusicaDelMenu::Poner(Object::Create("MusicaDelMenu"));
}

void ContactosChat::OnEnable() {
  Revolver();
  for (std::size_t i = 0; i < contactos.size() && i < mostradas.size(); ++i) {
    Contacto& c = contactos[i];
    if (c.historias.empty()) continue;
    // Remembered so that AbrirChat opens with the message the preview promised.
    mostradas[i] = platform::Random::Range(0, static_cast<int>(c.historias.size()));
    const HistoriaChat& h = c.historias[static_cast<std::size_t>(mostradas[i])];
    if (h.mensajes.empty()) continue;
    platform::Text* t = c.textoMensaje.Get();
    TextoConIcono* ti = t ? t->object().GetComponent<TextoConIcono>() : nullptr;
    if (!ti) continue;
    const MensajeChat& m = h.mensajes.front();
    ti->Poner(m.Texto(), iconoEnLista ? m.icono : platform::Sprite{});
  }
}

void ContactosChat::OnFirstFrame() {
  if (EscenaMinijuego* escena = EscenaMinijuego::Actual()) escena->AlAtras = ManejadorAtras{this};
}

void ContactosChat::OnDestroy() {
  if (EscenaMinijuego* escena = EscenaMinijuego::Actual()) {
    // The target is null for any other kind of handler, and its owner differs if another list has
    // taken over; in both cases the handler stays.
    const ManejadorAtras* m = escena->AlAtras.target<ManejadorAtras>();
    if (m && m->lista == platform::Ref<ContactosChat>(this)) escena->AlAtras = nullptr;
  }
}

// Builds a contact's row from the first contact that has one. With no such row or no builder, the
// contact is left without a button.
void ContactosChat::ArmarRenglon(Contacto& contacto) {
  const Contacto* presta = nullptr;
  for (const Contacto& c : contactos)
    if (c.boton) {
      presta = &c;
      break;
    }
  if (!presta || !armarFila) return;
  const Object& fila = presta->boton->object();
  Object* copia = armarFila(fila.parent(), fila);
  if (!copia) return;
  copia->SetName(NombreFila(contacto.nombreIngles));
  contacto.boton = copia->GetComponent<platform::Button>();
  // A listener carried over from the lending row would open that contact's chat as well. The new
  // row gets its own listener in OnWake, after this.
  if (platform::Button* b = contacto.boton.Get()) b->onClick().RemoveAllListeners();
  // The parts are found by child name, so rows must keep these names; a part not found stays null
  // and is skipped wherever it is used.
  contacto.foto = Hijo<platform::Image>(copia, "foto");
  contacto.textoNombre = Hijo<platform::Text>(copia, "nombre");
  contacto.textoMensaje = Hijo<platform::Text>(copia, "mensaje");
  // The copy's badge is the contact's, so a copied row shows one by its place like the others.
  if (!contacto.aviso) contacto.aviso = Hijo<platform::Image>(copia, "aviso");
  if (platform::Image* f = contacto.foto.Get()) {
    if (contacto.imagen) f->SetSprite(contacto.imagen);
    // The lending row may already have received its character in OnWake, and the copy would show
    // it for the wrong contact.
    UI::AvatarSpine::Quitar(f);
  }
}

platform::SkeletonGraphic* ContactosChat::PonerSpine(platform::Image* foto,
                                                     const platform::SkeletonDataRef& datos) const {
  return UI::AvatarSpine::Poner(foto, datos, materialSpine, fondoSpine, contornoSpine, bustoSpine.x, bustoSpine.y,
                                animacionSpine);
}

// Sets a new list order: pinned contacts in array order, then the others shuffled, with the badges
// and scroll position renewed to match.
void ContactosChat::Revolver() {
  if (contactos.empty()) return;
  std::vector<int> fijos, otros;
  for (int i = 0; i < static_cast<int>(contactos.size()); ++i)
    (contactos[static_cast<std::size_t>(i)].primero ? fijos : otros).push_back(i);
  for (int k = static_cast<int>(otros.size()); k >= 2; --k)
    std::swap(otros[static_cast<std::size_t>(platform::Random::Range(0, k))], otros[static_cast<std::size_t>(k - 1)]);
  // Keeps the same contact from leading the shuffled part twice running: if 4 led before and the
  // draw is 4, 2, 3, it trades places with one of the other two. The index is static, so this also
  // holds for a list created later.
  if (otros.size() >= 2 && otros.front() == primeroAnterior)
    std::swap(otros[0], otros[static_cast<std::size_t>(platform::Random::Range(1, static_cast<int>(otros.size())))]);
  if (!otros.empty()) primeroAnterior = otros.front();

  orden = fijos;
  orden.insert(orden.end(), otros.begin(), otros.end());
  for (int n = 0; n < static_cast<int>(orden.size()); ++n)
    if (platform::Button* b = contactos[static_cast<std::size_t>(orden[static_cast<std::size_t>(n)])].boton.Get())
      b->object().SetSiblingIndex(n);
  PonerAvisos(orden);

  if (auto* scroll = object().GetComponentInChildren<platform::ScrollRect>(true)) {
    // Any leftover scrolling speed would carry the content away from the top again.
    scroll->StopMovement();
    // Setting the content's position marks the layout for the canvas's next rebuild.
    if (RectTransform* contenido = scroll->content()) contenido->SetAnchoredPosition({0, 0});
  }
}

// Badges belong to places in the list, not to contacts: after a shuffle, whoever lands in a row
// named in filasConAviso shows one and the others hide theirs.
void ContactosChat::PonerAvisos(const std::vector<int>& lista) {
  for (int n = 0; n < static_cast<int>(lista.size()); ++n) {
    const int indice = lista[static_cast<std::size_t>(n)];
    if (indice < 0 || indice >= static_cast<int>(contactos.size())) continue;
    platform::Image* aviso = contactos[static_cast<std::size_t>(indice)].aviso.Get();
    if (!aviso) continue;
    const bool enFila = std::find(filasConAviso.begin(), filasConAviso.end(), n) != filasConAviso.end();
    if (!enFila || avisos.empty()) {
      aviso->object().SetActive(false);
      continue;
    }
    // The picture follows the row number and wraps round: with two pictures, rows 0, 1 and 3 show
    // pictures 0, 1 and 1.
    const std::size_t pic = static_cast<std::size_t>(n) % avisos.size();
    aviso->SetSprite(avisos[pic]);
    // The size list may be shorter than the picture list; the badge then keeps the size it had.
    if (pic < medidasAviso.size()) aviso->rectTransform().SetSizeDelta(medidasAviso[pic]);
    aviso->object().SetActive(true);
  }
}

void ContactosChat::AbrirChat(int indice) {
  if (indice < 0 || indice >= static_cast<int>(contactos.size())) return;
  UI::SonidoBoton::Tocar(0.8f);
  Mostrar(&object(), false);
  // Shown before Empezar is called, because that starts a routine on the chat component.
  Mostrar(pantallaChat.Get(), true);
  Mostrar(botonCasa.Get(), false);
  Mostrar(botonRegresar.Get(), true);
  const Contacto& c = contactos[static_cast<std::size_t>(indice)];
  ChatEmojis* conversacion = chat.Get();
  if (!conversacion) return;
  // Photo and name are read from the row, so the conversation shows just what the list showed.
  platform::Sprite foto = c.foto ? c.foto->sprite() : platform::Sprite{};
  std::string nombre = c.textoNombre ? c.textoNombre->text() : std::string{};
  const int primera = indice < static_cast<int>(mostradas.size()) ? mostradas[static_cast<std::size_t>(indice)] : 0;
  // The stories are passed as a copy, so the conversation never changes the contact's own.
  conversacion->Empezar(foto, nombre, c.historias, primera, c.sonido);
  // All contacts share this one profile photo, so a character left by the previous chat must be
  // replaced or removed.
  if (c.spine)
    PonerSpine(conversacion->FotoPerfil(), c.spine);
  else
    UI::AvatarSpine::Quitar(conversacion->FotoPerfil());
}

void ContactosChat::Regresar() {
  UI::SonidoBoton::Tocar(0.8f);
  // Ends the chat first, so no pending message or voice goes on behind the list.
  if (ChatEmojis* c = chat.Get()) c->Terminar();
  Mostrar(pantallaChat.Get(), false);
  Mostrar(botonRegresar.Get(), false);
  Mostrar(botonCasa.Get(), true);
  // Enabling the list runs OnEnable, so it comes back in a new order with new previews.
  Mostrar(&object(), true);
}

bool ContactosChat::Atras() {
  Object* p = pantallaChat.Get();
  // Uses the press only while the conversation is really visible, parents included.
  if (p && p->activeInHierarchy()) {
    Regresar();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- AcomodarChat

void AcomodarChat::Conectar(Object* menu, Object* area, Object* linea, ChatEmojis* conversacion) {
  // Only stores the pieces. They are laid out at the next change of height, or at the first update
  // after this component is enabled.
  menuStickers = menu;
  areaChat = area;
  lineaAbajo = linea;
  chat = conversacion;
}

// Watches the parent's height and lays out only when it changes. OnEnable sets altoVisto to -1,
// which forces one pass; a height of 0 or less is ignored until the parent has a real size.
void AcomodarChat::OnAfterUpdate() {
  Object* padre = object().parent();
  auto* r = padre ? dynamic_cast<RectTransform*>(&padre->transform()) : nullptr;
  if (!r) return;
  const float h = r->rect().height;
  if (h <= 0 || platform::Approximately(h, altoVisto)) return;
  altoVisto = h;
  Acomodar(h);
}

void AcomodarChat::Acomodar(float altoPantalla) {
  // A height of 1499 is short and 1500 is not.
  const bool corta = EsCorta(altoPantalla);
  const float b = corta ? MenuCorto : MenuNormal;
  if (Object* m = menuStickers.Get()) {
    RectTransform& r = platform::EnsureRectTransform(*m);
    r.SetSizeDelta({r.sizeDelta().x, b});
  }
  if (Object* l = lineaAbajo.Get()) {
    RectTransform& r = platform::EnsureRectTransform(*l);
    // The line sits right on the menu, its middle half a thickness up: at 506 over the normal menu
    // of 500, at 256 over the short one of 250. The chat area then starts at 512 or 262.
    r.SetAnchoredPosition({r.anchoredPosition().x, b + Linea / 2});
  }
  if (Object* a = areaChat.Get()) {
    RectTransform& r = platform::EnsureRectTransform(*a);
    r.SetOffsetMin({r.offsetMin().x, b + Linea});
  }
  if (ChatEmojis* c = chat.Get()) {
    if (corta)
      c->Escalar(GlobosCortos, CorrimientoCorto);
    else
      c->Escalar(1, 0);
  }
}

// ---------------------------------------------------------------- SacudidaAleatoria

void SacudidaAleatoria::OnWake() { escala_ = transform().localScale(); }

void SacudidaAleatoria::OnEnable() {
  // The first wait is cut to 0.4 of the usual one: with 2 to 5 seconds, the first shake comes
  // after 0.8 to 2.
  siguiente_ = platform::Time::RealTime() + platform::Random::Range(espera.x, espera.y) * 0.4;
}

void SacudidaAleatoria::OnUpdate() {
  if (platform::Time::RealTime() + platform::Time::Epsilon < siguiente_) return;
  // Counted from the start of this shake, so its duration is part of the wait.
  siguiente_ = platform::Time::RealTime() + platform::Random::Range(espera.x, espera.y);
  // Returns to the resting pose first; a shake begun in the middle of another would take the
  // tilted, swollen pose as its base.
  Parar();
  platform::Transform& t = transform();
  sacudida_ = platform::Tweens::NewSequence();
  // The growth is a share of the resting scale, so large and small objects swell in proportion:
  // 0.12 at scale 1, 0.24 at scale 2.
  sacudida_.Append(platform::Tweens::PunchRotation(t, {0, 0, angulo}, duracion, {.vibrato = 8, .elasticity = 0.6f}))
      .Join(platform::Tweens::PunchScale(t, escala_ * crecer, duracion, {.vibrato = 4, .elasticity = 0.5f}))
      .SetRealTime()
      .SetLink(&object());
}

void SacudidaAleatoria::OnDisable() { Parar(); }

void SacudidaAleatoria::Parar() {
  if (sacudida_.IsActive()) sacudida_.Kill();
  sacudida_ = {};
  // Rotation goes back to zero, not to a remembered value, so the object must rest unrotated. The
  // scale goes back to the one read in OnWake.
  transform().SetLocalEulerAngles({0, 0, 0});
  transform().SetLocalScale(escala_);
}

// ---------------------------------------------------------------- RecorridoInicial

void RecorridoInicial::OnFirstFrame() {
  auto* scroll = object().GetComponent<platform::ScrollRect>();
  if (!scroll) return;
  recorrido_ = platform::Tweens::NewSequence();
  // Vertical position 0 is the bottom and 1 the top. With the default times the whole trip lasts
  // 1.8 seconds, the opening wait included.
  recorrido_.AppendInterval(espera)
      .Append(platform::UiTweens::ScrollVertical(*scroll, 0, duracionBajada).SetEase(platform::Ease::InOutSine))
      .AppendInterval(pausa)
      .Append(platform::UiTweens::ScrollVertical(*scroll, 1, duracionSubida).SetEase(platform::Ease::InOutSine))
      .SetRealTime()
      .SetLink(&object());
}

void RecorridoInicial::OnBeginDrag(platform::PointerEventData&) {
  // Killed rather than paused, so the tour does not fight the finger or resume after the drag.
  if (recorrido_.IsActive()) recorrido_.Kill();
}

void RecorridoInicial::OnDestroy() {
  if (recorrido_.IsActive()) recorrido_.Kill();
}

}  // namespace Fenlora::Chat
