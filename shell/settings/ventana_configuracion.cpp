/*
 * Builds, shows and closes the settings window, with the languages, the music switch and, in
 * portrait with thumbnails loaded, the wallpapers. Abrir finds the registered template, keeps the
 * window in abierta and calls Empezar, which sets up the canvas, lets Armar create the controls,
 * subscribes to language and music changes and paints. Choosing a language or tapping the switch
 * only changes the shared setting, and the change event repaints; a wallpaper choice repaints
 * directly. Cerrar fades the window out and then destroys it, and OnDestroy releases what it held.
 */
#include "shell/settings/ventana_configuracion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/io/templates.h"
#include "platform/resources/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_tweens.h"
#include "shell/ads/anuncios.h"
#include "shell/core/idioma.h"
#include "shell/core/musica_global.h"
#include "shell/ui/formas_una.h"
#include "shell/ui/imagen_hija.h"
#include "shell/ui/safe_area_fitter.h"
#include "shell/ui/sonido_boton.h"
#include "shell/ui/ui_vertical_gradient.h"

namespace Fenlora::Config {
namespace {

using platform::Object;
using platform::RectTransform;
using platform::Vec2;

constexpr float SegundosAbrir = 0.28f, SegundosAparecer = 0.2f, SegundosCerrar = 0.18f, SegundosInterruptor = 0.18f;
constexpr float EscalaCerrada = 0.85f;
// Distance of the knob's centre from the middle of the switch. The knob is 96 wide in a track of
// 260, so at 65 its edge reaches 113 of the 130 available and 17 stay free.
constexpr float PerillaX = 65;

RectTransform& Rect(Object* obj) { return platform::EnsureRectTransform(*obj); }

// Anchored at a point of the parent, pivot at the centre, placed from the anchor.
void Arriba(RectTransform& rt, Vec2 ancla, std::optional<Vec2> tamano, Vec2 posicion) {
  rt.SetAnchors(ancla, ancla);
  rt.SetPivot({0.5f, 0.5f});
  if (tamano) rt.SetSizeDelta(*tamano);
  rt.SetAnchoredPosition(posicion);
}

void Estirar(RectTransform& rt) {
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

void Centro(RectTransform& rt, Vec2 tamano, Vec2 posicion) { Arriba(rt, {0.5f, 0.5f}, tamano, posicion); }

// Insets from the parent's edges of a stretched rectangle.
void Margenes(RectTransform& rt, float izquierda, float derecha, float arriba, float abajo) {
  rt.SetOffsetMin({izquierda, abajo});
  // The upper right offset is measured from the parent's upper right corner, where inwards is
  // negative, hence the changed signs.
  rt.SetOffsetMax({-derecha, -arriba});
}

platform::Image* Img(Object* padre, std::string nombre, const platform::Sprite& dibujo) {
  return UI::ImagenHija(std::move(nombre), padre, dibujo);
}

// Every button of the window is made here, so each gets the same tap sound and punch before its
// own action. The caller still has to place it, because only the size is set.
platform::Image* Boton(Object* padre, std::string nombre, const platform::Sprite& dibujo, Vec2 tamano,
                       std::function<void()> accion) {
  platform::Image* img = Img(padre, std::move(nombre), dibujo);
  img->SetRaycastTarget(true);
  // Sliced art can stretch to any size without spoiling its corners; other art keeps its
  // proportions inside the given size.
  if (img->type() != platform::Image::Type::Sliced) img->SetPreserveAspect(true);
  Rect(&img->object()).SetSizeDelta(tamano);
  auto* boton = img->object().AddComponent<platform::Button>();
  platform::Ref<Object> obj(&img->object());
  boton->onClick().AddListener([obj, accion = std::move(accion)] {
    Object* o = obj.Get();
    if (!o) return;
    UI::SonidoBoton::Tocar(0.8f);
    // A quick second tap first finishes the punch still running, so that the new one starts from
    // the resting scale and not from a half-shrunk one.
    platform::Tweens::Complete(&o->transform());
    platform::Tweens::PunchScale(o->transform(), {-0.06f, -0.06f, -0.06f}, 0.2f, {.vibrato = 6, .elasticity = 0.5f})
        .SetRealTime();
    if (accion) accion();
  });
  return img;
}

}  // namespace

// The template: only the window component with its art; everything else is built in code.
platform::Object* ConstruirPlantilla(platform::Object* padre) {
  platform::Object* obj = platform::CreateUiObject(std::string(VentanaConfiguracion::Plantilla), padre);
  auto* v = obj->AddComponent<VentanaConfiguracion>();
  v->redondo = platform::Resources::LoadSprite("Configuracion/redondo");
  // Without its art the window still has round corners.
  if (!v->redondo) v->redondo = Unas::FormasUna::Redondo();
  v->cerrarCirculo = platform::Resources::LoadSprite("Configuracion/cerrar-circulo");
  v->palomita = platform::Resources::LoadSprite("Configuracion/palomita");
  v->botonBlanco = platform::Resources::LoadSprite("Configuracion/boton-blanco");
  return obj;
}

// Each language is named in itself, whatever the current one is, so that a player can find their
// own. Any value other than the two tested gives English.
std::string_view VentanaConfiguracion::NombreDe(Lengua lengua) {
  if (lengua == Lengua::Espanol) return "Español";
  if (lengua == Lengua::Portugues) return "Português";
  return "English";
}

// At most one window exists: abierta stays set until OnDestroy, so a tap during the closing
// animation opens nothing. When no template can be built it stays empty, and a later tap tries
// again.
void VentanaConfiguracion::Abrir() {
  if (abierta) return;
  std::optional<platform::Templates::Builder> plantilla = platform::Templates::Find(Plantilla);
  Object* obj = plantilla ? (*plantilla)(nullptr) : nullptr;
  if (!obj) {
    platform::LogWarning("[Configuracion] Falta " + std::string(Plantilla) + " (Fenlora › Armar ventanas).");
    return;
  }
  auto* ventana = obj->GetComponent<VentanaConfiguracion>();
  if (!ventana) ventana = obj->AddComponent<VentanaConfiguracion>();
  obj->SetName(std::string(Plantilla));
  abierta = ventana;
  ventana->Empezar();
}

void VentanaConfiguracion::Empezar() {
  // Must be set before the canvas reference and Armar, which both choose their measures by it. A
  // square screen counts as horizontal.
  vertical = platform::Device::ScreenHeight() > platform::Device::ScreenWidth();
  Rect(&object());  // the canvas drives it from the screen
  lienzo = &object();
  auto* escala = object().GetOrAddComponent<platform::CanvasScaler>();
  escala->scaleMode = platform::ScaleMode::ScaleWithScreenSize;
  escala->referenceResolution = vertical ? ReferenciaVertical : ReferenciaHorizontal;
  escala->screenMatchMode = platform::ScreenMatchMode::Expand;  // the whole reference area fits
  auto* canvas = object().GetOrAddComponent<platform::Canvas>();
  canvas->SetSortOrder(OrdenLienzo);
  object().GetOrAddComponent<platform::GraphicRaycaster>();

  // Creates grupo and panel, which the opening animation below uses without checking them.
  Armar();

  alIdioma_ = Idioma::alCambiar.Subscribe([this] { Pintar(); });
  // A change of the music setting slides the knob, while the first paint below puts it in place at
  // once.
  alMusica_ = MusicaGlobal::alCambiar.Subscribe([this](bool) { PintarMusica(true); });
  // Paired with the call in OnDestroy that passes false, made only by the window registered in
  // abierta.
  Anuncios::BannerTapado(true);

  Pintar();
  PintarMusica(false);

  // The window starts transparent and at 0.85 of its size. The fade takes 0.2 s and the growth
  // 0.28 s, going slightly past full size before it settles.
  grupo->SetAlpha(0);
  platform::UiTweens::Fade(*grupo, 1, SegundosAparecer).SetRealTime();
  RectTransform& rtPanel = Rect(panel.Get());
  rtPanel.SetLocalScale({EscalaCerrada, EscalaCerrada, EscalaCerrada});
  platform::Tweens::Scale(rtPanel, 1, SegundosAbrir).SetEase(platform::Ease::OutBack).SetRealTime();
}

// Creates the whole tree from back to front: backdrop, safe area, panel, then the panel's
// contents. The panel's height depends on what goes in it, so the thumbnails are loaded and the
// rows computed first. Most contents hang from the panel's top edge, so their y values are
// negative and grow downwards.
void VentanaConfiguracion::Armar() {
  // Kept as a float so that halving it below does not round: two languages side by side sit at
  // -225 and 225.
  const float L = static_cast<float>(Idioma::Disponibles().size());

  Object* capa = platform::CreateUiObject("Capa", &object());
  Estirar(Rect(capa));
  grupo = capa->AddComponent<platform::CanvasGroup>();

  // Catches every touch so that nothing below can be touched; a tap on it does nothing.
  platform::Image* fondo = Img(capa, "Fondo", {});
  Estirar(Rect(&fondo->object()));
  fondo->SetColor({0, 0, 0, 0.55f});
  fondo->SetRaycastTarget(true);

  Object* zona = platform::CreateUiObject("ZonaSegura", capa);
  Estirar(Rect(zona));
  zona->AddComponent<UI::SafeAreaFitter>();

  std::optional<std::vector<platform::Sprite>> cargadas;
  if (Fondos) {
    if (vertical) {
      cargadas = Fondos->CargarMiniaturas();
      // Decides the panel's height, whether the wallpaper section is built and whether OnDestroy
      // unloads the thumbnails. It is set only in portrait, with at least one thumbnail loaded.
      conMiniaturas = cargadas && !cargadas->empty();
    } else {
      platform::LogWarning(
          "[Configuracion] Los fondos de pantalla solo están diseñados en vertical: en horizontal no salen.");
    }
  }

  // In portrait the switch goes 260 below the last language. With three languages their rows are
  // at -460, -660 and -860, which puts the switch at -1120.
  const float yMusica = vertical ? -460 - 200 * (L - 1) - 260 : -650;
  const float yTituloFondo = yMusica - FondosDebajoDeMusica;
  // Rows are placed by the centre of their frames, so half a frame is added to the distance below
  // the title.
  const float yPrimeraFila = yTituloFondo - PrimeraFilaDebajo - MedidaMarco.y / 2;

  Vec2 tamano;
  if (conMiniaturas) {
    const int t = static_cast<int>(cargadas->size());
    // Index of the last row of three, counted from 0. Subtracting 1 first keeps a full row from
    // adding an empty one: 6 thumbnails give 1, and 7 give 2.
    const int ultimaFila = (t - 1) / 3;
    const float yUltima = yPrimeraFila - PasoMiniaturaY * static_cast<float>(ultimaFila);
    // Depth of the last row's centre, plus the lower half of its frame, plus the bottom margin.
    tamano = {1060, MedidaMarco.y / 2 + std::fabs(yUltima) + MargenAbajo};
  } else {
    // Without wallpapers the portrait panel ends 180 below the switch's centre: with three
    // languages, 180 + 1120 = 1300 high.
    tamano = vertical ? Vec2{1060, 180 + std::fabs(yMusica)} : Vec2{1500, 820};
  }

  platform::Image* imgPanel = Img(zona, "Panel", redondo);
  imgPanel->SetRaycastTarget(true);
  auto* gradiente = imgPanel->object().AddComponent<UI::UIVerticalGradient>();
  gradiente->SetTop(AzulArriba);
  gradiente->SetBottom(MoradoAbajo);
  RectTransform& rtPanel = Rect(&imgPanel->object());
  Centro(rtPanel, tamano, {0, 0});
  panel = &imgPanel->object();
  Object* p = &imgPanel->object();

  // The button actions hold this reference instead of a bare pointer, so a click that comes after
  // the window is gone does nothing.
  platform::Ref<VentanaConfiguracion> yo(this);
  const float ladoCerrar = vertical ? 120 : 110, margenCerrar = vertical ? 85 : 80;
  platform::Image* cerrar = Boton(p, "Cerrar", cerrarCirculo, {ladoCerrar, ladoCerrar}, [yo] {
    if (auto* v = yo.Get()) v->Cerrar();
  });
  Arriba(Rect(&cerrar->object()), {1, 1}, std::nullopt, {-margenCerrar, -margenCerrar});

  // Text stays on one line and shrinks down to half its size, so a longer translation still fits
  // its box. It takes no touches, which leaves them to the button under it.
  auto texto = [this](Object* padre, std::string nombre, float tamanoLetra, platform::Color color,
                      platform::TextAlignment alineacion) {
    Object* obj = platform::CreateUiObject(std::move(nombre), padre);
    auto* t = obj->AddComponent<platform::Text>();
    if (letra) t->SetFont(letra);
    t->SetColor(color);
    t->SetAlignment(alineacion);
    t->SetRaycastTarget(false);
    t->SetAutoSize(true);
    t->SetFontSizeRange(tamanoLetra / 2, tamanoLetra);
    t->SetFontSize(tamanoLetra);
    t->SetWrap(false);
    return t;
  };
  const platform::Color blanco = platform::Color::White();
  const platform::TextAlignment centrado = platform::TextAlignment::Center();

  titulo = texto(p, "Titulo", vertical ? 84 : 72, blanco, centrado);
  Arriba(Rect(&titulo->object()), {0.5f, 1}, vertical ? Vec2{780, 140} : Vec2{1100, 120},
         {0, vertical ? -130.f : -105.f});
  etiquetaIdioma = texto(p, "Idioma", vertical ? 56 : 48, blanco, centrado);
  Arriba(Rect(&etiquetaIdioma->object()), {0.5f, 1}, vertical ? Vec2{900, 80} : Vec2{900, 70},
         {0, vertical ? -290.f : -235.f});

  // Languages.
  const std::vector<Lengua> lenguas = Idioma::Disponibles();
  const FichaApp& ficha = FichaApp::Actual();
  idiomas.clear();
  for (std::size_t k = 0; k < lenguas.size(); ++k) {
    const float i = static_cast<float>(k);
    const Lengua lengua = lenguas[k];
    const Vec2 medida = vertical ? Vec2{820, 170} : Vec2{410, 170};
    platform::Image* boton =
        Boton(p, "Idioma" + std::string(Idioma::CarpetaDe(lengua)), botonBlanco, medida, [yo, lengua] {
          if (auto* v = yo.Get()) v->Elegir(lengua);
        });
    // Portrait stacks the languages 200 apart. Landscape centres them in one row 450 apart: three
    // go at -450, 0 and 450, with gaps of 40 between buttons 410 wide.
    const Vec2 donde = vertical ? Vec2{0, -460 - 200 * i} : Vec2{(i - (L - 1) / 2) * 450, -400};
    Arriba(Rect(&boton->object()), {0.5f, 1}, std::nullopt, donde);
    Object* b = &boton->object();
    // Left inset of the name. A flag 110 wide centred at 95 ends at 150, so the name then starts
    // at 160; without a flag it takes that room back.
    float izquierda = 40;
    if (const platform::Sprite& bandera = ficha.Bandera(lengua)) {
      platform::Image* img = Img(b, "Bandera", bandera);
      img->SetPreserveAspect(true);
      Arriba(Rect(&img->object()), {0, 0.5f}, Vec2{110, 110}, {95, 0});
      izquierda = 160;
    }
    platform::Text* nombre = texto(b, "Nombre", vertical ? 64 : 56, Ciruela, centrado);
    nombre->SetText(NombreDe(lengua));
    RectTransform& rtNombre = Rect(&nombre->object());
    Estirar(rtNombre);
    Margenes(rtNombre, izquierda, 90, 14, 14);
    platform::Image* tick = Img(b, "Palomita", palomita);
    tick->SetPreserveAspect(true);
    Arriba(Rect(&tick->object()), {1, 0.5f}, Vec2{64, 64}, {-65, 0});
    // Kept so that Pintar can move the highlight and the tick to the current language without
    // rebuilding the buttons.
    idiomas.push_back({lengua, boton, tick});
  }

  // The music switch.
  etiquetaMusica = texto(p, "Musica", vertical ? 64 : 56, blanco, platform::TextAlignment::Right());
  Arriba(Rect(&etiquetaMusica->object()), {0.5f, 1}, Vec2{460, 100}, {vertical ? -170.f : -160.f, yMusica});
  // Only flips the shared setting. The repaint comes from the subscription made in Empezar, so the
  // switch also follows changes made elsewhere.
  pista = Boton(p, "Interruptor", redondo, {260, 120}, [] { MusicaGlobal::Apagar(!MusicaGlobal::Apagada()); });
  pista->SetPixelsPerUnitMultiplier(1.3f);
  Arriba(Rect(&pista->object()), {0.5f, 1}, std::nullopt, {vertical ? 230.f : 220.f, yMusica});
  textoInterruptor = texto(&pista->object(), "SiNo", 44, blanco, centrado);
  Estirar(Rect(&textoInterruptor->object()));
  platform::Image* knob = Img(&pista->object(), "Perilla", redondo);
  knob->SetPixelsPerUnitMultiplier(1.3f);
  Centro(Rect(&knob->object()), {96, 96}, {0, 0});
  perilla = &knob->object();

  fondos.clear();
  if (conMiniaturas) {
    etiquetaFondo = texto(p, "FondoPantalla", 56, blanco, centrado);
    Arriba(Rect(&etiquetaFondo->object()), {0.5f, 1}, Vec2{900, 80}, {0, yTituloFondo});
    miniaturas_ = *cargadas;
    ArmarFondos(p, miniaturas_, yPrimeraFila);
  }
}

void VentanaConfiguracion::ArmarFondos(Object* padre, const std::vector<platform::Sprite>& miniaturas,
                                       float yPrimeraFila) {
  platform::Ref<VentanaConfiguracion> yo(this);
  const int t = static_cast<int>(miniaturas.size());
  for (int k = 0; k < t; ++k) {
    const int numero = k + 1;
    const int fila = k / 3;
    const int enFila = t - fila * 3;  // from the start of its row to the end of the list
    // Centres each row by its own number of frames, at most three. With 5 thumbnails the first row
    // gets -1, 0 and 1 steps, and the two left over get -0.5 and 0.5.
    const float x = (static_cast<float>(k % 3) - 0.5f * static_cast<float>(std::min(enFila - 1, 2))) * PasoMiniaturaX;
    const float y = yPrimeraFila - PasoMiniaturaY * static_cast<float>(fila);
    platform::Image* marco = Boton(padre, "Fondo" + std::to_string(numero), redondo, MedidaMarco, [yo, numero] {
      if (auto* v = yo.Get()) v->ElegirFondo(numero);
    });
    Arriba(Rect(&marco->object()), {0.5f, 1}, std::nullopt, {x, y});
    platform::Image* mini = Img(&marco->object(), "Miniatura", miniaturas[static_cast<std::size_t>(k)]);
    mini->SetUseSpriteMesh(true);
    Centro(Rect(&mini->object()), MedidaMiniatura, {0, 0});
    platform::Image* tick = Img(&marco->object(), "Palomita", palomita);
    tick->SetPreserveAspect(true);
    Arriba(Rect(&tick->object()), {1, 0}, Vec2{PalomitaFondo, PalomitaFondo}, {-30, 30});
    fondos.push_back({numero, marco, tick});
  }
}

// Writes all texts in the current language and marks the current choices. It runs at opening and
// on each language change; the wallpaper label is tested because it exists only with thumbnails.
void VentanaConfiguracion::Pintar() {
  if (titulo) titulo->SetText(Idioma::T("Configuración", "Settings", "Configurações"));
  if (etiquetaIdioma) etiquetaIdioma->SetText(Idioma::T("Idioma", "Language", "Idioma"));
  if (etiquetaMusica) etiquetaMusica->SetText(Idioma::T("Música", "Music", "Música"));
  if (etiquetaFondo) etiquetaFondo->SetText(Idioma::T("Fondo de pantalla", "Wallpaper", "Papel de parede"));
  PintarFondos();
  const Lengua actual = Idioma::Actual();
  for (const BotonIdioma& b : idiomas) {
    const bool es = b.lengua == actual;
    if (b.fondo) b.fondo->SetColor(es ? VerdeClaro : platform::Color::White());
    if (b.palomita) b.palomita->object().SetActive(es);
  }
  PintarMusica(false);
}

void VentanaConfiguracion::PintarFondos() {
  if (!conMiniaturas || !Fondos) return;
  const int actual = Fondos->Actual();
  for (const BotonFondo& f : fondos) {
    const bool es = f.numero == actual;
    if (f.marco) f.marco->SetColor(es ? VerdeBoton : platform::Color::White());
    if (f.palomita) f.palomita->object().SetActive(es);
  }
}

void VentanaConfiguracion::PintarMusica(bool animado) {
  platform::Image* track = pista.Get();
  if (!track) return;
  RectTransform* knob = platform::RectOf(perilla.Get());
  // Stops slides left from an earlier change, which would otherwise go on writing their old target
  // over the values set below.
  if (knob) platform::Tweens::Kill(static_cast<const platform::Transform*>(knob));
  platform::Tweens::Kill(static_cast<const platform::HandleOwner*>(track));
  const bool prendida = !MusicaGlobal::Apagada();
  const float x = prendida ? PerillaX : -PerillaX;
  const platform::Color color = prendida ? VerdeBoton : GrisApagado;
  if (platform::Text* t = textoInterruptor.Get()) {
    t->SetText(prendida ? Idioma::T("Sí", "On", "Sim") : Idioma::T("No", "Off", "Não"));
    // The text sits on the side the knob leaves free.
    RectTransform& rt = Rect(&t->object());
    // Measured from the track's left edge, when on the text has 18 to 140 and the knob 147 to 243.
    // When off the text has 120 to 242 and the knob 17 to 113.
    if (prendida)
      Margenes(rt, 18, 120, 0, 0);
    else
      Margenes(rt, 120, 18, 0, 0);
  }
  if (animado) {
    if (knob)
      platform::UiTweens::MoveAnchoredX(*knob, x, SegundosInterruptor).SetEase(platform::Ease::OutBack).SetRealTime();
    platform::UiTweens::Colour(*track, color, SegundosInterruptor).SetRealTime();
  } else {
    if (knob) knob->SetAnchoredPosition({x, knob->anchoredPosition().y});
    track->SetColor(color);
  }
}

// Ignored once the window is closing, like a wallpaper choice.
void VentanaConfiguracion::Elegir(Lengua lengua) {
  if (cerrando) return;
  Idioma::Cambiar(lengua);  // the window repaints on the change event
}

void VentanaConfiguracion::ElegirFondo(int numero) {
  if (cerrando || !Fondos) return;
  Fondos->Elegir(numero);
  // The window subscribes to no wallpaper event, so it has to move the highlight itself.
  PintarFondos();
}

void VentanaConfiguracion::OnUpdate() {
  if (!cerrando && platform::Input::BackPressedThisFrame()) Cerrar();
}

// Runs once, since cerrando is never set back here. The opening tweens are stopped first, so a
// window closed while still growing shrinks from the size it has reached.
void VentanaConfiguracion::Cerrar() {
  if (cerrando) return;
  cerrando = true;
  DetenerTweens();
  platform::CanvasGroup* g = grupo.Get();
  if (g) {
    // Takes the whole window, its full-screen backdrop included, out of touch handling, so it no
    // longer blocks the screen below while it fades.
    g->SetBlocksRaycasts(false);
    g->SetInteractable(false);
  }
  if (RectTransform* rt = platform::RectOf(panel.Get()))
    platform::Tweens::Scale(*rt, EscalaCerrada, SegundosCerrar).SetEase(platform::Ease::InBack).SetRealTime();
  platform::Ref<Object> obj(&object());
  // Without the group there is no fade to wait for, so the window goes at once.
  if (!g) {
    Object::Destroy(&object());
    return;
  }
  // The end of this fade destroys the window, so DetenerTweens has to run before it starts and not
  // after.
  platform::UiTweens::Fade(*g, 0, SegundosCerrar).SetRealTime().OnComplete([obj] {
    if (Object* o = obj.Get()) Object::Destroy(o);
  });
}

// Covers the opening and closing tweens only; those of the switch are stopped in PintarMusica.
void VentanaConfiguracion::DetenerTweens() {
  if (platform::CanvasGroup* g = grupo.Get()) platform::Tweens::Kill(static_cast<const platform::HandleOwner*>(g));
  if (RectTransform* rt = platform::RectOf(panel.Get()))
    platform::Tweens::Kill(static_cast<const platform::Transform*>(rt));
}

void VentanaConfiguracion::OnDestroy() {
  // Both handlers capture this directly, so the subscriptions must end with the window.
  alIdioma_.Reset();
  alMusica_.Reset();
  if (abierta == this) {
    abierta = nullptr;
    Anuncios::BannerTapado(false);
  }
  if (conMiniaturas && Fondos) Fondos->DescargarMiniaturas();
  miniaturas_.clear();
  // The window can also be destroyed in the middle of an animation, without passing through
  // Cerrar.
  DetenerTweens();
}

}  // namespace Fenlora::Config
