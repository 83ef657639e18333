#include "nail_salon/pincel_una.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// ---- Dab rows ----
// A dab row is a run of layer texels with their profile weights. The plain functions are the
// definition of the blend; the vector ones give the same bytes, 8 texels (4 when erasing) at a time.

// Straight-alpha OVER of s with alpha sa (0..255) onto d.
inline void SobreUno(Color32& d, Color32 s, int sa) {
  if (sa == 0) return;
  if (sa == 255 || d.a == 0) {
    // Opaque over anything, or anything over a transparent texel: the source alone.
    d = {s.r, s.g, s.b, static_cast<unsigned char>(sa)};
    return;
  }
  const int resto = 255 - sa;
  if (d.a == 255) {
    // Over an opaque texel the OVER is a plain blend (the common case inside a stroke).
    d = {static_cast<unsigned char>(Div255(s.r * sa + d.r * resto)),
         static_cast<unsigned char>(Div255(s.g * sa + d.g * resto)),
         static_cast<unsigned char>(Div255(s.b * sa + d.b * resto)), 255};
    return;
  }
  // The destination's colour counts with its own alpha; the division by the new alpha is a
  // multiplication by its table reciprocal.
  const int da = Div255(d.a * resto);
  const int oa = sa + da;
  const int inv = Reciproco[static_cast<std::size_t>(oa)];
  const auto canal = [&](int sc, int dc) {
    return static_cast<unsigned char>(((sc * sa + dc * da) * inv + 32768) >> 16);
  };
  d = {canal(s.r, d.r), canal(s.g, d.g), canal(s.b, d.b), static_cast<unsigned char>(oa)};
}

// fuente: the colour, its alpha the stroke's; with a pattern, each texel's colour and alpha are
// scaled by the pattern's texel.
template <bool ConPatron>
void PintarFilaPlana(Color32* d, const std::uint8_t* pesos, const Color32* patron, int n, int /*sitio*/,
                     Color32 fuente) {
  for (int i = 0; i < n; ++i) {
    if (pesos[i] == 0) continue;
    Color32 s = fuente;
    int sa = Div255(pesos[i] * fuente.a);
    if constexpr (ConPatron) {
      const Color32 p = patron[i];
      sa = Div255(sa * p.a);
      s = {static_cast<unsigned char>(Div255(s.r * p.r)), static_cast<unsigned char>(Div255(s.g * p.g)),
           static_cast<unsigned char>(Div255(s.b * p.b)), s.a};
    }
    SobreUno(d[i], s, sa);
  }
}

void BorrarFilaPlana(Color32* d, const std::uint8_t* pesos, int n, int /*sitio*/) {
  for (int i = 0; i < n; ++i) {
    const int peso = pesos[i];
    if (peso == 0) continue;
    const int a = Div255(d[i].a * (255 - peso));
    d[i] = a == 0 ? CapaUna::Vacio : Color32{d[i].r, d[i].g, d[i].b, static_cast<unsigned char>(a)};
  }
}

#if defined(__SSE2__)
// Div255 in u16 lanes, x up to 255 x 255: ((x + 128) x 257) >> 16 gives the same for every such
// x. Lanes whose x and rounding term are 0 stay 0, which the eraser's 32-bit lanes rely on.
inline __m128i Div255x8(__m128i x, __m128i redondeo, __m128i c257) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, redondeo), c257);
}
inline __m128i Div255x8(__m128i x) { return Div255x8(x, _mm_set1_epi16(128), _mm_set1_epi16(257)); }

// Eight texels as four u16 planes.
struct Planos {
  __m128i r, g, b, a;
};

inline Planos Separar(const Color32* p) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4));
  const __m128i m = _mm_set1_epi32(0xFF);
  const auto plano = [&](int bits) {
    return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, bits), m), _mm_and_si128(_mm_srli_epi32(hi, bits), m));
  };
  return {plano(0), plano(8), plano(16), _mm_packs_epi32(_mm_srli_epi32(lo, 24), _mm_srli_epi32(hi, 24))};
}

inline void Juntar(Color32* p, __m128i r, __m128i g, __m128i b, __m128i a) {
  const __m128i rg = _mm_or_si128(r, _mm_slli_epi16(g, 8)), ba = _mm_or_si128(b, _mm_slli_epi16(a, 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi16(rg, ba));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), _mm_unpackhi_epi16(rg, ba));
}

