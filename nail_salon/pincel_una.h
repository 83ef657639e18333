// The salon's brush: the painted layer of a nail (CapaUna) and the static brush PincelUna that
// paints strokes of circular dabs into it, builds the four colour gradients and bakes the glitter
// pattern.
//
// Painting runs on the CPU, like the colouring canvas: a layer is 256 x 393 RGBA8 pixels (row 0 at
// the BOTTOM, so UV (0, 0) is the bottom left), cleared to transparent white (1, 1, 1, 0). Each dab
// is the pack's dab profile (an alpha image, the brush's "shader") scaled to the dab's box and
// blended straight-alpha OVER the layer inside the box clipped to the layer. The changed box of a
// frame goes up to the layer's texture once, in the layout step (SubirCapas), before drawing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace Fenlora::Unas {

// The brush mode of a stroke.
enum class ModoPincel : std::int32_t {
  Color = 0,    // plain colour
  Aurora = 1,   // colour from one of the four gradients, top of the nail to bottom
  Brillos = 2,  // glitter: the colour through the baked glitter pattern
  Borrar = 3,   // eraser: back to transparent
};

// One nail's painted layer. Made by PincelUna::Crear; its texture is named "pintura-una".
class CapaUna {
 public:
  static constexpr platform::Color32 Vacio{255, 255, 255, 0};

  CapaUna(int ancho, int alto);
  ~CapaUna();
  CapaUna(const CapaUna&) = delete;
  CapaUna& operator=(const CapaUna&) = delete;

  [[nodiscard]] int Ancho() const { return ancho_; }
  [[nodiscard]] int Alto() const { return alto_; }
  // x from the left, y from the bottom; asserts in range.
  [[nodiscard]] platform::Color32 En(int x, int y) const {
    return pixeles[static_cast<std::size_t>(y) * static_cast<std::size_t>(ancho_) + static_cast<std::size_t>(x)];
  }
  // The texture the views show; empty once released.
  [[nodiscard]] const platform::Texture& Textura() const { return textura_; }
  // Texels x0..x1, y0..y1 (inclusive) changed.
  void Marcar(int x0, int y0, int x1, int y1);
  // Uploads the changed box as one rectangle; nothing when none changed. True when it uploaded.
  bool Subir();
  [[nodiscard]] bool Sucio() const { return x1_ >= x0_; }
  // Frees the texture; the pixels stay until the layer is destroyed.
  void Liberar();

  std::vector<platform::Color32> pixeles;  // Ancho x Alto, row 0 at the bottom

 private:
  int ancho_, alto_;
  platform::Texture textura_;
  int x0_, y0_, x1_, y1_;                // changed box, empty when x1_ < x0_
  std::vector<platform::Color32> tira_;  // the box's pixels for the upload, sized once
};

using Capa = std::unique_ptr<CapaUna>;

class PincelUna {
 public:
  static constexpr int Ancho = 256, Alto = 393;
  static constexpr int MaximoDePuntos = 48;
  static constexpr int LadoPatron = 256;
  static constexpr int AltoDegradado = 64;
  static constexpr float Relacion = 0.6516129f;  // Ancho / Alto: the pattern stays square on the layer
  static constexpr float CorteDegradado = 0.55f;

  // Takes the dab profile (its alpha, any size): nothing for an empty image, or for the stored one
  // while a profile is ready; otherwise it becomes the brush's profile. Without one nothing paints.
  static void Iniciar(const platform::Texture& pincel);
  [[nodiscard]] static bool Listo() { return !perfil_.empty(); }

  // A new cleared layer of Ancho x Alto.
  [[nodiscard]] static Capa Crear();
  // Back to transparent white; nothing for a missing layer.
  static void Limpiar(CapaUna* rt);
  // Copies every texel of origen into destino; nothing when either is missing or both are one.
  static void Copiar(const CapaUna* origen, CapaUna* destino);

