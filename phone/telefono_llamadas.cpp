// Calls: starting them, the call screen, ring-back and busy tones, the answered call with its
// talking turns, phrases and voice pitch, the status dots and timer, the call controls, hang-up,
// and the controller's life.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "phone/telefono_juego.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/text/letters.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "shell/core/idioma.h"
#include "shell/core/pantalla_carga.h"

namespace Fenlora::Telefono {

using platform::Tweens;

namespace {

// The back handler put in the scene controller; it knows its owner so only the owner clears it.
struct ManejadorAtras {
  // Held as a Ref, so a handler that outlives the controller finds null and reports the press as
  // not handled.
  platform::Ref<TelefonoJuego> telefono;
  bool operator()() const {
    TelefonoJuego* t = telefono.Get();
    return t && t->Atras();
  }
};

double Ahora() { return platform::Time::RealTime(); }

}  // namespace

// ---------------------------------------------------------------- starting a call

void TelefonoJuego::LlamarNumero() {
  if (fase != Fase::Marcando) return;
  // Calling with nothing dialled makes up a ten-digit number. Range leaves out its upper bound, so
  // the first digit is 1 to 9 and the other nine are 0 to 9. It is painted before the call screen
  // covers it.
  if (numero.empty()) {
    numero.push_back(static_cast<char>('0' + platform::Random::Range(1, 10)));
    for (int i = 0; i < 9; ++i) numero.push_back(static_cast<char>('0' + platform::Random::Range(0, 10)));
    PintarNumero();
  }
  // Stays null when vocesNumeros is empty, and AbrirLlamada then falls back to the general voice.
  platform::SharedClip vozNumero;
  if (!vocesNumeros.empty())
    vozNumero =
        vocesNumeros[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(vocesNumeros.size())))];
  // Must be set before Empezar: AbrirLlamada reads llamando to choose the phrases and the
  // character. Null means a dialled number, with neither.
  llamando = nullptr;
  Empezar(numero, fotoDesconocido, nullptr, std::move(vozNumero), true);
}

void TelefonoJuego::LlamarContacto(int indice) {
  if (fase != Fase::Marcando || indice < 0 || indice >= static_cast<int>(contactos.size())) return;
  const Contacto& c = contactos[static_cast<std::size_t>(indice)];
  // Points into contactos, as frasesLlamada will too, so the vector must not be resized or
  // reordered while the call lasts.
  llamando = &c;
  // The last argument is false: a contact always answers, and only a dialled number can be busy.
  Empezar(Nombre(c), c.foto ? c.foto : fotoDesconocido, c.saludo, c.voz, false);
}

void TelefonoJuego::Empezar(std::string_view nombre, const platform::Sprite& cara, platform::SharedClip saludo,
                            platform::SharedClip vozDeQuien, bool puedeDarOcupado) {
  // Leaving Marcando first turns away a second LlamarNumero or LlamarContacto and holds the
  // countdown to the next incoming call.
  fase = Fase::Llamando;
  AbrirLlamada(nombre, cara, std::move(vozDeQuien));
  PintarEntrante(false);
  // The dots start before the call routine, because that routine is what stops them once the line
  // is busy or answered.
  EmpezarPuntos(Idioma::T("Llamando", "Calling", "Chamando"));
  PararLlamada();
  llamada = StartRoutine(Llamada(std::move(saludo), puedeDarOcupado));
}

