/*
 * Builds a photo screen, renders its composition off screen and stores the result as PNGs in the
 * album. ConstruirFoto lays out two trees, a camera canvas that draws into a texture and a visible
 * screen that shows that texture, then activates the screen so that OnWake can join them. Abrir
 * switches the camera on and, if asked, starts the Tomar routine, which hides the sparkles, reads
 * the texture back through CodificarFoto and hands both images to AlbumFotos. Cerrar stops a
 * pending take and switches the camera off; OnDestroy gives up the texture and the canvas.
 */
#include "nail_salon/foto_unas.h"

#include <cstring>

#include "nail_salon/album_fotos.h"
#include "nail_salon/pincel_una.h"
#include "nail_salon/sonidos_unas.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/io/png.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_tweens.h"

namespace Fenlora::Unas {

namespace {

// Read-back pixels (bottom row first) as an upright PNG.
std::optional<std::vector<std::uint8_t>> PngDerecho(const platform::PixelBuffer& px) {
  // The buffer holds one 4-byte element per pixel, so its size must be exactly width times height.
  // A short buffer would make the row copies below read past its end.
  if (px.empty() || px.pixels.size() != static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height))
    return std::nullopt;
  platform::PngImage img{px.width, px.height, {}};
  // Row length in bytes, for the byte-based PNG image; the source offset below counts whole pixels
  // and so uses the width alone.
  const std::size_t fila = static_cast<std::size_t>(px.width) * 4;
  img.rgba.resize(fila * static_cast<std::size_t>(px.height));
  // Flips the rows: with a height of 3, source row 0 lands in row 2, row 1 stays and row 2 lands
  // in row 0.
  for (int y = 0; y < px.height; ++y)
    std::memcpy(img.rgba.data() + static_cast<std::size_t>(px.height - 1 - y) * fila,
                px.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(px.width), fila);
  return platform::EncodePng(img);
}

}  // namespace

// Gives nothing when the full-size picture cannot be read or encoded. A failed thumbnail is
// tolerated: the result then carries an empty mini, and callers must accept that.
std::optional<FotoCodificada> CodificarFoto(const platform::RenderTarget& textura) {
  // ReadPixels and CopyTexture bind their own framebuffers and put the current one back, so the
  // target in use before the capture is in use after it, on failure too.
  if (!textura) return std::nullopt;
  auto grande = PngDerecho(textura.ReadPixels());
  if (!grande) return std::nullopt;
  FotoCodificada foto{std::move(*grande), {}};
  // The thumbnail is scaled on the GPU into a borrowed target, which goes back to the pool whether
  // or not its encoding succeeds.
  platform::RenderTarget mini = platform::RenderTarget::GetTemporary(
      AlbumFotos::AnchoMini, AlbumFotos::AltoMini, {.filter = platform::FilterMode::Bilinear, .stencil = false});
  if (mini) {
    platform::Renderer::CopyTexture(textura.texture(), mini, EscalaMini, DesplazaMini);
    if (auto png = PngDerecho(mini.ReadPixels())) foto.mini = std::move(*png);
    platform::RenderTarget::ReleaseTemporary(mini);
  }
  if (foto.mini.empty()) platform::LogWarning("[Unas] The photo's thumbnail could not be made; saved without it");
  return foto;
}

// ---- the photo screen ----

