// The painting of one colouring picture without any GPU or UI: the painted pixels, the zone map,
// the brush tips, strokes clipped to the stroke's zone, the bucket, six undo steps, clearing, and
// the PNG files of the painting and its thumbnail. LienzoPintura puts it on the screen.
//
// Pixels are RGBA8, row-major, row 0 at the BOTTOM (index x + y * Ancho()).
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "colouring/mapa_zonas.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace Fenlora::Colorear {

using Pixel = platform::Color32;

// The tools, in the order of the tool panel.
enum class Herramienta : std::int32_t {
  Plumon = 0,       // marker
  Brillantina = 1,  // glitter
  Rodillo = 2,      // roller
  Pincel = 3,       // soft brush
  Cubeta = 4,       // bucket
  Crayon = 5,
  Borrador = 6,  // eraser
};

// Radius at Escala 1 (canvas pixels at the reference width); 15 for unknown values.
[[nodiscard]] float RadioDe(Herramienta h);

// The current fill: a plain colour, the rainbow, or a tiled pattern (which wins over both for
// every tool but the eraser).
class Relleno {
 public:
  Pixel color{0xED, 0x1C, 0x24, 255};
  bool arcoiris = false;
  std::vector<Pixel> patron{};  // empty: no pattern; row 0 at the bottom
  int patronAncho = 0, patronAlto = 0;
  int patronIndice = -1;

  // A pattern is set (and its pixels fill patronAncho x patronAlto).
  [[nodiscard]] bool EsPatron() const {
    return patronAncho > 0 && patronAlto > 0 &&
           patron.size() >= static_cast<std::size_t>(patronAncho) * static_cast<std::size_t>(patronAlto);
  }
};

// One undo step: the page as it was when the step began, kept row by row. Only the rows changed
// since are stored (copied just before their first change), so a stroke's step costs the rows it
// touched instead of a whole page; undoing puts those rows back, which gives exactly the page of
// that moment.
struct Instantanea {
  // Room for Ancho x Alto pixels, never cleared: only the rows marked in guardada are valid, and
  // only the pages of rows copied in take memory.
  std::unique_ptr<std::uint8_t[]> filas;
  std::size_t capacidad = 0;           // pixels filas has room for
  std::vector<std::uint8_t> guardada;  // per row: 1 when its old content is in filas
  int filasGuardadas = 0;
};

class Pintura {
 public:
  static constexpr float Referencia = 768.0f;
  static constexpr int MaxDeshacer = 6;
  static constexpr Pixel Blanco{255, 255, 255, 255};
  static constexpr std::int32_t NingunDedo = std::numeric_limits<std::int32_t>::min();
  static constexpr int LadoPuntaPorDefecto = 64;
  static constexpr int AnchoMini = 256, AltoMini = 400;

  Pintura();
  virtual ~Pintura() = default;
  Pintura(const Pintura&) = delete;
  Pintura& operator=(const Pintura&) = delete;

  Herramienta herramienta = Herramienta::Plumon;
  Relleno relleno;

  // true when a stroke begins, false when it ends.
  platform::Event<bool> alTrazar;
  // A bucket fill happened; the touch's screen position in pixels.
  platform::Event<platform::Vec2> alRellenar;
  // The undo list may have changed between empty and not empty.
  platform::Event<> alCambiarDeshacer;

  [[nodiscard]] int Ancho() const { return ancho_; }
  [[nodiscard]] int Alto() const { return alto_; }
  // The pixels changed since the picture was opened or last saved.
  [[nodiscard]] bool HuboCambios() const { return huboCambios_; }
  [[nodiscard]] float Escala() const { return static_cast<float>(ancho_) / Referencia; }
  [[nodiscard]] bool PuedeDeshacer() const { return !deshacer.empty(); }
  // The tool's radius in canvas pixels.
  [[nodiscard]] float RadioActual() const { return Escala() * RadioDe(herramienta); }

  // Builds the three tips of side lado from the soft and crayon tip images (alpha only); a
  // missing image gives the circle.
  void Puntas(const platform::PixelBuffer* suave, const platform::PixelBuffer* crayon, int lado = LadoPuntaPorDefecto);

  // Opens a picture: its line art (row 0 at the bottom), its key, the canvas size and where the
  // line art lies on the canvas. Loads the saved painting, scaled when its size differs.
  void Abrir(platform::PixelBuffer dibujo, std::string claveDibujo, int ancho, int alto, RectEntero dondeDibujo);

  // Touches in canvas pixels. Press starts a stroke (or fills with the bucket; pantalla is the
  // screen position handed to alRellenar); false when it was ignored.
  bool Presionar(platform::Vec2 p, std::int32_t idDedo, platform::Vec2 pantalla = {});
  // A move of the finger drawing the stroke; other fingers are ignored.
  void Arrastrar(platform::Vec2 p, std::int32_t idDedo);
  // The release of the finger drawing the stroke ends it; other fingers are ignored.
  void Soltar(std::int32_t idDedo);
  // Ends the running stroke whatever the finger (cancel, focus loss, pause, disable).
  void TerminarTrazo();
  [[nodiscard]] bool Trazando() const { return dedo != NingunDedo; }

