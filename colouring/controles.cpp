// The painting screen's controls: bottom bar, tool panel, colour panel with patterns, the rules
// between tools, colours and patterns, panel slides, undo, the trash window and the reactions to
// strokes and fills.
#include <algorithm>
#include <cmath>

#include "colouring/colorear_juego.h"
#include "platform/core/time.h"
#include "platform/ui/ui_tweens.h"
#include "shell/core/diseno.h"

namespace Fenlora::Colorear {

using platform::Object;
using platform::RectTransform;
using platform::Sprite;
using platform::Vec2;

namespace {

// Dereferences o at once, so callers test a Ref's pointer for null before passing it here.
RectTransform& Rt(Object* o) { return platform::EnsureRectTransform(*o); }

// Joins with += because operator+ does not accept a string and a string_view before C++26.
std::string Texto(std::string_view a, std::string_view b = {}) {
  std::string s(a);
  s += b;
  return s;
}

}  // namespace

// ---------------------------------------------------------------- tables

DisenoColores DisenoColores::Para(float anchoPantalla) {
  // Sizes follow from the width alone: the panel is 60 narrower than the screen and keeps 44 free
  // on each side, hence 148. At 1242 the interior is 1094, so a = floor(998 / 5) = 199, s =
  // floor(1010 / 8) = 126 and alto = 378 + 398 + 212 = 988.
  DisenoColores d;
  const float interior = anchoPantalla - 148;
  // 96 is the four gaps of 24 between five patterns, and the 84 below is the seven gaps of 12
  // between eight colours. Rounding down keeps each row within the interior.
  d.a = std::floor((interior - 96) / 5);
  d.s = std::floor((interior - 84) / 8);
  // 212 is made up of 60 above the colours, two gaps of 12 between their rows, 44 between the two
  // blocks, 24 between the pattern rows and 60 below.
  d.alto = 3 * d.s + 2 * d.a + 212;
  return d;
}

Vec2 DisenoColores::Celda(int i) const {
  // Offsets are from the panel's top centre, eight cells to a row, with y falling. With s = 126
  // the columns run from -483 to 483 in steps of 138, and cell 16 opens the third row at y = -60 -
  // 63 - 276 = -399.
  const int fila = i / 8;
  return {s / 2 - (8 * s + 84) / 2 + (s + 12) * static_cast<float>(i % 8),
          -60 - s / 2 - (s + 12) * static_cast<float>(fila)};
}

Vec2 DisenoColores::Patron(int j) const {
  // Offsets are from the panel's bottom centre, so row 0 is the upper one. With a = 199 the
  // columns run from -446 to 446 in steps of 223, and the rows lie at 382.5 and 159.5. The height
  // from Para has room for two rows, that is ten patterns.
  const int fila = j / 5;
  return {a / 2 - (5 * a + 96) / 2 + (a + 24) * static_cast<float>(j % 5),
          a / 2 + 60 + (a + 24) * static_cast<float>(1 - fila)};
}

platform::Color Promedio(const platform::PixelBuffer& px) {
  const std::size_t n = px.pixels.size();
  // Opaque black for an empty buffer; past this point at least one pixel is counted, so the
  // division by k is never by zero.
  if (n == 0) return {0, 0, 0, 1};
  // Samples evenly rather than reading the whole of a large picture: 256 x 256 pixels give a step
  // of 16 and 4096 samples. Below 8192 pixels the step stays 1 and each pixel counts.
  const std::size_t paso = std::max<std::size_t>(1, n / 4096);
  double r = 0, g = 0, b = 0;
  std::size_t cuenta = 0;
  for (std::size_t i = 0; i < n; i += paso, ++cuenta) {
    r += px.pixels[i].r;
    g += px.pixels[i].g;
    b += px.pixels[i].b;
  }
  // Dividing by 255 times the count averages and brings bytes to the 0 to 1 range in one step.
  // Source alpha is ignored and the result is opaque.
  const double k = 255.0 * static_cast<double>(cuenta);
  return {static_cast<float>(r / k), static_cast<float>(g / k), static_cast<float>(b / k), 1};
}

// ---------------------------------------------------------------- building

void ColorearJuego::ConstruirPanelHerramientas() {
  // The panel is a sibling of the canvas area, so areaLienzo has to exist and have its parent
  // before this runs.
  Object* zona = areaLienzo->parent();
  platform::Image* panel = Img("PanelHerramientas", zona, Rebanado("panel-herramientas", 75, 70, 75, 70));
  panel->SetColor(colorPaneles);
  panel->SetRaycastTarget(true);  // touches on the panel never reach the canvas
  RectTransform& rp = panel->rectTransform();
  rp.SetAnchors({0.5f, 0}, {0.5f, 0});
  rp.SetPivot({0.5f, 0});
  rp.SetSizeDelta({1160, 380});
  // Starts hidden: with the pivot on the bottom edge and a height of 380, y = -420 leaves the top
  // 40 under the zone's edge, the same place CerrarPaneles computes.
  rp.SetAnchoredPosition({0, -420});
  panelHerramientas = &panel->object();

  std::array<float, OrdenHerramientas.size()> anchos{};
  float total = 0;
  for (std::size_t k = 0; k < OrdenHerramientas.size(); ++k) {
    const Sprite s = Pieza(Texto("herramienta-", Nombre(OrdenHerramientas[k])));
    // Scales each piece to a height of 270 keeping its shape, so 100 x 300 becomes 90 wide. A
    // missing piece still holds a place 120 wide, which keeps the row even.
    anchos[k] = s && s.rect().height > 0 ? s.rect().width * 270 / s.rect().height : 120;
    total += anchos[k];
  }
  // Six gaps spread seven tools from -540 to 540. If all seven pieces were missing, total would be
  // 840 and each gap 40. Another number of tools needs another divisor.
  const float hueco = (1080 - total) / 6;
  float x = -540;
  for (std::size_t k = 0; k < OrdenHerramientas.size(); ++k) {
    const Herramienta h = OrdenHerramientas[k];
    const std::string nombre(Nombre(h));
    platform::Image* img = Img(nombre, panelHerramientas.Get(), Pieza("herramienta-" + nombre));
    img->SetRaycastTarget(true);
    RectTransform& r = img->rectTransform();
    r.SetAnchors({0.5f, 0}, {0.5f, 0});
    r.SetPivot({0.5f, 0});
    r.SetSizeDelta({anchos[k], 270});
    r.SetAnchoredPosition({x + anchos[k] / 2, 40});
    img->object().AddComponent<platform::Button>()->onClick().AddListener([this, h] { ElegirHerramienta(h, true); });
    iconosHerramienta.emplace_back(&img->object());
    // Only tools with colour art get a layer, so positions in capasColorHerramienta need not match
    // the tool order; TenirCapas simply paints them all alike.
    if (const Sprite color = Pieza("herramienta-" + nombre + "-color")) {
      platform::Image* capa = Img("Color", &img->object(), color);
      Estirar(capa->rectTransform());
      capasColorHerramienta.emplace_back(capa);
    }
    x += anchos[k] + hueco;
  }
}

void ColorearJuego::ConstruirPanelColores() {
  Object* zona = areaLienzo->parent();
  platform::Image* panel = Img("PanelColores", zona, Rebanado("panel-herramientas", 75, 70, 75, 70));
  panel->SetColor(colorPaneles);
  panel->SetRaycastTarget(true);
  RectTransform& rp = panel->rectTransform();
  // Anchored to both sides, so the width follows the zone and the size delta of -60 makes it 60
  // narrower. The height of 988 is provisional until AcomodarPanelColores sets it.
  rp.SetAnchors({0, 0}, {1, 0});
  rp.SetPivot({0.5f, 0});
  rp.SetSizeDelta({-60, 988});
  panelColores = &panel->object();

  // Made first, so it lies behind the cells.
  platform::Image* marca = Img("Marca", panelColores.Get(), Pieza("muestra-color"));
  marca->SetColor(platform::FromColor32({255, 216, 0, 255}));
  marca->rectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
  marcaColor = &marca->object();
  marcaColor->SetActive(false);

  for (int i = 0; i < static_cast<int>(Colores.size()); ++i) {
    const bool arco = i == IndiceArcoiris;
    platform::Image* celda =
        Img("Color-" + std::to_string(i), panelColores.Get(), Pieza(arco ? "muestra-arcoiris" : "muestra-color"));
    // The rainbow swatch keeps its own colours; the others share one piece that is tinted here.
    if (!arco) celda->SetColor(platform::FromColor32(Colores[static_cast<std::size_t>(i)]));
    celda->SetRaycastTarget(true);
    celda->rectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    celda->object().AddComponent<platform::Button>()->onClick().AddListener([this, i] { ElegirColor(i, true); });
    celdasColor.emplace_back(&celda->object());
  }
  for (int j = 0; j < static_cast<int>(patrones.size()); ++j) {
    platform::Image* celda = Img("Patron-" + std::to_string(j), panelColores.Get(), Pieza("muestra-color"));
    celda->SetRaycastTarget(true);
    celda->rectTransform().SetAnchors({0.5f, 0}, {0.5f, 0});
    celda->object().AddComponent<platform::Button>()->onClick().AddListener([this, j] { ElegirPatron(j, true); });
    Object* tela = Nuevo("Tela", &celda->object());
    auto* ri = tela->AddComponent<platform::RawImage>();
    ri->SetRaycastTarget(false);
    const platform::Texture& t = patrones[static_cast<std::size_t>(j)];
    ri->SetTexture(t);
    // A pattern without a texture keeps its cell, so later indices still match patrones, but draws
    // no cloth. ElegirPatron ignores a tap on it.
    ri->SetEnabled(static_cast<bool>(t));
    // An 8 % margin on each side lets the swatch behind show as a frame.
    Proporcion(Rt(tela), 0.08f, 0.08f, 0.92f, 0.92f);
    marcosPatron.emplace_back(&celda->object());
  }
  // Needs the cells above to exist, since it gives them their size and place. The panel is still
  // closed, so this also puts it below the edge.
  AcomodarPanelColores(UI::AnchoDiseno);
}

void ColorearJuego::ConstruirBarra() {
  Object* zona = areaLienzo->parent();
  platform::Button* deshacer =
      Boton("Deshacer", zona, Pieza("boton-deshacer"), {0, 0}, {40, 40}, LadoBarra, [this] { Deshacer(); });
  botonDeshacer = &deshacer->object();
  botonDeshacerImg = deshacer->GetComponent<platform::Image>();
  botonDeshacerImg->SetColor(colorPaneles);

  // The buttons sit 280 apart and are 252 wide, leaving 28 between them; the right pair mirrors
  // this with -320 and -40.
  Boton("Basura", zona, Pieza("boton-basura"), {0, 0}, {320, 40}, LadoBarra, [this] { AbrirBasura(); });

  platform::Button* herramienta = Boton("Herramienta", zona, Pieza("boton-herramienta"), {1, 0}, {-320, 40}, LadoBarra,
                                        [this] { AlternarHerramientas(); });
  herramienta->GetComponent<platform::Image>()->SetColor(colorPaneles);
  iconoHerramientaBase = Img("Icono", &herramienta->object(), {});
  iconoHerramientaColor = Img("IconoColor", &herramienta->object(), {});

  platform::Button* color =
      Boton("Color", zona, Pieza("boton-color"), {1, 0}, {-40, 40}, LadoBarra, [this] { AlternarColores(); });
  color->GetComponent<platform::Image>()->SetColor(colorPaneles);
  platform::Image* muestra = Img("Muestra", &color->object(), Pieza("muestra-color"));
  Centrar(muestra->rectTransform(), 0, 5);
  muestra->rectTransform().SetSizeDelta({120, 120});
  muestraColor = muestra;
  Object* patron = Nuevo("MuestraPatron", &color->object());
  auto* rp = patron->AddComponent<platform::RawImage>();
  rp->SetRaycastTarget(false);
  Centrar(Rt(patron), 0, 5);
  Rt(patron).SetSizeDelta({100, 100});
  muestraPatron = rp;

  // Comes last because both calls fill in the icons and samples created above. Passing false skips
  // the sounds, the stars and the closing of panels.
  ElegirHerramienta(Herramienta::Plumon, false);
  ElegirColor(1, false);
}

void ColorearJuego::ConstruirVentanas() {
  platform::Image* fondoVentana = Img("VentanaBasura", capaVentanas.Get(), {});
  Estirar(fondoVentana->rectTransform());
  fondoVentana->SetColor({0, 0, 0, 0.55f});
  fondoVentana->SetRaycastTarget(true);  // the dim layer takes every touch
  ventanaBasura = &fondoVentana->object();

  platform::Image* caja = Img("Caja", ventanaBasura.Get(), Rebanado("ventana-basura", 70, 60, 70, 100));
  caja->SetRaycastTarget(true);
  Centrar(caja->rectTransform(), 0, 0);
  caja->rectTransform().SetSizeDelta({1066, 832});
  Object* c = &caja->object();

  platform::Image* bote = Img("Bote", c, Pieza("bote-basura"));
  Centrar(bote->rectTransform(), 0, 78);
  bote->rectTransform().SetSizeDelta({299, 297.7f});
  // Siblings made later are drawn on top, so the balls appear in front of the can and the lid,
  // made after them, covers the balls. The three start at x = -78, 0 and 78.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    platform::Image* b = Img("Bolita-" + n, c, Pieza("bolita-papel-" + n));
    Centrar(b->rectTransform(), (60.0f * static_cast<float>(i) - 60) * V, AlturaBolitas);
    b->rectTransform().SetSizeDelta({104, 106.6f});
    bolitas[static_cast<std::size_t>(i)] = &b->object();
  }
  platform::Image* tapa = Img("Tapa", c, Pieza("bote-basura-tapa"));
  RectTransform& rt = tapa->rectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The pivot is the hinge, near the lower right corner, so turning the lid swings its left side
  // up. It lies 0.92 * 260 = 239.2 from the left edge, so placing it at 109.2 makes the closed lid
  // span -130 to 130, centred over the can.
  rt.SetPivot({0.92f, 0.2f});
  rt.SetSizeDelta({260, 148.2f});
  rt.SetAnchoredPosition({109.2f, 250.9f});
  tapaBasura = &tapa->object();

