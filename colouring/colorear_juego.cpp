/*
 * Runs the colouring game: a screen of picture cards, a painting screen with the line art over a
 * paint canvas, and a layer for windows, all built in code. TocarTarjeta leads to AbrirDibujo,
 * which measures the canvas and loads the drawing; CerrarDibujo saves it, returns to the cards and
 * reloads that card's miniature. dibujoAbierto holds the state the other methods consult: an index
 * while a picture is open, negative on the card screen. Timers look up their target through a Ref
 * when they fire, and OnDestroy drops the subscriptions, because their callbacks hold this.
 */
#include "colouring/colorear_juego.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/device.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/core/timers.h"
#include "platform/ui/layout.h"
#include "platform/ui/mask.h"
#include "shell/ads/anuncios.h"
#include "shell/core/diseno.h"
#include "shell/core/idioma.h"
#include "shell/core/musica_global.h"
#include "shell/core/pantalla_carga.h"
#include "shell/home/espacio_banner.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/imagen_hija.h"
#include "shell/ui/safe_area_fitter.h"
#include "shell/ui/sonido_boton.h"

namespace Fenlora::Colorear {

using platform::Object;
using platform::RectTransform;
using platform::Sprite;
using platform::Vec2;

namespace {

// Rounds to the nearest integer, halves to the even neighbour.
int Redondear(float v) { return static_cast<int>(std::nearbyint(v)); }

RectTransform& Rt(Object* o) { return platform::EnsureRectTransform(*o); }

// The back handler put in the scene controller; it knows its owner so that only the owner clears it.
struct ManejadorAtras {
  platform::Ref<ColorearJuego> juego;
  // Gives false once the game object is gone, the same answer Atras gives when it has nothing to
  // close.
  bool operator()() const {
    ColorearJuego* j = juego.Get();
    return j && j->Atras();
  }
};

// A finger on the screen or the left mouse button held.
bool Toco() { return platform::Input::TouchCount() > 0 || platform::Input::MouseHeld(); }

}  // namespace

// ---------------------------------------------------------------- sizing

MedidasLienzo MedidasLienzo::Para(float anchoSeguro, float altoSeguro, float inset, int resolucion) {
  // Turns the safe area, in canvas units, into the paint texture's size and the pixel box of the
  // drawing within it. A safe width of 1242 gives a canvas of 1150 units; at a resolution of 575
  // pixels, e is 0.5, and a height of 2000 units becomes 1000 pixels.
  MedidasLienzo m;
  m.ancho = std::max(1.0f, anchoSeguro - 92);
  // The inset is added back so that the canvas runs on below the safe area to the screen's bottom
  // edge; 400 is the floor for very low screens.
  m.alto = std::max(400.0f, inset + altoSeguro - ColorearJuego::DebajoDelBoton);
  m.W = std::max(1, resolucion);
  const float e = static_cast<float>(m.W) / m.ancho;
  m.H = std::max(1, Redondear(m.alto * e));
  // The drawing itself must stay clear of the inset and the bottom bar. Its height g is this room
  // or the height it has at full canvas width, whichever is smaller, but at least 200.
  const float sitio = m.alto - inset - ColorearJuego::BarraAbajo;
  float g = std::min(sitio, m.ancho * ColorearJuego::ProporcionDibujo);
  if (g < 200) g = 200;
  const float margen = std::max(0.0f, (sitio - g) / 2);
  m.cuadro.width = std::min(m.W, Redondear(g / ColorearJuego::ProporcionDibujo * e));
  m.cuadro.height = std::min(m.H, Redondear(g * e));
  m.cuadro.xMin = (m.W - m.cuadro.width) / 2;
  // Pixel rows count from the bottom. With e 0.5, H 1000, g 1500 and margen 100, yMin is 1000 -
  // 800 = 200 and the box's top is at 950, the margin below the canvas's top. The height was
  // limited to H above, so the clamp's upper bound can't fall below 0.
  m.cuadro.yMin = std::clamp(m.H - Redondear((g + margen) * e), 0, m.H - m.cuadro.height);
  return m;
}

// ---------------------------------------------------------------- names

std::string ColorearJuego::ClaveDibujo(const platform::Texture& t) {
  // The key identifies both the saved painting and its miniature, so drawings need distinct names;
  // nameless ones share "dibujo".
  if (!t || t.name().empty()) return "dibujo";
  return t.name();
}

// Compares without regard to case: "PaintGame-barra" without "paintgame-" is "barra". A name that
// lacks the prefix comes back whole.
std::string ColorearJuego::SinPrefijo(std::string_view nombre, std::string_view prefijo) {
  if (nombre.size() < prefijo.size()) return std::string(nombre);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may hold for non-ASCII letters.
  for (std::size_t i = 0; i < prefijo.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(nombre[i])) != std::tolower(static_cast<unsigned char>(prefijo[i])))
      return std::string(nombre);
  return std::string(nombre.substr(prefijo.size()));
}

