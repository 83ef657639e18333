/*
 * Lays out the home screen from one number, the height of its own rectangle. After each update the
 * height is compared with the last one laid out; a change is turned into a shrink amount, then
 * into separate icon and dock scales, from which Acomodar places everything. The static functions
 * are pure arithmetic, so Lleno and PasoFilas must keep counting the same parts: dock, gaps, half
 * an icon and first row.
 */
#include "shell/home/acomodar_main.h"

#include <algorithm>

#include "platform/core/math.h"

namespace Fenlora::Main {
namespace {

using platform::Vec2;

void Colocar(platform::RectTransform& rt, Vec2 ancla, Vec2 pivote, Vec2 tamano, Vec2 pos) {
  rt.SetAnchors(ancla, ancla);
  rt.SetPivot(pivote);
  rt.SetSizeDelta(tamano);
  rt.SetAnchoredPosition(pos);
}

}  // namespace

// A height of 1632 or more gives 0. At 1262.48 it gives 1, so the scales are exactly 0.69 and
// 0.82.
float AcomodarMain::Encoger(float alto) { return std::clamp((AltoLleno - alto) / RangoTablet, 0.0f, EncogerMaximo); }

// At scale 1 the design distance wins, 390 against 145 + 226 = 371. At 0.69 the room needed above
// the icon wins, 326.05 against 269.1.
float AcomodarMain::PrimerRenglon(float s) {
  return std::max(s * Fila0, s * Icono / 2 + BajoSinAnuncios + AireSinAnuncios);
}

float AcomodarMain::Lleno(float s, float d) {
  return d * (DockAlto + DockAbajo) + s * Icono / 2 + 2 * (s * Icono + Holgura) + PrimerRenglon(s) + AireDock;
}

float AcomodarMain::PasoFilas(float s, float d, float alto) {
  const float a = s * Icono;
  const float h = alto > 0 ? alto : AltoDiseno;
  // Room left for the two steps between three rows. At height 1632 and scale 1 it is 608 / 2 =
  // 304; from 1784 up it reaches the full 380.
  const float cabe = (h - d * DockAbajo - d * DockAlto - AireDock - a / 2 - PrimerRenglon(s)) / 2;
  // Below this the rows would touch or cross; every height of the normal range stays above it.
  const float minimo = a + Holgura / 2;
  return std::max(std::min(s * PasoY, cabe), minimo);
}

void AcomodarMain::OnWake() { platform::EnsureRectTransform(object()); }

void AcomodarMain::OnAfterUpdate() {
  const float h = platform::EnsureRectTransform(object()).rect().height;
  // A rectangle without height is not recorded, so layout waits for a usable one.
  if (h <= 0 || platform::Approximately(h, altoVisto)) return;
  altoVisto = h;
  const float c = Encoger(h);
  Acomodar(1 - (1 - IconoTablet) * c, 1 - (1 - DockTablet) * c, h);
}

void AcomodarMain::Acomodar(float s, float d, float alto) {
  escalaIconos = s;
  escalaDock = d;
  const float a = s * Icono;
  const float r0 = PrimerRenglon(s);
  const float paso = PasoFilas(s, d, alto);

  for (int i = 0; i < static_cast<int>(apps.size()); ++i) {
    platform::Object* icono = apps[static_cast<std::size_t>(i)].Get();
    if (!icono) continue;
    const int fila = i / 3;
    // Slot 5 is row 1, column 2: x is 334 and, at scale 1 with the full step, y is -(390 + 380) =
    // -770.
    Colocar(platform::EnsureRectTransform(*icono), {0.5f, 1}, {0.5f, 0.5f}, {a, a},
            {static_cast<float>(i % 3 - 1) * PasoX, -(r0 + paso * static_cast<float>(fila))});
  }

  if (platform::Image* fondo = dock.Get()) {
    Colocar(fondo->rectTransform(), {0.5f, 0}, {0.5f, 0}, {d * DockAncho, d * DockAlto}, {0, d * DockAbajo});
    if (fondo->sprite()) fondo->SetPixelsPerUnitMultiplier(1 / d);
  }

  for (int i = 0; i < static_cast<int>(appsDock.size()); ++i) {
    platform::Object* icono = appsDock[static_cast<std::size_t>(i)].Get();
    if (!icono) continue;
    Colocar(platform::EnsureRectTransform(*icono), {0.5f, 0.5f}, {0.5f, 0.5f}, {d * IconoDock, d * IconoDock},
            {static_cast<float>(i - 1) * PasoDock * d, 0});
  }

  if (platform::Object* escarcha = escarchaAbajo.Get()) {
    platform::RectTransform& rt = platform::EnsureRectTransform(*escarcha);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({EscarchaX, d * EscarchaSube - EscarchaAjuste});
  }
}

void AcomodarMain::Conectar(const std::array<platform::Ref<platform::Object>, 9>& iconos,
                            platform::Ref<platform::Image> fondoDock,
                            const std::array<platform::Ref<platform::Object>, 3>& iconosDock,
                            platform::Ref<platform::Object> escarcha) {
  // Only stores the references; nothing moves until the next Acomodar.
  apps = iconos;
  dock = fondoDock;
  appsDock = iconosDock;
  escarchaAbajo = escarcha;
}

}  // namespace Fenlora::Main