  Boton("Cancelar", c, Pieza("boton-cancelar"), {0.5f, 0}, {-200, 50}, LadoBotonVentana,
        [this] { CerrarBasura(true); });
  Boton("Aceptar", c, Pieza("boton-aceptar"), {0.5f, 0}, {200, 50}, LadoBotonVentana, [this] { ConfirmarBasura(); });
  ventanaBasura->SetActive(false);
}

// ---------------------------------------------------------------- colour panel layout

void ColorearJuego::AcomodarPanelColores(float anchoPantalla) {
  Object* panel = panelColores.Get();
  if (!panel) return;
  const DisenoColores d = DisenoColores::Para(anchoPantalla);
  RectTransform& rp = Rt(panel);
  rp.SetSizeDelta({-60, d.alto});
  // A closed panel must move down when it grows. Going from 988 to 1112 high while still at y =
  // -1028 would leave its top 84 above the edge. The slide is killed first, or it would carry the
  // panel on to the old target. An open panel keeps its position and only changes size.
  if (!coloresAbierto) {
    if (auto it = deslizando.find(panel); it != deslizando.end()) it->second.Kill();
    rp.SetAnchoredPosition({0, -40 - d.alto});
  }
  for (std::size_t i = 0; i < celdasColor.size(); ++i)
    if (Object* o = celdasColor[i].Get()) {
      Rt(o).SetSizeDelta({d.s, d.s});
      Rt(o).SetAnchoredPosition(d.Celda(static_cast<int>(i)));
    }
  if (Object* m = marcaColor.Get()) {
    // The mark sticks out a tenth of a cell on each side, which is the part seen around the chosen
    // colour.
    Rt(m).SetSizeDelta({1.2f * d.s, 1.2f * d.s});
    // The cells have just moved, so the mark follows. colorElegido keeps the last colour even
    // while a pattern is in use and the mark is hidden, so the mark is kept in step then too.
    if (colorElegido >= 0 && colorElegido < static_cast<int>(celdasColor.size()))
      Rt(m).SetAnchoredPosition(d.Celda(colorElegido));
  }
  for (std::size_t j = 0; j < marcosPatron.size(); ++j)
    if (Object* o = marcosPatron[j].Get()) {
      Rt(o).SetSizeDelta({d.a, d.a});
      Rt(o).SetAnchoredPosition(d.Patron(static_cast<int>(j)));
    }
}

