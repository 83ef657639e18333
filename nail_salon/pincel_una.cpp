#include "nail_salon/pincel_una.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Fenlora::Unas {

using platform::Color;
using platform::Color32;
using platform::Vec2;

namespace {

const platform::TextureOptions OpcionesCapa{.filter = platform::FilterMode::Bilinear,
                                            .wrap = platform::WrapMode::Clamp,
                                            .mipmaps = false,
                                            .name = "pintura-una"};

Color32 Mezcla(Color a, Color b, float t) { return platform::ToColor32(Color::Lerp(a, b, t)); }

// x / 255 rounded, exact for 0..255 x 255.
constexpr int Div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// 65536 / k rounded, for k = 1..255 (0 unused).
constexpr std::array<int, 256> Reciprocos() {
  std::array<int, 256> r{};
  for (int k = 1; k < 256; ++k) r[static_cast<std::size_t>(k)] = (65536 + k / 2) / k;
  return r;
}
constexpr std::array<int, 256> Reciproco = Reciprocos();

}  // namespace

// ---- CapaUna ----

CapaUna::CapaUna(int ancho, int alto)
    : pixeles(static_cast<std::size_t>(ancho) * static_cast<std::size_t>(alto), Vacio),
      ancho_(ancho),
      alto_(alto),
      x0_(ancho),
      y0_(alto),
      x1_(-1),
      y1_(-1),
      tira_(pixeles.size()) {
  textura_ = platform::Texture::Create(ancho, alto, pixeles, OpcionesCapa);
  PincelUna::capas_.push_back(this);
}

CapaUna::~CapaUna() {
  std::erase(PincelUna::capas_, this);
  textura_.Release();
}

void CapaUna::Marcar(int x0, int y0, int x1, int y1) {
  x0_ = std::min(x0_, std::max(x0, 0));
  y0_ = std::min(y0_, std::max(y0, 0));
  x1_ = std::max(x1_, std::min(x1, ancho_ - 1));
  y1_ = std::max(y1_, std::min(y1, alto_ - 1));
}

bool CapaUna::Subir() {
  if (!Sucio()) return false;
  const int w = x1_ - x0_ + 1, h = y1_ - y0_ + 1;
  bool subio = false;
  if (textura_ && !textura_.released()) {
    if (w == ancho_) {
      // Whole rows are contiguous in pixeles: no copy.
      subio =
          textura_.Upload(0, y0_, w, h,
                          std::span(pixeles).subspan(static_cast<std::size_t>(y0_) * static_cast<std::size_t>(ancho_),
                                                     static_cast<std::size_t>(w) * static_cast<std::size_t>(h)));
    } else {
      for (int y = 0; y < h; ++y)
        std::copy_n(pixeles.begin() + static_cast<std::ptrdiff_t>((y0_ + y) * ancho_ + x0_), w,
                    tira_.begin() + static_cast<std::ptrdiff_t>(y * w));
      subio = textura_.Upload(x0_, y0_, w, h,
                              std::span(tira_).first(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)));
    }
  }
  x0_ = ancho_;
  y0_ = alto_;
  x1_ = y1_ = -1;
  return subio;
}

void CapaUna::Liberar() {
  textura_.Release();
  x0_ = ancho_;
  y0_ = alto_;
  x1_ = y1_ = -1;
}

// ---- PincelUna ----

void PincelUna::Iniciar(const platform::Texture& pincel) {
  if (!pincel || pincel.released()) return;
  if (pincel == fuentePerfil_ && !perfil_.empty()) return;
  const platform::PixelBuffer px = pincel.ReadPixels();
  if (px.empty()) return;
  // A square profile of the image's smaller side, nearest-sampled; alpha is the dab's weight.
  const int lado = std::max(1, std::min(px.width, px.height));
  std::vector<std::uint8_t> p(static_cast<std::size_t>(lado) * static_cast<std::size_t>(lado));
  for (int y = 0; y < lado; ++y)
    for (int x = 0; x < lado; ++x) {
      const int sx = std::min(px.width - 1, (2 * x + 1) * px.width / (2 * lado));
      const int sy = std::min(px.height - 1, (2 * y + 1) * px.height / (2 * lado));
      p[static_cast<std::size_t>(y * lado + x)] = px.At(sx, sy).a;
    }
  // Each profile row's first and last column of non-zero weight: a dab's row skips the rest.
  filasPerfil_.assign(static_cast<std::size_t>(lado), {lado, -1});
  for (int y = 0; y < lado; ++y)
    for (int x = 0; x < lado; ++x)
      if (p[static_cast<std::size_t>(y * lado + x)]) {
        auto& f = filasPerfil_[static_cast<std::size_t>(y)];
        f.first = std::min(f.first, x);
        f.second = std::max(f.second, x);
      }
  fuentePerfil_ = pincel;
  perfil_ = std::move(p);
  ladoPerfil_ = lado;
}