void FotoUnas::OnWake() {
  // One texture joins the two trees: the camera canvas draws into it and the on-screen view
  // displays it, so the child sees the same composition that gets saved.
  textura = platform::RenderTarget::Create(
      Ancho, Alto, {.filter = platform::FilterMode::Bilinear, .stencil = true, .name = "foto-unas"});
  if (auto* c = camara.Get()) c->SetTarget(textura);
  if (auto* v = vista.Get()) v->SetTexture(textura.texture());
  // The listeners hold a Ref and look it up at each press, so a press after this component is gone
  // does nothing. The callbacks are also read at press time, which lets the owner assign them
  // after the screen has woken.
  platform::Ref<FotoUnas> yo(this);
  if (auto* b = botonOtraVez.Get()) {
    b->onClick().AddListener([yo] {
      if (FotoUnas* f = yo.Get(); f && f->otraVez) f->otraVez();
    });
    b->object().SetActive(false);
  }
  if (auto* b = botonAlbum.Get()) {
    b->onClick().AddListener([yo] {
      // While a photo is being taken the button waits: leaving would cancel it unseen.
      if (FotoUnas* f = yo.Get(); f && !f->Tomando() && f->abrirAlbum) f->abrirAlbum();
    });
  }
}

void FotoUnas::MostrarBrillitos(bool si) {
  for (auto& b : brillitos)
    if (platform::Object* o = b.Get()) o->SetActive(si);
}

// Prepares the screen from any earlier state, then takes a photo only if tomar is true; with false
// it just shows the live composition.
void FotoUnas::Abrir(bool tomar) {
  if (mostrarDisenos) mostrarDisenos();
  if (auto* f = fondoFoto.Get()) {
    platform::Texture t = PincelUna::Aurora(platform::Random::Range(0, 4));
    f->SetTexture(t);
  }
  // Without its texture (no GPU) the camera stays off rather than draw onto the screen.
  if (auto* c = camara.Get()) c->SetEnabled(static_cast<bool>(textura));
  // A take stopped between hiding the sparkles and showing them again leaves them inactive, so
  // they are restored here. The flash below is reset for the same reason: it may have been left
  // half faded.
  MostrarBrillitos(true);
  if (auto* f = flash.Get()) {
    platform::Tweens::Kill(f);
    f->SetColor({1, 1, 1, 0});
  }
  Animar();
  // An earlier take must end before a new one starts, or both would run and save a photo each.
  if (toma_.Running()) StopRoutine(toma_);
  toma_ = {};
  if (tomar) toma_ = StartRoutine(Tomar());
}

void FotoUnas::Animar() {
  // The loops below have no end, so the old ones are killed first; otherwise each opening would
  // add another set to the same transforms.
  DetenerAnimacion();
  for (std::size_t i = 0; i < brillitos.size(); ++i) {
    platform::Object* o = brillitos[i].Get();
    if (!o) continue;
    platform::Transform& t = o->transform();
    t.SetLocalScale({0.3f, 0.3f, 1});
    // Each sparkle starts a quarter of a second after the one before, so they twinkle in turn:
    // index 0 at once, index 3 after 0.75 s.
    platform::Tweens::Scale(t, 1.0f, 0.7f)
        .SetDelay(static_cast<float>(i) * 0.25f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopKind::Yoyo)
        .SetRealTime()
        .SetLink(o);
    platform::Tweens::RotateZ(t, t.localEulerAngles().z + 30, 1.4f)
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1, platform::LoopKind::Yoyo)
        .SetRealTime()
        .SetLink(o);
  }
}

void FotoUnas::DetenerAnimacion() {
  for (auto& b : brillitos)
    if (platform::Object* o = b.Get()) platform::Tweens::Kill(&o->transform());
}

void FotoUnas::Cerrar() {
  // Stopping the routine here keeps a photo from being saved, and fotoGuardada from being called,
  // after the screen has closed.
  if (toma_.Running()) StopRoutine(toma_);
  toma_ = {};
  DetenerAnimacion();
  if (auto* c = camara.Get()) c->SetEnabled(false);
}