// ---------------------------------------------------------------- choices

void ColorearJuego::MostrarIconoHerramienta(platform::Image* icono, const Sprite& s) {
  if (!icono) return;
  icono->SetSprite(s);
  // Hides the layer when the tool has no such piece; otherwise the former tool's art would stay on
  // the button.
  icono->object().SetActive(static_cast<bool>(s));
  if (!s || s.rect().height <= 0) return;
  Centrar(icono->rectTransform(), 0, 0);
  // Fits the icon to a height of 192 in its own shape: 300 x 400 becomes 144 x 192.
  icono->rectTransform().SetSizeDelta({s.rect().width * 192 / s.rect().height, 192});
}

void ColorearJuego::TenirCapas(platform::Color c) {
  for (auto& capa : capasColorHerramienta)
    if (platform::Image* i = capa.Get()) i->SetColor(c);
  if (platform::Image* i = iconoHerramientaColor.Get()) i->SetColor(c);
}

// Sets the tool on the canvas, then brings panel and bar icons into line; without a canvas only
// the icons change. It and ElegirColor may call each other's domain, but the chain ends: the
// roller asks for a pattern, and ElegirPatron never changes the tool.
void ColorearJuego::ElegirHerramienta(Herramienta h, bool conSonido) {
  LienzoPintura* l = lienzo.Get();
  if (l) l->herramienta = h;
  Object* elegido = nullptr;
  for (std::size_t k = 0; k < iconosHerramienta.size() && k < OrdenHerramientas.size(); ++k) {
    Object* o = iconosHerramienta[k].Get();
    if (!o) continue;
    const bool este = OrdenHerramientas[k] == h;
    if (este) elegido = o;
    RectTransform& r = Rt(o);
    // Raises the chosen tool by 30 and puts the others back at 40, the height they were built at,
    // so no earlier choice has to be remembered.
    r.SetAnchoredPosition({r.anchoredPosition().x, este ? 70.0f : 40.0f});
    const float e = este ? 1.08f : 1.0f;
    r.SetLocalScale({e, e, 1});
  }
  const std::string nombre(Nombre(h));
  MostrarIconoHerramienta(iconoHerramientaBase.Get(), Pieza("herramienta-" + nombre));
  MostrarIconoHerramienta(iconoHerramientaColor.Get(), Pieza("herramienta-" + nombre + "-color"));
  // The roller needs a pattern, so it takes the first one unless one is already chosen. If that
  // pattern cannot be read, the fill stays as it was.
  if (h == Herramienta::Rodillo && l && !l->relleno.EsPatron() && !patrones.empty()) ElegirPatron(0, false);
  if (!conSonido) return;
  Sonar(sonidos.elegirHerramienta);
  if (elegido) Estrellitas(*elegido);
  CerrarPaneles(true);
}

