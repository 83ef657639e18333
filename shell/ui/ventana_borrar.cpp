/*
 * Runs a delete confirmation from opening to delayed destruction. Abrir finds the root canvas,
 * builds the dialog there and starts two routines, one for the window's entrance and one for the
 * bin. Both buttons end in Cerrar, which hides the dialog at once but leaves its object alive for
 * the sounds; Accept then also runs the stored callback. The static reference to the open dialog
 * is what limits it to one at a time, and it is released as soon as closing begins.
 */
#include "shell/ui/ventana_borrar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::UI {
namespace {

platform::Sprite Cargar(std::string_view nombre) {
  return platform::Resources::LoadSprite(std::string(VentanaBorrar::Carpeta) + std::string(nombre));
}

// An image centred on its parent's centre (or the given anchor), aspect kept.
platform::Image* Pieza(platform::Object* padre, const char* nombre, const platform::Sprite& sprite,
                       platform::Vec2 ancla, platform::Vec2 pos, platform::Vec2 tam, bool toques) {
  platform::Object* o = platform::CreateUiObject(nombre, padre);
  platform::RectTransform& rt = platform::EnsureRectTransform(*o);
  rt.SetAnchors(ancla, ancla);
  // The pivot equals the anchor, so the position is measured between matching points. A button
  // anchored at {0.5, 0} with y 50 has its bottom edge 50 above the window's.
  rt.SetPivot(ancla);
  rt.SetAnchoredPosition(pos);
  rt.SetSizeDelta(tam);
  auto* img = o->AddComponent<platform::Image>();
  img->SetSprite(sprite);
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(toques);
  // A missing picture leaves its place blank rather than a white box.
  if (!sprite) img->SetAlpha(0);
  return img;
}

// Climbs from the object itself towards the root and returns the nearest canvas in use, passing
// over disabled ones.
platform::Canvas* CanvasArriba(platform::Object& o) {
  for (platform::Object* p = &o; p; p = p->parent())
    for (platform::Canvas* c : p->GetComponents<platform::Canvas>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace

void VentanaBorrar::Reiniciar() {
  abierta.Reset();
  icono = {};
}

platform::Sprite VentanaBorrar::Icono() {
  if (!icono) icono = Cargar("icono-borrar");
  return icono;
}

void VentanaBorrar::Abrir(platform::Transform* cualquiera, std::function<void()> borrar) {
  if (Abierta()) return;
  platform::Canvas* canvas = cualquiera ? CanvasArriba(cualquiera->object()) : nullptr;
  if (!canvas) {
    platform::LogError(cualquiera ? "[VentanaBorrar] The element is under no canvas; nothing is deleted"
                                  : "[VentanaBorrar] No element to open over; nothing is deleted");
    return;
  }
  // A nested canvas may cover just part of the screen, so the dialog goes under the root one.
  platform::Canvas* raiz = canvas->rootCanvas();
  platform::Object* o = platform::CreateUiObject("VentanaBorrar", &raiz->object());
  auto* v = o->AddComponent<VentanaBorrar>();
  v->alBorrar_ = std::move(borrar);
  v->Armar(*raiz);
  abierta = v;
  v->Sonar("abrir", 1);
  v->StartRoutine(v->Aparecer());
  v->StartRoutine(v->AnimarBote());
}

bool VentanaBorrar::CerrarAbierta() {
  VentanaBorrar* v = abierta.Get();
  if (!v) return false;
  v->Cerrar(true);
  return true;
}

void VentanaBorrar::Armar(platform::Canvas& raiz) {
  auto* fuente = object().AddComponent<platform::AudioSource>();
  fuente->SetPlayOnWake(false);
  fuente_ = fuente;

  // The backdrop: the dialog's own rectangle, over the whole canvas and well beyond it, on top.
  platform::RectTransform& rt = platform::EnsureRectTransform(object());
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({0, 0});
  // Because the anchors are stretched, this is added to the canvas size: the backdrop reaches 2000
  // units past each edge.
  rt.SetSizeDelta({4000, 4000});
  object().SetAsLastSibling();
  (void)raiz;
  auto* fondo = object().AddComponent<platform::Image>();
  fondo->SetColor({0, 0, 0, 0.55f});
  // The backdrop takes the touches that miss the window, so they do not reach the screen
  // underneath.
  fondo->SetRaycastTarget(true);
  fondo_ = fondo;

  platform::Sprite ventana = Cargar("ventana");
  if (ventana) ventana = ventana.WithSettings({70, 60, 70, 100}, ventana.pixelsPerUnit(), {0.5f, 0.5f});
  // Sizes written as plain numbers here already include V: 820 by 640 times 1.3 is 1066 by 832.
  platform::Image* caja = Pieza(&object(), "Caja", ventana, {0.5f, 0.5f}, {0, 0}, {1066, 832}, true);
  caja->SetType(platform::Image::Type::Sliced);
  // Pieza turned aspect keeping on; the sliced window must fill its whole rectangle instead.
  caja->SetPreserveAspect(false);
  platform::Object* c = &caja->object();
  caja_ = c;

  // Siblings draw in creation order, so the balls appear over the bin and the lid over the balls.
  Pieza(c, "Bote", Cargar("bote"), {0.5f, 0.5f}, {0, 78}, {299, 297.7f}, false);
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i + 1);
    std::string nombre = "Bolita-" + n;
    // The balls rest at x -78, 0 and 78. AnimarBote starts from these same positions, so a change
    // here must be made there too.
    platform::Image* b = Pieza(c, nombre.c_str(), Cargar("bolita-" + n), {0.5f, 0.5f},
                               {(60.f * static_cast<float>(i) - 60.f) * V, 247}, {104, 106.6f}, false);
    bolitas_[static_cast<std::size_t>(i)] = &b->object();
  }
  platform::Image* tapa = Pieza(c, "Tapa", Cargar("tapa"), {0.5f, 0.5f}, {0, 0}, {260, 148.2f}, false);
  platform::RectTransform& rtTapa = tapa->rectTransform();
  // Moves the pivot near the lid's lower right corner, so that it swings open as on a hinge. The
  // position below places that pivot: 0.92 of 260 is 239.2, so the lid spans x -130 to 130,
  // centred on the window.
  rtTapa.SetPivot({0.92f, 0.2f});
  rtTapa.SetAnchoredPosition({109.2f, 250.9f});
  tapa_ = &tapa->object();

  platform::Image* cancelar =
      Pieza(c, "Cancelar", Cargar("cancelar"), {0.5f, 0}, {-200, 50}, {LadoBoton, LadoBoton}, true);
  platform::Image* aceptar = Pieza(c, "Aceptar", Cargar("aceptar"), {0.5f, 0}, {200, 50}, {LadoBoton, LadoBoton}, true);
  // The handlers hold a weak reference and check cerrando_, so a late or second press during
  // closing does nothing.
  platform::Ref<VentanaBorrar> self(this);
  cancelar->object().AddComponent<platform::Button>()->onClick().AddListener([self] {
    if (VentanaBorrar* v = self.Get(); v && !v->cerrando_) v->Cerrar(true);
  });
  aceptar->object().AddComponent<platform::Button>()->onClick().AddListener([self] {
    if (VentanaBorrar* v = self.Get(); v && !v->cerrando_) v->Confirmar();
  });
}

platform::Routine VentanaBorrar::Aparecer() {
  platform::Object* c = caja_.Get();
  if (!c) co_return;
  float t = 0;
  // Fixed steps do not sum exactly: within the engine's epsilon of the end counts as the end.
  while (t < DuracionAparecer - static_cast<float>(platform::Time::Epsilon)) {
    // Unscaled time keeps the entrance moving even when game time is paused.
    t += platform::Time::UnscaledDeltaTime();
    float p = std::clamp(t / DuracionAparecer, 0.f, 1.f);
    // An ease-out from 0.7 to 1 plus a sine bump that is zero at both ends: p 0 gives 0.7, 0.5
    // gives 0.985, 0.75 about 1.02, and 1 gives 1, so the window slightly overshoots before
    // settling.
    float s = 0.7f + 0.3f * (1 - (1 - p) * (1 - p)) + 0.06f * std::sin(p * std::numbers::pi_v<float>);
    c->transform().SetLocalScale({s, s, s});
    co_await platform::NextFrame{};
  }
  c->transform().SetLocalScale({1, 1, 1});
}

platform::Routine VentanaBorrar::AnimarBote() {
  co_await platform::WaitSeconds(EsperaTapa, platform::TimeKind::Real);
  Sonar("tapa", 1);
  float t = 0;
  while (!cerrando_) {
    t += platform::Time::UnscaledDeltaTime();
    // Ramps from 0 to 1 in a quarter of a second, so the lid and the balls' height ease in from
    // rest. The open lid then sways between -35 and -41 degrees.
    float k = std::clamp(4 * t, 0.f, 1.f);
    if (platform::Object* tapa = tapa_.Get())
      tapa->transform().SetLocalEulerAngles({0, 0, k * (-38 + 3 * std::sin(5 * t))});
    for (int i = 0; i < 3; ++i) {
      platform::Object* b = bolitas_[static_cast<std::size_t>(i)].Get();
      if (!b) continue;
      auto fc = static_cast<float>(i);
      auto& rt = platform::EnsureRectTransform(*b);
      // The absolute sine makes the balls bounce upwards only, at most 91 units (70 times V) above
      // 247; the 1.3 per index keeps them out of step.
      rt.SetAnchoredPosition({(60 * fc - 60) * V, 247 + k * std::fabs(std::sin(1.3f * fc + 4 * t)) * 70 * V});
      b->transform().SetLocalEulerAngles({0, 0, std::sin(3 * t + fc) * 25});
    }
    co_await platform::NextFrame{};
  }
}

void VentanaBorrar::Sonar(std::string_view nombre, float volumen) {
  platform::AudioSource* f = fuente_.Get();
  if (!f) return;
  platform::SharedClip clip = platform::Resources::LoadClip(std::string(Carpeta) + std::string(nombre));
  if (clip) f->PlayOneShot(clip, volumen);
}

void VentanaBorrar::Confirmar() {
  Sonar("papel", 1);
  Sonar("barrido", 0.25f);
  // Closing comes before the callback, so Abierta() is already false when it runs and it may open
  // another dialog. False leaves out the cancel sound.
  Cerrar(false);
  if (alBorrar_) {
    // The callback is moved to a local and the member cleared, so it can run once at most and does
    // not depend on the dialog while it runs.
    auto borrar = std::move(alBorrar_);
    alBorrar_ = nullptr;
    borrar();
  }
}

void VentanaBorrar::Cerrar(bool conSonido) {
  if (cerrando_) return;
  // Also ends AnimarBote's loop and makes any further Cerrar call return early.
  cerrando_ = true;
  if (abierta == this) abierta.Reset();
  if (conSonido) Sonar("cancelar", 1);
  // Only the window and the backdrop are hidden. The dialog's own object stays active because it
  // carries the audio source that is still playing.
  if (platform::Object* c = caja_.Get()) c->SetActive(false);
  if (platform::Image* f = fondo_.Get()) f->SetEnabled(false);
  platform::Object::Destroy(&object(), VidaAlCerrar);
}

void VentanaBorrar::OnDestroy() {
  // A closed dialog is destroyed later, when a newer one may already be open; the comparison keeps
  // that one registered. It also covers a dialog destroyed without Cerrar.
  if (abierta == this) abierta.Reset();
}

}  // namespace Fenlora::UI