void TelefonoJuego::AbrirLlamada(std::string_view nombre, const platform::Sprite& cara,
                                 platform::SharedClip vozDeQuien) {
  // Callers pass null when they have no recording, and the general voice takes its place.
  vozLlamada = vozDeQuien ? std::move(vozDeQuien) : voz;
  frasesLlamada = Frases(llamando);
  nombreLlamada = std::string(nombre);
  // Emptied along with the new name, so that PintarTecladoLlamada below writes this call's name
  // and not the last call's keys.
  tonos.clear();
  if (platform::Text* t = textoNombre.Get()) t->SetText(nombreLlamada);
  PintarPersonaje(llamando, cara);
  if (Main::MusicaDelMenu* m = musica.Get()) m->Volumen(musicaEnLlamada, 0.4f);
  // Every call starts audible, so the mute button's face matches what is heard.
  silenciado = false;
  if (platform::AudioSource* f = fuenteLlamada.Get()) {
    f->SetMute(false);
    // The last call may have left the source at its own voice pitch. Ring-back plays at 1, and
    // Contestada sets the voice's pitch later.
    f->SetPitch(1);
  }
  tonoVoz = TonoDeVoz(nombre);
  PintarAudio();
  // If the last call ended with its keypad open, the character was left inactive; painting the
  // closed state brings it back.
  tecladoAbierto = false;
  PintarTecladoLlamada();
  // With no start time PintarTiempo returns at once, which leaves the status line to the dots.
  hablandoDesde = -1;
  if (platform::CanvasGroup* g = pantallaLlamada.Get()) {
    Tweens::Kill(g);
    g->object().SetActive(true);
    // Terminar switched this off when the last call ended, so it has to come back on or the call
    // buttons would not respond.
    g->SetInteractable(true);
    g->SetBlocksRaycasts(true);
    g->SetAlpha(0);
    platform::UiTweens::Fade(*g, 1, 0.2f).SetRealTime().SetLink(&g->object());
  }
  if (platform::Object* p = personaje.Get()) {
    Tweens::Kill(&p->transform());
    p->transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    Tweens::Scale(p->transform(), 1, 0.35f).SetEase(platform::Ease::OutBack).SetRealTime().SetLink(p);
  }
}

// ---------------------------------------------------------------- the character

void TelefonoJuego::PintarPersonaje(const Contacto* contacto, const platform::Sprite& cara) {
  // One or the other is shown: the skeleton for a contact that has one, otherwise the photo.
  const bool conSpine = contacto && contacto->spine;
  if (platform::Image* f = foto.Get()) {
    f->SetSprite(cara);
    f->object().SetActive(!conSpine);
  }
  platform::Object* p = personaje.Get();
  if (conSpine && p) {
    platform::SkeletonGraphic* actual = spineLlamada.Get();
    // The skeleton is kept between calls and reused while the data is the same. A contact with
    // other data replaces it, and a call without one just hides it.
    if (actual && actual->skeletonData() != contacto->spine) {
      platform::Object::Destroy(&actual->object());
      actual = nullptr;
    }
    if (!actual) {
      // Brings the layout up to date so the height read next is the real one. The height has a
      // floor of 300, so a box that measures 0 still gives a character 285 tall.
      platform::Canvas::ForceUpdateCanvases();
      const float alto = std::max(platform::EnsureRectTransform(*p).rect().height, 300.0f) * 0.95f;
      spineLlamada = CrearSpine(contacto->spine, p, alto);
    }
  }
  if (platform::SkeletonGraphic* s = spineLlamada.Get()) {
    // Activated before Animar, which ignores an inactive skeleton.
    s->object().SetActive(conSpine);
    if (conSpine) Animar(animQuieta, true);
  }
}

platform::SkeletonGraphic* TelefonoJuego::CrearSpine(const platform::SkeletonDataRef& datos, platform::Object* padre,
                                                     float alto) {
  if (!datos || !padre) return nullptr;
  platform::SkeletonGraphic* g = platform::SkeletonGraphic::Create(padre, datos, materialSpine);
  g->SetRaycastTarget(false);
  platform::RectTransform& r = g->rectTransform();
  r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.SetPivot({0.5f, 0.5f});
  // Bounds that are absent or no larger than 1 count as unknown, and the fixed width, height and
  // centre stand in for them.
  const std::optional<platform::Rect>& caja = datos->bounds();
  const float ancho = caja && caja->width > 1 ? caja->width : 400;
  float altoSpine = 754, centro = 328;
  if (caja && caja->height > 1) {
    altoSpine = caja->height;
    centro = caja->height * 0.5f + caja->y;
  }
  const float escala = alto / altoSpine;
  g->transform().SetLocalScale({escala, escala, escala});
  // Moves the skeleton so the middle of its bounds, not its origin, sits at the parent's centre.
  // With height 500 and y -50 the centre is 200; for alto 250 the scale is 0.5 and the offset
  // -100.
  r.SetAnchoredPosition({0, -centro * escala});
  // The size is given unscaled, since the local scale already shrinks it to alto.
  r.SetSizeDelta({ancho, altoSpine});
  return g;
}

void TelefonoJuego::Animar(std::string_view animacion, bool repetir) {
  platform::SkeletonGraphic* s = spineLlamada.Get();
  if (!s || !s->object().activeSelf()) return;
  platform::AnimationState* estado = s->animationState();
  if (!estado) return;
  estado->SetAnimation(animacion, repetir);
  // A one-time animation is followed by the idle loop, so the character does not stay frozen on
  // its last pose.
  if (!repetir) estado->AddAnimation(animQuieta, true);
}