  // One stroke segment from desde to hasta (layer UV, origin bottom left) of dabs of radius radioPx
  // texels. Returns whether any dab covered a texel of the layer.
  static bool Trazo(CapaUna* rt, platform::Vec2 desde, platform::Vec2 hasta, float radioPx, platform::Color color,
                    int aurora, ModoPincel modo);
  // The dab count of a segment: ceil(length / spacing) + 1 within 1..MaximoDePuntos.
  [[nodiscard]] static int Puntos(platform::Vec2 desde, platform::Vec2 hasta, float radioPx);
  // The dab spacing in texels: max(0.35 x radius, 1.5).
  [[nodiscard]] static float Paso(float radioPx);

  // Stores the glitter picture and drops the baked pattern, so the next glitter stroke bakes anew.
  static void PonerPatron(platform::Sprite sprite);
  // Bakes the glitter picture into the 256 x 256 pattern (transparent without a picture).
  static void HornearPatron();
  [[nodiscard]] static bool HayPatron() { return !patron_.empty(); }
  // How many times the pattern was baked since the engine started (for tests).
  [[nodiscard]] static int Horneados() { return horneados_; }
  // The baked pattern's texel (x, y from the bottom left).
  [[nodiscard]] static platform::Color32 Patron(int x, int y);

  // Builds the four 1 x 64 gradients from twelve colours (top, middle, bottom per gradient); row 0
  // holds the top colour. Fewer colours leave the rest white.
  static void PonerAuroras(std::span<const platform::Color> colores);
  // The a-th gradient's texture; the plain white texture without gradients or out of range.
  [[nodiscard]] static platform::Texture Degradado(int a);
  [[nodiscard]] static platform::Texture Aurora(int a) { return Degradado(a); }
  // The a-th gradient's colour at t (0 top .. 1 bottom), as the texture gives it.
  [[nodiscard]] static platform::Color ColorDegradado(int a, float t);

  // Forgets the gradients, the pattern and the profile; the glitter picture stays.
  static void Liberar();
  // Engine start: everything forgotten, the glitter picture too.
  static void Reiniciar();

  // Uploads every live layer's changed box (the layout step of every frame).
  static void SubirCapas();

  // Whether dab rows are blended with the CPU's vector instructions (the default where there are
  // any); the plain rows give the same bytes. For tests that compare the two.
  static void UsarVectores(bool si) { vectores_ = si; }

 private:
  friend class CapaUna;
  static void Dab(CapaUna& rt, float cx, float cy, float radio, ModoPincel modo, int aurora, bool& toco);
  // Sizes the per-dab scratch for boxes up to ancho texels wide.
  static void Dimensionar(int ancho);

  inline static std::vector<std::uint8_t> perfil_;  // lado x lado alpha weights, row 0 at the bottom
  inline static int ladoPerfil_ = 0;
  inline static std::vector<std::pair<int, int>> filasPerfil_;  // per profile row: first, last weighing column
  inline static platform::Texture fuentePerfil_;
  inline static std::vector<platform::Color32> patron_;  // LadoPatron^2 or empty
  inline static platform::Sprite patronSprite_;
  inline static int horneados_ = 0;
  inline static std::vector<platform::Texture> degradados_;
  // Per gradient, the colour of every layer row (row 0 at the bottom), premade at PonerAuroras.
  inline static std::vector<std::array<platform::Color32, Alto>> filasDegradado_;
  inline static std::vector<CapaUna*> capas_;
  // Per-dab scratch, sized once for the largest dab seen: each box column's profile column, the
  // runs of box columns on consecutive profile columns, for each profile column the first and last
  // box column on it or past it, and the weights of the row being painted.
  struct Tramo {
    int inicio, columna, largo;
  };
  inline static std::vector<std::int32_t> columnas_;
  inline static std::vector<Tramo> tramos_;
  inline static std::vector<std::int32_t> primeras_, ultimas_;
  inline static std::vector<std::uint8_t> pesos_;
  // The running stroke's colour (bytes).
  inline static platform::Color32 color_{};
  inline static bool vectores_ = true;
};

}  // namespace Fenlora::Unas