// ---------------------------------------------------------------- life

void ColorearJuego::OnWake() {
  // Sprites are indexed by their name without the prefix; when two end up with the same key, the
  // later one in the list wins.
  for (const Sprite& s : piezas)
    if (s) sprites.insert_or_assign(SinPrefijo(s.name(), "paintgame-"), s);
  for (const Sprite& s : fondo)
    if (s) fondoPiezas.insert_or_assign(SinPrefijo(s.name(), "coloreargame-fondo-"), s);

  // Each kind of sound has its own source, so stopping the brush loop or cutting off a prompt
  // leaves the music and the effects running.
  auto fuente = [this](float volumen, bool bucle) {
    platform::AudioSource* a = object().AddComponent<platform::AudioSource>();
    a->SetPlayOnWake(false);
    a->SetVolume(volumen);
    a->SetLoop(bucle);
    return a;
  };
  musica = fuente(0.45f, true);
  MusicaGlobal::Registrar(musica.Get());
  efectos = fuente(1, false);
  trazo = fuente(0.7f, true);
  voz = fuente(1, false);

  // The order matters: the canvas creates the three layers that the other builders fill, and
  // MostrarElegir moves controls that must already exist.
  ConstruirCanvas();
  ConstruirElegir();
  ConstruirPintar();
  ConstruirVentanas();
  MostrarElegir(true);

  // A change home that did not happen must not leave the cards and the home button dead.
  subFallo_ = UI::PantallaCarga::alFallar.Subscribe([this](const std::string& escena) {
    if (saliendo && escena == EscenaMinijuego::Menu) saliendo = false;
  });
  // Going to the background may be the last chance to keep the open picture.
  subPausa_ = platform::Device::onPause().Subscribe([this](bool pausada) {
    // The result is ignored because CerrarDibujo saves again and acts on the outcome there.
    if (pausada && dibujoAbierto >= 0)
      if (LienzoPintura* l = lienzo.Get()) (void)l->Guardar();
  });
}

void ColorearJuego::OnFirstFrame() {
  if (sonidos.musica) {
    musica->SetClip(sonidos.musica);
    musica->Play();
  }
  if (EscenaMinijuego* escena = EscenaMinijuego::Actual()) {
    // A named type and not a lambda, so that OnDestroy can ask the std::function whether it still
    // holds this handler.
    escena->AlAtras = ManejadorAtras{this};
    // The disc of the change back home grows from the home button (its click is ours).
    if (!escena->regresar)
      if (Object* casa = canvas ? canvas->Find("Elegir/ZonaSegura/Casa") : nullptr)
        escena->regresar = casa->GetComponent<platform::Button>();
  }
  Voz(sonidos.vozElegirEs, sonidos.vozElegirEn, sonidos.vozElegirPt, 0.6f);
  StartRoutine(InvitarADeslizar());
}

void ColorearJuego::OnDestroy() {
  if (EscenaMinijuego* escena = EscenaMinijuego::Actual()) {
    // target gives null when AlAtras holds another kind of callable, so a handler installed later
    // by someone else is left in place.
    const ManejadorAtras* m = escena->AlAtras.target<ManejadorAtras>();
    if (m && m->juego == platform::Ref<ColorearJuego>(this)) escena->AlAtras = nullptr;
  }
  subTrazar_.Reset();
  subRellenar_.Reset();
  subDeshacer_.Reset();
  subPausa_.Reset();
  subFallo_.Reset();
  // The miniatures were loaded for the cards and are released here. The line art in dibujos, which
  // a card shows when it has no miniature, is not touched.
  for (Tarjeta& t : tarjetas)
    if (t.mini) t.mini->Release();
  if (spriteEstrella) {
    platform::Texture tex = spriteEstrella.texture();
    tex.Release();
    spriteEstrella = {};
  }
}

