/*
 * Fills the rectangle with a staggered grid of flakes on one layer and makes them fall by moving
 * only that layer. Armar rebuilds the layer when the component is enabled or after a resize, and
 * OnUpdate advances the fall. The distance fallen outlives a rebuild, and each flake's look
 * depends on its row and column alone, so the snow continues where it was.
 */
#include "shell/home/copos_cayendo.h"

#include <cmath>
#include <string>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Main {

void CoposCayendo::OnWake() {
  platform::RectTransform& rt = platform::EnsureRectTransform(object());
  // Only marks the layer; the rebuild waits for OnUpdate, so several size changes in one frame
  // cost one rebuild.
  alCambiarTamano_ = rt.onSizeChanged().Subscribe([this] { sucio = true; });
}

void CoposCayendo::OnEnable() { Armar(); }

void CoposCayendo::OnDisable() { Quitar(); }

void CoposCayendo::Quitar() {
  // Walks a copy of the child list, so changes to the children cannot disturb the loop. Layers are
  // found by name, not through capa.
  for (platform::Object* hijo : std::vector<platform::Object*>(object().children())) {
    if (hijo->name() != NombreCapa || hijo->destroyRequested()) continue;
    hijo->SetActive(false);  // gone from this frame's drawing already; freed at the end of the frame
    platform::Object::Destroy(hijo);
  }
  capa.Reset();
}

void CoposCayendo::Armar() {
  // Cleared before the early return below, so an empty rectangle is not retried every frame; its
  // next resize marks it again.
  sucio = false;
  Quitar();
  const platform::Rect r = platform::EnsureRectTransform(object()).rect();
  if (!copo || r.width <= 0 || r.height <= 0 || separacion.x <= 0 || separacion.y <= 0) return;

  platform::Object* nueva = platform::CreateUiObject(std::string(NombreCapa), &object());
  platform::RectTransform& rtCapa = platform::EnsureRectTransform(*nueva);
  rtCapa.SetAnchors({0, 0}, {0, 0});
  rtCapa.SetPivot({0, 0});
  rtCapa.SetSizeDelta({0, 0});
  rtCapa.SetAnchoredPosition({0, -bajado});
  capa = nueva;

  const int columnas = static_cast<int>(std::ceil(r.width / separacion.x));
  const int filas = static_cast<int>(std::ceil(r.height / separacion.y));
  // One row below the rectangle to four above its top: a layer fallen by up to four rows still covers it.
  for (int i = 0; i <= filas + 5; ++i) {
    const float corrido = i % 2 == 1 ? separacion.x / 2 : 0;
    // Rows that are Periodo apart share their seeds, which makes the wrap in OnUpdate invisible.
    // As odd rows are shifted by half a column, Periodo must be even for this to hold.
    std::uint64_t semilla = static_cast<std::uint64_t>(i % Periodo) * 97 + 7;
    // Runs from one column left of the rectangle to one past its last: width 1000 and spacing 300
    // give 4 columns and j from -1 to 4.
    for (int k = 0; k <= columnas + 1; ++k) {
      const int j = k - 1;
      platform::Rng rng(semilla);
      const float r1 = rng.Value(), r2 = rng.Value(), r3 = rng.Value();
      const float lado = tamano.x + (tamano.y - tamano.x) * platform::Clamp01(r1);
      platform::Object* obj = platform::CreateUiObject("Copo", nueva);
      platform::RectTransform& rt = platform::EnsureRectTransform(*obj);
      rt.SetAnchors({0, 0}, {0, 0});
      rt.SetSizeDelta({lado, lado});
      // The random part spans desorden to either side: r2 = 0.75 moves the flake right by half of
      // it.
      rt.SetAnchoredPosition({corrido + separacion.x * static_cast<float>(j) + 60 + (2 * r2 - 1) * desorden,
                              separacion.y * static_cast<float>(i - 1) + (2 * r3 - 1) * desorden});
      auto* img = obj->AddComponent<platform::Image>();
      img->SetSprite(copo);
      img->SetColor(color);
      img->SetPreserveAspect(true);
      img->SetUseSpriteMesh(true);
      img->SetRaycastTarget(false);
      semilla += 13;
    }
  }
}

void CoposCayendo::OnUpdate() {
  if (sucio) Armar();
  platform::Object* c = capa.Get();
  if (!c) return;
  // Wraps after exactly Periodo rows, where the pattern repeats, so the jump back does not show.
  bajado = platform::Repeat(bajado + velocidad * platform::Time::DeltaTime(), Periodo * separacion.y);
  platform::EnsureRectTransform(*c).SetAnchoredPosition({0, -bajado});
}

}  // namespace Fenlora::Main