// Runs across several frames, and Abrir or Cerrar can stop it at any of its waits. After the last
// wait, the read-back, encoding and saving happen in one go.
platform::Routine FotoUnas::Tomar() {
  co_await platform::WaitSeconds(0.55);
  MostrarBrillitos(false);
  // Two frames: the camera draws the composition without its sparkles before the read-back.
  co_await platform::NextFrame{};
  co_await platform::NextFrame{};
  SonidosUnas::Tocar("camara", 1, 1);
  // The flash belongs to the visible screen and not to the camera canvas, so it does not appear in
  // the photo even though it lights up before the read-back.
  if (auto* f = flash.Get()) {
    platform::Tweens::Kill(f);
    f->SetColor({1, 1, 1, 0.9f});
    platform::UiTweens::Fade(*f, 0, 0.5f).SetRealTime().SetLink(&f->object());
  }
  std::optional<FotoCodificada> foto = CodificarFoto(textura);
  // Done whether or not the encoding worked, so a failed photo does not leave the screen without
  // sparkles.
  MostrarBrillitos(true);
  std::optional<std::string> guardada;
  if (foto)
    guardada = AlbumFotos::Guardar(foto->grande, foto->mini);
  else
    platform::LogWarning("[Unas] The photo could not be read back; nothing was saved");
  // Cleared before the callback, so a handler that calls Cerrar or Abrir does not try to stop the
  // very routine that is calling it.
  toma_ = {};
  // Only a photo on disk is announced: Next then grows and pulses.
  if (guardada && fotoGuardada) fotoGuardada();
}

void FotoUnas::OnDestroy() {
  DetenerAnimacion();
  if (auto* f = flash.Get()) platform::Tweens::Kill(f);
  if (textura) {
    // The camera lets go of the texture before it is released, so it is not left drawing into a
    // freed target.
    if (auto* c = camara.Get()) c->SetTarget({});
    textura.Release();
    textura = {};
  }
  // The camera canvas is created outside the screen's own tree, so destroying the screen would not
  // remove it.
  if (auto* c = camara.Get()) platform::Object::Destroy(&c->object());
}

// ---- the screen built in code ----