void TelefonoJuego::Punzar(float cuanto, float segundos, int vibrato, float elasticidad) {
  platform::Object* p = personaje.Get();
  if (!p) return;
  // Completes rather than kills, so a pop still under way jumps to its end scale and the punch
  // starts from there, not from a half-grown size.
  Tweens::Complete(&p->transform());
  Tweens::PunchScale(p->transform(), {cuanto, cuanto, cuanto}, segundos,
                     {.vibrato = vibrato, .elasticity = elasticidad})
      .SetRealTime()
      .SetLink(p);
}

void TelefonoJuego::Bambolear() {
  // The endless sway is killed before Complete, which is meant for tweens that have an end. The
  // new one loops until DejarDeHablar or Terminar stops it.
  hablando.Kill();
  platform::Object* p = personaje.Get();
  if (!p) return;
  Tweens::Complete(&p->transform());
  hablando = Tweens::Scale(p->transform(), {1.04f, 0.96f, 1}, 0.13f)
                 .SetEase(platform::Ease::InOutSine)
                 .SetLoops(-1, platform::LoopKind::Yoyo)
                 .SetRealTime()
                 .SetLink(p);
}

void TelefonoJuego::DejarDeHablar() {
  hablando.Kill();
  hablando = {};
  // Killing the sway leaves the scale wherever it was, so a short tween takes it back to 1.
  if (platform::Object* p = personaje.Get()) Tweens::Scale(p->transform(), 1, 0.15f).SetRealTime().SetLink(p);
  Animar(animQuieta, true);
}

// ---------------------------------------------------------------- the call routine

platform::Routine TelefonoJuego::Esperar(double segundos) { co_await platform::WaitSeconds(segundos); }

platform::Routine TelefonoJuego::Llamada(platform::SharedClip saludo, bool puedeDarOcupado) {
  // Without a ring-back clip the loop is skipped and the call goes straight to busy or answered.
  // Each pass waits the clip's full length, so the rings don't overlap.
  for (int i = 0; i < vecesMarcar && sonidoMarcar; ++i) {
    if (platform::AudioSource* f = fuenteLlamada.Get()) f->PlayOneShot(sonidoMarcar);
    Punzar(0.06f, 0.5f, 3, 0.5f);
    co_await Esperar(sonidoMarcar->length());
  }
  // The flag is tested first, so contacts don't roll at all. At 0.2, about one dialled call in
  // five is busy.
  if (puedeDarOcupado && platform::Random::Value() < probabilidadOcupado) {
    fase = Fase::Ocupado;
    PararPuntos();
    if (platform::Text* t = textoEstado.Get()) t->SetText(Idioma::T("Ocupado", "Busy", "Ocupado"));
    // Three tones, or three silent seconds when there is no clip, so the busy message stays up
    // either way.
    for (int i = 0; i < 3; ++i) {
      if (ocupado) {
        if (platform::AudioSource* f = fuenteLlamada.Get()) f->PlayOneShot(ocupado);
        co_await Esperar(ocupado->length() + 0.1);
      } else {
        co_await Esperar(1);
      }
    }
    // The handle is dropped before Terminar, whose PararLlamada would otherwise stop the very
    // routine that is running here.
    llamada = {};
    Terminar(false);
    co_return;
  }
  // Awaited instead of started on its own, so llamada remains the one handle for the whole call.
  co_await Contestada(std::move(saludo));
}