// SobreUno for eight texels with its branches as lane masks. An opaque source, or any source over
// a transparent texel, gives the same bytes through the general formula; a source of alpha 0 keeps
// the texel, and over an opaque texel the division by 255 differs from the reciprocal's in a few
// roundings, so those lanes take another rounding term. Whole groups of one case skip the rest.
inline void Sobre8(Color32* d, __m128i sa, __m128i sr, __m128i sg, __m128i sb) {
  const __m128i cero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(sa, c255)) == 0xFFFF) {
    // Opaque source in every lane: the colour itself (the inside of a polish dab).
    Juntar(d, sr, sg, sb, c255);
    return;
  }
  const Planos c = Separar(d);
  const __m128i da = Div255x8(_mm_mullo_epi16(c.a, _mm_sub_epi16(c255, sa)));
  const __m128i oa = _mm_add_epi16(sa, da);
  // sc x sa + dc x da is at most 255 x oa: it fits a u16 lane.
  const auto suma = [&](__m128i sc, __m128i dc) {
    return _mm_add_epi16(_mm_mullo_epi16(sc, sa), _mm_mullo_epi16(dc, da));
  };
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(c.a, c255)) == 0xFFFF) {
    // Over opaque texels the new alpha is 255 and the division the one by 255.
    Juntar(d, Div255x8(suma(sr, c.r)), Div255x8(suma(sg, c.g)), Div255x8(suma(sb, c.b)), c255);
    return;
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(c.a, cero)) == 0xFFFF) {
    // Over transparent texels (the first stroke on a clean nail) the source alone, where it lands.
    const __m128i nada = _mm_cmpeq_epi16(sa, cero);
    const auto elegir = [&](__m128i sc, __m128i dc) {
      return _mm_or_si128(_mm_and_si128(nada, dc), _mm_andnot_si128(nada, sc));
    };
    Juntar(d, elegir(sr, c.r), elegir(sg, c.g), elegir(sb, c.b), sa);
    return;
  }
  // The table's reciprocal round(65536 / oa), worked out in floats, capped at 65535 so it fits a
  // lane (for oa = 1 the cap gives the same bytes). The estimate and one Newton step are within
  // 0.03 / oa of the quotient, which is never nearer than 0.5 / oa to a half: it rounds the same.
  const __m128 k = _mm_set1_ps(65536.0f), dos = _mm_set1_ps(2.0f);
  const auto reciproco = [&](__m128i x) {
    const __m128 f = _mm_cvtepi32_ps(x), r = _mm_rcp_ps(f);
    return _mm_cvtps_epi32(_mm_mul_ps(_mm_mul_ps(k, r), _mm_sub_ps(dos, _mm_mul_ps(f, r))));
  };
  const __m128i medio = _mm_set1_epi32(32768);
  const __m128i invLo = reciproco(_mm_unpacklo_epi16(oa, cero));
  const __m128i invHi = reciproco(_mm_unpackhi_epi16(oa, cero));
  const __m128i inv = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(invLo, medio), _mm_sub_epi32(invHi, medio)),
                                    _mm_set1_epi16(static_cast<short>(0x8000)));
  // (num x inv + 32768) >> 16 from the product's two halves: the high half plus the carry of the
  // low one. Over an opaque texel the plain blend divides by 255 instead, which is the same with
  // inv = 257 (oa is 255 there) and a rounding term of 32896: the carry comes from 32640 up.
  const __m128i opaco = _mm_cmpeq_epi16(c.a, c255);
  const __m128i umbral =
      _mm_sub_epi16(_mm_set1_epi16(static_cast<short>(32768)), _mm_and_si128(opaco, _mm_set1_epi16(128)));
  const auto dividir = [&](__m128i num) {
    const __m128i lleva = _mm_cmpeq_epi16(_mm_subs_epu16(umbral, _mm_mullo_epi16(num, inv)), cero);
    return _mm_sub_epi16(_mm_mulhi_epu16(num, inv), lleva);
  };
  // Where nothing lands on a transparent texel (both alphas 0) the texel stays as it was.
  const __m128i queda = _mm_cmpeq_epi16(oa, cero);
  const auto canal = [&](__m128i sc, __m128i dc) {
    return _mm_or_si128(dividir(suma(sc, dc)), _mm_and_si128(queda, dc));
  };
  Juntar(d, canal(sr, c.r), canal(sg, c.g), canal(sb, c.b), oa);
}

