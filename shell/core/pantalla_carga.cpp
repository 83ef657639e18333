/*
 * Covers the screen with a growing disc, changes the scene beneath it and shrinks the disc away
 * again. Cambiar creates one overlay object that outlives the scene change, and the Pasar
 * coroutine on it takes the steps in order: build, grow, load, wait, reveal, destroy. The static
 * reference activa marks the running pass, and further requests are dropped while it is alive.
 * Armar builds either a doll or a drawing with stars, and that choice decides which of the two
 * animation methods runs. The overlay's own tweens and the minimum wait use real time, so a paused
 * game clock does not hold them up.
 */
#include "shell/core/pantalla_carga.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/io/templates.h"
#include "platform/ui/ui_tweens.h"
#include "shell/core/diseno.h"
#include "shell/core/ficha_app.h"
#include "shell/core/idioma.h"

namespace Fenlora::UI {
namespace {

namespace UiTweens = platform::UiTweens;
using platform::Ease;
using platform::LoopKind;
using platform::Vec2;
using platform::Vec3;

// Circulo's centre of 255.5 and radius of 254 are worked out for this side, so the three numbers
// change together.
constexpr int LadoCirculo = 512;
constexpr float FundidoContenido = 0.15f;  // seconds of the content's fade in and out

// Resumes once the tween is over (completed or killed).
platform::WaitUntil Fin(platform::Tween t) {
  return platform::WaitUntil([t] { return !t.IsActive(); });
}

// Both anchors meet at the parent's centre, so the size delta is the real size and pos is an
// offset from that centre.
platform::RectTransform& Centrado(platform::Object& obj, Vec2 tamano, Vec2 pos = {}) {
  platform::RectTransform& rt = platform::EnsureRectTransform(obj);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(tamano);
  rt.SetAnchoredPosition(pos);
  return rt;
}

// Anchors on opposite corners with zero offsets make the element follow the parent's size when
// that changes.
void Estirar(platform::RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

std::string Caption() { return Idioma::T("Cargando", "Loading", "Carregando"); }

}  // namespace

bool PantallaCarga::Pasando() { return activa.isAlive(); }

// True from the moment Cambiar starts a pass, even while the disc is still growing, and false once
// the reveal begins, although Pasando stays true until the overlay is destroyed.
bool PantallaCarga::Cubriendo() {
  const PantallaCarga* p = activa.Get();
  return p && !p->revelando;
}

// A call during a running pass is ignored without raising alFallar. Without the template the scene
// is loaded directly, with no overlay, and alFallar is raised if that load does not start.
void PantallaCarga::Cambiar(std::string_view escena, platform::Sprite dibujo, const platform::RectTransform* desde) {
  if (Pasando()) return;
  platform::Object* obj =
      platform::Templates::Find(Plantilla) ? platform::Templates::Instantiate(Plantilla, nullptr) : nullptr;
  if (!obj) {
    platform::LogWarning("[Carga] Falta " + std::string(Plantilla) +
                         " (Fenlora \xE2\x80\xBA Armar ventanas): cambio sin transici\xC3\xB3n.");
    if (!platform::Scenes::Load(escena)) {
      platform::LogError("[Carga] No empez\xC3\xB3 la carga de la escena \"" + std::string(escena) +
                         "\": la escena no cambia.");
      alFallar.Raise(std::string(escena));
    }
    return;
  }
  PantallaCarga* pantalla = obj->GetOrAddComponent<PantallaCarga>();
  obj->SetName(std::string(Plantilla));
  // The coroutine and the disc live on this object; if it went with the old scene, the pass would
  // stop halfway.
  platform::Object::KeepAcrossScenes(obj);
  // Set before the routine starts, so that code run by its first step already finds Pasando true.
  activa = pantalla;
  // Held weakly because Pasar reads the element a frame later, when it may be gone; the disc then
  // grows from the centre.
  platform::Ref<platform::Object> origen(desde ? &desde->object() : nullptr);
  pantalla->StartRoutine(pantalla->Pasar(std::string(escena), std::move(dibujo), origen));
}

// Built on first use and kept in circulo, so later passes skip the loop over 262144 pixels.
const platform::Sprite& PantallaCarga::Circulo() {
  if (circulo) return circulo;
  // Radius 254 around the texture's centre with a one-pixel soft rim; the rest transparent.
  std::vector<platform::Color32> pixeles(static_cast<std::size_t>(LadoCirculo * LadoCirculo));
  for (int y = 0; y < LadoCirculo; ++y) {
    for (int x = 0; x < LadoCirculo; ++x) {
      const float dx = static_cast<float>(x) - 255.5f, dy = static_cast<float>(y) - 255.5f;
      // The alpha is the distance left to radius 254, clamped to 0..1. On row 255, x = 3 is 252.5
      // away and fully opaque, x = 2 is 253.5 away and gets about 0.5 (stored as 127), and x = 1
      // is 254.5 away and gets 0.
      const float alfa = std::clamp(254.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
      pixeles[static_cast<std::size_t>(y) * LadoCirculo + x] = {255, 255, 255,
                                                                static_cast<unsigned char>(alfa * 255.f)};
    }
  }
  platform::TextureOptions opciones;
  opciones.wrap = platform::WrapMode::Clamp;
  opciones.name = "Circulo";
  opciones.alphaOnlyWhenPlain = true;  // white: one byte a pixel on the GPU
  platform::SpriteDef def;
  def.texture = platform::Texture::Create(LadoCirculo, LadoCirculo, pixeles, opciones);
  def.rect = {0, 0, static_cast<float>(LadoCirculo), static_cast<float>(LadoCirculo)};
  def.pivot = {0.5f, 0.5f};
  def.pixelsPerUnit = 100;
  // Img compares this sprite name to draw the disc without a sprite mesh, so both places must keep
  // the same word.
  def.name = "Circulo";
  circulo = platform::Sprite::Create(std::move(def));
  return circulo;
}

// Diameter of a disc centred at c, measured from the canvas centre, that reaches the farthest
// corner. For c = (300, -200) on 1920 x 1080 the corner is 1260 across and 740 up, about 1461
// away, which gives about 2962. The extra 40 adds 20 to the radius, toward the sprite's
// transparent edge and soft rim.
float PantallaCarga::Cubrir(Vec2 c, Vec2 tamano) {
  const float x = std::fabs(c.x) + tamano.x / 2, y = std::fabs(c.y) + tamano.y / 2;
  return 2 * std::sqrt(x * x + y * y) + 40;
}

// The parameters are taken by value because the coroutine goes on after Cambiar has returned and
// its string views may have ended.
platform::Routine PantallaCarga::Pasar(std::string escena, platform::Sprite dibujo,
                                       platform::Ref<platform::Object> desde) {
  Armar(dibujo);
  co_await platform::NextFrame();  // the overlay gets its size at this frame's layout

  platform::RectTransform& rtDisco = disco->rectTransform();
  const Vec2 p = Punto(desde.Get());
  rtDisco.SetAnchoredPosition(p);
  rtDisco.SetSizeDelta({0, 0});
  const float d = Cubrir(p, Tamano());
  co_await Fin(UiTweens::SizeDelta(rtDisco, {d, d}, crecer).SetEase(Ease::InQuad).SetRealTime().SetLink(&object()));

  // Covered: the disc stays over everything while it is centred.
  const float todo = Cubrir({0, 0}, Tamano());
  // Position and size change with no wait between them, so no frame shows the disc moved but still
  // too small. Being centred, it later closes on the middle of the screen instead of on the
  // pressed element.
  rtDisco.SetAnchoredPosition({0, 0});
  rtDisco.SetSizeDelta({todo, todo});
  contenido->object().SetActive(true);
  // Kept in a member so that the reveal can stop it if it is still running.
  aparecer = UiTweens::Fade(*grupoContenido, 1, FundidoContenido).SetRealTime().SetLink(&object());
  if (sonidoCarga) {
    platform::AudioSource* bocina = object().AddComponent<platform::AudioSource>();
    bocina->SetPlayOnWake(false);
    bocina->SetClip(sonidoCarga);
    bocina->Play();
  }
  // rebote is set only by ArmarMuneco, so it tells which of the two contents was built.
  if (rebote)
    AnimarMuneco();
  else
    Animar();

  // Taken before the load, so loading time counts toward the minimum: with minimo at 1.2, a load
  // of 0.5 s leaves 0.7 s to wait.
  const double inicio = platform::Time::RealTime();
  std::shared_ptr<platform::SceneLoad> carga = platform::Scenes::LoadAsync(escena);
  bool cambio = true;
  if (!carga) {
    platform::LogError("[Carga] No empez\xC3\xB3 la carga de la escena \"" + escena + "\": la escena no cambia.");
    cambio = false;
  }
  // done is tested before the use count, so a request that finished and was then released still
  // counts as a change of scene.
  while (carga && !carga->done) {
    // NOTE: the scene service lets go of a request it drops (another load took its place, the
    // engine restarted); such a request will never be done.
    if (carga.use_count() == 1) {
      platform::LogError("[Carga] Se cort\xC3\xB3 la carga de la escena \"" + escena + "\": se destapa sin cambiar.");
      cambio = false;
      break;
    }
    co_await platform::NextFrame();
  }
  if (cambio) {
    // A failed load skips this wait. Epsilon keeps a rounding difference from costing one more
    // frame.
    while (platform::Time::RealTime() - inicio < static_cast<double>(minimo) - platform::Time::Epsilon)
      co_await platform::NextFrame();
    // One more frame under cover for the new scene before the disc starts to open.
    co_await platform::NextFrame();
  }

  revelando = true;
  // After a quick failure the 0.15 s fade in may still be running, and two fades would pull the
  // same alpha in opposite directions.
  aparecer.Kill();
  co_await Fin(UiTweens::Fade(*grupoContenido, 0, FundidoContenido).SetRealTime().SetLink(&object()));

  // Measured again because the canvas may have changed size since it was covered.
  const float ahora = Cubrir({0, 0}, Tamano());
  rtDisco.SetSizeDelta({ahora, ahora});
  co_await Fin(UiTweens::SizeDelta(rtDisco, {0, 0}, encoger).SetEase(Ease::OutQuad).SetRealTime().SetLink(&object()));

  platform::Object::Destroy(&object());  // Pasando reads false from here on
  // Raised after the destroy, so a listener that calls Cambiar at once is not turned away by
  // Pasando. The name comes from the coroutine's own copy, not from the component.
  if (!cambio) alFallar.Raise(escena);
}

// In canvas units after scaling, not screen pixels; it has a usable value only after the first
// layout, which is why Pasar waits a frame before asking.
Vec2 PantallaCarga::Tamano() const { return lienzo->rect().size(); }

// Every canvas of the app is a screen overlay, whose world units are screen pixels, so the
// element's centre goes to the screen without a camera.
Vec2 PantallaCarga::Punto(const platform::Object* desde) const {
  // A null or destroyed element, or one without a rect, gives zero, the canvas centre.
  const platform::RectTransform* rt = desde ? platform::RectOf(desde) : nullptr;
  if (!rt) return {};
  const Vec3 mundo = rt->TransformPoint(Vec3(rt->rect().center()));
  Vec2 local;
  if (!platform::RectUtility::ScreenPointToLocalPoint(*lienzo, platform::RectUtility::WorldToScreenPoint(mundo), local))
    return {};
  // The local point is measured from the canvas pivot, while the disc is placed from the centre.
  // If the pivot were the lower left corner of a 1920 x 1080 canvas, (1200, 700) would become
  // (240, 160).
  return local - lienzo->rect().center();
}

// Images made here ignore the pointer, which leaves input to Bloqueo alone.
platform::Image* PantallaCarga::Img(const char* nombre, platform::Object& padre, const platform::Sprite& sprite) const {
  platform::Object* obj = platform::CreateUiObject(nombre, &padre);
  auto* img = obj->AddComponent<platform::Image>();
  img->SetRaycastTarget(false);
  img->SetSprite(sprite);
  img->SetUseSpriteMesh(sprite && !sprite.hasBorder() && sprite.name() != "Circulo");
  return img;
}

// Wrapping is off so that the caption stays on one line when points are added. Without letra the
// text component keeps its own font.
platform::Text* PantallaCarga::Letrero(const char* nombre, platform::Object& padre, float tamano,
                                       platform::TextAlignment alineado, std::string_view letras) const {
  platform::Object* obj = platform::CreateUiObject(nombre, &padre);
  auto* t = obj->AddComponent<platform::Text>();
  if (letra) t->SetFont(letra);
  t->SetColor(tinta);
  t->SetFontSize(tamano);
  t->SetAlignment(alineado);
  t->SetWrap(false);
  t->SetRaycastTarget(false);
  t->SetText(letras);
  return t;
}

// Siblings are drawn in order of creation: the blocker, then the disc, then the content on top of
// it. lienzo is set first because Tamano and Punto read it.
void PantallaCarga::Armar(const platform::Sprite& dibujo) {
  platform::Object& raiz = object();
  lienzo = &platform::EnsureRectTransform(raiz);
  const Vec2 pantalla = platform::Device::ScreenSize();
  auto* escala = raiz.GetOrAddComponent<platform::CanvasScaler>();
  escala->scaleMode = platform::ScaleMode::ScaleWithScreenSize;
  // Chosen once per pass from the screen's shape: 1080 x 1920 takes the vertical reference, and a
  // square screen the horizontal one.
  escala->referenceResolution = pantalla.y > pantalla.x ? ReferenciaVertical : ReferenciaHorizontal;
  escala->screenMatchMode = platform::ScreenMatchMode::Expand;  // the whole reference area shows
  raiz.GetOrAddComponent<platform::Canvas>()->SetSortOrder(Orden);
  raiz.GetOrAddComponent<platform::GraphicRaycaster>();

  // Invisible but hit by raycasts, so it keeps touches from the scenes below from the start of the
  // pass until the overlay is destroyed.
  platform::Object* bloqueo = platform::CreateUiObject("Bloqueo", &raiz);
  Estirar(platform::EnsureRectTransform(*bloqueo));
  auto* tapa = bloqueo->AddComponent<platform::Image>();
  tapa->SetColor(platform::Color::Clear());
  tapa->SetRaycastTarget(true);

  disco = Img("Circulo", raiz, Circulo());
  Centrado(disco->object(), {0, 0});  // nothing shows before it grows

  platform::Object* cont = platform::CreateUiObject("Contenido", &raiz);
  contenido = &Centrado(*cont, {900, 700});
  grupoContenido = cont->AddComponent<platform::CanvasGroup>();
  grupoContenido->SetAlpha(0);
  grupoContenido->SetBlocksRaycasts(false);

  // The doll takes precedence: when it has a body sprite, the drawing given to Cambiar is not
  // used.
  if (munecoCuerpo) {
    ArmarMuneco();
  } else {
    if (estrellita) {
      constexpr Vec2 donde[4] = {{-250, 160}, {260, 120}, {-200, -60}, {230, -40}};
      for (int i = 0; i < 4; ++i) {
        platform::Image* e = Img("Estrellita", *cont, estrellita);
        e->SetColor(colorEstrellas);
        e->SetPreserveAspect(true);
        const float lado = i % 2 == 0 ? 70.f : 54.f;
        Centrado(e->object(), {lado, lado}, donde[i]);
        estrellas.push_back(e);
      }
    }
    const platform::Sprite& cual = dibujo ? dibujo : FichaApp::Actual().DibujoCarga();
    icono = Img("Dibujo", *cont, cual);
    icono->SetPreserveAspect(true);
    platform::RectTransform& rt = Centrado(icono->object(), {380, 320});
    // The pivot moves to the bottom edge so that Animar's squash and stretch work from the base.
    // The box then spans -90 to 230, and -90 is also the height where each hop lands.
    rt.SetPivot({0.5f, 0});
    rt.SetAnchoredPosition({0, -90});
    icono->SetEnabled(static_cast<bool>(cual));

    texto = Letrero("Texto", *cont, 72, platform::TextAlignment::Center(), Caption());
    Centrado(texto->object(), {800, 110}, {0, -190});
  }
  // Hidden until Pasar has covered the screen, otherwise it would show over the old scene.
  cont->SetActive(false);
}

// Expects contenido from Armar and a body sprite. Arm and body are placed by coordinates counted
// from the frame's top left corner with y downward, hence the changed signs.
void PantallaCarga::ArmarMuneco() {
  Estirar(*contenido);
  platform::Object& cont = contenido->object();

  platform::Object* marco = platform::CreateUiObject("Muneco", &cont);
  rebote = &platform::EnsureRectTransform(*marco);
  rebote->SetAnchors({0.5f, 0.55f}, {0.5f, 0.55f});
  rebote->SetPivot({0.5f, 0});
  rebote->SetSizeDelta(Completo);
  rebote->SetAnchoredPosition({0, 0});

  if (munecoBrazo) {
    brazo = Img("Brazo", *marco, munecoBrazo);  // before the body, which covers its root
    platform::RectTransform& rt = brazo->rectTransform();
    rt.SetAnchors({0, 1}, {0, 1});
    // Puts the pivot on the arm's axis so that it turns there. With a size of (200, 400) and an
    // axis at (50, 100) the pivot is (0.25, 0.75); with BrazoPos at (30, 60) the anchored position
    // is then (80, -160), which leaves the picture's corner at BrazoPos.
    rt.SetPivot({BrazoEje.x / BrazoTam.x, 1 - BrazoEje.y / BrazoTam.y});
    rt.SetSizeDelta(BrazoTam);
    rt.SetAnchoredPosition({BrazoPos.x + BrazoEje.x, -(BrazoPos.y + BrazoEje.y)});
  }
  platform::Image* cuerpo = Img("Cuerpo", *marco, munecoCuerpo);
  platform::RectTransform& rtCuerpo = cuerpo->rectTransform();
  rtCuerpo.SetAnchors({0, 1}, {0, 1});
  rtCuerpo.SetPivot({0, 1});
  rtCuerpo.SetSizeDelta(CuerpoTam);
  rtCuerpo.SetAnchoredPosition({CuerpoPos.x, -CuerpoPos.y});

  texto = Letrero("Texto", cont, 112, platform::TextAlignment::Bottom(), Caption());
  platform::RectTransform& rtTexto = texto->rectTransform();
  rtTexto.SetAnchors({0.5f, 0.13f}, {0.5f, 0.13f});
  rtTexto.SetPivot({0.5f, 0});
  rtTexto.SetSizeDelta({1100, 150});
  rtTexto.SetAnchoredPosition({0, 0});

  // Children of the caption, so they move with it. They share one spot here because their places
  // depend on the caption's width, which AnimarMuneco measures.
  for (int i = 0; i < 3; ++i) {
    platform::Text* punto = Letrero("Punto", texto->object(), 112, platform::TextAlignment::BottomLeft(), ".");
    platform::RectTransform& rt = punto->rectTransform();
    rt.SetAnchors({0.5f, 0}, {0.5f, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({60, 150});
    rt.SetAnchoredPosition({0, 0});
    puntos.push_back(punto);
  }
}

void PantallaCarga::Animar() {
  const platform::Object* duena = &object();
  if (icono) {
    platform::Transform& t = icono->transform();
    platform::RectTransform& rt = icono->rectTransform();
    // One hop lasts 0.64 s: a squash of 0.12, a rise of 60 units in 0.28 and a fall in 0.24. Each
    // Join runs alongside the Append before it.
    platform::Sequence salto = platform::Tweens::NewSequence();
    salto.Append(platform::Tweens::Scale(t, Vec3{1.08f, 0.9f, 1}, 0.12f).SetEase(Ease::OutQuad));
    salto.Append(UiTweens::MoveAnchoredY(rt, -30, 0.28f).SetEase(Ease::OutQuad));
    salto.Join(platform::Tweens::Scale(t, Vec3{0.95f, 1.06f, 1}, 0.28f).SetEase(Ease::OutQuad));
    salto.Join(platform::Tweens::RotateZ(t, 6, 0.28f).SetEase(Ease::OutQuad));
    salto.Append(UiTweens::MoveAnchoredY(rt, -90, 0.24f).SetEase(Ease::InQuad));
    salto.Join(platform::Tweens::Scale(t, Vec3{1, 1, 1}, 0.24f).SetEase(Ease::InQuad));
    salto.Join(platform::Tweens::RotateZ(t, -6, 0.24f).SetEase(Ease::InOutQuad));
    // The transform set as target is the key by which Detener kills this sequence.
    salto.SetLoops(-1).SetRealTime().SetTarget(&t).SetLink(duena);
  }
  for (std::size_t i = 0; i < estrellas.size(); ++i) {
    platform::Transform& t = estrellas[i]->transform();
    t.SetLocalScale({0.4f, 0.4f, 1});
    // The delays of 0, 0.18, 0.36 and 0.54 s keep the four stars from pulsing together.
    platform::Tweens::Scale(t, Vec3{1.1f, 1.1f, 1}, 0.45f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopKind::Yoyo)
        .SetDelay(static_cast<float>(i) * 0.18f)
        .SetRealTime()
        .SetLink(duena);
    // Each loop adds 90 degrees to the last, so a star turns fully in 4.8 s; the linear ease
    // avoids a stop at every quarter.
    platform::Tweens::RotateZ(t, 90, 1.2f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopKind::Incremental)
        .SetRealTime()
        .SetLink(duena);
  }
  if (texto) {
    // The base text is read once; the counter adds 1, 2, 3, then no points, every 0.3 s.
    platform::Text* t = texto;
    // Shared because the callback outlives this method and its copies must advance the same count.
    auto cuenta = std::make_shared<int>(0);
    std::string base = t->text();
    platform::Tweens::Virtual(0, 1, 0.3f, [](float) {})
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .OnStepComplete([t, cuenta, base] {
          *cuenta = (*cuenta + 1) % 4;
          // Built from the base text each time, so points do not pile up: after three the count
          // returns to 0 and the bare caption shows.
          t->SetText(base + std::string(static_cast<std::size_t>(*cuenta), '.'));
        })
        .SetRealTime()
        .SetTarget(t)
        .SetLink(duena);
  }
}

// Needs the canvas already laid out, since its height picks the large or small set of sizes and
// anchors that replace those from ArmarMuneco.
void PantallaCarga::AnimarMuneco() {
  const platform::Object* duena = &object();
  const bool alto = Tamano().y >= AltoGrande;
  const float anclaMuneco = alto ? 0.55f : 0.57f;
  const float s = alto ? 1.15f : 0.85f;
  const float tamano = alto ? 112.f : 96.f;
  const float anclaTexto = alto ? 0.13f : 0.11f;

  rebote->SetAnchors({0.5f, anclaMuneco}, {0.5f, anclaMuneco});
  rebote->SetLocalScale({s, s, 1});
  // The pivot is at the feet, so the doll goes down by half its scaled height. For a frame 800
  // high, s = 1.15 gives -460 and s = 0.85 gives -340.
  const float y0 = -0.5f * s * Completo.y;  // the doll's centre on the anchor
  rebote->SetAnchoredPosition({0, y0});
  UiTweens::MoveAnchoredY(*rebote, y0 + 14, 0.8f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopKind::Yoyo)
      .SetRealTime()
      .SetLink(duena);
  // The targets are multiples of s so that the doll keeps its chosen size, and 0.8 s matches the
  // bobbing so that both stay in step.
  platform::Tweens::Scale(*rebote, Vec3{1.01f * s, 0.99f * s, 1}, 0.8f)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopKind::Yoyo)
      .SetRealTime()
      .SetLink(duena);

  if (brazo) {
    platform::Transform& t = brazo->transform();
    t.SetLocalEulerAngles({0, 0, 14});
    platform::Tweens::RotateZ(t, -18, 0.55f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopKind::Yoyo)
        .SetRealTime()
        .SetLink(duena);
  }

  platform::RectTransform& rtTexto = texto->rectTransform();
  rtTexto.SetAnchors({0.5f, anclaTexto}, {0.5f, anclaTexto});
  texto->SetFontSize(tamano);
  // Measured after the font size is set, since the width depends on it.
  const float w = texto->GetPreferredValues({2000, 300}).x;
  for (std::size_t i = 0; i < puntos.size(); ++i) {
    platform::Text* punto = puntos[i];
    const float fi = static_cast<float>(i);
    punto->SetFontSize(tamano);
    platform::RectTransform& rt = punto->rectTransform();
    // Starts at the caption's right end. With w = 400 and size 112 the points stand at 200, 235.84
    // and 271.68.
    rt.SetAnchoredPosition({w / 2 + tamano * fi * 0.32f, 0});
    punto->SetAlpha(0.35f);
    platform::Sequence salto = platform::Tweens::NewSequence();
    salto.AppendInterval(fi * 0.2f);
    salto.Append(UiTweens::MoveAnchoredY(rt, 26, 0.18f).SetEase(Ease::OutQuad));
    salto.Join(UiTweens::Fade(*punto, 1, 0.18f));
    salto.Append(UiTweens::MoveAnchoredY(rt, 0, 0.18f).SetEase(Ease::InQuad));
    salto.Join(UiTweens::Fade(*punto, 0.35f, 0.18f));
    // Takes back the initial delay so that every point's loop lasts 1.2 s (0.36 of movement plus
    // 0.84); with unequal lengths the 0.2 s stagger would drift.
    salto.AppendInterval(0.84f - fi * 0.2f);
    salto.SetLoops(-1).SetRealTime().SetTarget(punto).SetLink(duena);
  }
}

// The null checks are needed because a pass builds only one of the two contents, and the overlay
// can be destroyed before Armar has run.
void PantallaCarga::Detener() {
  // Tweens die with their objects; these are the ones keyed by a component or the transform.
  platform::Tweens::Kill(&object());
  if (disco) platform::Tweens::Kill(&disco->object());
  if (grupoContenido) platform::Tweens::Kill(grupoContenido);
  if (icono) platform::Tweens::Kill(&icono->transform());
  if (texto) platform::Tweens::Kill(texto);
  if (rebote) platform::Tweens::Kill(static_cast<const platform::Transform*>(rebote));
  if (brazo) platform::Tweens::Kill(&brazo->transform());
  for (platform::Text* p : puntos) platform::Tweens::Kill(p);
  for (platform::Image* e : estrellas) platform::Tweens::Kill(&e->transform());
}

void PantallaCarga::OnDestroy() {
  // Cleared only if it still points here: a new pass started from alFallar may already have put
  // its own overlay in activa.
  if (activa == this) activa.Reset();
  Detener();
}

}  // namespace Fenlora::UI
