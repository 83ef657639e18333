/*
 * Keeps a stack of colour layers, bottom first, and turns it into shader values or a short text.
 * Agregar puts a layer on top with its edge out of sight and Metas hands out the resting edges;
 * Avanzar then moves the edges and drops layers that have been covered. Aplicar copies the result
 * into a material and clears the flag that Agregar and Avanzar raise. Leaving layers sit below the
 * visible ones, and the dropping relies on that order.
 */
#include "games/squishies/pintura_squishy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/color.h"

namespace Fenlora::BolasDeNieve {

namespace {

const char* const NombresColor[] = {"_C0", "_C1", "_C2", "_C3"};
const char* const NombresOrilla[] = {"", "_E1", "_E2", "_E3"};

bool Igual(platform::Color a, platform::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// True when a and b differ by more than float rounding.
bool Distintos(float a, float b) {
  // The tiny floor matters for two zeros: the relative part is then 0, and 0 >= 0 would report a
  // difference.
  const float tolerancia =
      std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) >= tolerancia;
}

int Canal(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

}  // namespace

PinturaSquishy::PinturaSquishy() { capas_.push_back({platform::Color{1, 1, 1, 1}, Cubre, Cubre, true}); }

std::vector<platform::Color> PinturaSquishy::Colores() const {
  std::vector<platform::Color> c;
  for (const Capa& capa : capas_)
    if (!capa.fuera) c.push_back(capa.color);
  return c;
}

bool PinturaSquishy::Pintada() const {
  return std::any_of(capas_.begin(), capas_.end(), [](const Capa& c) { return !c.fuera; });
}

void PinturaSquishy::Agregar(platform::Color color, bool deUna) {
  int visibles = 0;
  const Capa* ultima = nullptr;
  for (const Capa& c : capas_)
    if (!c.fuera) {
      ++visibles;
      ultima = &c;
    }
  if (ultima && Igual(color, ultima->color)) return;
  // At four stored layers the bottom one goes first, so the push below stays within the four
  // colour slots of Aplicar. With at most three visible, that one is already leaving.
  if (capas_.size() > Maximo) capas_.erase(capas_.begin());
  if (visibles >= Maximo)
    for (Capa& c : capas_)
      if (!c.fuera) {
        c.fuera = true;
        break;
      }
  capas_.push_back({color, Nada, Nada, false});
  Metas();
  if (deUna)
    for (Capa& c : capas_) c.orilla = c.meta;
  cambio_ = true;
}

void PinturaSquishy::Metas() {
  int n = 0;
  for (const Capa& c : capas_) n += c.fuera ? 0 : 1;
  int k = 0;
  for (Capa& c : capas_) {
    if (c.fuera) continue;
    // Three visible layers get the targets -0.5, 1/3 and 2/3.
    c.meta = k == 0 ? Cubre : static_cast<float>(k) / static_cast<float>(n);
    ++k;
  }
}

bool PinturaSquishy::Avanzar(float dt) {
  bool movio = false;
  const float paso = Velocidad * dt;
  for (Capa& c : capas_) {
    const float antes = c.orilla;
    const float resta = c.meta - c.orilla;
    c.orilla = std::fabs(resta) <= paso ? c.meta : c.orilla + (resta > 0 ? paso : -paso);
    if (Distintos(antes, c.orilla)) movio = true;
  }
  // A layer that covers the whole part hides everything under it.
  for (std::size_t i = capas_.size(); i-- > 1;) {
    // Among the visible layers just the lowest aims for Cubre, so what gets erased is leaving
    // layers.
    if (capas_[i].orilla <= -0.499f) {
      capas_.erase(capas_.begin(), capas_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (movio) cambio_ = true;
  return movio;
}

void PinturaSquishy::Aplicar(platform::Material& m) {
  for (std::size_t i = 0; i < 4; ++i)
    m.SetColor(NombresColor[i], i < capas_.size() ? capas_[i].color : platform::Color{1, 1, 1, 1});
  for (std::size_t i = 1; i < 4; ++i) m.SetFloat(NombresOrilla[i], i < capas_.size() ? capas_[i].orilla : 2.f);
  cambio_ = false;
}

std::string PinturaSquishy::Guardar() const {
  std::string texto;
  for (const Capa& c : capas_) {
    if (c.fuera) continue;
    char pieza[8];
    std::snprintf(pieza, sizeof pieza, "#%02X%02X%02X", Canal(c.color.r), Canal(c.color.g), Canal(c.color.b));
    if (!texto.empty()) texto += ',';
    texto += pieza;
  }
  return texto;
}

PinturaSquishy PinturaSquishy::Leer(std::string_view texto) {
  PinturaSquishy p;
  if (texto.empty()) return p;
  std::size_t inicio = 0;
  while (inicio <= texto.size()) {
    std::size_t coma = texto.find(',', inicio);
    if (coma == std::string_view::npos) coma = texto.size();
    if (auto c = platform::ParseHtmlColor(texto.substr(inicio, coma - inicio))) p.Agregar(*c, true);
    inicio = coma + 1;
  }
  // The edges already rest at their targets; the call is made for its cleanup, which drops the
  // white base once a colour covers it.
  p.Avanzar(10);
  return p;
}

}  // namespace Fenlora::BolasDeNieve