void ColorearJuego::ElegirColor(int i, bool conSonido) {
  LienzoPintura* l = lienzo.Get();
  // Leaves before anything changes, so without a canvas neither the fill nor the mark nor
  // colorElegido is touched.
  if (!l || i < 0 || i >= static_cast<int>(Colores.size())) return;
  Relleno& r = l->relleno;
  r.patron.clear();
  r.patronAncho = r.patronAlto = 0;
  r.patronIndice = -1;
  r.arcoiris = i == IndiceArcoiris;
  // For the rainbow the last plain colour stays in r.color, and the arcoiris flag alone tells the
  // two apart.
  if (!r.arcoiris) r.color = Colores[static_cast<std::size_t>(i)];
  // The roller paints patterns only: a plain colour hands over to the marker.
  if (l->herramienta == Herramienta::Rodillo) ElegirHerramienta(Herramienta::Plumon, false);
  // White leaves the rainbow swatch untinted. The tool layers also get it, until OnUpdate gives
  // them the moving colour.
  const platform::Color mostrar =
      r.arcoiris ? platform::Color::White() : platform::FromColor32(Colores[static_cast<std::size_t>(i)]);
  if (platform::Image* m = muestraColor.Get()) {
    m->object().SetActive(true);
    m->SetSprite(Pieza(r.arcoiris ? "muestra-arcoiris" : "muestra-color"));
    m->SetColor(mostrar);
  }
  if (platform::RawImage* p = muestraPatron.Get()) p->object().SetActive(false);
  TenirCapas(mostrar);
  colorElegido = i;
  Object* celda =
      celdasColor.size() > static_cast<std::size_t>(i) ? celdasColor[static_cast<std::size_t>(i)].Get() : nullptr;
  if (Object* marca = marcaColor.Get(); marca && celda) {
    marca->SetActive(true);
    Rt(marca).SetAnchoredPosition(Rt(celda).anchoredPosition());
  }
  if (!conSonido) return;
  Sonar(sonidos.elegirColor);
  Sonar(sonidos.destellos, 0, 0.4f);
  if (celda) Estrellitas(*celda);
  CerrarPaneles(true);
}