// ---------------------------------------------------------------- builders

Object* ColorearJuego::Nuevo(std::string nombre, Object* padre) {
  Object* o = platform::CreateUiObject(std::move(nombre), padre);
  o->SetLayer(platform::UiLayer);
  return o;
}

Object* ColorearJuego::Lleno(std::string nombre, Object* padre) {
  Object* o = Nuevo(std::move(nombre), padre);
  Estirar(Rt(o));
  return o;
}

void ColorearJuego::Estirar(RectTransform& r) {
  r.SetAnchors({0, 0}, {1, 1});
  r.SetOffsetMin({0, 0});
  r.SetOffsetMax({0, 0});
}

Object* ColorearJuego::Seguro(Object* padre) {
  // The name is part of the paths that OnFirstFrame and BajarDelBanner search, such as
  // "ZonaSegura/Casa".
  Object* o = Lleno("ZonaSegura", padre);
  o->AddComponent<UI::SafeAreaFitter>();
  return o;
}

platform::Image* ColorearJuego::Img(std::string nombre, Object* padre, const Sprite& sprite) {
  return UI::ImagenHija(std::move(nombre), padre, sprite);
}

Sprite ColorearJuego::Rebanado(std::string_view nombre, float izq, float abajo, float der, float arriba) {
  // The borders are not part of the key: the first call for a name fixes them, and later calls get
  // that sprite whatever borders they pass.
  const std::string clave = std::string(nombre) + "-rebanado";
  if (auto it = rebanados.find(clave); it != rebanados.end()) return it->second;
  const Sprite p = Pieza(nombre);
  // A missing piece gives an empty sprite and isn't cached, so a later call looks again.
  if (!p) return {};
  Sprite s = Sprite::Create({.texture = p.texture(),
                             .rect = p.rect(),
                             .pivot = {0.5f, 0.5f},
                             .pixelsPerUnit = p.pixelsPerUnit(),
                             .border = {izq, abajo, der, arriba},
                             .trim = p.trim(),
                             .name = clave});
  rebanados.emplace(clave, s);
  return s;
}

Sprite ColorearJuego::Pieza(std::string_view nombre) const {
  auto it = sprites.find(nombre);
  return it == sprites.end() ? Sprite{} : it->second;
}

void ColorearJuego::Proporcion(RectTransform& r, float xMin, float yMin, float xMax, float yMax) {
  r.SetAnchors({xMin, yMin}, {xMax, yMax});
  r.SetOffsetMin({0, 0});
  r.SetOffsetMax({0, 0});
}

void ColorearJuego::Centrar(RectTransform& r, float x, float y) {
  r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.SetPivot({0.5f, 0.5f});
  r.SetAnchoredPosition({x, y});
}

platform::Button* ColorearJuego::Boton(std::string nombre, Object* padre, const Sprite& sprite, Vec2 ancla,
                                       Vec2 posicion, float lado, std::function<void()> alTocar) {
  platform::Image* img = Img(std::move(nombre), padre, sprite);
  img->SetRaycastTarget(true);
  img->SetPreserveAspect(true);
  img->SetUseSpriteMesh(true);
  RectTransform& r = img->rectTransform();
  r.SetAnchors(ancla, ancla);
  r.SetPivot(ancla);
  r.SetSizeDelta({lado, lado});
  r.SetAnchoredPosition(posicion);
  auto* b = img->object().AddComponent<platform::Button>();
  // The listener tests this Ref before the bounce, and the callback before calling it, so a button
  // without an action still bounces.
  platform::Ref<Object> yo(&img->object());
  b->onClick().AddListener([yo, alTocar = std::move(alTocar)] {
    if (Object* o = yo.Get()) Rebote(Rt(o));
    if (alTocar) alTocar();
  });
  return b;
}

