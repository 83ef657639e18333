#include "colouring/mapa_zonas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace Fenlora::Colorear {

namespace {

// One bilinear source tap along an axis, shared by every pixel of a column (or row).
struct Muestra {
  int c0 = 0, c1 = 0;
  float f = 0;
};

Muestra MuestraEje(int k, int origen, int tamContorno, int tamCuadro) {
  const float u =
      (static_cast<float>(k - origen) + 0.5f) * static_cast<float>(tamContorno) / static_cast<float>(tamCuadro) - 0.5f;
  Muestra m;
  m.c0 = std::clamp(static_cast<int>(std::floor(u)), 0, tamContorno - 1);
  m.c1 = std::min(m.c0 + 1, tamContorno - 1);
  m.f = std::clamp(u - static_cast<float>(m.c0), 0.0f, 1.0f);
  return m;
}

std::uint64_t Palabra(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Flags (1 or 0) of the pixels whose alpha reaches the threshold; returns how many it did (the
// caller finishes the tail one by one).
#if defined(__SSE2__)
std::size_t MarcarAlfas(const platform::Color32* a, std::size_t n, std::uint8_t* out) {
  const __m128i umbral = _mm_set1_epi8(static_cast<char>(MapaZonas::Umbral)), uno = _mm_set1_epi8(1);
  std::size_t c = 0;
  for (; c + 16 <= n; c += 16) {
    const auto* p = reinterpret_cast<const __m128i*>(a + c);
    const __m128i a0 = _mm_srli_epi32(_mm_loadu_si128(p), 24), a1 = _mm_srli_epi32(_mm_loadu_si128(p + 1), 24);
    const __m128i a2 = _mm_srli_epi32(_mm_loadu_si128(p + 2), 24), a3 = _mm_srli_epi32(_mm_loadu_si128(p + 3), 24);
    const __m128i alfas = _mm_packus_epi16(_mm_packs_epi32(a0, a1), _mm_packs_epi32(a2, a3));
    const __m128i alcanza = _mm_cmpeq_epi8(_mm_max_epu8(alfas, umbral), alfas);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + c), _mm_and_si128(alcanza, uno));
  }
  return c;
}
#else
std::size_t MarcarAlfas(const platform::Color32*, std::size_t, std::uint8_t*) { return 0; }
#endif

// The bilinear value of canvas columns j0..j1 of one row against the threshold, in the order of
// operations the line rule fixes (across first, then up), so every float is the same as the
// one-pixel formula's.
void EvaluarUno(const platform::Color32* a0, const platform::Color32* a1, const Muestra& m, float fy,
                std::uint8_t* fuera) {
  const int p00 = a0[m.c0].a, p01 = a0[m.c1].a, p10 = a1[m.c0].a, p11 = a1[m.c1].a;
  const float abajo = static_cast<float>(p00) + m.f * static_cast<float>(p01 - p00);
  const float arriba = static_cast<float>(p10) + m.f * static_cast<float>(p11 - p10);
  const float valor = abajo + fy * (arriba - abajo);
  *fuera = static_cast<std::uint8_t>(valor >= MapaZonas::Umbral);
}

void EvaluarTramo(const platform::Color32* a0, const platform::Color32* a1, const Muestra* cols, float fy, int j0,
                  int j1, std::uint8_t* fuera) {
  // Branch-free: dense line art makes shortcut tests unpredictable.
  for (int j = j0; j <= j1; ++j) EvaluarUno(a0, a1, cols[j], fy, fuera + j);
}

// One source row interpolated across for every canvas column: the rule's "lower" (or "upper")
// value, which depends only on the source row, so neighbouring canvas rows share it.
void HorizontalUno(const platform::Color32* a, const Muestra& m, float* fuera) {
  const int p0 = a[m.c0].a, p1 = a[m.c1].a;
  *fuera = static_cast<float>(p0) + m.f * static_cast<float>(p1 - p0);
}

// The same taps for eight canvas columns at a time: their sixteen alphas come from sixteen
// neighbouring source pixels, picked by a byte shuffle worked out once per line mask.
struct BloqueHorizontal {
  int base = -1;                           // first source column read; -1: the taps spread too far, done one by one
  alignas(16) std::uint8_t indices[16]{};  // bytes 0-7: c0 - base, 8-15: c1 - base
  alignas(16) float f[8]{};
};

std::vector<BloqueHorizontal> Bloques(const std::vector<Muestra>& cols, int anchoContorno) {
  std::vector<BloqueHorizontal> bloques(cols.size() / 8);
  for (std::size_t b = 0; b < bloques.size(); ++b) {
    BloqueHorizontal& k = bloques[b];
    const Muestra* m = cols.data() + b * 8;
    int lo = m[0].c0, hi = m[0].c1;
    for (int i = 0; i < 8; ++i) {
      lo = std::min(lo, m[i].c0);
      hi = std::max(hi, m[i].c1);
    }
    if (hi - lo >= 16 || lo + 16 > anchoContorno) continue;
    k.base = lo;
    for (int i = 0; i < 8; ++i) {
      k.indices[i] = static_cast<std::uint8_t>(m[i].c0 - lo);
      k.indices[8 + i] = static_cast<std::uint8_t>(m[i].c1 - lo);
      k.f[i] = m[i].f;
    }
  }
  return bloques;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) void HorizontalSsse3(const platform::Color32* a, const Muestra* cols,
                                                      const BloqueHorizontal* bloques, int n, float* fuera) {
  const int enteros = n / 8;
  for (int b = 0; b < enteros; ++b) {
    const BloqueHorizontal& k = bloques[b];
    float* o = fuera + b * 8;
    if (k.base < 0) {
      for (int i = 0; i < 8; ++i) HorizontalUno(a, cols[b * 8 + i], o + i);
      continue;
    }
    const auto* p = reinterpret_cast<const __m128i*>(a + k.base);
    const __m128i a0 = _mm_srli_epi32(_mm_loadu_si128(p), 24), a1 = _mm_srli_epi32(_mm_loadu_si128(p + 1), 24);
    const __m128i a2 = _mm_srli_epi32(_mm_loadu_si128(p + 2), 24), a3 = _mm_srli_epi32(_mm_loadu_si128(p + 3), 24);
    const __m128i alfas = _mm_packus_epi16(_mm_packs_epi32(a0, a1), _mm_packs_epi32(a2, a3));
    const __m128i taps = _mm_shuffle_epi8(alfas, _mm_load_si128(reinterpret_cast<const __m128i*>(k.indices)));
    const __m128i cero = _mm_setzero_si128();
    const __m128i t0 = _mm_unpacklo_epi8(taps, cero), t1 = _mm_unpackhi_epi8(taps, cero);  // c0s, c1s as words
    const __m128i p0lo = _mm_unpacklo_epi16(t0, cero), p0hi = _mm_unpackhi_epi16(t0, cero);
    const __m128i p1lo = _mm_unpacklo_epi16(t1, cero), p1hi = _mm_unpackhi_epi16(t1, cero);
    // p0 + f * (p1 - p0), each step rounded as the one-column formula rounds it.
    const __m128 lo =
        _mm_add_ps(_mm_cvtepi32_ps(p0lo), _mm_mul_ps(_mm_load_ps(k.f), _mm_cvtepi32_ps(_mm_sub_epi32(p1lo, p0lo))));
    const __m128 hi =
        _mm_add_ps(_mm_cvtepi32_ps(p0hi), _mm_mul_ps(_mm_load_ps(k.f + 4), _mm_cvtepi32_ps(_mm_sub_epi32(p1hi, p0hi))));
    _mm_storeu_ps(o, lo);
    _mm_storeu_ps(o + 4, hi);
  }
  for (int j = enteros * 8; j < n; ++j) HorizontalUno(a, cols[j], fuera + j);
}
#endif

void Horizontal(const platform::Color32* a, const Muestra* cols, const BloqueHorizontal* bloques, int n, float* fuera) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) {
    HorizontalSsse3(a, cols, bloques, n, fuera);
    return;
  }
