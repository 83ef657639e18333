/*
 * Turns song texts into notes and plays one song at a time as a routine that calls alTocarNota for
 * each sounding note. On wake each song button is tied to Elegir, which stops the current song and
 * starts another through Prender. activa, sonando, the button's pulse and the halo change together
 * in Prender and Apagar, so a song should be started and stopped through these.
 */
#include "instruments/cancionero.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "instruments/efectos.h"
#include "instruments/toque_al_pasar.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace Fenlora::Instrumentos {

using platform::Object;
using platform::Tweens;

namespace {

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A whole number with an optional sign, within 32 bits; nothing else.
bool Entero(std::string_view s, std::int32_t& n) {
  // from_chars accepts a minus but no plus, so the plus is removed here; a second sign, as in
  // "+-5", is refused.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) return false;
  }
  if (s.empty()) return false;
  const char* fin = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), fin, n);
  return ec == std::errc() && p == fin;
}

}  // namespace

// "1 3* 0- x" gives key 0 for 1 beat, key 2 for 1.5 beats and a rest of 2 beats; the "x" is
// dropped.
std::vector<Cancionero::Nota> Cancionero::Leer(std::string_view texto) {
  std::vector<Nota> notas;
  std::size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && EsBlanco(texto[i])) ++i;
    std::size_t j = i;
    while (j < texto.size() && !EsBlanco(texto[j])) ++j;
    if (j == i) break;
    std::string_view pieza = texto.substr(i, j - i);
    i = j;
    float tiempos = 1;
    switch (pieza.back()) {
      case '*': tiempos = 1.5f; break;
      case '-': tiempos = 2; break;
      case '/': tiempos = 0.5f; break;
      default: break;
    }
    // No mark stands for 1 beat, so any other length means the last character was a mark. A lone
    // "-" becomes empty here and Entero rejects it.
    if (tiempos != 1) pieza.remove_suffix(1);
    std::int32_t n = 0;
    if (!Entero(pieza, n)) continue;
    // The lowest 32-bit number has no number below it: it stays as it is, still a rest.
    const int tecla = n == std::numeric_limits<std::int32_t>::min() ? n : n - 1;
    notas.push_back({tecla, tiempos});
  }
  return notas;
}

void Cancionero::OnWake() {
  for (std::size_t i = 0; i < canciones.size(); ++i) {
    Object* b = canciones[i].boton.Get();
    if (!b) continue;
    auto* t = b->GetOrAddComponent<ToqueAlPasar>();
    t->soloAlPresionar = true;
    platform::Ref<Cancionero> yo(this);
    // The button keeps the index its song had at wake, so canciones must not be reordered
    // afterwards.
    const int indice = static_cast<int>(i);
    t->alTocar.SubscribeForever([yo, indice] {
      if (Cancionero* c = yo.Get()) c->Elegir(indice);
    });
  }
  if (platform::Image* e = estela.Get()) e->object().SetActive(false);
}

void Cancionero::Elegir(int i) {
  // Apagar sets activa to -1, so the old value is needed to tell a second tap from a change of
  // song.
  const int antes = activa;
  Apagar();
  if (i != antes) {
    Prender(i);
    return;
  }
  if (i >= 0 && i < static_cast<int>(canciones.size()))
    if (Object* b = canciones[static_cast<std::size_t>(i)].boton.Get()) Efectos::Punzar(b->transform(), 0.1f, 0.25f);
}

void Cancionero::Prender(int i) {
  if (i < 0 || i >= static_cast<int>(canciones.size())) return;
  activa = i;
  const Cancion& c = canciones[static_cast<std::size_t>(i)];
  Object* boton = c.boton.Get();
  if (boton) {
    platform::Ref<Object> ref(boton);
    const float p = pulso;
    // The endless pulse starts only when the bounce has ended, since both drive the button's
    // scale.
    Efectos::Rebotar(boton->transform(), [ref, p] {
      if (Object* o = ref.Get()) Efectos::Pulsar(o->transform(), 1.07f, p);
    });
  }
  if (platform::Image* e = estela.Get()) {
    Tweens::Kill(&e->transform());
    if (boton)
      if (platform::RectTransform* rb = platform::RectOf(boton))
        platform::EnsureRectTransform(e->object()).SetAnchoredPosition(rb->anchoredPosition());
    Efectos::Aparecer(e->object(), 1.1f, pulso);
  }
  // The routine owns its parsed notes, so later changes to canciones do not reach a song already
  // playing.
  sonando = StartRoutine(Tocando(Leer(c.notas)));
}

void Cancionero::Apagar() {
  StopRoutine(sonando);
  sonando = {};
  if (activa >= 0 && activa < static_cast<int>(canciones.size())) {
    if (Object* b = canciones[static_cast<std::size_t>(activa)].boton.Get()) {
      // Ends the bounce or the pulse first, or it would work against the return to scale 1.
      Tweens::Kill(&b->transform());
      Tweens::Scale(b->transform(), 1, 0.15f).SetRealTime();
    }
    if (platform::Image* e = estela.Get()) Efectos::Ocultar(e->object());
  }
  activa = -1;
}

platform::Routine Cancionero::Tocando(std::vector<Nota> notas) {
  // Each wait aims at an absolute time, so frame rounding never adds up over a long song.
  double objetivo = platform::Time::RealTime() + 0.2;
  co_await platform::WaitSeconds(0.2);
  if (notas.empty()) co_return;
  for (;;) {
    for (const Nota& n : notas) {
      const float s = pulso * n.tiempos;
      if (n.tecla >= 0 && alTocarNota) alTocarNota(n.tecla, s);
      // At 0.42 s per beat a note of 1.5 beats moves the target by 0.63 s; if a frame ends 0.01 s
      // late, the next wait is 0.01 s shorter.
      objetivo += s;
      co_await platform::WaitSeconds(objetivo - platform::Time::RealTime());
    }
    objetivo += pausaEntreVueltas * pulso;
    co_await platform::WaitSeconds(objetivo - platform::Time::RealTime());
  }
}

void Cancionero::OnDisable() {
  Apagar();
  if (platform::Image* e = estela.Get()) {
    // Apagar may have just started the halo's shrinking; it is cut off here and the halo hidden at
    // once.
    Tweens::Kill(&e->transform());
    e->object().SetActive(false);
  }
}

void Cancionero::OnDestroy() {
  for (const Cancion& c : canciones)
    if (Object* b = c.boton.Get()) Tweens::Kill(&b->transform());
  if (platform::Image* e = estela.Get()) Tweens::Kill(&e->transform());
}

}  // namespace Fenlora::Instrumentos