// Eight texels with their weights (and pattern texels): the colour's alpha by each weight (and
// the pattern), OVER the layer.
template <bool ConPatron>
inline void Pintar8(Color32* d, __m128i w, const Color32* patron, __m128i ca, __m128i fr, __m128i fg, __m128i fb) {
  __m128i sa = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(w, _mm_setzero_si128()), ca));
  if constexpr (ConPatron) {
    const Planos p = Separar(patron);
    sa = Div255x8(_mm_mullo_epi16(sa, p.a));
    Sobre8(d, sa, Div255x8(_mm_mullo_epi16(fr, p.r)), Div255x8(_mm_mullo_epi16(fg, p.g)),
           Div255x8(_mm_mullo_epi16(fb, p.b)));
  } else {
    Sobre8(d, sa, fr, fg, fb);
  }
}

// sitio: how many texels from d (and from patron) may be read and written back unchanged, n or
// more; past n the weights are 0. The last texels go in place when there is room, else through a
// copy of eight.
template <bool ConPatron>
void PintarFilaVector(Color32* d, const std::uint8_t* pesos, const Color32* patron, int n, int sitio, Color32 fuente) {
  const __m128i cero = _mm_setzero_si128(), ca = _mm_set1_epi16(fuente.a);
  const __m128i fr = _mm_set1_epi16(fuente.r), fg = _mm_set1_epi16(fuente.g), fb = _mm_set1_epi16(fuente.b);
  int i = 0;
  for (; i < n && i + 8 <= sitio; i += 8) {
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pesos + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(w, cero)) == 0xFFFF) continue;
    Pintar8<ConPatron>(d + i, w, ConPatron ? patron + i : nullptr, ca, fr, fg, fb);
  }
  const int resto = n - i;
  if (resto <= 0) return;
  Color32 t[8]{}, p[8]{};
  std::uint8_t w[8]{};
  const auto bytes = static_cast<std::size_t>(resto);
  std::memcpy(t, d + i, bytes * sizeof(Color32));
  std::memcpy(w, pesos + i, bytes);
  if constexpr (ConPatron) std::memcpy(p, patron + i, bytes * sizeof(Color32));
  Pintar8<ConPatron>(t, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w)), p, ca, fr, fg, fb);
  std::memcpy(d + i, t, bytes * sizeof(Color32));
}