void ColorearJuego::Rebote(RectTransform& r) {
  // The rect's address identifies its tween. Killing the old bounce and resetting the scale keeps
  // quick taps from starting in the middle of a shrink or running two bounces at once.
  const platform::Transform* clave = &r;
  platform::Tweens::Kill(clave);
  r.SetLocalScale({1, 1, 1});
  platform::Ref<Object> o(&r.object());
  auto escala = [o](float s) {
    if (Object* ob = o.Get()) ob->transform().SetLocalScale({s, s, 1});
  };
  // With linear easing t is the elapsed time, so the sine makes one dip: scale 1 at the start,
  // 0.88 at 0.11 s and 1 again at 0.22 s. It runs on real time, so a change of game speed doesn't
  // affect it.
  platform::Tweens::Virtual(0, 0.22f, 0.22f,
                            [escala](float t) { escala(1 + 0.12f * std::sin(-platform::Pi * t / 0.22f)); })
      .SetEase(platform::Ease::Linear)
      .SetRealTime()
      .SetTarget(clave)
      .OnComplete([escala] { escala(1); });
}

// ---------------------------------------------------------------- screens

void ColorearJuego::ConstruirCanvas() {
  platform::Canvas* c = platform::Canvas::Create({.name = "Canvas",
                                                  .parent = &object(),
                                                  .scaleMode = platform::ScaleMode::ScaleWithScreenSize,
                                                  .referenceResolution = UI::ReferenciaVertical,
                                                  .screenMatchMode = platform::ScreenMatchMode::Expand});
  canvas = &c->object();
  canvas->SetLayer(platform::UiLayer);
  if (!platform::EventSystem::Current()) platform::EventSystem::EnsureExists();
  // Ventanas is created last so that its windows lie over both screens.
  pantallaElegir = Lleno("Elegir", canvas.Get());
  pantallaPintar = Lleno("Pintar", canvas.Get());
  capaVentanas = Lleno("Ventanas", canvas.Get());
}

void ColorearJuego::ConstruirElegir() {
  Object* elegir = pantallaElegir.Get();
  FondoColorear::Crear(elegir, fondoPiezas);
  Object* zona = Seguro(elegir);

  Object* vista = Lleno("Vista", zona);
  Rt(vista).SetOffsetMax({0, -Banner});
  vista->AddComponent<platform::RectMask2D>();
  auto* toma = vista->AddComponent<platform::Image>();  // the whole viewport takes drags
  toma->SetColor({1, 1, 1, 0});

  Object* contenido = Nuevo("Contenido", vista);
  RectTransform& rc = Rt(contenido);
  rc.SetAnchors({0, 1}, {1, 1});
  rc.SetPivot({0.5f, 1});
  rc.SetSizeDelta({0, 0});
  rc.SetAnchoredPosition({0, 0});
  auto* rejilla = contenido->AddComponent<platform::GridLayoutGroup>();
  contenido->AddComponent<platform::ContentSizeFitter>()->SetVerticalFit(
      platform::ContentSizeFitter::FitMode::PreferredSize);
  auto* scroll = vista->AddComponent<platform::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = platform::ScrollRect::MovementType::Elastic;
  scroll->SetViewport(&Rt(vista));
  scroll->SetContent(&rc);
  scrollElegir = scroll;

  // The cards come after SetContent because CrearTarjeta takes their parent from scrollElegir's
  // content.
  for (int i = 0; i < static_cast<int>(dibujos.size()); ++i) CrearTarjeta(i);

  vista->AddComponent<RejillaColorear>()->Configurar(rejilla, {560, 700}, 2, 3, 44, 44, 320, 60);

  Boton("Casa", zona, botonCasa ? botonCasa : botonRegresar, {0, 1}, EsquinaCasa, LadoCasa, [this] { Casa(); });
}

