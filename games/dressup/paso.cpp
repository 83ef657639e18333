// The dressing step: background and stripes, the view table, the doll on its platform (or zoomed
// on the face), the garment panel with its tabs and sideways list, a garment's flight onto the
// doll, the hanging check mark, and the effects the other views reuse.
#include <algorithm>
#include <cmath>
#include <memory>

#include "games/dressup/juego_vestir.h"
#include "platform/core/random.h"
#include "platform/render/texture.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tweens.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/formas_una.h"

namespace Fenlora::Vestir {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;
using platform::Vec3;
namespace Tw = platform::UiTweens;

namespace {

// The categories listed in Brillan get the "accesorio" sound in Elegir and the tighter burst, 140
// instead of 260, in Ponerse.
bool Brilla(std::string_view categoria) {
  return std::find(Brillan.begin(), Brillan.end(), categoria) != Brillan.end();
}

// Destroys o at the end of its motion (it may already be gone).
std::function<void()> Quitar(Object* o) {
  return [r = platform::Ref<Object>(o)] {
    if (Object* obj = r.Get()) Object::Destroy(obj);
  };
}

}  // namespace

// The radius reaches the sprite through the multiplier of its sliced border, so the image has to
// be Sliced for it to show.
void JuegoVestir::Redondo(Image* img, float radio) {
  img->SetSprite(Unas::FormasUna::Redondo());
  img->SetType(Image::Type::Sliced);
  img->SetPixelsPerUnitMultiplier(Unas::FormasUna::Multiplicador(radio));
}

// ---- start and views ----

void JuegoVestir::OnFirstFrame() {
  // The background and the stripes are in the hierarchy before the base class runs its own first
  // frame, so they don't depend on what it builds.
  FondoDegradado({Hex("#F7A6C9"), Hex("#F293BD"), Hex("#E57FAE")});
  Franjas({1, 1, 1, 0.16f}, 70);
  JuegoMaqueta::OnFirstFrame();
}

// Draws vertical stripes with a single image: a texture of one coloured and one clear pixel,
// repeated across the canvas. Point filtering keeps the stripe edges hard, and Repeat is needed
// because the UV width goes beyond 1.
void JuegoVestir::Franjas(Color color, float ancho) {
  RectTransform* raiz = Raiz();
  // A width of zero would divide by zero in the UV rectangle below.
  if (!raiz || ancho <= 0) return;
  const std::vector<platform::Color32> px = {platform::ToColor32(color), platform::Color32{255, 255, 255, 0}};
  platform::Texture tex = platform::Texture::Create(
      2, 1, px,
      {.filter = platform::FilterMode::Point, .wrap = platform::WrapMode::Repeat, .mipmaps = false, .name = "Franjas"});
  Object* o = platform::CreateUiObject("Franjas", &raiz->object());
  o->SetSiblingIndex(1);  // above the background layer, below the views
  Llenar(&platform::EnsureRectTransform(*o));
  auto* raw = o->AddComponent<platform::RawImage>();
  raw->SetTexture(std::move(tex));
  raw->SetRaycastTarget(false);
  // One repeat of the texture covers a coloured stripe and a clear one, 2 * ancho units. With
  // ancho 70 that is 140 units, so a canvas 1400 wide would show ten pairs.
  raw->SetUvRect({0, 0, AnchoLienzo / (2 * ancho), 1});
}

// These keys are the names that Ir is called with, here in Atras and TerminarPaso; renaming one
// means changing those calls too.
void JuegoVestir::Definir() {
  Vistas["paso"] = [this](const Juegos::Datos& d) { Paso(d); };
  Vistas["final"] = [this](const Juegos::Datos& d) { Final(d); };
  Vistas["galeria"] = [this](const Juegos::Datos& d) { Galeria(d); };
  Vistas["ver"] = [this](const Juegos::Datos& d) { Ver(d); };
}

// Builds the step chosen by paso from nothing. It is also what clears terminando after a step has
// ended, so the new step accepts touches again.
void JuegoVestir::Paso(const Juegos::Datos&) {
  // The clamp comes before paso indexes Pasos here, and later in ArmarLista, MarcarPuestas and
  // TerminarPaso, which use it unchecked.
  paso = std::clamp(paso, 0, 2);
  const PasoVestir& p = Pasos[static_cast<std::size_t>(paso)];
  terminando = false;
  volando = false;
  // A reference left from the step before would make MostrarPalomita return without building the
  // new check mark.
  colgante.Reset();
  contenido.Reset();
  Regresar([this] { Atras(); });
  RectTransform* j = Juego();
  juego = &j->object();
  // The zoomed step clips what is drawn in the game area to its rectangle; the other steps get the
  // platform instead.
  if (p.zoom) {
    j->object().AddComponent<platform::RectMask2D>();
  } else {
    Tarima();
  }
  Princesa(p.zoom);
  ArmarPanel(p.cats);
  // When AlgunaDelPaso holds, the check mark comes down by itself after half a second. Otherwise
  // Ponerse shows it once a garment has landed.
  if (AlgunaDelPaso()) Despues(0.5f, [this] { MostrarPalomita(); });
}

// Goes back one level: from a later step to the one before, from the first step to the gallery
// when something is saved, and otherwise out of the mini-game.
void JuegoVestir::Atras() {
  // One transition at a time: not while the step ends or a veil is up.
  if (terminando || Velado()) return;
  if (paso > 0) {
    // State changes inside the veil's callback, so the old view keeps its paso and cat until it is
    // covered. The tab returns to 0 because cat indexes the categories of one step only.
    Fundido([this] {
      cat = 0;
      paso = std::max(paso - 1, 0);
      Ir("paso");
    });
    return;
  }
  if (!Guardadas().empty()) {
    Fundido([this] {
      // Going to the gallery drops the outfit in progress; going back between steps keeps it.
      puesto.clear();
      cat = 0;
      Ir("galeria");
    });
    return;
  }
  if (EscenaMinijuego* e = EscenaMinijuego::Actual()) e->Regresar();
}

// Two pills, each with a radius of half its height. Both tops sit at 1438 (1488 - 50 and 1476 -
// 38), so the darker one shows 24 units below the lighter one, like the side of a disc.
void JuegoVestir::Tarima() {
  RectTransform* j = Zona();
  Panel(j, 591, 1488, 600, 100, Hex("#A77BE0"), 50)->object().SetName("Tarima");
  Panel(j, 591, 1476, 560, 76, Hex("#D7BEFF"), 38)->object().SetName("Tapa");
}

// ---- the panel ----

void JuegoVestir::ArmarPanel(const std::array<std::string_view, 3>& cats) {
  // The panel is laid out at its final place and only then lowered, so every child is positioned
  // as if it were already up.
  RectTransform* j = Zona();
  RectTransform* p = Nuevo("Panel");
  Colocar(p, j, PanelX, PanelY, PanelW, PanelH);
  panel = &p->object();
  const float cx = PanelW / 2;
  Panel(p, cx, BandejaY, PanelW, BandejaH, Hex(Celeste), 70);
  Panel(p, cx, BandejaY, 1138, 216, Hex(CelesteClaro), 60);
  Panel(p, cx, BandejaY, FilaW, FilaH, Hex(Columna), 50);

  for (int i = 0; i < 3; ++i) {
    // The middle tab sits on the panel's centre and the others 300 units to each side.
    const float x = static_cast<float>(i - 1) * 300 + cx;
    // The glow is created before its button so that it draws behind it; at 220 against 200 it
    // shows as a rim of 10 units.
    Image* brillo = Circulo(p, x, PestY, 220, {1, 1, 1, 0.85f});
    brillo->object().SetName("Brillo");
    pestanaBrillo[static_cast<std::size_t>(i)] = brillo;
    // With no art name Boton gives a plain white square, which is then rounded to a full circle
    // (radius 100 for a side of 200) and coloured.
    platform::Button* b = Boton(p, "", x, PestY, 200, 200, [this, i] { Categoria(i); });
    b->object().SetName("Pestana-" + std::string(cats[static_cast<std::size_t>(i)]));
    auto* img = b->object().GetComponent<Image>();
    Redondo(img, 100);
    img->SetColor(Hex(Dorado));
    RectTransform* br = &b->object().GetComponent<Image>()->rectTransform();
    // A fill of 168 inside the 200 button leaves a ring of 16 units. PintarPestanas recolours this
    // fill and leaves the ring alone.
    pestanaRelleno[static_cast<std::size_t>(i)] = Circulo(br, 100, 100, 168, Color::White());
    // The tab's icon is garment number 1 of its category.
    Pieza(br, "VESTIRGAME-" + std::string(cats[static_cast<std::size_t>(i)]) + "-1", 100, 100, 130, 130);
  }
  PintarPestanas();

  RectTransform* v = Nuevo("Fila");
  Colocar(v, p, cx, BandejaY, FilaW, FilaH);
  auto* fondoFila = v->object().AddComponent<Image>();
  fondoFila->SetColor({1, 1, 1, 0});  // drags anywhere in the window scroll
  fondoFila->SetRaycastTarget(true);
  v->object().AddComponent<platform::RectMask2D>();
  auto* s = v->object().AddComponent<platform::ScrollRect>();
  s->horizontal = true;
  s->vertical = false;
  // The row is its own viewport, so one object takes the drags, clips the garments and measures
  // the scroll.
  s->SetViewport(v);
  s->movementType = platform::ScrollRect::MovementType::Elastic;
  s->scrollSensitivity = 30;
  vista = &v->object();
  scroll = s;
  // Has to come after vista and scroll are set, since ArmarLista reads both. The panel rises from
  // 0.15 s to 0.70 s, so the first garments start to pop at 0.45 s, while it is still arriving.
  ArmarLista(0.45f);

  const float y = p->anchoredPosition().y;
  // TerminarPaso sends the panel down by the same 710 units; keep the two distances in step.
  p->SetAnchoredPosition({p->anchoredPosition().x, y - 710});
  Tw::MoveAnchoredY(*p, y, 0.55f).SetDelay(0.15f).SetEase(platform::Ease::OutBack).SetRealTime().SetLink(&p->object());
  Despues(0.15f, [this] { SonarAparece(); });
}

// Called after each change of cat, and once when the tabs are built. It only recolours and toggles
// what exists, so it can be repeated freely.
void JuegoVestir::PintarPestanas() {
  for (int i = 0; i < 3; ++i) {
    if (Image* r = pestanaRelleno[static_cast<std::size_t>(i)].Get())
      r->SetColor(i == cat ? Hex(Elegida) : Color::White());
    if (Image* b = pestanaBrillo[static_cast<std::size_t>(i)].Get()) b->object().SetActive(i == cat);
  }
}

// Builds the garment row of the open tab as new scroll content. The wait in espera is added to
// each garment's own delay before it pops in.
void JuegoVestir::ArmarLista(float espera) {
  RectTransform* v = vista ? platform::RectOf(vista.Get()) : nullptr;
  if (!v) return;
  const std::string categoria(Pasos[static_cast<std::size_t>(paso)].cats[static_cast<std::size_t>(cat)]);
  const int n = CuantasPrendas(categoria);
  const float largo = static_cast<float>(n) * HuecoPrenda;
  // The content is never narrower than the window, so a short row has nothing to scroll.
  const float w = std::max(largo + 30, FilaW);
  RectTransform* c = Nuevo("Prendas");
  Colocar(c, v, w / 2, FilaH / 2, w, FilaH);
  // Placed by its centre at w / 2, the content has its left edge at 0. Moving the pivot there
  // keeps it in place and gives an anchored x of 0: for w = 1000, 500 - 0.5 * 1000.
  Pivote(c, {0, 0.5f});
  contenido = &c->object();
  if (platform::ScrollRect* s = scroll.Get()) {
    s->SetContent(c);
    // Position 0 is the left end, so each tab opens on its first garment.
    s->SetHorizontalNormalizedPosition(0);
  }
  // The row being replaced may still be sliding away; its cells are dropped so that MarcarPuestas
  // colours just the new ones.
  casillas.clear();
  // A row that fits is centred; a longer one starts at a fixed margin. With a window of 1000 and
  // three slots of 200, for instance, largo is 600 and the first centre is 200 + 100 = 300, which
  // puts the last at 700.
  const float primera = largo + 30 < FilaW ? (FilaW - largo) / 2 + HuecoPrenda / 2 : 140;
  for (int k = 1; k <= n; ++k) {
    RectTransform* hueco = Nuevo("Prenda " + std::to_string(k));
    Colocar(hueco, c, primera + static_cast<float>(k - 1) * HuecoPrenda, FilaH / 2, 180, 180);
    Circulo(hueco, 90, 98, 176, {0.33f, 0.14f, 0.52f, 0.3f})->object().SetName("Sombra");
    casillas.emplace_back(Circulo(hueco, 90, 90, 172, Color::White()));
    // The listener is added afterwards because it needs the button itself: Elegir starts the
    // flight from that rectangle.
    platform::Button* b = Boton(hueco, "VESTIRGAME-" + categoria + "-" + std::to_string(k), 90, 90, 140, 140, nullptr);
    b->onClick().AddListener([this, categoria, k, r = platform::Ref<Object>(&b->object())] {
      if (Object* o = r.Get()) Elegir(categoria, k, *platform::RectOf(o));
    });
    // Cells start at scale zero and pop up 0.07 s apart, so the third begins 0.14 s after the
    // first.
    hueco->SetLocalScale({0, 0, 1});
    platform::Tweens::Scale(*hueco, 1, 0.35f)
        .SetDelay(static_cast<float>(k - 1) * 0.07f + espera)
        .SetEase(platform::Ease::OutBack)
        .SetRealTime()
        .SetLink(&hueco->object());
  }
  MarcarPuestas();
}

// Marks the garment worn in the open tab, not the one just put on, so it stays right if the tab
// changed during a flight.
void JuegoVestir::MarcarPuestas() {
  const std::string_view categoria = Pasos[static_cast<std::size_t>(paso)].cats[static_cast<std::size_t>(cat)];
  auto it = puesto.find(categoria);
  // Garments are numbered from 1 and cells from 0. A category with nothing on gives 0, which
  // matches no cell and leaves the row white.
  const int w = it == puesto.end() ? 0 : it->second;
  for (std::size_t k = 0; k < casillas.size(); ++k)
    if (Image* c = casillas[k].Get()) c->SetColor(static_cast<int>(k) + 1 == w ? Hex(Puesta) : Color::White());
}

// Swaps the row under the same panel. The new list is built at once, while the old one is still
// leaving, and ArmarLista points contenido at the new one.
void JuegoVestir::Categoria(int n) {
  if (n == cat || terminando || n < 0 || n > 2) return;
  cat = n;
  PintarPestanas();
  if (Object* viejo = contenido.Get()) {
    auto* grupo = viejo->AddComponent<platform::CanvasGroup>();
    // The old row stays on screen for another 0.25 s; without this, a tap could still pick a
    // garment from the tab just left.
    grupo->SetBlocksRaycasts(false);
    grupo->SetInteractable(false);
    RectTransform* r = platform::RectOf(viejo);
    platform::Sequence s = platform::Tweens::NewSequence();
    s.Append(Tw::MoveAnchoredY(*r, r->anchoredPosition().y - 300, 0.25f).SetEase(platform::Ease::InQuad));
    s.Join(Tw::Fade(*grupo, 0, 0.25f));
    s.SetRealTime().SetLink(viejo).OnComplete(Quitar(viejo));
  }
  ArmarLista(0.1f);
}

// ---- putting a garment on ----

Vec2 JuegoVestir::EnDiseno(const RectTransform& r) const {
  RectTransform* j = Zona();
  if (!j) return {};
  // Passing through world space gives the right point however deep r is nested, as the buttons are
  // inside the scrolled row.
  const Vec3 mundo = r.TransformPoint(Vec3(r.rect().center(), 0));
  const Vec3 local = j->InverseTransformPoint(mundo);
  // The local origin is the middle with y up, while design coordinates start at the top left with
  // y down. Local (0, 0) becomes half of Diseno, and (-Diseno.x / 2, Diseno.y / 2) becomes (0, 0).
  return {local.x + Diseno.x / 2, Diseno.y / 2 - local.y};
}

// Sends a copy of the garment from its button to each place it takes on the doll. Nothing is worn
// until Ponerse runs at the end of the flight.
void JuegoVestir::Elegir(const std::string& categoria, int n, RectTransform& boton) {
  if (terminando || volando) return;
  const std::string clave = categoria + "-" + std::to_string(n);
  auto p = Prendas.find(clave);
  if (p == Prendas.end()) return;
  RectTransform* j = Zona();
  if (!j) return;
  // Set only after the last early return. Ponerse clears it at the end of the flight, so setting
  // it sooner and then returning would block further picks and the check mark.
  volando = true;
  Sonar(Brilla(categoria) ? "accesorio" : "poner-prenda", 1);
  const Vec2 desde = EnDiseno(boton);
  const Vec2 tam = TamPrenda(clave, p->second, lugar.k);
  const Vec2 tamBoton = boton.rect().size();
  std::vector<platform::Ref<Object>> voladoras;
  std::vector<Vec2> destinos;
  // A garment can have several places; each gets its own copy, and all of them fly together.
  for (Vec2 en : LugaresDe(p->second)) {
    // A place gives the centre in x but the top edge in y, so half the height is added. With izq
    // 100, arriba 200, k 0.5, place (300, 400) and a height of 80, the centre lands at (250, 440).
    const Vec2 d{lugar.izq + en.x * lugar.k, lugar.arriba + en.y * lugar.k + tam.y / 2};
    destinos.push_back(d);
    Image* copia = Pieza(j, "VESTIRGAME-" + clave, desde.x, desde.y, tamBoton.x, tamBoton.y);
    copia->object().SetName("Volando");
    copia->object().SetAsLastSibling();
    voladoras.emplace_back(&copia->object());
    RectTransform& rt = copia->rectTransform();
    platform::Sequence s = platform::Tweens::NewSequence();
    s.Append(platform::Tweens::Scale(rt, 1.25f, 0.12f).SetEase(platform::Ease::OutQuad));
    // The jump's target is in anchored coordinates, where y grows upward, hence -d.y. The link
    // below ties the sequence to the copy whose rectangle these lambdas hold by reference.
    s.Append(platform::Tweens::Jump([&rt] { return rt.anchoredPosition(); },
                                    [&rt](Vec2 v) { rt.SetAnchoredPosition(v); }, Vec2{d.x, -d.y}, 180, 1, 0.5f)
                 .SetTarget(&rt)
                 .SetEase(platform::Ease::InOutQuad));
    // Size and scale change alongside the jump, so the copy arrives at the size it has on the
    // doll.
    s.Join(Tw::SizeDelta(rt, tam, 0.5f).SetEase(platform::Ease::InOutQuad));
    s.Join(platform::Tweens::Scale(rt, 1, 0.5f));
    s.SetRealTime().SetLink(&copia->object());
  }
  // The flight lasts 0.12 + 0.5 = 0.62 s; the delay runs just past it so the copy has landed
  // before it is replaced.
  Despues(0.64f, [this, categoria, n, voladoras, destinos] { Ponerse(categoria, n, voladoras, destinos); });
}

// Swaps the flying copies for the real layers within one call, so the garment never shows twice or
// goes missing.
void JuegoVestir::Ponerse(const std::string& categoria, int n, const std::vector<platform::Ref<Object>>& voladoras,
                          const std::vector<Vec2>& destinos) {
  for (const platform::Ref<Object>& v : voladoras)
    if (Object* o = v.Get()) Object::Destroy(o);
  auto capas = Poner(categoria, n);
  // Just the layers of this category get the settling effect: they start faint and 12% too large,
  // then shrink into place.
  for (Image* img : capas[categoria]) {
    img->SetColor({1, 1, 1, 0.35f});
    img->transform().SetLocalScale({1.12f, 1.12f, 1});
    Tw::Fade(*img, 1, 0.3f).SetRealTime().SetLink(&img->object());
    platform::Tweens::Scale(img->transform(), 1, 0.35f)
        .SetEase(platform::Ease::OutBack)
        .SetRealTime()
        .SetLink(&img->object());
  }
  for (Vec2 d : destinos) Destellos(d, Brilla(categoria) ? 140 : 260);
  Contenta();
  MarcarPuestas();
  if (!colgante) MostrarPalomita();
  // Cleared last, so no new pick or end of step can start before the outfit and its marks are up
  // to date.
  volando = false;
}

// ---- the check mark ----

void JuegoVestir::MostrarPalomita() {
  // Both the delayed call in Paso and Ponerse can get here; the second one finds the mark already
  // hanging and leaves it.
  if (colgante || terminando) return;
  RectTransform* j = Zona();
  if (!j) return;
  RectTransform* c = Nuevo("Colgante");
  Colocar(c, j, PalomitaX, 280, 200, 560);
  // The pivot goes to the top centre so that the rotation swings the whole piece from where its
  // thread hangs.
  Pivote(c, {0.5f, 1});
  colgante = &c->object();
  Panel(c, 100, 190, 8, 380, {1, 1, 1, 0.9f}, 4)->object().SetName("Hilo");
  Circulo(c, 100, 384, 44, Hex(Dorado));
  Palomita(c, 100, 470, 190, [this] { TerminarPaso(); });
  const float y = c->anchoredPosition().y;
  c->SetAnchoredPosition({c->anchoredPosition().x, y + 700});
  Tw::MoveAnchoredY(*c, y, 0.7f).SetEase(platform::Ease::OutBounce).SetRealTime().SetLink(&c->object());
  // The swing starts at one extreme and goes back and forth to the other, so it is even from the
  // first pass.
  c->SetLocalEulerAngles({0, 0, -7});
  platform::Tweens::RotateZ(*c, 7, 1.1f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopKind::Yoyo)
      .SetRealTime()
      .SetLink(&c->object());
  SonarAparece();
}

// Ends the step. From here until Paso runs again, terminando blocks tabs, picks, going back and a
// second check mark.
void JuegoVestir::TerminarPaso() {
  if (terminando || volando) return;
  terminando = true;
  if (Object* c = colgante.Get()) {
    // The swing loops without end and the mark inside has its own beat from Latir; both are
    // stopped before the piece is sent off upward.
    platform::Tweens::Kill(&c->transform());
    if (Object* marca = c->FindChild("Palomita")) platform::Tweens::Kill(&marca->transform());
    RectTransform* r = platform::RectOf(c);
    Tw::MoveAnchoredY(*r, r->anchoredPosition().y + 800, 0.45f)
        .SetEase(platform::Ease::InBack)
        .SetRealTime()
        .SetLink(c);
  }
  if (Object* p = panel.Get()) {
    RectTransform* r = platform::RectOf(p);
    Tw::MoveAnchoredY(*r, r->anchoredPosition().y - 710, 0.45f)
        .SetEase(platform::Ease::InBack)
        .SetRealTime()
        .SetLink(p);
  }
  const bool zoom = Pasos[static_cast<std::size_t>(paso)].zoom;
  // The party waits until the panel and the mark are mostly gone, since both take 0.45 s to leave.
  Despues(0.35f, [this, zoom] {
    SonarFestejo();
    Contenta();
    if (zoom) {
      Corazones(Cara(), 7, 420);
    } else {
      Corazones(Pecho(), 7, 330);
    }
  });
  // The veil starts at 1.7 s and covers the screen 0.3 s later. The last of the seven hearts ends
  // at about 1.91 s, so they finish before the view changes.
  Despues(1.7f, [this] {
    Fundido([this] {
      cat = 0;
      // Steps run from 0 to 2; after the last one the final view follows.
      if (paso < 2) {
        ++paso;
        Ir("paso");
      } else {
        Ir("final");
      }
    });
  });
}

// ---- effects ----

void JuegoVestir::Destellos(Vec2 c, float radio) {
  RectTransform* j = Zona();
  if (!j) return;
  Image* d = Circulo(j, c.x, c.y, 90, {1, 1, 1, 0.9f});
  d->object().SetName("Destello");
  {
    platform::Sequence s = platform::Tweens::NewSequence();
    // The disc has a radius of 45, so this scale makes it grow to exactly radio: 260 gives about
    // 5.8 times, a disc 520 across.
    s.Append(platform::Tweens::Scale(d->transform(), radio / 45, 0.4f).SetEase(platform::Ease::OutQuad));
    s.Join(Tw::Fade(*d, 0, 0.4f).SetEase(platform::Ease::InQuad));
    s.SetRealTime().SetLink(&d->object()).OnComplete(Quitar(&d->object()));
  }
  for (int i = 0; i < 7; ++i) {
    const float lado = platform::Random::Range(36.f, 60.f);
    Image* chispa = Pieza(j, "MAINSCENE-copo", c.x, c.y, lado, lado * 1.09f);
    chispa->object().SetName("Chispa");
    // Seven even directions are about 51 degrees apart, and the random turn adds at most about 29,
    // so sparks never swap places or bunch up completely.
    const float angulo = static_cast<float>(i) / 7 * 2 * platform::Pi + platform::Random::Value() * 0.5f;
    const float lejos = radio * platform::Random::Range(0.7f, 1.1f);
    RectTransform& rt = chispa->rectTransform();
    const Vec2 a = rt.anchoredPosition() + Vec2{std::cos(angulo), std::sin(angulo)} * lejos;  // y up
    platform::Sequence s = platform::Tweens::NewSequence();
    s.Append(Tw::MoveAnchored(rt, a, 0.6f).SetEase(platform::Ease::OutQuad));
    s.Join(platform::Tweens::RotateZ(rt, 180, 0.6f));
    // The fade starts at 0.25 s and lasts 0.35 s, ending together with the move at 0.6 s.
    s.Insert(0.25f, Tw::Fade(*chispa, 0, 0.35f));
    s.SetRealTime().SetLink(&chispa->object()).OnComplete(Quitar(&chispa->object()));
  }
}

// Places n hearts on a ring around c, flattened to 80% in height, and lets them pop up one by one
// and float away.
void JuegoVestir::Corazones(Vec2 c, int n, float radio) {
  RectTransform* j = Zona();
  if (!j || n <= 0) return;
  for (int i = 0; i < n; ++i) {
    const float angulo =
        static_cast<float>(i) / static_cast<float>(n) * 2 * platform::Pi + platform::Random::Value() * 0.4f;
    const float s = platform::Random::Range(95.f, 130.f);
    Image* h = Pieza(j, "UNICORNGAME-corazon-lleno", c.x + std::cos(angulo) * radio,
                     c.y + std::sin(angulo) * radio * 0.8f, s, s * 0.95f);
    h->object().SetName("Corazon");
    RectTransform& rt = h->rectTransform();
    rt.SetLocalScale({0, 0, 1});
    rt.SetLocalEulerAngles({0, 0, platform::Random::Range(-20.f, 20.f)});
    platform::Sequence q = platform::Tweens::NewSequence();
    // The wait is inside the sequence, so each heart stays at scale zero until its turn. The
    // seventh waits 0.36 s and ends at 0.36 + 0.3 + 0.9 = 1.56 s.
    q.AppendInterval(static_cast<float>(i) * 0.06f);
    q.Append(platform::Tweens::Scale(rt, 1, 0.3f).SetEase(platform::Ease::OutBack));
    q.Append(Tw::MoveAnchoredY(rt, rt.anchoredPosition().y + 160, 0.9f).SetEase(platform::Ease::OutSine));
    q.Join(Tw::Fade(*h, 0, 0.9f).SetEase(platform::Ease::InQuad));
    q.SetRealTime().SetLink(&h->object()).OnComplete(Quitar(&h->object()));
  }
}

// Lays the hearts in a row to the right of c, with the odd ones 30 units lower. For two of size
// 70, the second is 63 to the right.
void JuegoVestir::Corazoncitos(Vec2 c, int n, float tam) {
  RectTransform* j = Zona();
  if (!j) return;
  for (int i = 0; i < n; ++i) {
    Image* h = Pieza(j, "UNICORNGAME-corazon-lleno", c.x + static_cast<float>(i) * tam * 0.9f,
                     c.y + (i % 2 == 1 ? 30.f : 0.f), tam, tam * 0.95f);
    h->object().SetName("Corazoncito");
    RectTransform& rt = h->rectTransform();
    rt.SetLocalScale({0, 0, 1});
    const Vec2 a = rt.anchoredPosition() + Vec2{platform::Random::Range(-40.f, 40.f), 140};
    platform::Sequence q = platform::Tweens::NewSequence();
    q.AppendInterval(static_cast<float>(i) * 0.12f);
    q.Append(platform::Tweens::Scale(rt, 1, 0.25f).SetEase(platform::Ease::OutBack));
    q.Append(Tw::MoveAnchored(rt, a, 0.8f).SetEase(platform::Ease::OutSine));
    q.Join(Tw::Fade(*h, 0, 0.8f).SetEase(platform::Ease::InQuad));
    q.SetRealTime().SetLink(&h->object()).OnComplete(Quitar(&h->object()));
  }
}

void JuegoVestir::Contenta() {
  Object* p = princesa.Get();
  if (!p) return;
  // A hop still running is finished first, so the doll is back at rest. Otherwise the new hop
  // would take a mid-air position as its base and the doll would drift.
  if (brinco.IsActive()) brinco.Complete();
  const bool zoom = Pasos[static_cast<std::size_t>(std::clamp(paso, 0, 2))].zoom;
  brinco = Tw::PunchAnchored(*platform::RectOf(p), {0, zoom ? 18.f : 40.f}, 0.5f, {.vibrato = 3, .elasticity = 0.4f})
               .SetRealTime()
               .SetLink(p);
  Corazoncitos(Cara() + (zoom ? Vec2{-330, -40} : Vec2{-170, -40}), 2, 70);
}

// Covers the screen in 0.3 s, runs enMedio behind the white, holds 0.1 s and clears in 0.4 s.
// Without a root there is no veil and enMedio is not run.
void JuegoVestir::Fundido(std::function<void()> enMedio) {
  RectTransform* raiz = Raiz();
  if (!raiz) return;
  Image* velo = NuevaImagen("Fundido", raiz, {});
  Llenar(&velo->rectTransform());
  velo->object().SetAsLastSibling();
  velo->SetColor({1, 1, 1, 0});
  velo->SetRaycastTarget(true);  // the screen takes no touches while it is up
  fundido = &velo->object();
  platform::Sequence s = platform::Tweens::NewSequence();
  s.Append(Tw::Fade(*velo, 1, 0.3f));
  s.AppendCallback([enMedio = std::move(enMedio)] {
    if (enMedio) enMedio();
  });
  s.AppendInterval(0.1f);
  s.Append(Tw::Fade(*velo, 0, 0.4f));
  s.SetRealTime().SetLink(&velo->object()).OnComplete(Quitar(&velo->object()));
}

}  // namespace Fenlora::Vestir