// Reads each pattern's pixels once and keeps them. The pointer stays good when more patterns are
// added, because map entries do not move. An empty result is kept too, so it is not read again. i
// must already be checked by the caller.
const platform::PixelBuffer* ColorearJuego::PixelesPatron(int i) {
  if (auto it = pixelesPatron_.find(i); it != pixelesPatron_.end()) return &it->second;
  const platform::Texture& t = patrones[static_cast<std::size_t>(i)];
  return &pixelesPatron_.emplace(i, t.ReadPixels()).first->second;
}

void ColorearJuego::ElegirPatron(int i, bool conSonido) {
  LienzoPintura* l = lienzo.Get();
  if (!l || i < 0 || i >= static_cast<int>(patrones.size()) || !patrones[static_cast<std::size_t>(i)]) return;
  const platform::PixelBuffer* px = PixelesPatron(i);
  // The fill is changed only after the pixels are known to be there, so a failed read keeps the
  // former choice whole.
  if (!px || px->empty()) return;
  Relleno& r = l->relleno;
  r.patron = px->pixels;
  r.patronAncho = px->width;
  r.patronAlto = px->height;
  r.patronIndice = i;
  // Also stops OnUpdate from tinting the layers, which would replace the average colour below on
  // the next frame.
  r.arcoiris = false;
  if (platform::Image* m = muestraColor.Get()) m->object().SetActive(false);
  if (platform::RawImage* p = muestraPatron.Get()) {
    p->object().SetActive(true);
    p->SetTexture(patrones[static_cast<std::size_t>(i)]);
  }
  // A tool layer takes a single tint, so the pattern's average colour stands for it.
  TenirCapas(Promedio(*px));
  if (Object* marca = marcaColor.Get()) marca->SetActive(false);
  if (!conSonido) return;
  Sonar(sonidos.elegirColor);
  Sonar(sonidos.destellos, 0, 0.4f);
  if (static_cast<std::size_t>(i) < marcosPatron.size())
    if (Object* celda = marcosPatron[static_cast<std::size_t>(i)].Get()) Estrellitas(*celda);
  CerrarPaneles(true);
}