void ColorearJuego::CrearTarjeta(int i) {
  Object* contenido = scrollElegir->content() ? &scrollElegir->content()->object() : nullptr;
  Object* t = Nuevo("Tarjeta-" + std::to_string(i + 1), contenido);
  auto* fondoTarjeta = t->AddComponent<platform::Image>();
  const Sprite s = Rebanado("tarjeta-dibujo", 50, 50, 50, 50);
  fondoTarjeta->SetSprite(s);
  if (s) fondoTarjeta->SetType(platform::Image::Type::Sliced);
  t->AddComponent<platform::Button>()->onClick().AddListener([this, i] { TocarTarjeta(i); });
  Object* d = Nuevo("Dibujo", t);
  auto* img = d->AddComponent<platform::RawImage>();
  img->SetRaycastTarget(false);
  // Fractions of the card, so the picture scales with it: on a card 560 wide it is about 408 wide,
  // and it takes 90% of the height.
  Proporcion(Rt(d), 0.136f, 0.05f, 0.864f, 0.95f);
  // A card is pushed for each drawing, even one without art, so that the same index works in
  // tarjetas and dibujos. RefrescarTarjeta needs the entry to be there already.
  tarjetas.push_back({t, img, std::nullopt});
  RefrescarTarjeta(i);
}

void ColorearJuego::RefrescarTarjeta(int i) {
  if (i < 0 || i >= static_cast<int>(tarjetas.size())) return;
  Tarjeta& t = tarjetas[static_cast<std::size_t>(i)];
  // The old miniature is released before the new one is loaded, so repeated visits don't pile up
  // textures. If the image still exists, it gets another texture, or none, before the method ends.
  if (t.mini) t.mini->Release();
  t.mini.reset();
  platform::RawImage* img = t.imagen.Get();
  if (!img) return;
  const platform::Texture arte =
      i < static_cast<int>(dibujos.size()) ? dibujos[static_cast<std::size_t>(i)] : platform::Texture{};
  if (!arte) {
    // A card without its line art shows no picture.
    img->SetTexture({});
    img->SetEnabled(false);
    return;
  }
  // A drawing with no stored miniature shows its bare line art.
  t.mini = LienzoPintura::CargarMiniatura(ClaveDibujo(arte));
  img->SetTexture(t.mini ? *t.mini : arte);
  img->SetColor(platform::Color::White());
  img->SetEnabled(true);
}

void ColorearJuego::ConstruirPintar() {
  Object* pintar = pantallaPintar.Get();
  FondoColorear::Crear(pintar, fondoPiezas);
  Object* zona = Seguro(pintar);

  Object* area = Nuevo("Lienzo", zona);
  RectTransform& ra = Rt(area);
  ra.SetAnchors({0.5f, 1}, {0.5f, 1});
  ra.SetPivot({0.5f, 1});
  ra.SetAnchoredPosition({0, -DebajoDelBoton});
  // A provisional size; AjustarLienzo sets the real one each time a drawing is opened.
  ra.SetSizeDelta({1150, 2000});
  areaLienzo = area;

  // Created before Pintura so that it lies behind the paint, showing 26 units around it.
  platform::Image* marco = Img("Marco", area, Rebanado("tarjeta-dibujo", 50, 50, 50, 50));
  RectTransform& rm = marco->rectTransform();
  rm.SetAnchors({0, 0}, {1, 1});
  rm.SetOffsetMin({-26, -26});
  rm.SetOffsetMax({26, 26});

  Object* pintura = Lleno("Pintura", area);
  LienzoPintura* l = pintura->AddComponent<LienzoPintura>();
  l->Puntas(puntaSuave, puntaCrayon, 64);
  subTrazar_ = l->alTrazar.Subscribe([this](bool empieza) { AlTrazar(empieza); });
  subRellenar_ = l->alRellenar.Subscribe([this](Vec2 pantalla) { AlRellenar(pantalla); });
  subDeshacer_ = l->alCambiarDeshacer.Subscribe([this] { RefrescarDeshacer(); });
  lienzo = l;

  Object* contorno = Lleno("Contorno", area);
  auto* ci = contorno->AddComponent<platform::RawImage>();
  ci->SetRaycastTarget(false);  // touches on the picture reach the canvas below
  contornoImagen = ci;
  contornoRect = contorno;

  Boton("Regresar", zona, botonRegresar, {0, 1}, EsquinaBotonArriba, LadoBotonArriba, [this] { CerrarDibujo(); });

  ConstruirPanelHerramientas();
  ConstruirPanelColores();
  ConstruirBarra();
}

