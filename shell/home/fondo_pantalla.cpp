/*
 * Stores which wallpaper is chosen, loads and unloads the pictures, and shows the choice with a
 * cross-fade. Cambiar saves the number and raises alCambiar; an enabled component answers in
 * AlCambiar by fading a temporary image in over the background, and Terminar hands that picture to
 * the background and drops the old one. Unloading works by texture, so sprites are compared by
 * texture before one is let go. The settings window reaches the same static functions through an
 * adapter.
 */
#include "shell/home/fondo_pantalla.h"

#include <climits>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/asset_pack.h"
#include "platform/io/preferences.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "shell/settings/ventana_configuracion.h"

namespace Fenlora::Main {
namespace {

// Expects a number from 1 to Cuantos() and does not check it; callers do that first.
std::string Ruta(int numero) {
  return std::string(FondoPantalla::Carpeta) +
         std::string(FondoPantalla::Archivos[static_cast<std::size_t>(numero - 1)]);
}

// A wallpaper covers the screen and nothing writes it: a window keeps it at the size its largest
// screen draws it, not at the file's.
std::string RutaMarcada(int numero) {
  std::string ruta = Ruta(numero);
  platform::Resources::MarkScreenPicture(ruta);
  return ruta;
}

// Two different sprites cut from one texture count as the same, because unloading either would
// drop the texture of both. An empty sprite matches nothing.
bool MismaTextura(const platform::Sprite& a, const platform::Sprite& b) {
  return a && b && (a == b || a.texture() == b.texture());
}

// Whether the store entry at path is cut from the texture of that name.
bool UsaTextura(std::string_view path, const std::string& textura) {
  if (auto s = platform::AssetPack::Sprite(path)) return s->texture == textura;
  if (auto a = platform::AssetPack::Atlas(path)) return a->texture == textura;
  return false;
}

}  // namespace

int FondoPantalla::Actual() {
  if (!platform::Preferences::HasKey(Clave)) return PorDefecto;
  const int guardado = platform::Preferences::GetInt(Clave, 0);
  return guardado >= 1 && guardado <= Cuantos() ? guardado : PorDefecto;
}

void FondoPantalla::Cambiar(int numero) {
  // Actual() reads as the default when nothing is stored, so choosing 6 on a first run stores
  // nothing and raises no event.
  if (numero <= 0 || numero > Cuantos() || numero == Actual()) return;
  platform::Preferences::SetInt(Clave, numero);
  // A failed save is logged by the preferences; the choice still holds for this run.
  (void)platform::Preferences::Save();
  // Raised after the number is stored, so a listener that calls Actual() already gets the new
  // choice.
  alCambiar.Raise(numero);
}

platform::Sprite FondoPantalla::Cargar(int numero) {
  if (numero <= 0 || numero > Cuantos()) return {};
  const std::string ruta = RutaMarcada(numero);
  platform::Sprite dibujo;
  // Probing the index first keeps the store from warning twice about one missing picture.
  if (platform::AssetPack::Sprite(ruta)) {
    dibujo = platform::Resources::LoadSprite(ruta);
  } else if (platform::AssetPack::Atlas(ruta)) {
    // The picture may be packed as an atlas instead of a single sprite; its first sprite is then
    // the wallpaper.
    platform::Atlas todos = platform::Resources::LoadAtlas(ruta);
    if (!todos.sprites.empty()) dibujo = todos.sprites.front();
  }
  if (!dibujo) platform::LogWarning("[Fondo] No está " + ruta + ".");
  return dibujo;
}

void FondoPantalla::Adelantar() { platform::Resources::DecodeAhead(RutaMarcada(Actual())); }

void FondoPantalla::Descargar(const platform::Sprite& dibujo) {
  if (!dibujo || !dibujo.texture()) return;
  const std::string textura = dibujo.texture().name();
  if (textura.empty()) return;
  // The store may hold entries under several names for one texture, so each wallpaper or thumbnail
  // entry cut from it is unloaded before the texture itself.
  for (int n = 1; n <= Cuantos(); ++n)
    if (UsaTextura(Ruta(n), textura)) platform::Resources::Unload(Ruta(n));
  if (UsaTextura(AtlasMiniaturas, textura)) platform::Resources::Unload(AtlasMiniaturas);
  platform::Resources::Unload(textura);
}

std::optional<std::vector<platform::Sprite>> FondoPantalla::CargarMiniaturas() {
  platform::Atlas atlas;
  if (platform::AssetPack::Atlas(AtlasMiniaturas)) atlas = platform::Resources::LoadAtlas(AtlasMiniaturas);
  std::vector<platform::Sprite> huecos(static_cast<std::size_t>(Cuantos()));
  for (const platform::Sprite& s : atlas.sprites) {
    // The number in the sprite's name picks the slot, so the order inside the atlas does not
    // matter. Numbers outside the range are skipped, and of two sprites with the same number the
    // later one stays.
    const int n = NumeroDeMiniatura(s.name());
    if (n >= 1 && n <= Cuantos()) huecos[static_cast<std::size_t>(n - 1)] = s;
  }
  for (std::size_t i = 0; i < huecos.size(); ++i) {
    if (huecos[i]) continue;
    platform::LogWarning("[Fondo] Falta la miniatura " + std::to_string(i + 1) + " en " + std::string(AtlasMiniaturas) +
                         ": no sale la sección de fondos.");
    // One missing thumbnail rejects the whole set. Descargar works by texture, so passing the
    // first sprite is enough to release the atlas.
    if (!atlas.sprites.empty()) Descargar(atlas.sprites.front());
    return std::nullopt;
  }
  miniaturasCargadas = huecos;
  return huecos;
}

void FondoPantalla::DescargarMiniaturas() {
  if (!miniaturasCargadas) return;
  if (!miniaturasCargadas->empty()) Descargar(miniaturasCargadas->front());
  miniaturasCargadas.reset();
}

int FondoPantalla::NumeroDeMiniatura(std::string_view nombre) {
  constexpr std::string_view marca = "miniatura-";
  const std::size_t donde = nombre.find(marca);
  if (donde == std::string_view::npos) return 0;
  long long numero = 0;
  for (std::size_t i = donde + marca.size(); i < nombre.size() && nombre[i] >= '0' && nombre[i] <= '9'; ++i) {
    numero = numero * 10 + (nombre[i] - '0');
    // Clamping after each digit keeps the next multiplication by ten well inside long long.
    // "miniatura-12b" gives 12, and a mark with no digits after it gives 0.
    if (numero > INT_MAX) numero = INT_MAX;
  }
  return static_cast<int>(numero);
}

void FondoPantalla::DarselosAConfiguracion() {
  Config::VentanaConfiguracion::Fondos = std::make_shared<FondosParaConfiguracion>();
}

void FondoPantalla::Poner(platform::Image* img, platform::AspectRatioFitter* fitter, const platform::Sprite& dibujo) {
  if (!dibujo || !img) return;
  img->SetSprite(dibujo);
  // A window wider than the app's screen shows the wallpaper beside it too, on every screen.
  platform::Renderer::SetBackdrop(dibujo);
  img->SetColor(platform::Color::White());
  const platform::Rect& r = dibujo.rect();
  // The height check avoids dividing by zero for an empty rectangle; the fitter then keeps its
  // earlier ratio.
  if (fitter && r.height > 0) fitter->SetAspectRatio(r.width / r.height);
}

void FondoPantalla::OnWake() {
  imagen = GetComponent<platform::Image>();
  ajuste = GetComponent<platform::AspectRatioFitter>();
  Poner(imagen.Get(), ajuste.Get(), Cargar(Actual()));
  // Read back from the image instead of from Cargar: when loading failed, Poner changed nothing
  // and puesto must record what the image really holds.
  if (platform::Image* img = imagen.Get()) puesto = img->sprite();
}

void FondoPantalla::OnEnable() {
  suscripcion_ = alCambiar.Subscribe([this](int numero) { AlCambiar(numero); });
}

void FondoPantalla::OnDisable() {
  suscripcion_.Reset();
  // A hidden background does not keep a fade running: it ends on the incoming picture.
  Terminar();
}

void FondoPantalla::AlCambiar(int numero) {
  // Loaded before anything is touched, so a missing picture leaves the current wallpaper and a
  // running fade as they are.
  platform::Sprite dibujo = Cargar(numero);
  if (!dibujo) return;
  // A fade still running is completed first, so there is at most one incoming image. The new
  // sprite is passed along to keep its texture from being unloaded on the way.
  Terminar(dibujo);
  platform::Image* img = imagen.Get();
  if (!img) return;
  platform::Object* padre = object().parent();
  platform::Object* obj = platform::CreateUiObject("FondoNuevo", padre);
  // Placed right after the background among its siblings, so it draws over the old wallpaper but
  // below the siblings that follow, such as the snow.
  if (padre) obj->SetSiblingIndex(object().siblingIndex() + 1);
  auto* encima = obj->AddComponent<platform::Image>();
  encima->SetRaycastTarget(false);
  auto* fitter = obj->AddComponent<platform::AspectRatioFitter>();
  fitter->SetAspectMode(platform::AspectRatioFitter::AspectMode::EnvelopeParent);
  Poner(encima, fitter, dibujo);
  encima->SetAlpha(0);
  nueva = encima;
  entrando = dibujo;
  // The callback goes through a Ref because the component may be gone by the time the fade ends.
  platform::Ref<FondoPantalla> yo(this);
  fade_ = platform::UiTweens::Fade(*encima, 1, fundido).SetRealTime().SetLink(obj).OnComplete([yo] {
    if (FondoPantalla* f = yo.Get()) f->Terminar();
  });
}

void FondoPantalla::Terminar() { Terminar({}); }

// Also reached from the fade's own completion, with an empty siguiente. The background takes the
// incoming sprite before the temporary image is destroyed, so no frame lacks a wallpaper.
void FondoPantalla::Terminar(const platform::Sprite& siguiente) {
  platform::Image* encima = nueva.Get();
  if (!encima) return;
  fade_.Kill();
  platform::Tweens::Kill(static_cast<const platform::HandleOwner*>(encima));
  Poner(imagen.Get(), ajuste.Get(), entrando);
  // The old sprite is kept aside until the state has moved on. With 1 shown, 2 fading in and 1
  // chosen again, puesto becomes 2 and antes is 1, which matches siguiente and stays loaded.
  const platform::Sprite antes = puesto;
  puesto = entrando;
  entrando = {};
  platform::Object::Destroy(&encima->object());
  nueva.Reset();
  // A->B->A inside one fade: the sprite about to fade in again must stay in the store.
  if (antes && !MismaTextura(antes, puesto) && !MismaTextura(antes, siguiente)) Descargar(antes);
}

void FondoPantalla::OnDestroy() {
  fade_.Kill();
  // The incoming picture is a sibling: it would stay half faded without its background.
  if (platform::Image* encima = nueva.Get()) platform::Object::Destroy(&encima->object());
  Descargar(puesto);
  // When both sprites share a texture, the call above has already released it.
  if (entrando && !MismaTextura(entrando, puesto)) Descargar(entrando);
}

}  // namespace Fenlora::Main