#else
  (void)bloques;
#endif
  for (int j = 0; j < n; ++j) HorizontalUno(a, cols[j], fuera + j);
}

// value = lower + fy * (upper - lower) against the threshold, for n columns.
#if defined(__SSE2__)
void Vertical(const float* abajo, const float* arriba, float fy, int n, std::uint8_t* fuera) {
  const __m128 vfy = _mm_set1_ps(fy), umbral = _mm_set1_ps(MapaZonas::Umbral);
  const __m128i uno = _mm_set1_epi8(1);
  int j = 0;
  auto cuatro = [&](int k) {
    const __m128 lo = _mm_loadu_ps(abajo + k), hi = _mm_loadu_ps(arriba + k);
    return _mm_castps_si128(_mm_cmpge_ps(_mm_add_ps(lo, _mm_mul_ps(vfy, _mm_sub_ps(hi, lo))), umbral));
  };
  for (; j + 16 <= n; j += 16) {
    const __m128i m01 = _mm_packs_epi32(cuatro(j), cuatro(j + 4)), m23 = _mm_packs_epi32(cuatro(j + 8), cuatro(j + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fuera + j), _mm_and_si128(_mm_packs_epi16(m01, m23), uno));
  }
  for (; j < n; ++j) fuera[j] = static_cast<std::uint8_t>(abajo[j] + fy * (arriba[j] - abajo[j]) >= MapaZonas::Umbral);
}
#else
void Vertical(const float* abajo, const float* arriba, float fy, int n, std::uint8_t* fuera) {
  for (int j = 0; j < n; ++j)
    fuera[j] = static_cast<std::uint8_t>(abajo[j] + fy * (arriba[j] - abajo[j]) >= MapaZonas::Umbral);
}
#endif

}  // namespace

