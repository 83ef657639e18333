#include "shell/home/escena_main.h"

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui.h"
#include "shell/core/diseno.h"
#include "shell/home/acomodar_main.h"
#include "shell/home/copos_cayendo.h"
#include "shell/home/espacio_banner.h"
#include "shell/home/fondo_pantalla.h"
#include "shell/home/icono_app.h"
#include "shell/home/iconos_main.h"
#include "shell/home/menu_main.h"
#include "shell/home/reproductor_musica.h"
#include "shell/ui/imagen_hija.h"
#include "shell/ui/safe_area_fitter.h"

namespace Fenlora::Main {
namespace {

using platform::Object;
using platform::Vec2;

constexpr float AnchoTelefono = UI::AnchoDiseno;

platform::RectTransform& Estirar(Object& obj) {
  platform::RectTransform& rt = platform::EnsureRectTransform(obj);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
  return rt;
}

platform::Image* Imagen(const std::string& nombre, Object* padre, const platform::Sprite& sprite) {
  return UI::ImagenHija(nombre, padre, sprite, {.rebanar = false});
}

// An icon: the touch-catching object with its button, and its picture as the first child.
IconoApp* Icono(const AppDelMenu& app, Object* padre, const platform::Sprite& copo, Object* efectos) {
  Object* obj = platform::CreateUiObject("Icono" + std::string(app.nombre), padre);
  platform::EnsureRectTransform(*obj).SetSizeDelta({AcomodarMain::Icono, AcomodarMain::Icono});
  auto* icono = obj->AddComponent<IconoApp>();
  platform::Image* dibujo = Imagen("Dibujo", obj, platform::Resources::LoadSprite(app.dibujo));
  Estirar(dibujo->object());
  dibujo->SetPreserveAspect(true);
  dibujo->SetRaycastTarget(true);  // the picture is the icon's touch area
  icono->escena = std::string(app.escena);
  icono->dibujo = &dibujo->object();
  icono->copo = copo;
  icono->capaEfectos = efectos;
  return icono;
}

}  // namespace

void AdelantarMain() {
  FondoPantalla::Adelantar();
  platform::Resources::DecodeAhead(SpriteCopo);
  platform::Resources::DecodeAhead(ClipNota);
  platform::Resources::DecodeAhead(ClipFinal);
  AdelantarReproductor();
}

void ConstruirMain() {
  // Started already when the app prefetched the scene; if not, it all decodes on worker threads
  // while the screen is built.
  AdelantarMain();
  const platform::Sprite copo = platform::Resources::LoadSprite(SpriteCopo);

  // Portrait: 1242 units wide whatever the phone. A window wider than tall (a desktop) gets the
  // loading screen's landscape reference, so the phone-shaped column below fits its height.
  platform::Canvas* lienzo = platform::Canvas::Create({.name = "Lienzo",
                                                       .referenceResolution = UI::ReferenciaVertical,
                                                       .landscapeReferenceResolution = UI::ReferenciaHorizontal});
  Object* raiz = &lienzo->object();
  // Held inactive while it is put together, so that every component wakes with its fields set
  // (a scene builder holds wakes anyway; this also serves tools that build outside one).
  raiz->SetActive(false);

  // The wallpaper covers the screen, keeping its aspect.
  Object* fondo = platform::CreateUiObject("Fondo", raiz);
  Estirar(*fondo);
  fondo->AddComponent<FondoPantalla>();
  fondo->GetComponent<platform::Image>()->SetRaycastTarget(false);
  fondo->GetComponent<platform::AspectRatioFitter>()->SetAspectMode(
      platform::AspectRatioFitter::AspectMode::EnvelopeParent);
  fondo->GetComponent<platform::AspectRatioFitter>()->SetAspectRatio(UI::AnchoDiseno / UI::AltoDiseno);

  Object* nieve = platform::CreateUiObject("Nieve", raiz);
  Estirar(*nieve);
  nieve->AddComponent<CoposCayendo>()->copo = copo;

  // The phone's screen: the whole canvas in portrait, a centred column in a landscape window.
  Object* telefono = platform::CreateUiObject("Telefono", raiz);
  platform::RectTransform& rtTelefono = platform::EnsureRectTransform(*telefono);
  rtTelefono.SetAnchors({0.5f, 0}, {0.5f, 1});
  rtTelefono.SetSizeDelta({AnchoTelefono, 0});
  rtTelefono.SetAnchoredPosition({0, 0});

  Object* zona = platform::CreateUiObject("ZonaSegura", telefono);
  Estirar(*zona);
  zona->AddComponent<UI::SafeAreaFitter>();
  Object* inicio = platform::CreateUiObject("Inicio", zona);
  Estirar(*inicio);
  inicio->AddComponent<EspacioBanner>();
  auto* acomodar = inicio->AddComponent<AcomodarMain>();

  // The effects layer sits above the whole phone; it is made now so icons can point at it and
  // moved to the end below.
  Object* efectos = platform::CreateUiObject("Efectos", telefono);
  Estirar(*efectos);

  std::array<platform::Ref<Object>, 9> apps;
  std::vector<platform::Ref<Object>> entrada;
  for (std::size_t i = 0; i < AppsDelMenu.size(); ++i) {
    IconoApp* icono = Icono(AppsDelMenu[i], inicio, copo, efectos);
    apps[i] = &icono->object();
    entrada.emplace_back(&icono->object());
  }

  platform::Image* dock = Imagen("Dock", inicio, platform::Resources::LoadSprite(SpriteDock));
  dock->SetType(platform::Image::Type::Sliced);
  std::array<platform::Ref<Object>, 3> appsDock;
  std::array<IconoApp*, 3> iconosDock{};
  for (std::size_t i = 0; i < AppsDelDock.size(); ++i) {
    iconosDock[i] = Icono(AppsDelDock[i], &dock->object(), copo, efectos);
    appsDock[i] = &iconosDock[i]->object();
    entrada.emplace_back(&iconosDock[i]->object());
  }

  platform::Image* escarcha = Imagen("Escarcha", inicio, platform::Resources::LoadSprite(SpriteEscarcha));
  escarcha->SetPreserveAspect(true);
  escarcha->SetNativeSize();
  platform::EnsureRectTransform(escarcha->object()).SetPivot({0, 0.5f});
  acomodar->Conectar(apps, dock, appsDock, &escarcha->object());

  efectos->SetAsLastSibling();

  ReproductorMusica* reproductor = ArmarReproductor(telefono);

  Object* main = Object::Create(std::string(Escenas::Main));
  main->SetActive(false);
  auto* notas = main->AddComponent<platform::AudioSource>();
  notas->SetPlayOnWake(false);
  auto* iconos = main->AddComponent<IconosMain>();
  iconos->iconos = std::move(entrada);
  iconos->fuente = notas;
  iconos->sonidoIcono = platform::Resources::LoadClip(ClipNota);
  iconos->sonidoFinal = platform::Resources::LoadClip(ClipFinal);
  auto* menu = main->AddComponent<MenuMain>();
  menu->Conectar(iconosDock[1], iconosDock[2],
                 reproductor ? reproductor->GetComponent<platform::AudioSource>() : nullptr, reproductor);

  raiz->SetActive(true);
  main->SetActive(true);
}

}  // namespace Fenlora::Main