Capa PincelUna::Crear() { return std::make_unique<CapaUna>(Ancho, Alto); }

void PincelUna::Limpiar(CapaUna* rt) {
  if (!rt) return;
  std::fill(rt->pixeles.begin(), rt->pixeles.end(), CapaUna::Vacio);
  rt->Marcar(0, 0, rt->Ancho() - 1, rt->Alto() - 1);
}

void PincelUna::Copiar(const CapaUna* origen, CapaUna* destino) {
  if (!origen || !destino || origen == destino) return;
  if (origen->pixeles.size() != destino->pixeles.size()) return;
  std::copy(origen->pixeles.begin(), origen->pixeles.end(), destino->pixeles.begin());
  destino->Marcar(0, 0, destino->Ancho() - 1, destino->Alto() - 1);
}

float PincelUna::Paso(float radioPx) { return std::max(0.35f * radioPx, 1.5f); }

int PincelUna::Puntos(Vec2 desde, Vec2 hasta, float radioPx) {
  const float dx = (hasta.x - desde.x) * static_cast<float>(Ancho);
  const float dy = (hasta.y - desde.y) * static_cast<float>(Alto);
  const float largo = std::sqrt(dx * dx + dy * dy);
  const float techo = std::ceil(largo / Paso(radioPx));
  if (!std::isfinite(techo)) return 1;
  return static_cast<int>(std::clamp(techo + 1.0f, 1.0f, static_cast<float>(MaximoDePuntos)));
}