// Four texels at a time in 32-bit lanes: only the alpha changes, a texel left without any goes
// back to the clear colour. sitio as for PintarFilaVector.
void BorrarFilaVector(Color32* d, const std::uint8_t* pesos, int n, int sitio) {
  const __m128i cero = _mm_setzero_si128(), c255 = _mm_set1_epi32(255);
  const __m128i c128 = _mm_set1_epi32(128), c257 = _mm_set1_epi32(257), rgb = _mm_set1_epi32(0x00FFFFFF);
  int i = 0;
  for (; i < n && i + 4 <= sitio; i += 4) {
    std::uint32_t w4;
    std::memcpy(&w4, pesos + i, sizeof w4);
    if (w4 == 0) continue;
    const __m128i w = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(w4)), cero), cero);
    auto* p = reinterpret_cast<__m128i*>(d + i);
    const __m128i t = _mm_loadu_si128(p);
    // Products and sums stay in each lane's low half, the high half stays 0.
    const __m128i x = _mm_mullo_epi16(_mm_srli_epi32(t, 24), _mm_sub_epi32(c255, w));
    const __m128i a = Div255x8(x, c128, c257);
    const __m128i vacio = _mm_cmpeq_epi32(a, cero);
    const __m128i borrado = _mm_or_si128(_mm_and_si128(_mm_or_si128(t, vacio), rgb), _mm_slli_epi32(a, 24));
    const __m128i sinPeso = _mm_cmpeq_epi32(w, cero);
    _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(sinPeso, t), _mm_andnot_si128(sinPeso, borrado)));
  }
  if (i < n) BorrarFilaPlana(d + i, pesos + i, n - i, 0);
}
#else
template <bool ConPatron>
void PintarFilaVector(Color32* d, const std::uint8_t* pesos, const Color32* patron, int n, int sitio, Color32 fuente) {
  PintarFilaPlana<ConPatron>(d, pesos, patron, n, sitio, fuente);
}
void BorrarFilaVector(Color32* d, const std::uint8_t* pesos, int n, int sitio) { BorrarFilaPlana(d, pesos, n, sitio); }
#endif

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
        std::copy_n(pixeles.begin() + static_cast<std::ptrdiff_t>(y0_ + y) * ancho_ + x0_, w,
                    tira_.begin() + static_cast<std::ptrdiff_t>(y) * w);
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
      p[static_cast<std::size_t>(y) * static_cast<std::size_t>(lado) + static_cast<std::size_t>(x)] = px.At(sx, sy).a;
    }
  // Each profile row's first and last column of non-zero weight: a dab's row skips the rest.
  filasPerfil_.assign(static_cast<std::size_t>(lado), {lado, -1});
  for (int y = 0; y < lado; ++y)
    for (int x = 0; x < lado; ++x)
      if (p[static_cast<std::size_t>(y) * static_cast<std::size_t>(lado) + static_cast<std::size_t>(x)]) {
        auto& f = filasPerfil_[static_cast<std::size_t>(y)];
        f.first = std::min(f.first, x);
        f.second = std::max(f.second, x);
      }
  // Zeros past the last row: a row's weights are copied sixteen bytes at a time.
  p.resize(p.size() + 16, 0);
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
  // The scratch is sized for the largest dab once, so no dab allocates.
  const auto ancho = static_cast<std::size_t>(std::min(std::ceil(2 * radioPx) + 2, static_cast<float>(Ancho + 2)));
  if (columnas_.size() < ancho || primeras_.size() != static_cast<std::size_t>(ladoPerfil_))
    Dimensionar(static_cast<int>(std::max(ancho, columnas_.size())));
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
  const int ancho = x1 - x0 + 1;
  // Only a layer wider than the brush's own can have a wider box than the scratch.
  if (static_cast<std::size_t>(ancho) > columnas_.size()) Dimensionar(ancho);
  const int lado = ladoPerfil_;
  const float aPerfil = static_cast<float>(lado) / (2 * radio);
  const float izquierda = cx - radio, abajo = cy - radio;
  std::int32_t* columnas = columnas_.data();
  for (int i = 0; i < ancho; ++i)
    columnas[i] = std::clamp(static_cast<int>((static_cast<float>(x0 + i) + 0.5f - izquierda) * aPerfil), 0, lado - 1);
  // The columns grow with x: for each profile column, the first box column at or past it and the
  // last one at or before it, so a row skips the texels its profile row leaves at 0.
  std::int32_t* primera = primeras_.data();
  std::int32_t* ultima = ultimas_.data();
  for (int c = 0, i = 0; c < lado; ++c) {
    while (i < ancho && columnas[i] < c) ++i;
    primera[c] = i;
  }
  for (int c = lado - 1, i = ancho - 1; c >= 0; --c) {
    while (i >= 0 && columnas[i] > c) --i;
    ultima[c] = i;
  }
  // Runs of box columns on consecutive profile columns: their weights are a plain copy of the
  // profile row. A dab much larger than the profile repeats columns and gathers them one by one.
  Tramo* tramos = tramos_.data();
  int nTramos = 0;
  for (int i = 0; i < ancho; ++i) {
    if (i > 0 && columnas[i] == columnas[i - 1] + 1) {
      ++tramos[nTramos - 1].largo;
      continue;
    }
    tramos[nTramos++] = {i, columnas[i], 1};
  }
  const bool porTramos = nTramos * 4 <= ancho;

  const std::uint8_t* perfil = perfil_.data();
  std::uint8_t* pesos = pesos_.data();
  Color32* fila = rt.pixeles.data() + static_cast<std::ptrdiff_t>(y0) * w;
  const std::array<Color32, Alto>* degradado =
      modo == ModoPincel::Aurora ? &filasDegradado_[static_cast<std::size_t>(aurora)] : nullptr;
  const bool vector = vectores_;
  bool algo = false;
  for (int y = y0; y <= y1; ++y, fila += w) {
    const int fp = std::clamp(static_cast<int>((static_cast<float>(y) + 0.5f - abajo) * aPerfil), 0, lado - 1);
    const std::uint8_t* pf = perfil + static_cast<std::ptrdiff_t>(fp) * lado;
    const auto [ini, fin] = filasPerfil_[static_cast<std::size_t>(fp)];
    if (fin < ini) continue;
    const int ia = primera[ini], ib = ultima[fin];
    if (ia > ib) continue;
    // The row's weights by box column, then eight zeros past the last so a vector may run over.
    if (porTramos) {
      for (int t = 0; t < nTramos && tramos[t].inicio <= ib; ++t) {
        const Tramo& r = tramos[t];
        if (r.inicio + r.largo <= ia) continue;
        // Sixteen at a time: what a copy writes past its run the next run writes over, and the
        // profile and the scratch have room for the last one.
        for (int k = 0; k < r.largo; k += 16) std::memcpy(pesos + r.inicio + k, pf + r.columna + k, 16);
      }
    } else {
      for (int i = ia; i <= ib; ++i) pesos[i] = pf[columnas[i]];
    }
    std::memset(pesos + ib + 1, 0, 8);
    const int n = ib - ia + 1;
    if (!algo) {
      unsigned alguno = 0;
      for (int i = ia; i <= ib; ++i) alguno |= pesos[i];
      if (alguno == 0) continue;
      algo = true;
    }
    const int xa = x0 + ia;
    Color32* d = fila + xa;
    if (modo == ModoPincel::Borrar) {
      (vector ? BorrarFilaVector : BorrarFilaPlana)(d, pesos + ia, n, w - xa);
      continue;
    }
    Color32 fuente = color_;
    if (degradado && y < Alto) {
      const Color32 g = (*degradado)[static_cast<std::size_t>(y)];
      fuente = {g.r, g.g, g.b, color_.a};
    }
    if (modo != ModoPincel::Brillos) {
      (vector ? PintarFilaVector<false> : PintarFilaPlana<false>)(d, pesos + ia, nullptr, n, w - xa, fuente);
      continue;
    }
    // The pattern repeats every LadoPatron texels: the row goes in runs that do not wrap.
    const Color32* filaPatron = patron_.data() + (y & (LadoPatron - 1)) * LadoPatron;
    for (int x = xa, xb = x0 + ib; x <= xb;) {
      const int hasta = std::min(xb, x | (LadoPatron - 1));
      const int enPatron = x & (LadoPatron - 1);
      (vector ? PintarFilaVector<true> : PintarFilaPlana<true>)(fila + x, pesos + (x - x0), filaPatron + enPatron,
                                                                hasta - x + 1, std::min(w - x, LadoPatron - enPatron),
                                                                fuente);
      x = hasta + 1;
    }
  }
  if (algo) {
    toco = true;
    rt.Marcar(x0, y0, x1, y1);
  }
}

