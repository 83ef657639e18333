// Incoming calls: the idle countdown, the caller, the ringing call screen with its answer button
// and pulsing rings drawn in code, answering and the missed call.
#include <algorithm>
#include <cmath>

#include "phone/telefono_juego.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "shell/core/idioma.h"

namespace Fenlora::Telefono {

using platform::Object;
using platform::RectTransform;
using platform::Tweens;

// Picks the range by calls already received. Recibir counts the new call first, so the wait set
// during the first call comes from esperaSegunda.
void TelefonoJuego::ProgramarEntrante() {
  const platform::Vec2 par =
      entrantesRecibidas == 0 ? esperaPrimera : (entrantesRecibidas == 1 ? esperaSegunda : esperaSiguientes);
  esperaEntrante = platform::Random::Range(par.x, par.y);
}

void TelefonoJuego::Recibir() {
  ++entrantesRecibidas;
  // Done before the check for an empty list, so the wait is renewed even when there is nobody to
  // call.
  ProgramarEntrante();
  const int n = static_cast<int>(contactos.size());
  if (n == 0) return;
  int indice = platform::Random::Range(0, n);
  // Avoids the same caller twice running. The step is 1 to n - 1, never a full turn: with n 4 and
  // index 2 it gives 3, 0 or 1. A single contact may repeat.
  if (n > 1 && indice == ultimoEntrante) indice = (indice + platform::Random::Range(0, n - 1) + 1) % n;
  ultimoEntrante = indice;
  fase = Fase::Entrante;
  const Contacto& c = contactos[static_cast<std::size_t>(indice)];
  // Points into contactos, so the list must not grow or shrink while the call lasts.
  llamando = &c;
  saludoEntrante = c.saludo;
  AbrirLlamada(Nombre(c), c.foto ? c.foto : fotoDesconocido, c.voz);
  PintarEntrante(true);
  EmpezarPuntos(Idioma::T("Te est\xC3\xA1 llamando", "Incoming call", "Est\xC3\xA1 te ligando"));
  // llamada holds one routine at a time, so the old one is stopped before the ringing takes its
  // place.
  PararLlamada();
  llamada = StartRoutine(Timbrar());
}

platform::Routine TelefonoJuego::Timbrar() {
  if (platform::AudioSource* f = fuenteLlamada.Get(); f && timbreEntrante) {
    f->Stop();
    f->SetClip(timbreEntrante);
    // The ringtone loops on the call source; Contestar has to turn this off again before speech
    // plays there.
    f->SetLoop(true);
    f->SetVolume(1);
    f->Play();
  }
  // One shake a second, the last wait cut to what is left: a timbreMaximo of 2.5 waits 1, 1 and
  // 0.5. The epsilon avoids an extra pass for a rounding remainder.
  for (double pasado = 0; pasado + platform::Time::Epsilon < timbreMaximo; pasado += 1) {
    if (Object* p = personaje.Get()) {
      platform::Transform& t = p->transform();
      // Finishes the previous punch first, so each starts from the resting pose and the tilt does
      // not build up.
      Tweens::Complete(&t);
      Tweens::PunchRotation(t, {0, 0, 6}, 0.5f, {.vibrato = 10, .elasticity = 0.6f}).SetRealTime().SetLink(p);
      Tweens::PunchScale(t, {0.05f, 0.05f, 0.05f}, 0.5f, {.vibrato = 4, .elasticity = 0.5f}).SetRealTime().SetLink(p);
    }
    co_await Esperar(std::min(1.0, timbreMaximo - pasado));
  }
  // This routine is the one llamada refers to. The handle is dropped before Terminar so that
  // ending the call does not act on the routine still running.
  llamada = {};
  Terminar(false, Idioma::T("Llamada perdida", "Missed call", "Chamada perdida"));
}

void TelefonoJuego::Contestar() {
  if (fase != Fase::Entrante) return;
  // Stops Timbrar, which would otherwise run on to its end and report the answered call as missed.
  PararLlamada();
  if (platform::AudioSource* f = fuenteLlamada.Get()) {
    f->Stop();
    f->SetLoop(false);
  }
  if (Object* p = personaje.Get()) {
    // The shake may be halfway; finishing it and zeroing the angles leaves the character upright
    // for the talk.
    Tweens::Complete(&p->transform());
    p->transform().SetLocalEulerAngles({0, 0, 0});
  }
  Sonar(prender);
  PintarEntrante(false);
  llamada = StartRoutine(Contestada(saludoEntrante));
}

// Switches the call screen between ringing and talking. Ringing hides audio and keypad, shows
// answer and moves hang-up to the left. Without an answer button it changes nothing, so the screen
// keeps its normal layout.
void TelefonoJuego::PintarEntrante(bool entrante) {
  platform::Button* contestar = botonContestar.Get();
  if (!contestar) return;
  for (platform::Component* c : std::initializer_list<platform::Component*>{botonAudio.Get(), botonTecladoLlamada.Get(),
                                                                            etiquetaAudio.Get(), etiquetaTeclado.Get()})
    if (c) c->object().SetActive(!entrante);
  contestar->object().SetActive(entrante);
  if (platform::Text* t = etiquetaContestar.Get()) t->object().SetActive(entrante);
  // Positions are worked out from the saved resting place, not the current one, so calling this
  // twice in a row does not push the button further.
  const float corrido = entrante ? -separacionEntrante : 0;
  if (platform::Button* b = botonColgar.Get())
    platform::EnsureRectTransform(b->object()).SetAnchoredPosition(lugarColgar + platform::Vec2{corrido, 0});
  if (platform::Text* t = etiquetaColgar.Get())
    t->rectTransform().SetAnchoredPosition(lugarEtiquetaColgar + platform::Vec2{corrido, 0});
  // The pulse loops without end, so it is killed before the scale is reset; otherwise it would go
  // on overwriting it.
  latido.Kill();
  latido = {};
  contestar->transform().SetLocalScale({1, 1, 1});
  if (entrante)
    latido = Tweens::Scale(contestar->transform(), 1.1f, 0.45f)
                 .SetEase(platform::Ease::InOutSine)
                 .SetLoops(-1, platform::LoopKind::Yoyo)
                 .SetRealTime()
                 .SetLink(&contestar->object());
  PintarAnillos(entrante);
}

void TelefonoJuego::PintarAnillos(bool entrante) {
  latidoAnillos.Kill();
  latidoAnillos = {};
  for (const auto& a : anillos)
    if (platform::Image* img = a.Get()) {
      img->object().SetActive(entrante);
      img->transform().SetLocalScale({1, 1, 1});
    }
  platform::Image* primero = anillos.empty() ? nullptr : anillos.front().Get();
  if (!entrante || !primero || !primero->object().parent()) return;
  Object* padre = primero->object().parent();
  // The last pulse may have stopped at any size up to 1.05; starting again from 1 keeps the swing
  // from shrinking.
  padre->transform().SetLocalScale({1, 1, 1});
  latidoAnillos = Tweens::Scale(padre->transform(), 1.05f, 0.5f)
                      .SetEase(platform::Ease::InOutSine)
                      .SetLoops(-1, platform::LoopKind::Yoyo)
                      .SetRealTime()
                      .SetLink(padre);
}

void TelefonoJuego::ArmarAnillos() {
  for (const auto& a : anillos)
    if (platform::Image* img = a.Get()) {
      const float ancho = img->rectTransform().rect().width;
      // Thickness is a share of the width, so both rings get a line of 14 units: about 8.5 of 512
      // pixels for the ring of 840, about 7.2 for that of 1000. The minimum of 1 avoids dividing
      // by a zero width.
      img->SetSprite(Anillo(512, 14 / std::max(1.0f, ancho)));
      img->SetRaycastTarget(false);
      img->object().SetActive(false);
    }
}

// Pixels are white throughout and the shape is in the alpha alone, so the image's colour tints the
// ring and bilinear filtering brings in no dark fringe.
std::vector<platform::Color32> TelefonoJuego::PixelesAnillo(int tam, float grosor) {
  std::vector<platform::Color32> px(static_cast<std::size_t>(tam) * static_cast<std::size_t>(tam),
                                    platform::Color32{255, 255, 255, 0});
  const float c = (static_cast<float>(tam) - 1) / 2;
  // One pixel short of the half size, which leaves room for the soft edge inside the texture: 255
  // for a tam of 512.
  const float radio = static_cast<float>(tam) / 2 - 1;
  const float grueso = static_cast<float>(tam) * grosor;
  const float adentro = radio - grueso;
  // Alpha is 0 outside the band (radio - grueso - 0.5, radio + 0.5): only the band's spans of
  // each row are worked out, with a pixel of margin so the formula alone decides at the edges.
  const float afuera = radio + 0.5f;
  const float hueco = adentro - 0.5f;
  for (int y = 0; y < tam; ++y) {
    const float dy = static_cast<float>(y) - c;
    const float dy2 = dy * dy;
    if (dy2 >= (afuera + 1) * (afuera + 1)) continue;
    const float xo = std::sqrt(std::max(0.0f, (afuera + 1) * (afuera + 1) - dy2));
    const int x0 = std::max(0, static_cast<int>(std::floor(c - xo)));
    const int x1 = std::min(tam - 1, static_cast<int>(std::ceil(c + xo)));
    int h0 = x1 + 1, h1 = x1;  // the hole's span, skipped
    if (hueco > 1 && dy2 < (hueco - 1) * (hueco - 1)) {
      const float xi = std::sqrt((hueco - 1) * (hueco - 1) - dy2);
      h0 = static_cast<int>(std::ceil(c - xi));
      h1 = static_cast<int>(std::floor(c + xi));
    }
    platform::Color32* fila = px.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(tam);
    for (int x = x0; x <= x1; ++x) {
      if (x == h0) {
        x = h1;
        continue;
      }
      const float dx = static_cast<float>(x) - c;
      const float d = std::sqrt(dx * dx + dy2);
      // Two ramps one pixel wide, one fading the outer edge and one the inner, multiplied. At d
      // equal to radio the outer one gives 0.5, so alpha is 127.5 and rounds to 128.
      const float a = 255 * std::clamp(radio - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - adentro + 0.5f, 0.0f, 1.0f);
      fila[x].a = static_cast<unsigned char>(std::nearbyint(a));  // halves to even
    }
  }
  return px;
}

platform::Sprite TelefonoJuego::Anillo(int tam, float grosor) {
  platform::Texture tex = platform::Texture::Create(tam, tam, PixelesAnillo(tam, grosor),
                                                    {.filter = platform::FilterMode::Bilinear,
                                                     .wrap = platform::WrapMode::Clamp,
                                                     .mipmaps = false,
                                                     .name = "anillo"});
  platform::Sprite s = platform::Sprite::FromTexture(tex, "anillo", 100);
  texturasHechas.push_back(tex);
  spritesHechos.push_back(s);
  return s;
}

void TelefonoJuego::ArmarBotonContestar() {
  platform::Button* colgarBoton = botonColgar.Get();
  platform::Button* llamar = botonLlamar.Get();
  // Needs the hang-up button for the place, the call button for the look and the builder. If one
  // is missing botonContestar stays empty, and PintarEntrante then does nothing.
  if (!colgarBoton || !llamar || !armarBoton) return;
  RectTransform& rColgar = platform::EnsureRectTransform(colgarBoton->object());
  // Saved before anything moves the button; PintarEntrante measures from these two places.
  lugarColgar = rColgar.anchoredPosition();
  if (platform::Text* t = etiquetaColgar.Get()) lugarEtiquetaColgar = t->rectTransform().anchoredPosition();

  Object* copia = armarBoton(colgarBoton->object().parent(), llamar->object());
  if (!copia) return;
  copia->SetName("boton-contestar");
  auto* boton = copia->GetComponent<platform::Button>();
  if (!boton) boton = copia->AddComponent<platform::Button>();
  boton->onClick().RemoveAllListeners();
  RectTransform& r = platform::EnsureRectTransform(*copia);
  // Using anchorMin twice gives a point anchor, so the size delta is the real size and can be
  // taken from the hang-up button's rect however that one is anchored.
  r.SetAnchors(rColgar.anchorMin(), rColgar.anchorMin());
  r.SetPivot({0.5f, 0.5f});
  r.SetSizeDelta({rColgar.rect().width, rColgar.rect().height});
  copia->transform().SetLocalScale({1, 1, 1});
  r.SetAnchoredPosition(lugarColgar + platform::Vec2{separacionEntrante, 0});
  if (auto* img = copia->GetComponent<platform::Image>()) img->SetPreserveAspect(true);
  botonContestar = boton;
  // The subscription is kept with the controller's others, since the handler uses this.
  suscripciones_.push_back(Toque(*boton).alTocar.Subscribe([this] { Contestar(); }));

  if (platform::Text* etiqueta = etiquetaColgar.Get(); etiqueta && armarEtiqueta) {
    if (Object* e = armarEtiqueta(etiqueta->object().parent(), etiqueta->object())) {
      e->SetName("etiqueta-contestar");
      if (auto* t = e->GetComponent<platform::Text>()) {
        t->SetText(Idioma::T("Contestar", "Answer", "Atender"));
        t->rectTransform().SetAnchoredPosition(lugarEtiquetaColgar + platform::Vec2{separacionEntrante, 0});
        etiquetaContestar = t;
      }
    }
  }
  // Leaves the screen in its talking layout, with the new button and label hidden until a call
  // comes in.
  PintarEntrante(false);
}

}  // namespace Fenlora::Telefono