bool PincelUna::Trazo(CapaUna* rt, Vec2 desde, Vec2 hasta, float radioPx, Color color, int aurora, ModoPincel modo) {
  if (!rt || perfil_.empty()) return false;
  if (!(radioPx > 0) || !std::isfinite(radioPx)) return false;
  if (!std::isfinite(desde.x) || !std::isfinite(desde.y) || !std::isfinite(hasta.x) || !std::isfinite(hasta.y))
    return false;
  const int n = Puntos(desde, hasta, radioPx);
  switch (modo) {
    case ModoPincel::Aurora:
      // Outside 0..3, or before the gradients exist, the dab takes the plain colour.
      if (aurora < 0 || aurora > 3 || aurora >= static_cast<int>(filasDegradado_.size())) modo = ModoPincel::Color;
      break;
    case ModoPincel::Brillos:
      if (!HayPatron()) HornearPatron();
      break;
    case ModoPincel::Borrar: break;
    default: modo = ModoPincel::Color; break;
  }
  color_ = platform::ToColor32(color);
  // Each profile weight times the colour's alpha, once per segment instead of once per texel.
  for (int k = 0; k < 256; ++k)
    pesoAlfa_[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(Div255(k * color_.a));
  // The scratch is sized for the largest dab once, so no dab allocates.
  const auto ancho = static_cast<std::size_t>(std::ceil(2 * radioPx) + 2);
  if (columnas_.size() < ancho) columnas_.resize(std::min<std::size_t>(ancho, Ancho + 2));
  bool toco = false;
  for (int i = 0; i < n; ++i) {
    const Vec2 c =
        n == 1 ? hasta : desde + (hasta - desde) * platform::Clamp01(static_cast<float>(i) / static_cast<float>(n - 1));
    Dab(*rt, c.x * static_cast<float>(Ancho), c.y * static_cast<float>(Alto), radioPx, modo, aurora, toco);
  }
  return toco;
}

void PincelUna::Dab(CapaUna& rt, float cx, float cy, float radio, ModoPincel modo, int aurora, bool& toco) {
  const int w = rt.Ancho(), h = rt.Alto();
  // Texels whose centre lies in the dab's box, clipped to the layer.
  const int x0 = std::max(0, static_cast<int>(std::ceil(cx - radio - 0.5f)));
  const int x1 = std::min(w - 1, static_cast<int>(std::floor(cx + radio - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(cy - radio - 0.5f)));
  const int y1 = std::min(h - 1, static_cast<int>(std::floor(cy + radio - 0.5f)));
  if (x0 > x1 || y0 > y1) return;
  const int lado = ladoPerfil_;
  const float aPerfil = static_cast<float>(lado) / (2 * radio);
  const float izquierda = cx - radio, abajo = cy - radio;
  for (int x = x0; x <= x1; ++x)
    columnas_[static_cast<std::size_t>(x - x0)] =
        std::clamp(static_cast<int>((static_cast<float>(x) + 0.5f - izquierda) * aPerfil), 0, lado - 1);
  const std::uint8_t* perfil = perfil_.data();
  const std::int32_t* columnas = columnas_.data();
  Color32* fila = rt.pixeles.data() + static_cast<std::ptrdiff_t>(y0) * w;
  const std::array<Color32, Alto>* degradado =
      modo == ModoPincel::Aurora ? &filasDegradado_[static_cast<std::size_t>(aurora)] : nullptr;
  const std::uint8_t* sa255 = pesoAlfa_.data();
  bool algo = false;
  for (int y = y0; y <= y1; ++y, fila += w) {
    const int fp = std::clamp(static_cast<int>((static_cast<float>(y) + 0.5f - abajo) * aPerfil), 0, lado - 1);
    const std::uint8_t* pf = perfil + static_cast<std::ptrdiff_t>(fp) * lado;
    // Only the texels whose profile column can weigh anything (the columns grow with x).
    const auto [ini, fin] = filasPerfil_[static_cast<std::size_t>(fp)];
    if (fin < ini) continue;
    int xa = x0, xb = x1;
    while (xa <= xb && columnas[xa - x0] < ini) ++xa;
    while (xb >= xa && columnas[xb - x0] > fin) --xb;
    if (modo == ModoPincel::Borrar) {
      for (int x = xa; x <= xb; ++x) {
        const int peso = pf[columnas[x - x0]];
        if (peso == 0) continue;
        algo = true;
        Color32& d = fila[x];
        const int a = Div255(d.a * (255 - peso));
        d = a == 0 ? CapaUna::Vacio : Color32{d.r, d.g, d.b, static_cast<unsigned char>(a)};
      }
      continue;
    }
    Color32 fuente = color_;
    if (degradado && y < Alto) {
      const Color32 g = (*degradado)[static_cast<std::size_t>(y)];
      fuente = {g.r, g.g, g.b, color_.a};
    }
    const Color32* filaPatron =
        modo == ModoPincel::Brillos ? patron_.data() + (y & (LadoPatron - 1)) * LadoPatron : nullptr;
    for (int x = xa; x <= xb; ++x) {
      const int peso = pf[columnas[x - x0]];
      if (peso == 0) continue;
      algo = true;
      Color32 s = fuente;
      int sa = sa255[peso];
      if (filaPatron) {
        const Color32 p = filaPatron[x & (LadoPatron - 1)];
        sa = Div255(sa * p.a);
        s = {static_cast<unsigned char>(Div255(s.r * p.r)), static_cast<unsigned char>(Div255(s.g * p.g)),
             static_cast<unsigned char>(Div255(s.b * p.b)), s.a};
      }
      if (sa == 0) continue;
      Color32& d = fila[x];
      if (sa == 255 || d.a == 0) {
        // Opaque over anything, or anything over a transparent texel: the source alone.
        d = {s.r, s.g, s.b, static_cast<unsigned char>(sa)};
        continue;
      }
      const int resto = 255 - sa;
      if (d.a == 255) {
        // Over an opaque texel the OVER is a plain blend (the common case inside a stroke).
        d = {static_cast<unsigned char>(Div255(s.r * sa + d.r * resto)),
             static_cast<unsigned char>(Div255(s.g * sa + d.g * resto)),
             static_cast<unsigned char>(Div255(s.b * sa + d.b * resto)), 255};
        continue;
      }
      // Straight-alpha OVER: the destination's colour counts with its own alpha; the division by
      // the new alpha is a multiplication by its table reciprocal.
      const int da = Div255(d.a * resto);
      const int oa = sa + da;
      const int inv = Reciproco[static_cast<std::size_t>(oa)];
      const auto canal = [&](int sc, int dc) {
        return static_cast<unsigned char>(((sc * sa + dc * da) * inv + 32768) >> 16);
      };
      d = {canal(s.r, d.r), canal(s.g, d.g), canal(s.b, d.b), static_cast<unsigned char>(oa)};
    }
  }
  if (algo) {
    toco = true;
    rt.Marcar(x0, y0, x1, y1);
  }
}

void PincelUna::PonerPatron(platform::Sprite sprite) {
  patronSprite_ = std::move(sprite);
  patron_.clear();
  patron_.shrink_to_fit();
}

void PincelUna::HornearPatron() {
  patron_.assign(static_cast<std::size_t>(LadoPatron) * LadoPatron, Color32{0, 0, 0, 0});
  ++horneados_;
  if (!patronSprite_ || perfil_.empty()) return;
  const platform::PixelBuffer px = patronSprite_.texture().ReadPixels();
  if (px.empty()) return;
  platform::Rect r = patronSprite_.rect();
  if (!(r.width > 0) || !(r.height > 0)) r = {0, 0, static_cast<float>(px.width), static_cast<float>(px.height)};
  // The picture fills the pattern's square, unchanged but for the scale.
  for (int y = 0; y < LadoPatron; ++y)
    for (int x = 0; x < LadoPatron; ++x) {
      const int sx =
          std::clamp(static_cast<int>(r.x + (static_cast<float>(x) + 0.5f) * r.width / LadoPatron), 0, px.width - 1);
      const int sy =
          std::clamp(static_cast<int>(r.y + (static_cast<float>(y) + 0.5f) * r.height / LadoPatron), 0, px.height - 1);
      patron_[static_cast<std::size_t>(y * LadoPatron + x)] = px.At(sx, sy);
    }
}

Color32 PincelUna::Patron(int x, int y) {
  if (patron_.empty() || x < 0 || y < 0 || x >= LadoPatron || y >= LadoPatron) return {0, 0, 0, 0};
  return patron_[static_cast<std::size_t>(y * LadoPatron + x)];
}

void PincelUna::PonerAuroras(std::span<const Color> colores) {
  for (platform::Texture& t : degradados_) t.Release();
  degradados_.clear();
  filasDegradado_.assign(4, {});
  for (int i = 0; i < 4; ++i) {
    const auto c = [&](int k) {
      const auto idx = static_cast<std::size_t>(3 * i + k);
      return idx < colores.size() ? colores[idx] : Color::White();
    };
    const Color arriba = c(0), medio = c(1), abajo = c(2);
    std::array<Color32, AltoDegradado> filas{};
    for (int j = 0; j < AltoDegradado; ++j) {
      const float t = static_cast<float>(j) / (AltoDegradado - 1);
      filas[static_cast<std::size_t>(j)] = t < CorteDegradado
                                               ? Mezcla(arriba, medio, t / CorteDegradado)
                                               : Mezcla(medio, abajo, (t - CorteDegradado) / (1 - CorteDegradado));
    }
    degradados_.push_back(platform::Texture::Create(1, AltoDegradado, filas,
                                                    {.filter = platform::FilterMode::Bilinear,
                                                     .wrap = platform::WrapMode::Clamp,
                                                     .mipmaps = false,
                                                     .name = "aurora-" + std::to_string(i + 1)}));
    // Each layer row takes the gradient at its height: the top row the first colour.
    auto& porFila = filasDegradado_[static_cast<std::size_t>(i)];
    for (int y = 0; y < Alto; ++y) {
      const float t = 1.0f - (static_cast<float>(y) + 0.5f) / Alto;
      const float f = t * (AltoDegradado - 1);
      const int j = std::clamp(static_cast<int>(f), 0, AltoDegradado - 2);
      const Color a = platform::FromColor32(filas[static_cast<std::size_t>(j)]);
      const Color b = platform::FromColor32(filas[static_cast<std::size_t>(j + 1)]);
      porFila[static_cast<std::size_t>(y)] = platform::ToColor32(Color::Lerp(a, b, f - static_cast<float>(j)));
    }
  }
}

platform::Texture PincelUna::Degradado(int a) {
  if (a < 0 || a >= static_cast<int>(degradados_.size())) return platform::Texture::White();
  return degradados_[static_cast<std::size_t>(a)];
}

Color PincelUna::ColorDegradado(int a, float t) {
  if (a < 0 || a >= static_cast<int>(filasDegradado_.size())) return Color::White();
  const int y = std::clamp(static_cast<int>((1.0f - platform::Clamp01(t)) * Alto), 0, Alto - 1);
  return platform::FromColor32(filasDegradado_[static_cast<std::size_t>(a)][static_cast<std::size_t>(y)]);
}

void PincelUna::Liberar() {
  for (platform::Texture& t : degradados_) t.Release();
  degradados_.clear();
  filasDegradado_.clear();
  patron_.clear();
  perfil_.clear();
  filasPerfil_.clear();
  ladoPerfil_ = 0;
  fuentePerfil_ = {};
}

void PincelUna::Reiniciar() {
  Liberar();
  patronSprite_ = {};
  horneados_ = 0;
}

void PincelUna::SubirCapas() {
  for (CapaUna* c : capas_) c->Subir();
}

}  // namespace Fenlora::Unas