platform::Routine TelefonoJuego::Contestada(platform::SharedClip saludo) {
  fase = Fase::Hablando;
  platform::AudioSource* f = fuenteLlamada.Get();
  // Recorded phrases play as they are; only the shared voice is shifted to the pitch drawn from
  // the name.
  if (f) f->SetPitch(frasesLlamada ? 1 : tonoVoz);
  // The dots go before the timer starts, as both write to textoEstado.
  PararPuntos();
  hablandoDesde = Ahora();
  // Differs from any real second, so PintarTiempo writes 00:00 at once.
  segundosMostrados = -1;
  PintarTiempo();
  Punzar(0.15f, 0.45f, 6, 0.6f);
  Animar(animSaludo, false);
  if (saludo) {
    float tono = 1;
    if ((f = fuenteLlamada.Get())) {
      f->PlayOneShot(saludo);
      tono = f->pitch();
    }
    // A clip lasts its length divided by the pitch: 2 seconds at 0.92 take about 2.17, plus the
    // 0.3 pause. The floor of 0.5 keeps a tiny or zero pitch from making the wait huge.
    co_await Esperar(saludo->length() / std::max(tono, 0.5f) + 0.3);
  }
  // Counted from the end of the greeting and checked only between turns, so a turn begun just
  // before the limit runs to its end, pause included.
  const double fin = Ahora() + duracionMaxima;
  while (Ahora() < fin) {
    co_await Hablar(platform::Random::Range(turnoVoz.x, turnoVoz.y));
    co_await Esperar(platform::Random::Range(turnoNino.x, turnoNino.y));
  }
  // Cleared for the same reason as after a busy line: Terminar must not stop the routine it is
  // called from.
  llamada = {};
  Terminar(true);
}

platform::Routine TelefonoJuego::Hablar(float segundos) {
  // With phrases the turn lasts as long as the phrase, and segundos goes unused.
  if (frasesLlamada) {
    co_await DecirFrase(SiguienteFrase());
    co_return;
  }
  platform::SharedClip clip = vozLlamada ? vozLlamada : voz;
  platform::AudioSource* f = fuenteLlamada.Get();
  // With nothing to play the turn still takes its time in silence, which keeps the rhythm of the
  // conversation.
  if (!clip || !f) {
    co_await Esperar(segundos);
    co_return;
  }
  const double largo = clip->length();
  // Picks a random stretch of the recording. A 3 second turn on a 10 second clip starts anywhere
  // from 0 to 7; a 2 second clip is played whole from 0.
  const double s = std::min<double>(segundos, largo);
  const float desde = platform::Random::Range(0.0f, static_cast<float>(std::max(0.0, largo - s)));
  f->Stop();
  f->SetClip(clip);
  f->SetVolume(1);
  f->SetTime(desde);
  f->Play();
  Bambolear();
  Animar(animHablando, true);
  co_await Esperar(s / std::max(f->pitch(), 0.5f));
  // A short fade, one step a frame, so the snippet never ends on a click.
  const double inicio = Ahora();
  for (;;) {
    const double k = (Ahora() - inicio) / 0.15;
    if (k >= 1) break;
    // The source is looked up again after each wait, since it may have gone in the meantime.
    if ((f = fuenteLlamada.Get())) f->SetVolume(static_cast<float>(1 - k));
    co_await platform::NextFrame();
  }
  if ((f = fuenteLlamada.Get())) {
    f->Stop();
    // The same source plays the next sounds, so the fade must not leave it silent.
    f->SetVolume(1);
  }
  DejarDeHablar();
}

platform::Routine TelefonoJuego::DecirFrase(platform::SharedClip frase) {
  platform::AudioSource* f = fuenteLlamada.Get();
  // Without a phrase or a source the turn takes no time, and the caller's pause for the child
  // follows directly.
  if (!frase || !f) co_return;
  f->Stop();
  f->SetClip(frase);
  f->SetTime(0);
  f->SetVolume(1);
  f->Play();
  Bambolear();
  Animar(animHablando, true);
  co_await Esperar(frase->length() / std::max(f->pitch(), 0.5f) + 0.1);
  if ((f = fuenteLlamada.Get())) f->Stop();
  DejarDeHablar();
}

void TelefonoJuego::PararLlamada() {
  if (llamada.Running()) StopRoutine(llamada);
  llamada = {};
}

// ---------------------------------------------------------------- phrases and pitch

bool TelefonoJuego::Hay(const std::vector<platform::SharedClip>& clips) {
  // Lists may hold empty slots; one real clip is enough, and an empty list gives false.
  return std::any_of(clips.begin(), clips.end(), [](const platform::SharedClip& c) { return c != nullptr; });
}

const std::vector<platform::SharedClip>* TelefonoJuego::Frases(const Contacto* contacto) {
  if (!contacto) return nullptr;
  const std::vector<platform::SharedClip>* elegidas = nullptr;
  switch (Idioma::Actual()) {
    case Lengua::Portugues:
      // Portuguese falls back to English when it has no clips. Spanish has no such fallback.
      elegidas = Hay(contacto->frasesPortugues) ? &contacto->frasesPortugues : &contacto->frasesIngles;
      break;
    case Lengua::Espanol: elegidas = &contacto->frasesEspanol; break;
    default: elegidas = &contacto->frasesIngles; break;
  }
  // Null sends Hablar to the voice recording. Otherwise the result points at the contact's own
  // list, not at a copy.
  return Hay(*elegidas) ? elegidas : nullptr;
}

