// The instruments' shared looks, on real time: halos that grow, pulse and turn, and the small
// bounces and punches of buttons. Every tween targets the transform it moves, so
// Tweens::Kill(&transform) stops it.
#pragma once
#include <functional>

#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace Fenlora::Instrumentos::Efectos {

// One clockwise turn every segundos at constant speed, without end.
platform::Tween Girar(platform::Transform& t, float segundos = 6);
// Scale to grande in segundos (in-out sine) and back, without end.
platform::Tween Pulsar(platform::Transform& t, float grande, float segundos);
// A halo shows at scale 0 and no turn, grows to 1 in 0.25 s (out-back), then pulses to grande in
// pulso seconds, or runs luego instead when given.
void Aparecer(platform::Object& halo, float grande, float pulso, std::function<void()> luego = nullptr);
// Shrinks to 0 in 0.2 s (in-back) and hides at the end.
void Ocultar(platform::Object& halo);
// Takes scale 1.1 and returns to 1 in 0.15 s, then runs luego.
void Rebotar(platform::Transform& t, std::function<void()> luego = nullptr);
// Running tweens finish; a scale punch of fuerza on x and y (elasticity 0.5).
void Punzar(platform::Transform& t, float fuerza, float segundos, int vibrato = 6);
// Running tweens finish; from 0.85 x escala to escala in 0.35 s (out-back).
void Asomar(platform::Transform& t, platform::Vec3 escala);

}  // namespace Fenlora::Instrumentos::Efectos