void PincelUna::Dimensionar(int ancho) {
  const auto n = static_cast<std::size_t>(ancho);
  columnas_.resize(n);
  tramos_.resize(n);
  // Room for a run's last 16-byte copy and the zeros past a row.
  pesos_.resize(n + 16);
  primeras_.resize(static_cast<std::size_t>(ladoPerfil_));
  ultimas_.resize(static_cast<std::size_t>(ladoPerfil_));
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
      patron_[static_cast<std::size_t>(y) * LadoPatron + static_cast<std::size_t>(x)] = px.At(sx, sy);
    }
}

Color32 PincelUna::Patron(int x, int y) {
  if (patron_.empty() || x < 0 || y < 0 || x >= LadoPatron || y >= LadoPatron) return {0, 0, 0, 0};
  return patron_[static_cast<std::size_t>(y) * LadoPatron + static_cast<std::size_t>(x)];
}

void PincelUna::PonerAuroras(std::span<const Color> colores) {
  for (platform::Texture& t : degradados_) t.Release();
  degradados_.clear();
  filasDegradado_.assign(4, {});
  for (int i = 0; i < 4; ++i) {
    const auto c = [&](int k) {
      const auto idx = 3 * static_cast<std::size_t>(i) + static_cast<std::size_t>(k);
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
      const Color b = platform::FromColor32(filas[static_cast<std::size_t>(j) + 1]);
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
  vectores_ = true;
}

void PincelUna::SubirCapas() {
  for (CapaUna* c : capas_) c->Subir();
}

}  // namespace Fenlora::Unas