namespace {

// Anchors and pivot are both at the middle, so pos is the offset of the object's centre from its
// parent's centre.
platform::RectTransform& Colocar(platform::Object& o, platform::Vec2 pos, platform::Vec2 tam) {
  platform::RectTransform& rt = platform::EnsureRectTransform(o);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(tam);
  rt.SetAnchoredPosition(pos);
  return rt;
}

void Estirar(platform::Object& o) {
  platform::RectTransform& rt = platform::EnsureRectTransform(o);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

// A missing sprite leaves a plain image, so the button still has a 240 x 240 area to press. OnWake
// attaches the actions.
platform::Button* Boton(const char* nombre, platform::Object* padre, const platform::Sprite& s, platform::Vec2 pos) {
  platform::Object* o = platform::CreateUiObject(nombre, padre);
  Colocar(*o, pos, {240, 240});
  auto* img = o->AddComponent<platform::Image>();
  if (s) img->SetSprite(s);
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(true);
  return o->AddComponent<platform::Button>();
}

// Sparkles around the hand, in the photo's units from its centre: (x, y, side, turn).
constexpr float Brillitos[][4] = {{-400, 560, 120, 10}, {380, 620, 150, -15},   {-430, 40, 100, 25},
                                  {420, 120, 130, 0},   {-300, -560, 110, -20}, {330, -520, 140, 15},
                                  {0, 680, 90, 30},     {-120, -700, 100, 5}};

}  // namespace

FotoUnas* ConstruirFoto(platform::Object* pantalla, const ArteFoto& arte) {
  platform::Object* raiz = platform::CreateUiObject("Foto", pantalla);
  Estirar(*raiz);
  raiz->SetActive(false);  // every field set before it wakes

  // The camera: the photo's units are its pixels; it takes no touches.
  platform::Canvas* camara = platform::Canvas::Create({.name = "CamaraFoto",
                                                       .sortOrder = -100,
                                                       .referenceResolution = {FotoUnas::Ancho, FotoUnas::Alto},
                                                       .raycaster = false});
  // Off until Abrir enables it, since it has no target texture before OnWake runs.
  camara->SetEnabled(false);
  platform::Object* fondo = platform::CreateUiObject("FondoFoto", &camara->object());
  Estirar(*fondo);
  auto* fondoFoto = fondo->AddComponent<platform::RawImage>();
  fondoFoto->SetRaycastTarget(false);
  // Made even without a hand picture, because the nails hang from it and take their positions from
  // its centre.
  platform::Object* mano = platform::CreateUiObject("ManoFoto", &camara->object());
  Colocar(*mano, PosManoFoto, arte.tamMano);
  if (arte.mano) {
    auto* img = mano->AddComponent<platform::Image>();
    img->SetSprite(arte.mano);
    img->SetRaycastTarget(false);
  }
  std::vector<platform::Ref<platform::Object>> lugares;
  for (std::size_t i = 0; i < arte.lugares.size(); ++i) {
    const LugarFoto& l = arte.lugares[i];
    platform::Object* u = platform::CreateUiObject("Una-" + std::to_string(i), mano);
    platform::RectTransform& rt = Colocar(*u, l.pos, TamUnaVista);
    rt.SetLocalScale({l.escala, l.escala, 1});
    rt.SetLocalEulerAngles({0, 0, l.giro});
    // The list keeps the order of arte.lugares, so an index means the same nail in both.
    lugares.emplace_back(u);
  }
  std::vector<platform::Ref<platform::Object>> brillitos;
  // The check also guards the modulo below against dividing by zero. Sprites repeat in turn: with
  // three of them, sparkle 4 uses sprite 1.
  if (!arte.destellos.empty()) {
    for (std::size_t i = 0; i < std::size(Brillitos); ++i) {
      const float* b = Brillitos[i];
      platform::Object* o = platform::CreateUiObject("Brillito", &camara->object());
      platform::RectTransform& rt = Colocar(*o, {b[0], b[1]}, {b[2], b[2]});
      rt.SetLocalEulerAngles({0, 0, b[3]});
      auto* img = o->AddComponent<platform::Image>();
      img->SetSprite(arte.destellos[i % arte.destellos.size()]);
      img->SetRaycastTarget(false);
      brillitos.emplace_back(o);
    }
  }

  // On screen: the photo as large as fits above the buttons, the flash over everything.
  platform::Object* vistaObj = platform::CreateUiObject("VistaFoto", raiz);
  // The height follows from the photo's own proportions, so the view does not stretch it.
  Colocar(*vistaObj, {0, 60}, {1000, 1000.0f * FotoUnas::Alto / FotoUnas::Ancho});
  auto* vista = vistaObj->AddComponent<platform::RawImage>();
  vista->SetRaycastTarget(false);
  platform::Button* album = Boton("BotonAlbum", raiz, arte.botonAlbum, {-430, -1080});
  platform::Button* otraVez = Boton("BotonOtraVez", raiz, arte.botonOtraVez, {0, -1080});
  platform::Object* flashObj = platform::CreateUiObject("Flash", raiz);
  Estirar(*flashObj);
  auto* flash = flashObj->AddComponent<platform::Image>();
  flash->SetColor({1, 1, 1, 0});
  // The flash covers the whole screen even while transparent, so it must let touches through to
  // the buttons beneath.
  flash->SetRaycastTarget(false);

  auto* foto = raiz->AddComponent<FotoUnas>();
  foto->camara = camara;
  foto->vista = vista;
  foto->fondoFoto = fondoFoto;
  foto->brillitos = std::move(brillitos);
  foto->lugaresUnas = std::move(lugares);
  foto->flash = flash;
  foto->botonAlbum = album;
  foto->botonOtraVez = otraVez;
  // Waking runs OnWake, which skips any reference that is still null; activating before the
  // assignments would leave the camera without a target and the buttons without actions.
  raiz->SetActive(true);
  return foto;
}

}  // namespace Fenlora::Unas
