/*
 * Passes pointer events from a tool on the strip to ManoUnas, which decides what they mean, and
 * builds the strip's tools. A press reports activity and, on an inactive tool, asks for the
 * refusal; a drag starts only from the active tool. ArmarHerramientas leaves each tool's mano
 * unset, and a tool ignores its events until that reference is filled in.
 */
#include "nail_salon/herramienta_una.h"

#include "nail_salon/mano_unas.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"

namespace Fenlora::Unas {

float Inclinacion(Herramienta h) {
  switch (h) {
    case Herramienta::Jabon: return -22;
    case Herramienta::Cortaunas: return -15;
    case Herramienta::Crema: return -35;
    case Herramienta::Secador: return 12;
    default: return 0;
  }
}

void HerramientaUna::OnPointerDown(platform::PointerEventData&) {
  ManoUnas* m = mano.Get();
  if (!m) return;
  m->Toco();
  if (!m->EsActiva(*this)) m->DecirNo(*this);
}

void HerramientaUna::OnBeginDrag(platform::PointerEventData& e) {
  if (ManoUnas* m = mano.Get(); m && m->EsActiva(*this)) m->EmpezarArrastre(*this, e);
}

// Moves and releases go to the hand without asking EsActiva again, so a drag that has begun still
// gets its end if the active tool changes meanwhile.
void HerramientaUna::OnDrag(platform::PointerEventData& e) {
  if (ManoUnas* m = mano.Get()) m->Arrastrar(e);
}

void HerramientaUna::OnEndDrag(platform::PointerEventData& e) {
  if (ManoUnas* m = mano.Get()) m->SoltarArrastre(e);
}

std::vector<platform::Ref<HerramientaUna>> ArmarHerramientas(platform::Object* tira,
                                                             std::vector<platform::Ref<platform::Object>>& elementos) {
  struct Pieza {
    Herramienta tipo;
    int lugar;
    const char* nombre;
  };
  static constexpr Pieza Piezas[] = {{Herramienta::Jabon, 0, "jabon"},   {Herramienta::Esponja, 1, "esponja"},
                                     {Herramienta::Toalla, 2, "toalla"}, {Herramienta::Cortaunas, 3, "cortaunas"},
                                     {Herramienta::Lima, 4, "lima"},     {Herramienta::Crema, 5, "crema"},
                                     {Herramienta::Toalla, 6, "toalla"}, {Herramienta::Secador, 12, "secador"}};
  // Left of the tray (which starts at 2100), the dryer right of it, a screen apart: the strip slides
  // to the current tools and every other tool is then wholly off the screen, on the widest too, so
  // no control is ever cut by the screen's edge.
  constexpr float Paso = 1400, Lado = 220, XSecador = 4300;
  std::vector<platform::Ref<HerramientaUna>> out;
  if (!tira) return out;
  // The dryer uses index 12, so the list needs at least 13 entries; a longer list keeps its
  // length, and entries 7 to 11 are left as they were.
  if (elementos.size() < 13) elementos.resize(13);
  for (const Pieza& p : Piezas) {
    platform::Object* o = platform::CreateUiObject(std::string("Herramienta-") + p.nombre, tira);
    o->SetLayer(platform::UiLayer);
    auto& rt = platform::EnsureRectTransform(*o);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({Lado, Lado});
    // Place 0 lands at -7 * 1400 = -9800 and place 6 at -1400; place 12 takes the fixed 4300.
    rt.SetAnchoredPosition({p.lugar == 12 ? XSecador : -static_cast<float>(7 - p.lugar) * Paso, 0});
    auto* img = o->AddComponent<platform::Image>();
    const std::string ruta = std::string("unas/album/herramienta-") + p.nombre;
    // A tool whose picture is not in the pack is still built and still takes touches.
    if (platform::Resources::Exists(ruta)) img->SetSprite(platform::Resources::LoadSprite(ruta));
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(true);
    auto* h = o->AddComponent<HerramientaUna>();
    h->tipo = p.tipo;
    h->lugar = p.lugar;
    elementos[static_cast<std::size_t>(p.lugar)] = o;
    out.emplace_back(h);
  }
  return out;
}

}  // namespace Fenlora::Unas
