/*
 * Computes each icon's scale and tilt afresh every update from the clock reloj and the icon's own
 * Estado, so no tween has to be started or stopped. Waking draws the random values and decides
 * whether an entrance is due; the update then holds the icons at scale zero until Arranco agrees,
 * sets their start times once, and from there derives growth, breathing, hops and sounds from
 * those times.
 */
#include "shell/home/iconos_main.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace Fenlora::Main {
namespace {

using platform::Pi;

void Escalar(platform::Object& obj, platform::Vec3 escala, float giro) {
  obj.transform().SetLocalScale(escala);
  obj.transform().SetLocalEulerAngles({0, 0, giro});
}

}  // namespace

// With q running from -1 to 0 the curve starts at 0 and ends at exactly 1, passing above 1 on the
// way: for r = 2.2 and p = 0.6 it gives 1 - 0.205 + 0.352, about 1.15.
float IconosMain::SalidaConRebote(float p, float r) {
  const float q = p - 1;
  return 1 + (r + 1) * q * q * q + r * q * q;
}

float IconosMain::Tono(int i) const {
  if (notas.empty()) return tonoBase;
  // A negative index takes the first note and one past the end repeats the last. Twelve semitones
  // double the pitch, so icon 5 of the default scale plays at 1.2.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(i, 0)), notas.size() - 1);
  return tonoBase * std::pow(2.0f, notas[n] / 12.0f);
}

float IconosMain::Azar(Rango r) const { return platform::Random::Range(r.min, r.max); }

void IconosMain::Sonar(const platform::SharedClip& clip, float tono, float volumen) {
  voces.Sonar(clip, tono, volumen);
}

void IconosMain::OnWake() {
  voces.Crear(fuente.Get(), Voces);
  const bool antes = yaAparecieron;
  esperandoArranque = !antes;
  yaAparecieron = true;
  despertoEn = platform::Time::RealTime();
  estados.assign(iconos.size(), Estado{});
  for (std::size_t i = 0; i < iconos.size(); ++i) {
    Estado& e = estados[i];
    e.fase = platform::Random::Value() * 2 * Pi;
    e.ritmo = platform::Random::Range(0.8f, 1.25f);
    // Ten seconds in the past on a clock that starts at 0, so neither a hop nor a growth is taken
    // to be under way.
    e.saltito = -10;
    e.giroInicial = platform::Random::Range(-giroEntrada, giroEntrada);
    e.inicio = -10;
    e.sono = antes;
    if (!antes)
      if (platform::Object* o = iconos[i].Get()) o->transform().SetLocalScale({0, 0, 0});
  }
  siguienteSaltito = Azar(cadaSaltito);
}

bool IconosMain::Arranco() {
  if (platform::Time::UnscaledDeltaTime() < CuadroFluido)
    ++cuadrosFluidos;
  else
    cuadrosFluidos = 0;
  return cuadrosFluidos >= 2 ||
         platform::Time::RealTime() - despertoEn >= static_cast<double>(EsperaMaxima) - platform::Time::Epsilon;
}

void IconosMain::OnUpdate() {
  if (iconos.empty()) return;
  if (estados.size() < iconos.size())
    estados.resize(iconos.size(), Estado{.sono = true});  // added later: grown, silent
  const int n = static_cast<int>(iconos.size());

  if (esperandoArranque) {
    if (!Arranco()) {
      for (auto& ref : iconos)
        if (platform::Object* o = ref.Get()) o->transform().SetLocalScale({0, 0, 0});
      return;
    }
    esperandoArranque = false;
    // The waiting branch returns before reloj advances, so the wait uses up none of the entrance.
    const float base = reloj + esperaArranque;
    for (int i = 0; i < n; ++i) estados[static_cast<std::size_t>(i)].inicio = base + pausaEntreIconos * i;
    // At 0.6 of the last icon's growth, when the default curve is already past full size.
    finalEn = base + pausaEntreIconos * (n - 1) + 0.6f * duracionCrecer;
    siguienteSaltito = base + pausaEntreIconos * n + Azar(cadaSaltito);
  }

  reloj += std::min(platform::Time::UnscaledDeltaTime(), PasoMaximo);

  for (int i = 0; i < n; ++i) {
    platform::Object* o = iconos[static_cast<std::size_t>(i)].Get();
    if (!o) continue;
    Estado& e = estados[static_cast<std::size_t>(i)];
    if (reloj < e.inicio) {
      o->transform().SetLocalScale({0, 0, 0});
      continue;
    }
    const float p = duracionCrecer > 0 ? std::clamp((reloj - e.inicio) / duracionCrecer, 0.0f, 1.0f) : 1.0f;
    if (!e.sono) {
      e.sono = true;
      Sonar(sonidoIcono, Tono(i), 1);
    }
    const float g = SalidaConRebote(p, rebote);
    const float b = 1 + respirar * std::sin(2.1f * e.ritmo * reloj + 1.3f * e.fase);
    float giro = (1 - p) * (1 - p) * e.giroInicial;
    float estira = 0;
    const float h = duracionSaltito > 0 ? (reloj - e.saltito) / duracionSaltito : -1;
    if (h >= 0 && h < 1) {
      // The stretch widens x as it shrinks y, and the factor 1 - h fades both swings out by the
      // end of the hop.
      estira = (1 - h) * 0.09f * std::sin(3 * Pi * h);
      giro += (1 - h) * 9 * std::sin(4 * Pi * h);
    }
    Escalar(*o, {g * b * (1 + estira), g * b * (1 - estira), 1}, giro);
  }

  if (finalEn >= 0 && reloj >= finalEn) {
    finalEn = -1;
    Sonar(sonidoFinal, 1, volumenFinal);
  }

  if (reloj >= siguienteSaltito) {
    siguienteSaltito = reloj + Azar(cadaSaltito);
    const int cual = platform::Random::Range(0, n);
    Estado& e = estados[static_cast<std::size_t>(cual)];
    // The next hop is already scheduled, so a pick that is still growing just skips this turn.
    if (reloj >= e.inicio + duracionCrecer) e.saltito = reloj;
  }
}

void IconosMain::OnDisable() {
  for (auto& ref : iconos)
    if (platform::Object* o = ref.Get()) Escalar(*o, {1, 1, 1}, 0);
}

}  // namespace Fenlora::Main
