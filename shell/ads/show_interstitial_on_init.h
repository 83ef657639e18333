// The counter of interstitial chances: the first chance after launch is only counted. As a
// component, a scene offers a chance when it starts.
#pragma once
#include "platform/core/object.h"

namespace Fenlora {

class ShowInterstitialOnInit : public platform::Component {
 public:
  // Chances that are only counted.
  static constexpr int AFTER = 1;
  // Chances counted so far this run.
  inline static int TIMES = 0;

  // One chance: counted while TIMES < AFTER, then the interstitial's time rule decides. Nothing
  // (and not counted) without a manager and its interstitial.
  static void Intentar();
  // Engine start: no chance counted.
  static void ResetStatics() { TIMES = 0; }

  // Also offer a chance whenever the component is enabled.
  bool LOCAL = false;

 protected:
  void OnEnable() override;
  void OnFirstFrame() override;
};

}  // namespace Fenlora
