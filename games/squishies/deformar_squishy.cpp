/*
 * Simulates a toy's squeeze with three damped springs and turns their state into vertex offsets.
 * The touch methods only set targets or add speed; Paso moves the springs and marks the registered
 * meshes dirty, and Desplazamiento reads the result for one vertex. Once all is settled, Paso
 * returns at once until a press, a release or a bounce wakes it.
 */
#include "games/squishies/deformar_squishy.h"

#include <algorithm>
#include <cmath>

#include "games/squishies/malla_squishy.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::BolasDeNieve {

using platform::Vec2;
using platform::Vec3;

void DeformarSquishy::OnWake() { LeerTam(); }

void DeformarSquishy::LeerTam() {
  if (auto* r = platform::RectOf(&object())) tam = r->rect().width;
}

void DeformarSquishy::Registrar(MallaSquishy* m) {
  if (!m) return;
  // Linked both ways: the list lets Paso redraw the mesh, and the mesh's reference leads back to
  // this deformer.
  mallas.emplace_back(m);
  m->deformar = platform::Ref<DeformarSquishy>(this);
}

void DeformarSquishy::Apretar(Vec2 local) {
  // Measured again on each press, as the box may have changed size and the distances used later
  // are fractions of tam.
  LeerTam();
  apretado = true;
  punto = local;
  metaFuerza = 1;
  metaJalon = {0, 0};
  quieto = false;
}

void DeformarSquishy::Mover(Vec2 local) {
  if (!apretado) return;
  Vec2 o = local - punto;
  const float largo = std::sqrt(o.SqrLength());
  const float tope = 0.22f * tam;
  // Shortens a long drag but keeps its direction: with tam 400 the limit is 88, so a pull of (0,
  // 176) becomes (0, 88).
  if (largo > tope) o = o * (tope / largo);
  metaJalon = o;
}

void DeformarSquishy::Soltar() {
  apretado = false;
  metaFuerza = 0;
  metaJalon = {0, 0};
  quieto = false;
}

void DeformarSquishy::Rebotar(float cuanto) {
  quieto = false;
  // Adds to the speed, so bounces in quick succession build up.
  velGolpe += 9 * cuanto;
}

void DeformarSquishy::OnUpdate() { Paso(platform::Time::DeltaTime()); }

void DeformarSquishy::Paso(float dt) {
  if (quieto) return;
  // Capping the time makes a slow frame slow the springs down instead of throwing them far past
  // their targets.
  const float h = std::min(dt, PasoMaximo) / 2;
  for (int i = 0; i < 2; ++i) {
    // Speeds are updated before the values that use them, which keeps these stiff springs steady.
    // Damping is light (10, where about 35 would stop all overshoot), so they wobble before
    // resting.
    velGolpe += h * (-300 * golpe - 10 * velGolpe);
    velFuerza += h * (260 * (metaFuerza - fuerza) - 11 * velFuerza);
    golpe += h * velGolpe;
    velJalon = velJalon + (((metaJalon - jalon) * 200) - velJalon * 9) * h;
    fuerza += h * velFuerza;
    jalon = jalon + velJalon * h;
  }
  // Speeds are tested too, because a swinging spring passes through its rest value while still
  // moving fast. A held press never settles.
  if (!apretado && std::fabs(fuerza - metaFuerza) <= 0.002f && std::fabs(velFuerza) <= 0.01f &&
      jalon.SqrLength() <= 0.25f && velJalon.SqrLength() <= 0.25f && std::fabs(golpe) <= 0.002f &&
      std::fabs(velGolpe) <= 0.01f) {
    // Snapping to the exact target, 0 once released, lets Desplazamiento take its early exit.
    fuerza = metaFuerza;
    golpe = velGolpe = 0;
    jalon = velJalon = {0, 0};
    quieto = true;
  }
  // Also on the settling step, so the rest shape is drawn.
  for (const auto& m : mallas)
    if (MallaSquishy* malla = m.Get()) malla->SetVerticesDirty();
}

DeformarSquishy::Cambio DeformarSquishy::CambioDe(const platform::RectTransform& capa) const {
  const platform::Transform& caja = transform();
  return {caja.WorldToLocal() * capa.LocalToWorld(), capa.WorldToLocal() * caja.LocalToWorld()};
}

Vec2 DeformarSquishy::Desplazamiento(const platform::RectTransform& capa, Vec2 local) const {
  if (quieto && fuerza == 0) return {0, 0};
  return Desplazamiento(CambioDe(capa), local);
}

namespace {

// exp(-r2 / (2 w^2)); far beyond the bell's width it is 0, without the exponential's slow underflow.
float Campana(float r2, float w) {
  const float x = -r2 / (2 * w * w);
  return x < -104 ? 0.f : std::exp(x);
}

}  // namespace

Vec2 DeformarSquishy::Desplazamiento(const Cambio& c, Vec2 local) const {
  if (quieto && fuerza == 0) return {0, 0};
  const Vec3 p3 = c.aCaja.MultiplyPoint({local.x, local.y, 0});
  const Vec2 p{p3.x, p3.y};
  const Vec2 d = p - punto;
  const float r2 = d.SqrLength();
  const float a = 0.2f * tam, b = 0.32f * tam;
  // A term whose factor is zero skips its exponential (the most of a still toy's cost).
  const float apriete = std::max(fuerza, 0.f);
  // The negative factor draws vertices towards the pressed point. After release fuerza can swing
  // below zero, and the clamp stops that from pushing them outwards.
  const Vec2 pellizco = apriete > 0 ? d * (-0.38f * apriete * Campana(r2, a)) : Vec2{0, 0};
  const float s = std::clamp(0.07f * fuerza + 0.12f * golpe, -0.15f, 0.2f);
  // Flattens towards the bottom edge, which stays put. With tam 400 and s 0.07, the top edge drops
  // 28 and each side moves out 9.8.
  const Vec2 aplaste{0.7f * p.x * s, -(p.y + tam / 2) * s};
  const Vec2 tiron = jalon.x != 0 || jalon.y != 0 ? jalon * Campana(r2, b) : Vec2{0, 0};
  const Vec2 suma = pellizco + aplaste + tiron;
  // An offset is a direction, so it is converted without the matrix's translation.
  const Vec3 v = c.deCaja.MultiplyVector({suma.x, suma.y, 0});
  return {v.x, v.y};
}

}  // namespace Fenlora::BolasDeNieve