  // The stroke's segment from ultimo to p (a short one stamps nothing and keeps ultimo).
  void Linea(platform::Vec2 p);
  // One dab of the current tool at (cx, cy), only on pixels of zonaTrazo.
  void Estampar(float cx, float cy);
  // Overwrites every pixel of zone z with the fill, as one undoable step.
  void Rellenar(int z);
  void GuardarParaDeshacer();
  // Undoes the newest step; nothing with an empty list.
  void Deshacer();
  // Clears the page to white, as one undoable step.
  void Borrar();

  // Writes the painting and its thumbnail when something changed. True when both were written;
  // false when there was nothing to write or the save failed (the pixels then stay marked as
  // changed and are kept for the key until a save succeeds).
  bool Guardar();
  // An opaque thumbnail of the drawing rectangle with the line art on top (row 0 at the bottom).
  [[nodiscard]] platform::PixelBuffer Miniatura(int anchoMini, int altoMini) const;
  // The fill's pattern pixel for canvas pixel (x, y), always opaque.
  [[nodiscard]] Pixel ColorPatron(int x, int y) const;

  // Folder and file names inside the app's data folder.
  [[nodiscard]] static std::string Carpeta() { return "colorear"; }
  [[nodiscard]] static std::string RutaPintura(std::string_view clave);
  [[nodiscard]] static std::string RutaMini(std::string_view clave);
  // A key names files: separators, "..", NUL and empty keys are refused.
  [[nodiscard]] static bool ClaveValida(std::string_view clave);
  // Finishes or undoes a save of the key that was cut short (a kill between its steps), so the
  // painting and its thumbnail match; reading either runs it first.
  static void Reparar(std::string_view claveDibujo);
  // Reparar for every key with a save left behind in the folder.
  static void RepararCarpeta();
  // The saved thumbnail (256 x 400, row 0 at the bottom), or nullopt.
  [[nodiscard]] static std::optional<platform::PixelBuffer> LeerMiniatura(std::string_view claveDibujo);

  // Pixel rules, shared with the controls.
  [[nodiscard]] static float Ruido(std::uint32_t h);
  [[nodiscard]] static Pixel Mezclar(Pixel a, Pixel b, float w);
  [[nodiscard]] static Pixel Oscurecer(Pixel c, float f);
  [[nodiscard]] static Pixel Arcoiris(float t);
  // A circle tip of side n: weight 1 to n / 2 - 1.5, 0 from n / 2.
  [[nodiscard]] static std::vector<float> PuntaCirculo(int n);
  // A tip of side n sampled (nearest) from an image's alpha.
  [[nodiscard]] static std::vector<float> LeerPunta(const platform::PixelBuffer& img, int n);

  // ---- state: read freely, change through the operations above ----
  std::vector<Pixel> pixeles;     // Ancho x Alto
  std::optional<MapaZonas> mapa;  // none before the first Abrir
  std::vector<Pixel> contorno;    // the open line art
  int contornoAncho = 0, contornoAlto = 0;
  RectEntero cuadro;                  // the line art's place on the canvas
  std::string clave;                  // the open picture's key
  std::vector<Instantanea> deshacer;  // oldest first, at most MaxDeshacer
  std::vector<float> puntaDura, puntaSuave, puntaCrayon;
  int ladoPunta = LadoPuntaPorDefecto;
  std::int32_t dedo = NingunDedo;
  int zonaTrazo = -1;
  platform::Vec2 ultimo;
  float recorrido = 0;
  bool sucio = false;  // pixeles changed since the last upload

 protected:
  // Loads the saved painting of clave into pixeles, scaled to Ancho x Alto.
  bool CargarGuardado();
  // Rows y0..y1 changed (the whole page by default).
  void MarcarCambio(int y0 = 0, int y1 = std::numeric_limits<int>::max()) {
    sucio = true;
    huboCambios_ = true;
    filaSuciaMin = std::min(filaSuciaMin, y0);
    filaSuciaMax = std::max(filaSuciaMax, y1);
  }
  // Rows changed since the last upload (min > max when none); the upload resets them.
  int filaSuciaMin = std::numeric_limits<int>::max(), filaSuciaMax = -1;

 private:
  Instantanea BufferLibre();
  void Liberar(Instantanea&& b);
  // Keeps rows y0..y1 (clamped) in the newest undo step before they change.
  void Preservar(int y0, int y1);

  int ancho_ = 0, alto_ = 0;
  bool huboCambios_ = false;
  std::vector<Instantanea> libres_;  // spent steps reused by new ones
  // Pixels of pictures whose save failed in this visit, by key.
  struct SinGuardar {
    int ancho = 0, alto = 0;
    std::vector<Pixel> pixeles;
  };
  std::map<std::string, SinGuardar, std::less<>> sinGuardar_;
  // Per-stamp scratch: one entry per column of the stamp's box.
  std::vector<float> dx2_;
  std::vector<std::int32_t> columnaPunta_, columnaPatron_;
};

}  // namespace Fenlora::Colorear