platform::SharedClip TelefonoJuego::SiguienteFrase() {
  // Lists are compared by address: another contact or language starts a new bag, while calling the
  // same one again goes on with the phrases still left.
  if (frasesLlamada != frasesRevueltas) {
    bolsaFrases.clear();
    frasesRevueltas = frasesLlamada;
    ultimaFrase = -1;
  }
  if (!frasesLlamada) return nullptr;
  const std::vector<platform::SharedClip>& frases = *frasesLlamada;
  for (int intento = 0; intento < 2 && bolsaFrases.empty(); ++intento) {
    for (int i = 0; i < static_cast<int>(frases.size()); ++i)
      if (frases[static_cast<std::size_t>(i)]) bolsaFrases.push_back(i);
    // A shuffle from the back: each pass swaps a random entry among the first k into place k - 1.
    for (int k = static_cast<int>(bolsaFrases.size()); k >= 2; --k)
      std::swap(bolsaFrases[static_cast<std::size_t>(platform::Random::Range(0, k))],
                bolsaFrases[static_cast<std::size_t>(k - 1)]);
    // Keeps a phrase from being said twice in a row across a refill. If 2 was last and the new bag
    // is 2, 0, 1, it becomes 0, 2, 1. A single phrase has to repeat.
    if (bolsaFrases.size() > 1 && bolsaFrases.front() == ultimaFrase) std::swap(bolsaFrases[0], bolsaFrases[1]);
  }
  if (bolsaFrases.empty()) return nullptr;
  ultimaFrase = bolsaFrases.front();
  bolsaFrases.erase(bolsaFrases.begin());
  return frases[static_cast<std::size_t>(ultimaFrase)];
}

// Derived from the name alone, so the same name gets the same pitch on every call. For "A" the
// hash is 17 * 31 + 65 = 592, x is about 0.009 and the pitch about 0.922.
float TelefonoJuego::TonoDeVoz(std::string_view nombre) {
  std::uint32_t h = 17;  // wraps like a 32-bit signed integer
  for (char16_t c : platform::Utf16Units(nombre)) h = h * 31u + c;
  // The non-negative remainder, so a negative hash still lands in 0.92 to 1.12.
  const std::int64_t resto = ((static_cast<std::int64_t>(static_cast<std::int32_t>(h)) % 65536) + 65536) % 65536;
  const float x = std::min(1.0f, static_cast<float>(resto) / 65535.0f);
  return 0.92f + 0.2f * x;
}

// ---------------------------------------------------------------- status dots and timer

std::string TelefonoJuego::TextoPuntos(std::string_view texto, int n) {
  // Needs n from 0 to 3, as 3 - n becomes an unsigned count. The remaining dots are written fully
  // transparent, so the line keeps its width: n = 1 gives one visible dot and two hidden ones.
  std::string s(texto);
  s.append(static_cast<std::size_t>(n), '.');
  s += "<alpha=#00>";
  s.append(static_cast<std::size_t>(3 - n), '.');
  return s;
}

std::string TelefonoJuego::TextoTiempo(int segundos) {
  char buf[32];
  // 75 seconds give 01:15. There are no hours; minutes simply go on past 59.
  std::snprintf(buf, sizeof buf, "%02d:%02d", segundos / 60, segundos % 60);
  return buf;
}

platform::Routine TelefonoJuego::Puntos(std::string texto) {
  // Shows 1, 2, 3, then 0 dots, round and round. It has no end of its own, so PararPuntos must
  // stop it.
  for (int n = 1;; n = (n + 1) % 4) {
    if (platform::Text* t = textoEstado.Get()) t->SetText(TextoPuntos(texto, n));
    co_await Esperar(0.4);
  }
}

void TelefonoJuego::EmpezarPuntos(std::string texto) {
  // Two dot routines at once would overwrite each other's status text.
  PararPuntos();
  // The text is moved into the routine, which needs its own copy because it runs on after the
  // caller has returned.
  puntos = StartRoutine(Puntos(std::move(texto)));
}

