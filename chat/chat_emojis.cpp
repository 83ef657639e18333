/*
 * Plays a scripted chat in which the contact's messages alternate with stickers from the menu.
 * Empezar loads the stories and starts a wait; when it ends, one message is taken and shown as a
 * bubble, and no further wait starts until Responder adds a sticker. Both sides go through
 * Agregar, which lifts the bubbles listed in mensajes before adding the new one at the bottom.
 * Terminar must run before another Empezar, since Empezar leaves the old bubbles in place.
 * TextoConIcono sets its picture in a later step, because the position depends on the finished
 * text layout.
 */
#include "chat/chat_emojis.h"

#include <algorithm>
#include <utility>

#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "shell/core/idioma.h"

namespace Fenlora::Chat {

using platform::Object;
using platform::RectTransform;

namespace {

// Durations of a bubble's rise and of its growth.
constexpr float Mover = 0.25f;
constexpr float Crecer = 0.25f;

RectTransform& Rt(Object& o) { return platform::EnsureRectTransform(o); }

}  // namespace

std::string MensajeChat::Texto() const { return Idioma::T(espanol, ingles, portugues); }

// ---------------------------------------------------------------- TextoConIcono

void TextoConIcono::Poner(std::string_view mensaje, const platform::Sprite& sprite) {
  if (!texto) texto = object().GetComponent<platform::Text>();
  conIcono = static_cast<bool>(sprite);
  if (platform::Text* t = texto.Get()) {
    std::string s(mensaje);
    if (conIcono) s += Hueco;
    t->SetText(s);
  }
  if (platform::Image* i = icono.Get()) {
    i->object().SetActive(conIcono);
    i->SetSprite(sprite);
    // Stays hidden until Colocar has measured the new text; otherwise it would show for a moment
    // at the previous text's place.
    i->SetEnabled(false);
  }
  // An equal text raises no layout notice, and the icon was just switched off.
  porColocar = conIcono;
}

void TextoConIcono::OnEnable() {
  // The notice is shared by all texts, so the handler keeps only those about its own text, and
  // only while there is an icon to place.
  cambios_ = platform::Text::onTextChanged().Subscribe([this](platform::Text* t) {
    if (conIcono && t && t == texto.Get()) porColocar = true;
  });
}

void TextoConIcono::OnDisable() { cambios_.Reset(); }

void TextoConIcono::OnAfterUpdate() {
  if (!porColocar) return;
  // Cleared before placing: if Colocar finds too few characters, the icon stays hidden until
  // another text notice or Poner asks again.
  porColocar = false;
  Colocar();
}

void TextoConIcono::Colocar() {
  platform::Text* t = texto.Get();
  platform::Image* i = icono.Get();
  if (!t || !i) return;
  const int n = t->characterCount();
  if (n < 2) return;
  // The last two characters are the letters of Hueco, so they mark the left and right ends of the
  // room.
  const platform::CharacterInfo penultimo = t->characterInfo(n - 2);
  const platform::CharacterInfo ultimo = t->characterInfo(n - 1);
  const float lado = ultimo.pointSize * tamano;
  RectTransform& r = i->rectTransform();
  r.SetSizeDelta({lado, lado});
  // Centre of the room: with an origin of 100, an advance ending at 160, an ascender of 30 and a
  // descender of -10, the icon goes to (130, 10). These are the text's own coordinates, which is
  // why the icon must be its child.
  r.SetLocalPosition({(penultimo.origin + ultimo.xAdvance) / 2, (ultimo.ascender + ultimo.descender) / 2, 0});
  i->SetEnabled(true);
}

// ---------------------------------------------------------------- ChatEmojis

void ChatEmojis::OnWake() {
  if (!vozFuente) {
    auto* a = object().AddComponent<platform::AudioSource>();
    a->SetPlayOnWake(false);
    vozFuente = a;
  }
  if (Object* m = menu.Get())
    for (platform::Button* b : m->GetComponentsInChildren<platform::Button>(true)) {
      // Picture and sound are read once here and kept by value in the listener, so changing a
      // button's image later does not change the sticker it sends.
      platform::Sprite sticker;
      if (auto* img = b->object().GetComponent<platform::Image>()) sticker = img->sprite();
      platform::SharedClip sonido;
      if (auto* s = b->object().GetComponent<SonidoSticker>()) sonido = s->sonido;
      b->onClick().AddListener([this, sticker, sonido] { Responder(sticker, sonido); });
    }
  if (Object* g = globoRecibido.Get()) g->SetActive(false);
  if (Object* g = globoEnviado.Get()) g->SetActive(false);
  if (platform::Text* e = textoEstado.Get()) e->SetText(Idioma::T(estadoEspanol, estadoIngles, estadoPortugues));
}

void ChatEmojis::Empezar(const platform::Sprite& foto, std::string_view nombre,
                         std::vector<HistoriaChat> historiasContacto, int primera, platform::SharedClip voz) {
  vozContacto = std::move(voz);
  if (platform::Image* f = fotoPerfil.Get()) f->SetSprite(foto);
  if (platform::Image* f = fotoEnGlobo.Get()) f->SetSprite(foto);
  if (platform::Text* t = textoNombre.Get()) {
    t->SetText(nombre);
    // Lays the name out now; the bounds read below would otherwise still be those of the previous
    // name.
    t->ForceUpdate();
    if (Object* pata = pataNombre.Get()) {
      RectTransform& p = Rt(*pata);
      const float borde = t->textBounds().xMax();
      // Adding width times pivot puts the mark's left edge at the gap, whatever its pivot. With
      // the name at 200, its right end at 150, a gap of 20 and a mark 40 wide with pivot 0.5, x is
      // 390 and the left edge 370.
      p.SetAnchoredPosition(
          {t->rectTransform().anchoredPosition().x + borde + separacionPata + p.rect().width * p.pivot().x,
           p.anchoredPosition().y});
    }
  }
  historias = std::move(historiasContacto);
  // The opening story also counts as the last one told, so the first draw from a fresh bag avoids
  // it when there are others.
  historia = ultimaHistoria = primera;
  paso = 0;
  porContar.clear();
  Esperar(primerMensaje);
}

void ChatEmojis::Esperar(float segundos) {
  // At most one message is pending: a second sticker sent during the wait starts the wait again
  // instead of earning two replies.
  if (siguienteMensaje_.id != 0) StopRoutine(siguienteMensaje_);
  siguienteMensaje_ = {};
  siguienteMensaje_ = StartRoutine(EsperarYRecibir(segundos));
}

platform::Routine ChatEmojis::EsperarYRecibir(float segundos) {
  co_await platform::WaitSeconds(segundos);
  // The wait is over, so the handle is dropped first: Esperando turns false even when there is no
  // message to show, and nobody later stops a finished routine.
  siguienteMensaje_ = {};
  const MensajeChat* m = SiguienteMensaje();
  if (!m) co_return;
  const std::string texto = m->Texto();
  const platform::Sprite icono = iconoEnGlobos ? m->icono : platform::Sprite{};
  Agregar(
      globoRecibido.Get(), armarRecibido,
      [&texto, &icono](Object& globo) {
        if (auto* t = globo.GetComponentInChildren<TextoConIcono>(true)) t->Poner(texto, icono);
      },
      sonidoRecibir);
  if (vozContacto)
    if (platform::AudioSource* v = vozFuente.Get()) {
      v->Stop();
      v->SetClip(vozContacto);
      v->PlayDelayed(retrasoVoz);
    }
}

// An empty sonido falls back to sonidoEnviar. The sticker can be captured by reference because
// Agregar fills the bubble before it returns.
void ChatEmojis::Responder(const platform::Sprite& sticker, const platform::SharedClip& sonido) {
  Agregar(
      globoEnviado.Get(), armarEnviado,
      [&sticker](Object& globo) {
        if (globo.childCount() > 0)
          if (auto* img = globo.child(0)->GetComponent<platform::Image>()) img->SetSprite(sticker);
      },
      sonido ? sonido : sonidoEnviar);
  Esperar(esperaSiguienteMensaje);
}

// Hands out messages in order and moves to another story when one runs out: with two messages,
// paso goes 0, 1, and the third call draws a new story. The pointer leads into historias, so it
// lasts until Empezar replaces them.
const MensajeChat* ChatEmojis::SiguienteMensaje() {
  if (historias.empty()) return nullptr;
  const auto cuenta = [this](int h) {
    return h >= 0 && h < static_cast<int>(historias.size())
               ? static_cast<int>(historias[static_cast<std::size_t>(h)].mensajes.size())
               : 0;
  };
  if (historia < 0 || historia >= static_cast<int>(historias.size()) || paso >= cuenta(historia)) {
    historia = SiguienteHistoria();
    paso = 0;
  }
  // Reached with no story or an empty one. Nothing is said this time, and the next call draws
  // again because paso is still at the end.
  if (paso >= cuenta(historia)) return nullptr;
  return &historias[static_cast<std::size_t>(historia)].mensajes[static_cast<std::size_t>(paso++)];
}

// Draws from a shuffled bag of indices, so each story is told once before the bag is refilled.
int ChatEmojis::SiguienteHistoria() {
  if (porContar.empty()) {
    for (int i = 0; i < static_cast<int>(historias.size()); ++i) porContar.push_back(i);
    for (int k = static_cast<int>(porContar.size()); k >= 2; --k)
      std::swap(porContar[static_cast<std::size_t>(platform::Random::Range(0, k))],
                porContar[static_cast<std::size_t>(k - 1)]);
  }
  // Avoids telling the same story twice running across a refill: after story 2, a bag of 2, 0, 1
  // becomes 0, 2, 1. A single story simply repeats.
  if (porContar.size() > 1 && porContar.front() == ultimaHistoria) std::swap(porContar[0], porContar[1]);
  if (porContar.empty()) return -1;
  ultimaHistoria = porContar.front();
  porContar.erase(porContar.begin());
  return ultimaHistoria;
}

void ChatEmojis::Agregar(const Object* muestra, const ArmarGlobo& armar, const std::function<void(Object&)>& llenar,
                         const platform::SharedClip& sonido) {
  Object* padre = conversacion.Get();
  if (!muestra || !armar || !padre) return;

  // Older bubbles rise; those past the top leave the list and go when their move ends.
  int quedan = 0;
  // Goes from newest to oldest, so quedan counts the places taken from the bottom up, and erasing
  // an entry does not shift those still to visit.
  for (int i = static_cast<int>(mensajes.size()) - 1; i >= 0; --i) {
    Object* globo = mensajes[static_cast<std::size_t>(i)].Get();
    if (!globo) {
      mensajes.erase(mensajes.begin() + i);
      continue;
    }
    RectTransform& r = Rt(*globo);
    // Finishes the bubble's running rise and growth first, so two moves never pull on it together
    // and it is left at full size.
    platform::Tweens::Complete(static_cast<const platform::Transform*>(&r));
    // With the default values and scale 1, older bubbles go to 480, 785 and so on. The twelfth
    // stops at 3835 and the thirteenth, at 4140, is past the limit of 4000.
    const float y = escala * (alturaUltimo + separacion * static_cast<float>(quedan + 1));
    platform::Tween t = platform::UiTweens::MoveAnchoredY(r, y, Mover)
                            .SetEase(platform::Ease::OutQuad)
                            .SetRealTime()
                            .SetTarget(static_cast<const platform::Transform*>(&r))
                            .SetLink(globo);
    if (y > limiteArriba * escala) {
      mensajes.erase(mensajes.begin() + i);
      platform::Ref<Object> ref(globo);
      t.OnComplete([ref] {
        if (Object* o = ref.Get()) Object::Destroy(o);
      });
    } else {
      ++quedan;
    }
  }

  Object* nuevo = armar(padre, *muestra);
  if (!nuevo) return;
  // The copy comes from a hidden sample. It is switched on before being filled so its components
  // are enabled when the text arrives.
  nuevo->SetActive(true);
  llenar(*nuevo);
  RectTransform& r = Rt(*nuevo);
  const float x = Rt(const_cast<Object&>(*muestra)).anchoredPosition().x;
  // Moves the bubble outwards on its own side: at scale 0.8 with a shift of 20, x = -300 becomes
  // -260 and x = 300 becomes 260.
  r.SetAnchoredPosition({x * escala + (x < 0 ? -corrimiento : corrimiento), alturaUltimo * escala});
  r.SetLocalScale({0.5f * escala, 0.5f * escala, 1});
  platform::Tweens::Scale(r, escala, Crecer)
      .SetEase(platform::Ease::OutBack)
      .SetRealTime()
      .SetTarget(static_cast<const platform::Transform*>(&r))
      .SetLink(nuevo);
  // Added at the end, which keeps the oldest-first order the loop above relies on.
  mensajes.emplace_back(nuevo);

  if (sonido)
    if (platform::AudioSource* a = audioFuente.Get()) a->PlayOneShot(sonido);
}

void ChatEmojis::Terminar() {
  if (siguienteMensaje_.id != 0) StopRoutine(siguienteMensaje_);
  siguienteMensaje_ = {};
  if (platform::AudioSource* v = vozFuente.Get()) v->Stop();
  mensajes.clear();
  // Walks the container rather than mensajes, because bubbles on their way out have already left
  // that list. Everything but the two samples is destroyed, so nothing else may be kept in there.
  // The children are copied first since destroying them can change the list.
  if (Object* padre = conversacion.Get())
    for (Object* hijo : std::vector<Object*>(padre->children())) {
      if (hijo == globoRecibido.Get() || hijo == globoEnviado.Get()) continue;
      platform::Tweens::Kill(static_cast<const platform::Transform*>(&hijo->transform()));
      Object::Destroy(hijo);
    }
}

void ChatEmojis::Escalar(float k, float haciaLaOrilla) {
  // Takes effect at the next Agregar; bubbles already on screen keep their size.
  escala = k;
  corrimiento = haciaLaOrilla;
}

}  // namespace Fenlora::Chat
