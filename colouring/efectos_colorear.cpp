// The colouring game's effects: star bursts from controls and fills, and the sparkles over a card.
// They make and destroy their own elements on real time and never take touches.
#include <algorithm>
#include <cmath>

#include "colouring/colorear_juego.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace Fenlora::Colorear {

using platform::Object;
using platform::RectTransform;
using platform::Vec2;

namespace {

// Seconds of unscaled time; Volar uses it both as the age limit and as the divisor of the fade, so
// alpha reaches 0 just as the particle goes.
constexpr float VidaEstrellita = 0.6f;

// One particle of a burst: flies under gravity and fades, then goes.
class Volar : public platform::Component {
 public:
  Vec2 velocidad;
  float edad = 0;

 protected:
  // Ages the particle first and returns right after Destroy, so a dying one is neither moved nor
  // given a negative alpha. At an age of 0.3 the alpha is 0.5.
  void OnUpdate() override {
    const float dt = platform::Time::UnscaledDeltaTime();
    edad += dt;
    if (edad >= VidaEstrellita) {
      Object::Destroy(&object());
      return;
    }
    // Gravity changes the speed before the move. A star thrown straight up at 520 slows to a stop
    // after about 0.58 s, almost its whole life.
    velocidad.y -= 900 * dt;
    auto& r = platform::EnsureRectTransform(object());
    r.SetAnchoredPosition(r.anchoredPosition() + velocidad * dt);
    if (auto* g = GetComponent<platform::Graphic>()) g->SetAlpha(1 - edad / VidaEstrellita);
  }
};

}  // namespace

// Subtracting the rect's centre makes the result relative to the middle of the canvas whatever its
// pivot, which is what Centrar is given in EstrellitasEn. A lost canvas or a failed conversion
// gives {0, 0}, the middle itself.
Vec2 ColorearJuego::PantallaARaiz(Vec2 pantalla) const {
  Object* raiz = canvas.Get();
  if (!raiz) return {};
  RectTransform& r = platform::EnsureRectTransform(*raiz);
  Vec2 local;
  if (!platform::RectUtility::ScreenPointToLocalPoint(r, pantalla, local)) return {};
  return local - r.rect().center();
}

void ColorearJuego::Estrellitas(const Object& alrededor) {
  const RectTransform* r = platform::RectOf(&alrededor);
  if (!r) return;
  const platform::Vec3 mundo = r->TransformPoint(platform::Vec3(r->rect().center()));
  EstrellitasEn(PantallaARaiz(mundo.xy()));  // overlay world units are screen pixels
}

// Does nothing until puntaDura is loaded. The ten stars hang from the canvas, not from the control
// that caused them, and each removes itself through Volar, so no list of them is kept.
void ColorearJuego::EstrellitasEn(Vec2 enRaiz) {
  Object* raiz = canvas.Get();
  if (!puntaDura || !raiz) return;
  for (int i = 0; i < 10; ++i) {
    Object* o = Nuevo("Estrellita", raiz);
    auto* img = o->AddComponent<platform::RawImage>();
    img->SetRaycastTarget(false);
    img->SetTexture(puntaDura);
    img->SetColor(platform::FromColor32(Pintura::Arcoiris(platform::Random::Value())));
    const float lado = platform::Random::Range(22.0f, 40.0f);
    RectTransform& r = platform::EnsureRectTransform(*o);
    Centrar(r, enRaiz.x, enRaiz.y);
    r.SetSizeDelta({lado, lado});
    const float angulo = platform::Random::Range(0.0f, 2 * platform::Pi);
    const float rapidez = platform::Random::Range(260.0f, 520.0f);
    o->AddComponent<Volar>()->velocidad = Vec2{std::cos(angulo), std::sin(angulo)} * rapidez;
  }
}

int ColorearJuego::PulsosEstrella(float vida) {
  return std::max(1, static_cast<int>(std::nearbyint((vida - 0.45f) / 0.18f))) | 1;
}

void ColorearJuego::EstrellasTarjeta(Tarjeta& tarjeta, float duracion) {
  Object* carta = tarjeta.rect.Get();
  if (!carta) return;
  // Drawn once on first use and kept for later cards.
  if (!spriteEstrella) spriteEstrella = TexturasToque::Estrella(96);
  const Vec2 tam = platform::EnsureRectTransform(*carta).rect().size();
  const std::array<platform::Color, 3> tonos = {platform::FromColor32({255, 224, 74, 255}), platform::Color::White(),
                                                platform::FromColor32({143, 216, 255, 255})};
  for (int k = 0; k < 14; ++k) {
    platform::Image* img = Img("Estrellita", carta, spriteEstrella);
    img->SetColor(tonos[static_cast<std::size_t>(k % 3)]);
    RectTransform& r = img->rectTransform();
    Centrar(r, platform::Random::Range(-0.5f, 0.5f) * tam.x * 0.95f,
            platform::Random::Range(-0.5f, 0.5f) * tam.y * 0.95f);
    const float lado = std::min(tam.x, tam.y) * platform::Random::Range(0.11f, 0.2f);
    r.SetSizeDelta({lado, lado});
    // Starts at zero size so that nothing shows during the wait.
    r.SetLocalScale({0, 0, 1});
    const float giro = platform::Random::Range(-30.0f, 30.0f);
    r.SetLocalEulerAngles({0, 0, giro});

    // The wait plus vida stays below duracion: with duracion 2 and a wait of 1, vida falls between
    // 0.6 and 0.9.
    const float espera = platform::Random::Range(0.0f, duracion * 0.55f);
    const float vida = platform::Random::Range(0.6f, 0.9f) * (duracion - espera);
    const int pulsos = PulsosEstrella(vida);
    const platform::Transform* t = &r;
    // The star may already be gone when OnKill runs, so the callback holds a Ref and checks it
    // instead of keeping a plain pointer.
    platform::Ref<Object> yo(&img->object());
    // Insert counts from the start of the sequence, so its times must include espera; the joined
    // turn starts together with the growth.
    platform::Tweens::NewSequence()
        .SetTarget(t)
        .SetRealTime()
        .AppendInterval(espera)
        .Append(platform::Tweens::Scale(r, 1, 0.25f).SetEase(platform::Ease::OutBack))
        .Join(platform::Tweens::RotateZ(r, giro + platform::Random::Range(-90.0f, 90.0f), vida)
                  .SetEase(platform::Ease::Linear))
        .Insert(espera + 0.25f, platform::Tweens::Scale(r, 0.7f, 0.18f).SetLoops(pulsos, platform::LoopKind::Yoyo))
        .Insert(espera + vida - 0.2f, platform::Tweens::Scale(r, 0, 0.2f).SetEase(platform::Ease::InBack))
        .OnKill([yo] {
          if (Object* o = yo.Get()) Object::Destroy(o);
        });
  }
}

}  // namespace Fenlora::Colorear