void ColorearJuego::OnUpdate() {
  LienzoPintura* l = lienzo.Get();
  // Runs each frame while the rainbow is chosen. The value passed on grows by 0.25 per second of
  // game time, so it is 0.5 after two seconds.
  if (l && l->relleno.arcoiris)
    TenirCapas(platform::FromColor32(Pintura::Arcoiris(static_cast<float>(platform::Time::GameTime() * 0.25))));
}

// ---------------------------------------------------------------- panels

void ColorearJuego::AlternarHerramientas() {
  if (VentanaAbierta()) return;
  // Read before CerrarPaneles, which clears both flags. Without it a second tap would open the
  // panel again instead of leaving it closed.
  const bool estaba = herramientasAbierto;
  CerrarPaneles(false);
  if (!estaba) AbrirPanel(true);
}

void ColorearJuego::AlternarColores() {
  if (VentanaAbierta()) return;
  const bool estaba = coloresAbierto;
  CerrarPaneles(false);
  if (!estaba) AbrirPanel(false);
}

void ColorearJuego::AbrirPanel(bool herramientas) {
  Object* panel = herramientas ? panelHerramientas.Get() : panelColores.Get();
  if (!panel) return;
  // Exactly one flag is set, so callers close the panels first; otherwise the other panel would
  // stay in view while counted as closed.
  herramientasAbierto = herramientas;
  coloresAbierto = !herramientas;
  panel->SetAsLastSibling();  // over the bottom bar
  Sonar(sonidos.panelAbrir, 0, 0.7f);
  Deslizar(panel, PanelVisible, 0.22f);
}

void ColorearJuego::CerrarPaneles(bool conSonido) {
  const bool alguno = herramientasAbierto || coloresAbierto;
  if (conSonido && alguno) Sonar(sonidos.panelCerrar);
  // The pivot is on the bottom edge, so this y puts the panel's top 40 below the zone's edge
  // whatever its height: 380 gives -420.
  auto oculto = [](Object* p) { return -40 - Rt(p).rect().height; };
  if (herramientasAbierto)
    if (Object* p = panelHerramientas.Get()) Deslizar(p, oculto(p), 0.18f);
  if (coloresAbierto)
    if (Object* p = panelColores.Get()) Deslizar(p, oculto(p), 0.18f);
  // A silent call with nothing open acts as a reset: it stops slides still running and puts both
  // panels at their hidden place at once. With sound and nothing open, a closing slide is left to
  // finish.
  if (!conSonido && !alguno)
    for (Object* p : {panelHerramientas.Get(), panelColores.Get()}) {
      if (!p) continue;
      if (auto it = deslizando.find(p); it != deslizando.end()) it->second.Kill();
      Rt(p).SetAnchoredPosition({Rt(p).anchoredPosition().x, oculto(p)});
    }
  herramientasAbierto = coloresAbierto = false;
}