void TelefonoJuego::PararPuntos() {
  if (puntos.Running()) StopRoutine(puntos);
  puntos = {};
}

void TelefonoJuego::PintarTiempo() {
  if (hablandoDesde < 0) return;
  // The epsilon stops a difference just under a whole second, such as 2.9999999, from showing the
  // second before.
  const int s = static_cast<int>(std::floor(Ahora() - hablandoDesde + platform::Time::Epsilon));
  // OnUpdate comes here every frame; the text is touched only when the second changes.
  if (s == segundosMostrados) return;
  segundosMostrados = s;
  if (platform::Text* t = textoEstado.Get()) t->SetText(TextoTiempo(s));
}

// ---------------------------------------------------------------- call controls

void TelefonoJuego::Sonar(const platform::SharedClip& clip) {
  if (platform::AudioSource* f = fuenteUI.Get(); f && clip) f->PlayOneShot(clip);
}

UI::AlTocar& TelefonoJuego::Toque(platform::Component& componente) {
  // Reuses the component if there is one, so asking twice for the same button does not add a
  // second.
  auto* t = componente.object().GetComponent<UI::AlTocar>();
  return t ? *t : *componente.object().AddComponent<UI::AlTocar>();
}

void TelefonoJuego::CambiarAudio() {
  if (!EnLlamada()) return;
  silenciado = !silenciado;
  // Muted, not stopped: the call routine goes on underneath and is heard again mid-turn when the
  // sound returns.
  if (platform::AudioSource* f = fuenteLlamada.Get()) f->SetMute(silenciado);
  // Goes through fuenteUI, so the click is heard even as the call falls silent.
  Sonar(silenciado ? apagar : prender);
  PintarAudio();
}

void TelefonoJuego::PintarAudio() {
  platform::Button* b = botonAudio.Get();
  if (!b) return;
  // A button with CarasBoton takes both its normal and pressed faces; one with a plain image can
  // change only the normal face.
  if (auto* caras = b->object().GetComponent<CarasBoton>())
    caras->Poner(silenciado ? audioCallado : audioNormal, silenciado ? audioCalladoPresionado : audioPresionado);
  else if (auto* img = b->object().GetComponent<platform::Image>())
    img->SetSprite(silenciado ? audioCallado : audioNormal);
}

void TelefonoJuego::CambiarTecladoLlamada() {
  if (!EnLlamada()) return;
  tecladoAbierto = !tecladoAbierto;
  Sonar(sonidoPestana);
  PintarTecladoLlamada();
}

void TelefonoJuego::PintarTecladoLlamada() {
  if (TecladoTelefono* k = tecladoLlamada.Get()) k->object().SetActive(tecladoAbierto);
  // Keypad and character take turns: opening one hides the other.
  if (platform::Object* p = personaje.Get()) p->SetActive(!tecladoAbierto);
  if (platform::Button* b = botonTecladoLlamada.Get())
    if (auto* img = b->object().GetComponent<platform::Image>())
      img->SetSprite(tecladoAbierto ? tecladoBotonPresionado : tecladoBoton);
  // The keys typed replace the name only while the keypad is open. They are kept on closing, so
  // opening it again shows them.
  if (platform::Text* t = textoNombre.Get()) t->SetText(tecladoAbierto && !tonos.empty() ? tonos : nombreLlamada);
}

void TelefonoJuego::TeclearEnLlamada(std::string_view valor) {
  if (!EnLlamada()) return;
  tonos += valor;
  // Drops the oldest from the front: with 18 held, one more digit pushes out the first.
  if (tonos.size() > 18) tonos.erase(0, tonos.size() - 18);
  if (platform::Text* t = textoNombre.Get()) t->SetText(tonos);
}

// ---------------------------------------------------------------- ending a call

void TelefonoJuego::Terminar(bool tono) {
  Terminar(tono, Idioma::T("Llamada terminada", "Call ended", "Chamada encerrada"));
}

