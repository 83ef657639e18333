/*
 * Shows one nail design and redraws it whenever the design reports a change. Iniciar swaps the
 * design and the subscription, then Refrescar copies paint, stamp and pieces into the UI images.
 * Piece images are kept and reused: the list grows on demand and surplus ones are hidden, so the
 * image at index k shows piece k. Touches on a piece travel back through PegoteVista and leave as
 * events carrying that index.
 */
#include "nail_salon/vista_una.h"

#include <algorithm>
#include <string>

#include "nail_salon/catalogo_unas.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::Unas {

using platform::Image;
using platform::Vec2;

void VistaUna::OnWake() {
  if (Image* t = toque.Get()) {
    auto* tu = t->object().GetComponent<ToqueUna>();
    if (!tu) tu = t->object().AddComponent<ToqueUna>();
    // The relay lives on the target, which lives under this view.
    tu->alTocar.SubscribeForever([v = platform::Ref<VistaUna>(this)] {
      if (VistaUna* vista = v.Get()) vista->alTocar.Raise();
    });
    // The target ignores taps until PonerToque(true) switches it on.
    t->SetRaycastTarget(false);
  }
}

void VistaUna::OnDestroy() { escucha_.Reset(); }

void VistaUna::Iniciar(Diseno nuevo) {
  // With a null nuevo no new subscription replaces the old one, so this reset is what ends it.
  escucha_.Reset();
  diseno_ = std::move(nuevo);
  if (diseno_)
    escucha_ = diseno_->alCambiar.Subscribe([v = platform::Ref<VistaUna>(this)] {
      if (VistaUna* vista = v.Get()) vista->Refrescar();
    });
  Refrescar();
}

void VistaUna::Refrescar() {
  if (!diseno_) return;
  const DisenoUna& d = *diseno_;
  if (platform::RawImage* p = pintura.Get()) {
    // The design can be marked as painted while its texture is missing or released; the layer is
    // then switched off.
    const bool hay = d.pintado && d.pintura && d.pintura->Textura() && !d.pintura->Textura().released();
    if (hay) p->SetTexture(d.pintura->Textura());
    p->SetEnabled(hay);
  }
  const CatalogoUnas* cat = CatalogoUnas::Actual();
  if (Image* s = sello.Get()) {
    // An index outside the catalogue means no stamp, and one faded to 0.02 or less is not drawn.
    const bool hay = cat && d.sello >= 0 && d.sello < static_cast<int>(cat->sellos.size()) && d.selloAlfa > 0.02f;
    if (hay) {
      s->SetSprite(cat->sellos[static_cast<std::size_t>(d.sello)]);
      s->SetColor({1, 1, 1, platform::Clamp01(d.selloAlfa)});
    }
    s->SetEnabled(hay);
  }
  const int n = static_cast<int>(d.pegotes.size());
  // NuevoPegote appends the image itself; the break ends the loop when there is no container to
  // put it in.
  while (static_cast<int>(imagenes_.size()) < n)
    if (!NuevoPegote(static_cast<int>(imagenes_.size()))) break;
  const Image* m = mascara.Get();
  const platform::Rect rm = m ? m->rectTransform().rect() : platform::Rect{};
  const platform::RectTransform* raiz = Raiz();
  const platform::Rect rv = raiz ? raiz->rect() : platform::Rect{};
  for (int k = 0; k < static_cast<int>(imagenes_.size()); ++k) {
    Image* img = imagenes_[static_cast<std::size_t>(k)].Get();
    if (!img) continue;
    if (k >= n || !cat) {
      img->object().SetActive(false);
      continue;
    }
    const Pegote& p = d.pegotes[static_cast<std::size_t>(k)];
    img->object().SetActive(true);
    const platform::Sprite s = cat->Pegote(p.pieza);
    if (s) img->SetSprite(s);
    img->SetEnabled(static_cast<bool>(s));
    // Width follows the mask: 200 wide, a piece width of 0.3 and a scale of 1.5 give 90. A 64 by
    // 32 sprite then becomes 90 by 45.
    const float ancho = rm.width * cat->AnchoPegote(p.pieza) * p.escala;
    const Vec2 tam = s ? s.rect().size() : Vec2{1, 1};
    platform::RectTransform& rt = img->rectTransform();
    rt.SetSizeDelta({ancho, tam.x > 0 ? ancho * tam.y / tam.x : ancho});
    // Positions are fractions of the view's size from its centre, so one design fits views of
    // different sizes: 0.25 across a width of 400 is 100.
    rt.SetAnchoredPosition({rv.width * p.pos.x, rv.height * p.pos.y});
    rt.SetLocalEulerAngles({0, 0, p.giro});
    // Set on every refresh, since a new image starts out ignoring touches.
    img->SetRaycastTarget(interactiva);
  }
}

void VistaUna::PonerToque(bool si) {
  if (Image* t = toque.Get()) t->SetRaycastTarget(si);
}

void VistaUna::PonerLarga(bool si) {
  if (Image* l = larga.Get()) l->object().SetActive(si);
}

Image* VistaUna::NuevoPegote(int k) {
  platform::Object* padre = pegotes.Get();
  if (!padre) return nullptr;
  platform::Object* o = platform::CreateUiObject("pegote", padre);
  o->SetLayer(platform::UiLayer);
  platform::RectTransform& rt = platform::EnsureRectTransform(*o);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  auto* img = o->AddComponent<Image>();
  img->SetUseSpriteMesh(true);
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(false);
  auto* pv = o->AddComponent<PegoteVista>();
  pv->vista = this;
  const platform::Ref<Image> propia(img);
  // The index is looked up at the touch instead of being stored; -1 for a lost view or image is
  // dropped by PegoteDe.
  pv->lugar = [v = platform::Ref<VistaUna>(this), propia] {
    const VistaUna* vista = v.Get();
    if (!vista) return -1;
    const auto& l = vista->imagenes_;
    auto it = std::find(l.begin(), l.end(), propia);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
  };
  (void)k;
  imagenes_.push_back(propia);
  return img;
}

void VistaUna::PegoteDe(int lugar, int fase, platform::PointerEventData& e) {
  if (lugar < 0 || !interactiva) return;
  // Phase -1 is the press; 0, 1 and 2 are drag begin, move and end, passed on with the pointer
  // data.
  if (fase == -1)
    alTocarPegote.Raise(lugar);
  else
    alArrastrarPegote.Raise(lugar, fase, e);
}

void PegoteVista::Pasar(int fase, platform::PointerEventData& e) {
  VistaUna* v = vista.Get();
  if (!v || !lugar) return;
  v->PegoteDe(lugar(), fase, e);
}

}  // namespace Fenlora::Unas