float ColorearJuego::BajoBanner() {
  if (!Anuncios::BannerQuerido()) return 0;
  // The canvas size read below is only current once pending layout has been applied.
  platform::Canvas::ForceUpdateCanvases();
  const platform::Canvas* c = canvas ? canvas->GetComponent<platform::Canvas>() : nullptr;
  if (!c) return 0;
  const float banner = Main::EspacioBanner::AltoBanner(c->rootCanvas()->size().x);
  // Only the part beyond the room already reserved counts: a banner that needs 40 units more than
  // Banner gives 40, and a lower one gives 0.
  return std::max(0.0f, banner + Main::EspacioBanner::Aire - Banner);
}

// Positions are computed from the fixed corners, not from where the controls stand, so repeated
// calls don't add up and a bajo of 0 restores the design.
void ColorearJuego::BajarDelBanner(float bajo) {
  if (Object* e = pantallaElegir.Get()) {
    if (Object* vista = e->Find("ZonaSegura/Vista")) Rt(vista).SetOffsetMax({0, -(Banner + bajo)});
    // The home button moves only when the banner would reach it. If its corner were at -300 and
    // Banner 275, a bajo of 10 would leave it at -300 and one of 60 would put it at -335.
    if (Object* casa = e->Find("ZonaSegura/Casa"))
      Rt(casa).SetAnchoredPosition({EsquinaCasa.x, std::min(EsquinaCasa.y, -(Banner + bajo))});
  }
  if (Object* p = pantallaPintar.Get())
    if (Object* regresar = p->Find("ZonaSegura/Regresar"))
      Rt(regresar).SetAnchoredPosition({EsquinaBotonArriba.x, EsquinaBotonArriba.y - bajo});
}

void ColorearJuego::MostrarElegir(bool elegir) {
  if (Object* e = pantallaElegir.Get()) e->SetActive(elegir);
  if (Object* p = pantallaPintar.Get()) p->SetActive(!elegir);
  // A screen whose banner is taller than the design's (a 4:3 screen) moves the top controls down.
  bajoBanner = BajoBanner();
  BajarDelBanner(bajoBanner);
}

// ---------------------------------------------------------------- flow

void ColorearJuego::TocarTarjeta(int i) {
  // Taps are ignored under an open window and while the scene is changing.
  if (VentanaAbierta() || saliendo) return;
  if (i >= 0 && i < static_cast<int>(tarjetas.size()))
    if (Object* r = tarjetas[static_cast<std::size_t>(i)].rect.Get()) Rebote(Rt(r));
  UI::SonidoBoton::Tocar(0.8f);
  AbrirDibujo(i);
}

void ColorearJuego::AbrirDibujo(int i) {
  if (i < 0 || i >= static_cast<int>(dibujos.size())) return;
  const platform::Texture& arte = dibujos[static_cast<std::size_t>(i)];
  if (!arte || !lienzo) return;
  dibujoAbierto = i;
  abiertoDesde = platform::Time::RealTime();
  // Must come before AjustarLienzo: it activates the painting screen and updates bajoBanner, and
  // the measuring relies on both.
  MostrarElegir(false);
  AjustarLienzo();
  const MedidasLienzo& m = medidas;
  lienzo->Abrir(arte, ClaveDibujo(arte), m.W, m.H, m.cuadro);
  if (platform::RawImage* c = contornoImagen.Get()) c->SetTexture(arte);
  CerrarPaneles(false);
  RefrescarDeshacer();
  Voz(sonidos.vozPintarEs, sonidos.vozPintarEn, sonidos.vozPintarPt, 0.3f);
}