void TelefonoJuego::Terminar(bool tono, std::string_view aviso) {
  // Makes a repeated hang-up harmless: once the phase is Colgada, a second call returns here and
  // Cerrar is not restarted.
  if (!EnLlamada()) return;
  fase = Fase::Colgada;
  // Both routines stop before the source and the status line are reset; a fade or a dot step still
  // running would write over them.
  PararLlamada();
  PararPuntos();
  latido.Kill();
  latido = {};
  if (platform::AudioSource* f = fuenteLlamada.Get()) {
    f->Stop();
    f->SetLoop(false);
    // The call may have been cut in the middle of Hablar's fade, with the volume part way down.
    f->SetVolume(1);
  }
  // Stops the timer, which would otherwise replace the closing message on the next frame.
  hablandoDesde = -1;
  DejarDeHablar();
  if (tono) Sonar(colgar);
  if (Main::MusicaDelMenu* m = musica.Get()) m->Volumen(1, 0.8f);
  if (platform::Text* t = textoEstado.Get()) t->SetText(aviso);
  // The buttons stop responding, but the screen still blocks touches, so the phone beneath can't
  // be used until Cerrar hides it.
  if (platform::CanvasGroup* g = pantallaLlamada.Get()) g->SetInteractable(false);
  if (cierre_.Running()) StopRoutine(cierre_);
  cierre_ = StartRoutine(Cerrar());
}

platform::Routine TelefonoJuego::Cerrar() {
  // The message stays for 0.8 seconds and fades for 0.2. The phase remains Colgada throughout, so
  // no call can start for about a second.
  co_await Esperar(0.8);
  if (platform::CanvasGroup* g = pantallaLlamada.Get())
    platform::UiTweens::Fade(*g, 0, 0.2f).SetRealTime().SetLink(&g->object());
  co_await Esperar(0.2);
  if (platform::CanvasGroup* g = pantallaLlamada.Get()) {
    // The fade may have a last step pending when the wait ends, so it is killed before the screen
    // is hidden.
    Tweens::Kill(g);
    g->object().SetActive(false);
  }
  // The number is cleared after every call, to a contact as well as a dialled one.
  numero.clear();
  PintarNumero();
  // Set last, because it lets new calls in and restarts the incoming countdown, which need the
  // call screen already gone.
  fase = Fase::Marcando;
}

// ---------------------------------------------------------------- scene life

bool TelefonoJuego::Atras() {
  // False leaves the back press to the scene. During a call it hangs up, and while the screen is
  // closing it is swallowed.
  if (fase == Fase::Marcando) return false;
  if (EnLlamada()) Terminar(true);
  return true;
}

void TelefonoJuego::AlSalir() {
  // Stops the countdown in OnUpdate, so no incoming call rings while the scene is leaving.
  saliendo = true;
  if (platform::AudioSource* f = fuenteLlamada.Get()) f->Stop();
}

void TelefonoJuego::OnFirstFrame() {
  EscenaMinijuego* e = EscenaMinijuego::Actual();
  // Remembered so that OnDestroy cleans up the same scene controller it was attached to.
  escena = e;
  if (!e) return;
  e->AlAtras = ManejadorAtras{this};
  // The callback captures this, so the subscription is kept in alSalir_ and released in OnDestroy.
  alSalir_ = e->alSalir.Subscribe([this] { AlSalir(); });
}

void TelefonoJuego::OnUpdate() {
  PintarTiempo();
  // The countdown runs only while the phone is idle. During a call, on leaving or under the
  // loading screen it pauses and keeps what is left.
  if (fase != Fase::Marcando || saliendo || UI::PantallaCarga::Pasando()) return;
  esperaEntrante -= platform::Time::UnscaledDeltaTime();
  if (esperaEntrante <= 0) Recibir();
}

void TelefonoJuego::OnDestroy() {
  if (EscenaMinijuego* e = escena.Get()) {
    const ManejadorAtras* m = e->AlAtras.target<ManejadorAtras>();
    // Cleared only if the handler is still this controller's; one installed since by another owner
    // is left in place.
    if (m && m->telefono == platform::Ref<TelefonoJuego>(this)) e->AlAtras = nullptr;
  }
  alSalir_ = {};
  suscripciones_.clear();
  hablando.Kill();
  latido.Kill();
  latidoAnillos.Kill();
  // These tweens have no handle of their own here, so they are killed through the objects they
  // move.
  for (platform::Object* o : {resaltado.Get(), personaje.Get()})
    if (o) Tweens::Kill(&o->transform());
  if (platform::CanvasGroup* g = pantallaLlamada.Get()) Tweens::Kill(g);
  if (platform::Text* t = textoNumero.Get()) Tweens::Kill(&t->transform());
  // Sprites are released before the textures they draw from.
  spritesHechos.clear();
  texturasHechas.clear();
}

}  // namespace Fenlora::Telefono