RectEntero RecortarAlLienzo(RectEntero r, int ancho, int alto) {
  const long x0 = std::max<long>(r.xMin, 0), y0 = std::max<long>(r.yMin, 0);
  const long x1 = std::min<long>(static_cast<long>(r.xMin) + std::max(r.width, 0), ancho);
  const long y1 = std::min<long>(static_cast<long>(r.yMin) + std::max(r.height, 0), alto);
  if (x1 <= x0 || y1 <= y0) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

MapaZonas::MapaZonas(int ancho_, int alto_)
    : ancho(std::max(ancho_, 0)),
      alto(std::max(alto_, 0)),
      zona(static_cast<std::size_t>(ancho) * static_cast<std::size_t>(alto), 0),
      linea(zona.size(), 0),
      filaMin_{0},
      filaMax_{alto - 1} {}

MapaZonas MapaZonas::Desde(std::span<const platform::Color32> contorno, int anchoContorno, int altoContorno, int ancho,
                           int alto, RectEntero cuadro) {
  MapaZonas m(ancho, alto);
  m.MarcarLinea(contorno, anchoContorno, altoContorno, cuadro);
  m.Etiquetar();
  m.LineaALaZonaCercana();
  m.IndexarTramos();
  return m;
}

void MapaZonas::IndexarTramos() {
  primerTramo_.assign(static_cast<std::size_t>(zonas_) + 1, 0);
  tramos_.clear();
  if (zona.empty()) return;
  // The stretches in index order with their zone, then sorted by zone keeping that order.
  struct Suelto {
    std::int32_t zona, inicio, largo;
  };
  std::vector<Suelto> sueltos;
  sueltos.reserve(static_cast<std::size_t>(alto) * 4);
  const std::int32_t* z = zona.data();
  for (int y = 0; y < alto; ++y) {
    const std::int32_t base = y * ancho;
    int x = 0;
    while (x < ancho) {
      const std::int32_t actual = z[base + x];
      int fin = x + 1;
      while (fin + 4 <= ancho && z[base + fin] == actual && z[base + fin + 1] == actual &&
             z[base + fin + 2] == actual && z[base + fin + 3] == actual)
        fin += 4;
      while (fin < ancho && z[base + fin] == actual) ++fin;
      if (actual >= 0 && actual < zonas_) sueltos.push_back({actual, base + x, fin - x});
      x = fin;
    }
  }
  for (const Suelto& t : sueltos) ++primerTramo_[static_cast<std::size_t>(t.zona) + 1];
  for (std::size_t k = 1; k < primerTramo_.size(); ++k) primerTramo_[k] += primerTramo_[k - 1];
  tramos_.resize(sueltos.size());
  std::vector<std::int32_t> lleno(primerTramo_.begin(), primerTramo_.end() - 1);
  for (const Suelto& t : sueltos)
    tramos_[static_cast<std::size_t>(lleno[static_cast<std::size_t>(t.zona)]++)] = {t.inicio, t.largo};
}

std::vector<int> MapaZonas::PixelesDe(int z) const {
  std::vector<int> out;
  for (std::size_t i = 0; i < zona.size(); ++i)
    if (zona[i] == z) out.push_back(static_cast<int>(i));
  return out;
}

void MapaZonas::MarcarLinea(std::span<const platform::Color32> contorno, int anchoContorno, int altoContorno,
                            RectEntero cuadro) {
  std::fill(linea.begin(), linea.end(), std::uint8_t{0});
  if (anchoContorno <= 0 || altoContorno <= 0 ||
      contorno.size() < static_cast<std::size_t>(anchoContorno) * static_cast<std::size_t>(altoContorno)) {
    return;
  }
  const RectEntero r = RecortarAlLienzo(cuadro, ancho, alto);
  if (r.width <= 0 || r.height <= 0) return;
  // The taps depend only on the column (or row), and the clamp and weights use the unclamped
  // rectangle, so a clamped rectangle shows the same part of the line art as before.
  const int anchoCuadro = std::max(cuadro.width, 1), altoCuadro = std::max(cuadro.height, 1);
  const auto uw = static_cast<std::size_t>(anchoContorno);
  std::vector<Muestra> columnas(static_cast<std::size_t>(r.width));
  // For each source column, the canvas columns (relative to r) whose taps read it.
  std::vector<int> primeraJ(uw, std::numeric_limits<int>::max()), ultimaJ(uw, -1);
  for (int j = 0; j < r.width; ++j) {
    const Muestra m = MuestraEje(r.xMin + j, cuadro.xMin, anchoContorno, anchoCuadro);
    columnas[static_cast<std::size_t>(j)] = m;
    for (int c : {m.c0, m.c1}) {
      primeraJ[static_cast<std::size_t>(c)] = std::min(primeraJ[static_cast<std::size_t>(c)], j);
      ultimaJ[static_cast<std::size_t>(c)] = std::max(ultimaJ[static_cast<std::size_t>(c)], j);
    }
  }
  // Source columns no canvas column reads get their neighbours' ranges (a harmless superset), so
  // a run of source columns maps to the canvas columns from its first entry's to its last's.
  for (std::size_t c = 1; c < uw; ++c)
    if (ultimaJ[c] < 0) ultimaJ[c] = ultimaJ[c - 1];
  for (std::size_t c = uw - 1; c-- > 0;)
    if (primeraJ[c] == std::numeric_limits<int>::max()) primeraJ[c] = primeraJ[c + 1];
  const auto umbral = static_cast<std::uint32_t>(Umbral);
  // Per source row, which columns reach the threshold. Canvas rows read source rows in rising
  // order, so two cached rows serve every canvas row.
  const std::size_t paso = (uw + 7) / 8 * 8;
  std::vector<std::uint8_t> cache[2] = {std::vector<std::uint8_t>(paso, 0), std::vector<std::uint8_t>(paso, 0)};
  int cacheFila[2] = {-1, -1};
  auto filaCaliente = [&](int fuente, int otra) -> const std::uint8_t* {
    for (int k = 0; k < 2; ++k)
      if (cacheFila[k] == fuente) return cache[k].data();
    const int k = cacheFila[0] == otra ? 1 : 0;
    cacheFila[k] = fuente;
    std::uint8_t* out = cache[k].data();
    const platform::Color32* a = contorno.data() + static_cast<std::size_t>(fuente) * uw;
    std::size_t c = MarcarAlfas(a, uw, out);
    for (; c < uw; ++c) out[c] = a[c].a >= umbral ? 1 : 0;
    return out;
  };
  // The same for the rows interpolated across (used by crowded rows, computed on demand).
  std::vector<float> horizontal[2] = {std::vector<float>(static_cast<std::size_t>(r.width)),
                                      std::vector<float>(static_cast<std::size_t>(r.width))};
  int horizontalFila[2] = {-1, -1};
  std::vector<BloqueHorizontal> bloques;  // made with the first crowded row
  auto interpolada = [&](int fuente, int otra) -> const float* {
    for (int k = 0; k < 2; ++k)
      if (horizontalFila[k] == fuente) return horizontal[k].data();
    const int k = horizontalFila[0] == otra ? 1 : 0;
    horizontalFila[k] = fuente;
    if (bloques.empty() && r.width >= 8) bloques = Bloques(columnas, anchoContorno);
    Horizontal(contorno.data() + static_cast<std::size_t>(fuente) * uw, columnas.data(), bloques.data(), r.width,
               horizontal[k].data());
    return horizontal[k].data();
  };
  std::vector<std::uint8_t> caliente(paso + 8, 0);
  int filasCache0 = -1, filasCache1 = -1;
  for (int i = r.yMin; i < r.yMin + r.height; ++i) {
    const Muestra fila = MuestraEje(i, cuadro.yMin, altoContorno, altoCuadro);
    const platform::Color32* a0 = contorno.data() + static_cast<std::size_t>(fila.c0) * uw;
    const platform::Color32* a1 = contorno.data() + static_cast<std::size_t>(fila.c1) * uw;
    // Source columns where either source row reaches the threshold: only canvas pixels that
    // read one of them can be line pixels (a bilinear value never exceeds its largest tap).
    if (fila.c0 != filasCache0 || fila.c1 != filasCache1) {
      const std::uint8_t* h0 = filaCaliente(fila.c0, fila.c1);
      const std::uint8_t* h1 = filaCaliente(fila.c1, fila.c0);
      for (std::size_t c = 0; c < paso; c += 8) {
        const std::uint64_t w = Palabra(h0 + c) | Palabra(h1 + c);
        std::memcpy(caliente.data() + c, &w, 8);
      }
      std::fill(caliente.begin() + static_cast<std::ptrdiff_t>(uw), caliente.end(), std::uint8_t{0});
      filasCache0 = fila.c0;
      filasCache1 = fila.c1;
    }
    std::uint8_t* fuera = linea.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(ancho) + r.xMin;
    // A row crowded with line columns (over an eighth) is cheaper evaluated whole, from the two
    // source rows interpolated across, than run by run.
    std::size_t calientes = 0;
    for (std::size_t k = 0; k < paso; k += 8)
      calientes += static_cast<std::size_t>((Palabra(caliente.data() + k) * 0x0101010101010101ull) >> 56);  // 0/1 bytes
    if (calientes * 8 > uw) {
      Vertical(interpolada(fila.c0, fila.c1), interpolada(fila.c1, fila.c0), fila.f, r.width, fuera);
      continue;
    }
    int hecho = 0;  // canvas columns below this are done for the row
    std::size_t c = 0;
    while (c < uw) {
      if (c + 8 <= uw && Palabra(caliente.data() + c) == 0) {
        c += 8;
        continue;
      }
      if (!caliente[c]) {
        ++c;
        continue;
      }
      std::size_t fin = c + 1;
      while (fin + 8 <= uw && Palabra(caliente.data() + fin) == 0x0101010101010101ull) fin += 8;
      while (fin < uw && caliente[fin]) ++fin;
      const int jA = primeraJ[c], jB = std::min(ultimaJ[fin - 1], r.width - 1);
      c = fin;
      EvaluarTramo(a0, a1, columnas.data(), fila.f, std::max(jA, hecho), jB, fuera);
      hecho = std::max(hecho, jB + 1);
    }
  }
}

// Labelling by runs: every horizontal run of non-line pixels is a node; runs that overlap a run
// of the previous row join it. Each set's root is its earliest run, so numbering the roots in
// run order numbers zones by their first pixel in index order, exactly as a breadth-first
// flood started from each unnumbered pixel in index order would.
void MapaZonas::Etiquetar() {
  const std::size_t w = static_cast<std::size_t>(ancho);
  std::vector<std::int32_t> inicio, fin, padre;
  const std::size_t previstos = static_cast<std::size_t>(alto) * 8 + 16;
  inicio.reserve(previstos);
  fin.reserve(previstos);
  padre.reserve(previstos);
  std::vector<std::int32_t> primeraDeFila(static_cast<std::size_t>(alto) + 1, 0);
  auto raiz = [&](std::int32_t a) {
    while (padre[static_cast<std::size_t>(a)] != a) {
      const std::int32_t p = padre[static_cast<std::size_t>(a)];
      padre[static_cast<std::size_t>(a)] = padre[static_cast<std::size_t>(p)];
      a = p;
    }
    return a;
  };
  for (int y = 0; y < alto; ++y) {
    primeraDeFila[static_cast<std::size_t>(y)] = static_cast<std::int32_t>(inicio.size());
    const std::uint8_t* l = linea.data() + static_cast<std::size_t>(y) * w;
    int x = 0;
    while (x < ancho) {
      const void* hueco = std::memchr(l + x, 0, static_cast<std::size_t>(ancho - x));
      if (!hueco) break;
      const int x0 = static_cast<int>(static_cast<const std::uint8_t*>(hueco) - l);
      const void* borde = std::memchr(l + x0, 1, static_cast<std::size_t>(ancho - x0));
      const int x1 = borde ? static_cast<int>(static_cast<const std::uint8_t*>(borde) - l) : ancho;
      const auto id = static_cast<std::int32_t>(inicio.size());
      inicio.push_back(x0);
      fin.push_back(x1);
      padre.push_back(id);
      x = x1;
    }
  }
  primeraDeFila[static_cast<std::size_t>(alto)] = static_cast<std::int32_t>(inicio.size());
  // Join each run with the runs of the row below that share a column (4-connectivity).
  for (int y = 1; y < alto; ++y) {
    std::int32_t a = primeraDeFila[static_cast<std::size_t>(y) - 1];
    const std::int32_t aFin = primeraDeFila[static_cast<std::size_t>(y)];
    const std::int32_t bFin = primeraDeFila[static_cast<std::size_t>(y) + 1];
    for (std::int32_t b = aFin; b < bFin; ++b) {
      const std::size_t ub = static_cast<std::size_t>(b);
      while (a < aFin && fin[static_cast<std::size_t>(a)] <= inicio[ub]) ++a;
      for (std::int32_t k = a; k < aFin && inicio[static_cast<std::size_t>(k)] < fin[ub]; ++k) {
        std::int32_t ra = raiz(k), rb = raiz(b);
        if (ra == rb) continue;
        if (ra < rb) std::swap(ra, rb);
        padre[static_cast<std::size_t>(ra)] = rb;  // the earlier run stays the root
      }
    }
  }
  std::vector<std::int32_t> numero(inicio.size(), -1);
  std::int32_t siguiente = 0;
  for (std::size_t k = 0; k < inicio.size(); ++k) {
    const std::int32_t r = raiz(static_cast<std::int32_t>(k));
    if (numero[static_cast<std::size_t>(r)] < 0) numero[static_cast<std::size_t>(r)] = siguiente++;
    numero[k] = numero[static_cast<std::size_t>(r)];
  }
  for (int y = 0; y < alto; ++y) {
    std::int32_t* z = zona.data() + static_cast<std::size_t>(y) * w;
    int x = 0;
    for (std::int32_t k = primeraDeFila[static_cast<std::size_t>(y)];
         k < primeraDeFila[static_cast<std::size_t>(y) + 1]; ++k) {
      const std::size_t uk = static_cast<std::size_t>(k);
      std::fill(z + x, z + inicio[uk], -1);
      std::fill(z + inicio[uk], z + fin[uk], numero[uk]);
      x = fin[uk];
    }
    std::fill(z + x, z + ancho, -1);
  }
  zonas_ = std::max(siguiente, 1);
  filaMin_.assign(static_cast<std::size_t>(zonas_), alto);
  filaMax_.assign(static_cast<std::size_t>(zonas_), -1);
  for (int y = 0; y < alto; ++y)
    for (std::int32_t k = primeraDeFila[static_cast<std::size_t>(y)];
         k < primeraDeFila[static_cast<std::size_t>(y) + 1]; ++k) {
      const auto z = static_cast<std::size_t>(numero[static_cast<std::size_t>(k)]);
      filaMin_[z] = std::min(filaMin_[z], y);
      filaMax_[z] = std::max(filaMax_[z], y);
    }
}

void MapaZonas::LineaALaZonaCercana() {
  const std::size_t n = zona.size();
  if (n == 0) return;
  const int w = ancho, h = alto;
  const std::size_t uw = static_cast<std::size_t>(w);
  auto lista = std::make_unique_for_overwrite<std::int32_t[]>(n);
  std::size_t largo = 0;
  const std::uint8_t* l = linea.data();
  static const std::uint8_t ceros[8] = {};
  // Seeds in index order: pixels with a zone and a line pixel among their four neighbours.
  // Stretches of eight pixels with no line in their own row or the rows beside are skipped whole.
  for (int y = 0; y < h; ++y) {
    const std::size_t fila = static_cast<std::size_t>(y) * uw;
    const std::uint8_t* f = l + fila;
    const std::uint8_t* debajo = y > 0 ? f - uw : nullptr;
    const std::uint8_t* encima = y < h - 1 ? f + uw : nullptr;
    int x = 0;
    while (x < w) {
      if (x + 8 <= w) {
        const std::uint64_t o =
            Palabra(f + x) | Palabra(debajo ? debajo + x : ceros) | Palabra(encima ? encima + x : ceros);
        if (o == 0 && (x == 0 || !f[x - 1]) && (x + 8 >= w || !f[x + 8])) {
          x += 8;
          continue;
        }
      }
      const int hasta = std::min(x + 8, w);
      for (; x < hasta; ++x) {
        if (f[x]) continue;
        if ((x > 0 && f[x - 1]) || (x < w - 1 && f[x + 1]) || (debajo && debajo[x]) || (encima && encima[x]))
          lista[largo++] = static_cast<std::int32_t>(fila + static_cast<std::size_t>(x));
      }
    }
  }
  std::int32_t* z = zona.data();
  filaMin_.resize(static_cast<std::size_t>(zonas_), alto);
  filaMax_.resize(static_cast<std::size_t>(zonas_), -1);
  const std::size_t sembrados = largo;
  for (std::size_t k = 0; k < largo; ++k) {
    const std::int32_t i = lista[k];
    const std::int32_t zi = z[i];
    const int y = i / w;
    const int x = i - y * w;
    if (k >= sembrados) {  // a line pixel that just joined zi: widen the zone's rows
      auto& lo = filaMin_[static_cast<std::size_t>(zi)];
      auto& hi = filaMax_[static_cast<std::size_t>(zi)];
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    if (x > 0 && z[i - 1] < 0) {
      z[i - 1] = zi;
      lista[largo++] = i - 1;
    }
    if (x < w - 1 && z[i + 1] < 0) {
      z[i + 1] = zi;
      lista[largo++] = i + 1;
    }
    if (i >= w && z[i - w] < 0) {
      z[i - w] = zi;
      lista[largo++] = i - w;
    }
    if (static_cast<std::size_t>(i) + uw < n && z[i + w] < 0) {
      z[i + w] = zi;
      lista[largo++] = i + w;
    }
  }
  // The grid is connected, so an unreached pixel means no pixel had a zone: all lines.
  if (z[0] < 0) {
    std::fill(zona.begin(), zona.end(), 0);
    filaMin_[0] = 0;
    filaMax_[0] = alto - 1;
  }
}

}  // namespace Fenlora::Colorear