void ColorearJuego::AjustarLienzo() {
  platform::Canvas::ForceUpdateCanvases();
  Object* area = areaLienzo.Get();
  if (!area) return;
  RectTransform& ra = Rt(area);
  RectTransform* p = ra.parentRect();
  if (!p) return;
  const float altoCapa = Rt(pantallaPintar.Get()).rect().height;
  // The unsafe strip at the bottom, taken from the safe zone's anchor: 0.04 on a layer 2400 high
  // is 96 units.
  const float inset = p->anchorMin().y * altoCapa;
  const Vec2 seguro = p->rect().size();
  // The canvas starts lower by bajoBanner, so the same amount comes off the height; otherwise its
  // bottom edge would slip off the screen.
  medidas = MedidasLienzo::Para(seguro.x, seguro.y - bajoBanner, inset, resolucion);
  ra.SetAnchoredPosition({0, -(DebajoDelBoton + bajoBanner)});
  ra.SetSizeDelta({medidas.ancho, medidas.alto});
  if (Object* c = contornoRect.Get()) {
    const auto W = static_cast<float>(medidas.W), H = static_cast<float>(medidas.H);
    const RectEntero& q = medidas.cuadro;
    // The box in pixels becomes fractions of the canvas, which keeps the line art exactly over the
    // painted area at whatever size: xMin 50 and width 900 of 1000 give anchors 0.05 and 0.95.
    Proporcion(Rt(c), static_cast<float>(q.xMin) / W, static_cast<float>(q.yMin) / H,
               static_cast<float>(q.xMin + q.width) / W, static_cast<float>(q.yMin + q.height) / H);
  }
  AcomodarPanelColores(seguro.x);
}

void ColorearJuego::CerrarDibujo() {
  if (dibujoAbierto < 0 || VentanaAbierta()) return;
  UI::SonidoBoton::Tocar(0.8f);
  LienzoPintura* l = lienzo.Get();
  // Asked before saving, so that the answer is about this session's painting whatever Guardar does
  // to it.
  const bool cambiado = l && l->HuboCambios();
  // A failed save keeps the pixels for another try and is no success: no sparkles, no ad.
  const bool guardado = l && l->Guardar();
  const int i = dibujoAbierto;
  dibujoAbierto = -1;
  if (platform::AudioSource* t = trazo.Get()) t->Stop();
  CerrarPaneles(false);
  MostrarElegir(true);
  // Comes after the save, so that the card picks up the miniature of what was just painted.
  RefrescarTarjeta(i);
  if (!(cambiado && guardado)) return;
  Sonar(sonidos.magia, 0.15f, 0.8f);
  if (i < static_cast<int>(tarjetas.size())) EstrellasTarjeta(tarjetas[static_cast<std::size_t>(i)], 2);
  if (platform::Time::RealTime() - abiertoDesde >= SegundosPintandoParaAnuncio) {
    platform::Ref<ColorearJuego> yo(this);
    // The ad waits, and is dropped if another drawing has been opened by then, so it doesn't
    // interrupt painting.
    platform::Timers::After(
        EsperaAnuncio,
        [yo] {
          if (ColorearJuego* j = yo.Get(); j && j->dibujoAbierto < 0) Anuncios::Pausa();
        },
        platform::TimeKind::Real, &object());
  }
}

// Closes one layer per call, the topmost first: window, panels, drawing. False tells the caller
// that nothing was open here.
bool ColorearJuego::Atras() {
  if (VentanaAbierta()) {
    CerrarBasura(false);
    return true;
  }
  if (herramientasAbierto || coloresAbierto) {
    CerrarPaneles(true);
    return true;
  }
  if (dibujoAbierto >= 0) {
    CerrarDibujo();
    return true;
  }
  return false;
}

void ColorearJuego::Casa() {
  if (saliendo || VentanaAbierta()) return;
  // Blocks the cards and a second tap while the scene changes; the alFallar subscription in OnWake
  // clears it if the menu fails to load.
  saliendo = true;
  UI::SonidoBoton::Tocar(0.8f);
  if (EscenaMinijuego* escena = EscenaMinijuego::Actual()) escena->Regresar();
}

// ---------------------------------------------------------------- sounds

void ColorearJuego::Sonar(const platform::SharedClip& clip, float retraso, float volumen) {
  if (!clip) return;
  if (retraso <= 0) {
    if (platform::AudioSource* e = efectos.Get()) e->PlayOneShot(clip, volumen);
    return;
  }
  // The timer keeps a Ref and tests it when it fires, since the source may be gone by then.
  platform::Ref<platform::AudioSource> fuente = efectos;
  platform::Timers::After(
      retraso,
      [fuente, clip, volumen] {
        if (platform::AudioSource* e = fuente.Get()) e->PlayOneShot(clip, volumen);
      },
      platform::TimeKind::Real, &object());
}

