/*
 * Hides a set of buttons at scale 0 and lets them grow back one after another, some with a pop of
 * sound. The first frame reads every final scale before any tween is made, then plans all delays
 * at once. Each tween's start plays its pop through Sonar, and its end switches the button's
 * BotonSquish back on.
 */
#include "instruments/entrada_de_botones.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "instruments/boton_squish.h"

namespace Fenlora::Instrumentos {

using platform::Object;
using platform::Ref;

float EntradaDeBotones::Tono(int i) const {
  if (!notas.empty()) {
    // Only the upper end is limited, so i must not be negative. With notes {0, 4, 7, 12}, button 5
    // uses 12 and sounds at twice tonoBase.
    const int n = notas[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(notas.size()) - 1))];
    return tonoBase * std::pow(2.0f, static_cast<float>(n) / 12.0f);
  }
  return 1 + subidaTono * static_cast<float>(i);
}

void EntradaDeBotones::OnFirstFrame() {
  if (soloLaPrimeraVez) {
    const std::string clave = object().sceneName() + "/" + object().name();
    // On a repeat visit the buttons are left untouched at their full scale.
    if (yaEntraron.contains(clave)) return;
    yaEntraron.insert(clave);
  }
  std::vector<platform::Vec3> escalas;
  for (const Ref<Object>& b : botones) {
    Object* o = b.Get();
    if (!o) {
      // Keeps escalas in step with botones, which share an index below.
      escalas.push_back({1, 1, 1});
      continue;
    }
    // Must come before the scale is read and zeroed, because BotonSquish restores its original
    // scale when disabled.
    if (BotonSquish* s = o->GetComponent<BotonSquish>()) s->SetEnabled(false);
    escalas.push_back(o->transform().localScale());
    o->transform().SetLocalScale({0, 0, 0});
  }
  float d = espera;
  float ultimoPop = -std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < botones.size(); ++i) {
    Object* o = botones[i].Get();
    if (o) {
      Ref<Object> ref(o);
      platform::Tween t = platform::Tweens::Scale(o->transform(), escalas[i], duracion)
                              .SetEase(platform::Ease::OutBack)
                              .SetDelay(d)
                              .SetRealTime()
                              .OnComplete([ref] {
                                if (Object* b = ref.Get())
                                  if (BotonSquish* s = b->GetComponent<BotonSquish>()) s->SetEnabled(true);
                              });
      // With the defaults the buttons start at 0.1, 0.15, 0.2 and 0.25 s, and those at 0.1 and 0.2
      // sound. The 0.001 absorbs float rounding in the sums.
      if (d - ultimoPop >= separacionSonido - 0.001f) {
        const float tono = Tono(static_cast<int>(i));
        Ref<EntradaDeBotones> yo(this);
        t.OnStart([yo, tono] {
          if (EntradaDeBotones* e = yo.Get()) e->Sonar(tono);
        });
        ultimoPop = d;
      }
      tweens_.push_back(t);
    }
    // A missing button still takes its time slot.
    d += entreBotones;
  }
}

void EntradaDeBotones::Sonar(float tono) {
  platform::AudioSource* base = audioFuente.Get();
  if (!base || !sonido) return;
  if (fuentes.empty()) {
    // The given source is the first voice and three copies join it, so close pops can overlap at
    // different pitches.
    fuentes.emplace_back(base);
    for (int i = 0; i < 3; ++i) {
      auto* a = base->object().AddComponent<platform::AudioSource>();
      a->SetPlayOnWake(false);
      a->SetOutputGroup(base->outputGroup());
      a->SetVolume(base->volume());
      a->SetSpatialBlend(base->spatialBlend());
      fuentes.emplace_back(a);
    }
  }
  const int n = static_cast<int>(fuentes.size());
  if (siguienteFuente < 0 || siguienteFuente >= n) siguienteFuente = 0;
  platform::AudioSource* a = fuentes[static_cast<std::size_t>(siguienteFuente)].Get();
  siguienteFuente = (siguienteFuente + 1) % n;
  if (!a) return;
  a->SetPitch(tono);
  a->PlayOneShot(sonido, volumen);
}

void EntradaDeBotones::OnDestroy() {
  for (platform::Tween& t : tweens_) t.Kill();
  tweens_.clear();
}

}  // namespace Fenlora::Instrumentos