void ColorearJuego::Deslizar(Object* panel, float y, float segundos) {
  // One tween per panel, created empty on first use. Killing the former one keeps two slides from
  // pulling y in different directions when a panel is reopened while still closing; the new one
  // starts from where the panel is.
  platform::Tween& t = deslizando[panel];
  t.Kill();
  t = platform::UiTweens::MoveAnchoredY(Rt(panel), y, segundos).SetEase(platform::Ease::OutQuad).SetRealTime();
}

// ---------------------------------------------------------------- undo, strokes, fills

void ColorearJuego::RefrescarDeshacer() {
  platform::Image* img = botonDeshacerImg.Get();
  if (!img) return;
  const bool puede = lienzo && lienzo->PuedeDeshacer();
  Sprite s = Pieza(puede ? "boton-deshacer" : "boton-deshacer-apagado");
  if (!s) s = Pieza("boton-deshacer");  // without the dimmed art the button still shows
  img->SetSprite(s);
}

void ColorearJuego::Deshacer() {
  LienzoPintura* l = lienzo.Get();
  // With nothing to undo the tap is silent.
  if (!l || !l->PuedeDeshacer()) return;
  l->Deshacer();
  Sonar(sonidos.deshacer, 0, 0.45f);
}

void ColorearJuego::AlTrazar(bool empieza) {
  platform::AudioSource* fuente = trazo.Get();
  // The stroke's clip loops, so it must be stopped here when the stroke ends.
  if (!empieza) {
    if (fuente) fuente->Stop();
    return;
  }
  // Done before the canvas and source are checked, so starting a stroke closes an open panel even
  // when no sound can be played.
  CerrarPaneles(true);
  LienzoPintura* l = lienzo.Get();
  if (!l || !fuente) return;
  platform::SharedClip clip;
  // The rainbow clip takes the place of the tool's own, except for the eraser. When that clip is
  // missing, the tool's clip is used instead.
  if (l->relleno.arcoiris && sonidos.arcoiris && l->herramienta != Herramienta::Borrador) {
    clip = sonidos.arcoiris;
  } else {
    switch (l->herramienta) {
      case Herramienta::Plumon: clip = sonidos.plumon; break;
      case Herramienta::Brillantina: clip = sonidos.brillantina; break;
      case Herramienta::Rodillo: clip = sonidos.rodillo; break;
      case Herramienta::Pincel: clip = sonidos.pincel; break;
      case Herramienta::Crayon: clip = sonidos.crayon; break;
      // No loop for the bucket: AlRellenar plays its sound once per fill.
      case Herramienta::Cubeta: break;
      default: clip = sonidos.borrador; break;
    }
  }
  if (!clip) return;
  fuente->SetClip(clip);
  fuente->SetLoop(true);
  fuente->Play();
}

void ColorearJuego::AlRellenar(Vec2 pantalla) {
  CerrarPaneles(true);
  Sonar(sonidos.cubeta);
  // The touch arrives as a screen point, while the particles are placed in the canvas root's
  // coordinates.
  EstrellitasEn(PantallaARaiz(pantalla));
}

// ---------------------------------------------------------------- trash window

bool ColorearJuego::VentanaAbierta() const {
  // The window's active flag is the only record of its state, so showing or hiding the object is
  // what opens or closes it for the other methods here.
  const Object* v = ventanaBasura.Get();
  return v && v->activeSelf();
}