void ColorearJuego::Voz(const platform::SharedClip& es, const platform::SharedClip& en, const platform::SharedClip& pt,
                        float espera) {
  const Lengua lengua = Idioma::Actual();
  const platform::SharedClip& clip = lengua == Lengua::Espanol ? es : lengua == Lengua::Portugues ? pt : en;
  // English stands in twice: for languages other than Spanish and Portuguese, and when the chosen
  // language has no clip.
  Hablar(clip ? clip : en, espera);
}

void ColorearJuego::Hablar(const platform::SharedClip& clip, float espera) {
  if (!clip) return;
  platform::Ref<platform::AudioSource> fuente = voz;
  // The previous prompt goes on during espera; it is cut off when the timer fires, not when Hablar
  // is called.
  platform::Timers::After(
      espera,
      [fuente, clip] {
        platform::AudioSource* v = fuente.Get();
        if (!v) return;
        v->Stop();  // a new prompt cuts the previous one off
        v->SetClip(clip);
        v->Play();
      },
      platform::TimeKind::Real, &object());
}

// ---------------------------------------------------------------- scroll hint

platform::Routine ColorearJuego::InvitarADeslizar() {
  // Waits at least one frame even when nothing covers the screen, and otherwise until the loading
  // cover is gone, so the movement isn't wasted behind it.
  do { co_await platform::NextFrame{}; } while (UI::PantallaCarga::Cubriendo());
  platform::ScrollRect* scroll = scrollElegir.Get();
  if (!scroll || !scroll->content()) co_return;
  RectTransform& contenido = *scroll->content();
  // The height that doesn't fit in the view. Below 40 units there is too little to scroll for a
  // hint.
  const float sobra = contenido.rect().height - scroll->viewRect().rect().height;
  if (sobra < 40 || dibujoAbierto >= 0 || VentanaAbierta() || Toco()) co_return;

  const Vec2 inicio = contenido.anchoredPosition();
  scroll->StopMovement();
  // Looks the scroll up each time, since it may vanish between frames. Capturing by reference
  // works because the locals live in the coroutine's frame across each co_await.
  auto poner = [&](float arriba) {
    if (platform::ScrollRect* s = scrollElegir.Get()) s->SetContentPosition({inicio.x, inicio.y + arriba});
  };
  // Longer lists take longer, within limits: 1820 units take 0.7 s, while 520 is raised to 0.45 s
  // and 5200 is held at 0.9 s.
  const float bajada = std::clamp(sobra / 2600, 0.45f, 0.9f);
  double desde = platform::Time::RealTime();
  for (;;) {
    const auto t = static_cast<float>(platform::Time::RealTime() - desde);
    if (t >= bajada) break;
    const float k = t / bajada;
    // Smoothstep starts and ends gently: a quarter of the time covers about 16% of the way, and
    // half the time covers half.
    poner(sobra * (3 * k * k - 2 * k * k * k));
    co_await platform::NextFrame{};
    // A touch ends the hint at once and leaves the list where it is, so the child's own drag isn't
    // fought.
    if (Toco()) co_return;
  }
  // The loop stops before k reaches 1, so the end position is set exactly here.
  poner(sobra);

  desde = platform::Time::RealTime();
  while (platform::Time::RealTime() - desde < 0.25) {
    co_await platform::NextFrame{};
    if (Toco()) co_return;
  }

  const float vuelta = 0.8f * bajada;
  // The overshoot factor shrinks for long lists so that the swing past the top stays small: sobra
  // 700 gives 1.7, about 70 units, and 2380 gives 0.5, about 20.
  const float c = std::clamp(1190 / sobra, 0.0f, 1.7f);
  desde = platform::Time::RealTime();
  for (;;) {
    const auto t = static_cast<float>(platform::Time::RealTime() - desde);
    if (t >= vuelta) break;
    // k runs from -1 to 0, so curva goes from 0, the bottom of the list, to 1, the starting
    // position.
    const float k = t / vuelta - 1;
    const float curva = 1 + (c + 1) * k * k * k + c * k * k;  // out-back: passes the start and settles
    poner(sobra * (1 - curva));
    co_await platform::NextFrame{};
    if (Toco()) co_return;
  }
  poner(0);
  if (platform::ScrollRect* s = scrollElegir.Get()) s->StopMovement();
}

}  // namespace Fenlora::Colorear