void ColorearJuego::AbrirBasura() {
  Object* v = ventanaBasura.Get();
  if (!v || VentanaAbierta()) return;
  CerrarPaneles(false);
  // Must come before AnimarBote, whose routine ends as soon as it finds the window inactive.
  v->SetActive(true);
  v->SetAsLastSibling();
  Sonar(sonidos.basuraAbrir);
  if (Object* caja = v->FindChild("Caja")) {
    RectTransform& r = Rt(caja);
    const platform::Transform* clave = &r;
    // Removes a pop left over from a quick close and reopen, so that two tweens do not set the
    // scale at once. The transform's address is the key both here and in SetTarget.
    platform::Tweens::Kill(clave);
    r.SetLocalScale({0.7f, 0.7f, 1});
    // The callbacks hold a Ref instead of the raw pointer, so a step that runs after the box is
    // gone does nothing.
    platform::Ref<Object> o(caja);
    auto escala = [o](float s) {
      if (Object* ob = o.Get()) ob->transform().SetLocalScale({s, s, 1});
    };
    // The easing is in the formula, hence the linear ease. Scale goes from 0.7 through 0.985 at k
    // = 0.5 to about 1.023 at k = 0.8, then settles at 1; OnComplete sets exactly 1 to drop
    // rounding left by the sine.
    platform::Tweens::Virtual(
        0, 1, 0.2f,
        [escala](float k) { escala(0.7f + 0.3f * (1 - (1 - k) * (1 - k)) + 0.06f * std::sin(platform::Pi * k)); })
        .SetEase(platform::Ease::Linear)
        .SetRealTime()
        .SetTarget(clave)
        .OnComplete([escala] { escala(1); });
  }
  AnimarBote();
}

void ColorearJuego::AnimarBote() {
  // Ends any earlier routine first, so only one moves the lid and balls.
  StopRoutine(bote_);
  bote_ = StartRoutine(MoverBote());
}

platform::Routine ColorearJuego::MoverBote() {
  co_await platform::WaitSeconds(0.15);
  // The window may have closed during the wait; then neither the lid's sound nor its movement
  // starts.
  if (!VentanaAbierta()) co_return;
  Sonar(sonidos.basuraTapa);
  const double desde = platform::Time::RealTime();
  while (VentanaAbierta()) {
    const auto t = static_cast<float>(platform::Time::RealTime() - desde);
    // Grows from 0 to 1 in a quarter of a second and scales the lid's angle and the balls' height,
    // so they leave their rest smoothly. Without it ball 1 would jump by |sin 1.3| * 91, about 88
    // units, on the first frame.
    const float k = std::clamp(4 * t, 0.0f, 1.0f);
    // Once open, the lid sways between -41 and -35 degrees.
    if (Object* tapa = tapaBasura.Get()) tapa->transform().SetLocalEulerAngles({0, 0, k * (-38 + 3 * std::sin(5 * t))});
    for (int i = 0; i < 3; ++i)
      if (Object* b = bolitas[static_cast<std::size_t>(i)].Get()) {
        const auto fi = static_cast<float>(i);
        // The absolute sine makes each ball bounce up from its rest height by at most 91, and the
        // 1.3 per ball keeps them out of step.
        Rt(b).SetAnchoredPosition(
            {(60 * fi - 60) * V, AlturaBolitas + k * std::fabs(std::sin(1.3f * fi + 4 * t)) * 91});
        b->transform().SetLocalEulerAngles({0, 0, 25 * std::sin(3 * t + fi)});
      }
    co_await platform::NextFrame{};
  }
  if (Object* tapa = tapaBasura.Get()) tapa->transform().SetLocalEulerAngles({0, 0, 0});
}

void ColorearJuego::CerrarBasura(bool conSonido) {
  Object* v = ventanaBasura.Get();
  if (!v || !VentanaAbierta()) return;
  if (conSonido) Sonar(sonidos.cancelar);
  v->SetActive(false);
  // The routine is cut at its wait, so the lid reset after its loop does not run; the resets below
  // do that work.
  StopRoutine(bote_);
  // The can and its paper balls are back at rest for the next opening.
  if (Object* tapa = tapaBasura.Get()) tapa->transform().SetLocalEulerAngles({0, 0, 0});
  for (int i = 0; i < 3; ++i)
    if (Object* b = bolitas[static_cast<std::size_t>(i)].Get()) {
      // Same place as in ConstruirVentanas; the two formulas have to agree, or the balls would
      // shift after the first closing.
      Rt(b).SetAnchoredPosition({(60 * static_cast<float>(i) - 60) * V, AlturaBolitas});
      b->transform().SetLocalEulerAngles({0, 0, 0});
    }
}

void ColorearJuego::ConfirmarBasura() {
  // A second tap on accept finds the window closed and does nothing, so the picture is cleared
  // once per opening.
  if (!VentanaAbierta()) return;
  if (LienzoPintura* l = lienzo.Get(); l && dibujoAbierto >= 0) l->Borrar();
  Sonar(sonidos.papel);
  Sonar(sonidos.barrido, 0.25f);
  // Silent, because the paper and the sweep a quarter of a second later take the place of the
  // cancel sound. The window closes even when no picture was open to clear.
  CerrarBasura(false);
}

}  // namespace Fenlora::Colorear
