/*
 * Runs a toy from the collection grid through colouring, background choice and squeezing, then
 * writes it back to the stored collection. Each view rebuilds its pieces from members such as
 * actual, parte, pinturas and fondo, so moving back and forth between the three middle views loses
 * nothing. A card tap must come first, since it loads those members from the stored record.
 * Terminar turns them into a record again, saves the text and reopens the collection with the
 * toy's id, which starts the celebration there.
 */
#include "games/squishies/juego_bola_de_nieve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/io/json.h"
#include "platform/io/preferences.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "shell/ads/anuncios.h"

namespace Fenlora::BolasDeNieve {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;

// ---- the stored collection ----

namespace {

// A whole number that fits an int (not a fraction, not out of range).
std::optional<int> Entero(const platform::Json& v) {
  // AsInt is asked twice with different fallbacks. A readable 7 gives 7 and 7 and is accepted,
  // while an unreadable number gives 0 and 1, which disagree, so it is refused without reserving a
  // value to mean failure.
  if (v.type() != platform::Json::Type::Number) return std::nullopt;
  const int a = v.AsInt(0), b = v.AsInt(1);
  if (a != b) return std::nullopt;
  return a;
}

// A missing field keeps its default, so a record with no "fondo" gets 0. A field that is present
// with the wrong type rejects the whole record, because half-read paint texts would no longer line
// up with their parts.
std::optional<Hecho> LeerHecho(const platform::Json& r) {
  if (!r.IsObject()) return std::nullopt;
  Hecho h;
  if (r.Has("id")) {
    const platform::Json id = r.Get("id");
    if (id.type() != platform::Json::Type::String) return std::nullopt;
    h.id = id.AsString();
  }
  if (r.Has("partes")) {
    const platform::Json partes = r.Get("partes");
    if (!partes.IsArray()) return std::nullopt;
    for (std::size_t i = 0; i < partes.Size(); ++i) {
      const platform::Json p = partes.At(i);
      if (p.type() != platform::Json::Type::String) return std::nullopt;
      h.partes.push_back(p.AsString());
    }
  }
  if (r.Has("fondo")) {
    const auto f = Entero(r.Get("fondo"));
    if (!f) return std::nullopt;
    h.fondo = *f;
  }
  return h;
}

}  // namespace

Guardado LeerGuardado(std::string_view texto) {
  Guardado g;
  const std::optional<platform::Json> j = platform::ParseJson(texto);
  if (!j || !j->IsObject()) return g;
  const platform::Json hechos = j->Get("hechos");
  if (!hechos.IsArray()) return g;
  // One record of the wrong shape is dropped alone: the next finish writes every record back.
  for (std::size_t i = 0; i < hechos.Size(); ++i)
    if (auto h = LeerHecho(hechos.At(i))) g.hechos.push_back(*std::move(h));
  return g;
}

std::string EscribirGuardado(const Guardado& g) {
  platform::Json hechos = platform::Json::MakeArray();
  for (const Hecho& h : g.hechos) {
    platform::Json r = platform::Json::MakeObject();
    r.SetString("id", h.id);
    platform::Json partes = platform::Json::MakeArray();
    for (const std::string& p : h.partes) partes.Push(platform::Json::FromString(p));
    r.Set("partes", std::move(partes));
    r.SetInt("fondo", h.fondo);
    hechos.Push(std::move(r));
  }
  platform::Json raiz = platform::Json::MakeObject();
  raiz.Set("hechos", std::move(hechos));
  return raiz.Dump(true);
}

// Returns null when the toy has no part of that name, such as "sombrero" on a toy with a single
// body, so callers check the result before using it.
MallaSquishy* Armado::Parte(std::string_view nombre) const {
  for (const auto& [n, m] : partes)
    if (n == nombre) return m;
  return nullptr;
}

// ---- tables ----

std::vector<std::string> JuegoBolaDeNieve::PartesDe(std::string_view id) {
  // The order returned here is also the storage order: text k of a record belongs to name k.
  // Reordering the Muneco table would therefore put saved paints on the wrong parts.
  if (id == "muneco") {
    std::vector<std::string> v;
    v.reserve(std::size(Muneco));
    for (const ParteMuneco& p : Muneco) v.emplace_back(p.parte);
    return v;
  }
  return {std::string(Cuerpo)};
}

// Gives each part of the toy a paint object, even with no record or one that is too short. A
// snowman record with two texts restores "cuerpo" and "cabeza", while "bufanda" and "sombrero" are
// read from an empty text.
Pinturas JuegoBolaDeNieve::PinturasDe(const Hecho* h, std::string_view id) {
  Pinturas p;
  const std::vector<std::string> partes = PartesDe(id);
  for (std::size_t k = 0; k < partes.size(); ++k) {
    const std::string_view texto = h && k < h->partes.size() ? std::string_view(h->partes[k]) : std::string_view();
    p[partes[k]] = std::make_shared<PinturaSquishy>(PinturaSquishy::Leer(texto));
  }
  return p;
}

// Adds the differences of the three channels and ignores alpha. One step of an 8-bit channel is
// about 0.004, so five steps in total (0.0196) still match and six (0.0235) do not.
bool JuegoBolaDeNieve::Cerca(Color a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.02f;
}

// The pointer leads into guardado.hechos and goes stale once Terminar erases or appends a record.
// Use it at once and look it up again later instead of keeping it.
const Hecho* JuegoBolaDeNieve::Buscar(std::string_view id) const {
  for (const Hecho& h : guardado.hechos)
    if (h.id == id) return &h;
  return nullptr;
}

// One painted part is enough: a snowman with just its hat coloured may move on to the background.
bool JuegoBolaDeNieve::Pintado() const {
  return std::any_of(pinturas.begin(), pinturas.end(), [](const auto& p) { return p.second && p.second->Pintada(); });
}

// ---- frame ----

void JuegoBolaDeNieve::OnWake() {
  // A template supplied by the scene data is kept. It is settled before the base class wakes, so
  // anything that step starts can already build painted pieces.
  if (!materialPintura) materialPintura = MaterialPintura();
  JuegoMaqueta::OnWake();
}

void JuegoBolaDeNieve::Definir() {
  // The collection is loaded before the views are registered, as the starting view looks up its
  // records while drawing the cards.
  guardado = LeerGuardado(platform::Preferences::GetString(Clave, ""));
  Vistas["coleccion"] = [this](const Juegos::Datos& d) { VistaColeccion(d); };
  Vistas["colorear"] = [this](const Juegos::Datos& d) { VistaColorear(d); };
  Vistas["fondo"] = [this](const Juegos::Datos& d) { VistaFondo(d); };
  Vistas["jugar"] = [this](const Juegos::Datos& d) { VistaJugar(d); };
}

// ---- assembly ----

MallaSquishy* JuegoBolaDeNieve::Malla(RectTransform* caja, std::string_view arte, float x, float y, float w, float h) {
  Object* o = platform::CreateUiObject(std::string(arte), &caja->object());
  auto* m = o->AddComponent<MallaSquishy>();
  m->sprite = Arte("SQUISHYGAME-" + std::string(arte));
  // Pieces let touches through, so the card or the transparent finger panel around them receives
  // the tap.
  m->SetRaycastTarget(false);
  Colocar(&m->rectTransform(), caja, x, y, w, h);
  return m;
}

// Builds a toy in a square of side tam from measures given for a 900 box, so at tam 280 the factor
// b is about 0.311. A null pint means a toy not yet collected and draws it grey; otherwise the
// pieces share the caller's paint objects. A missing cara leaves the toy without a face.
Armado JuegoBolaDeNieve::Squishy(RectTransform* padre, float x, float y, float tam, std::string_view id,
                                 const Pinturas* pint, std::optional<std::string_view> cara) {
  Armado a;
  Object* o = platform::CreateUiObject("Squishy", &padre->object());
  a.caja = Colocar(&platform::EnsureRectTransform(*o), padre, x, y, tam, tam);
  a.deformar = o->AddComponent<DeformarSquishy>();
  const Color gris{0.8f, 0.8f, 0.84f, 0.9f};
  const float b = tam / 900;

  // Registers a piece for deformation and lists it by name for Parte. Because the mesh holds the
  // same paint object as the map, colours added to the map later show without rebuilding the toy.
  auto pintar = [&](MallaSquishy* m, std::string_view nombre) {
    a.deformar->Registrar(m);
    a.partes.emplace_back(std::string(nombre), m);
    if (!pint) {
      m->SetColor(gris);
    } else if (auto it = pint->find(nombre); it != pint->end()) {
      m->Pintable(materialPintura, it->second);
    }
  };

  if (id == "muneco") {
    for (const ParteMuneco& p : Muneco)
      pintar(Malla(a.caja, "muneco-" + std::string(p.parte), b * p.x, b * p.y, b * p.w, b * p.h), p.parte);
    if (cara) a.cara = Malla(a.caja, "cara-" + std::string(*cara), b * 450, b * 372, b * 190, b * 190 * 0.6f);
  } else {
    const auto it = std::find_if(ArteDe.begin(), ArteDe.end(), [&](const ArteCuerpo& e) { return e.id == id; });
    // An id absent from the table gives a box with a deformer but no parts and no face.
    if (it == ArteDe.end()) return a;
    // Bodies stand on the floor of the box instead of being centred. At tam 900 "foca" is 536
    // high, so cy is 632 and the body spans 364 to 900.
    const float bw = b * it->w, bh = b * it->h, cy = tam - bh / 2;
    pintar(Malla(a.caja, id, tam / 2, cy, bw, bh), Cuerpo);
    // These toys have a second picture over the same rectangle. It is registered so that it bends
    // with the body, but is left out of partes and gets no paint, so its own colours stay.
    if (std::find(Fijo.begin(), Fijo.end(), id) != Fijo.end()) {
      MallaSquishy* encima = Malla(a.caja, std::string(id) + "-fijo", tam / 2, cy, bw, bh);
      a.deformar->Registrar(encima);
      if (!pint) encima->SetColor(gris);
    }
    // The face is placed by fractions of the body, not of the box. For "foca" at tam 900 its
    // centre is x = 900 * 0.33 = 297 and y = 364 + 536 * 0.47 = 616, with a width of 324 and a
    // height of 194.
    if (cara)
      a.cara = Malla(a.caja, "cara-" + std::string(*cara), (tam - bw) / 2 + bw * it->fx, (tam - bh) + bh * it->fy,
                     bw * it->fw, bw * it->fw * 0.6f);
  }
  if (a.cara) a.deformar->Registrar(a.cara);
  return a;
}

// Does nothing for a toy built without a face, such as a grey card.
void JuegoBolaDeNieve::PonerCara(const Armado& a, std::string_view cara) {
  if (a.cara) a.cara->PonerSprite(Arte("SQUISHYGAME-cara-" + std::string(cara)));
}

// Lays a fully transparent panel over the toy to catch the finger and passes press, move and
// release to its deformer. The toy must have been built by Squishy, since its box and deformer are
// dereferenced here.
Juegos::Toque* JuegoBolaDeNieve::Apachurrable(RectTransform* j, const Armado& a, float x, float y, float tam,
                                              std::function<void(Vec2)> alApretar, std::function<void()> alSoltar) {
  Image* dedo = Panel(j, x, y, tam, tam, Color{1, 1, 1, 0}, 0);
  dedo->object().SetName("Dedo");
  Juegos::Toque* t = Tocable(dedo);
  // The handlers hold references that can be checked, not raw pointers, so a touch arriving after
  // the toy is gone is ignored by the deformer.
  const platform::Ref<Object> caja(&a.caja->object());
  const platform::Ref<DeformarSquishy> def(a.deformar);
  // Turns the screen position into the local coordinates of the toy's box, the ones passed to the
  // deformer. If the box is gone the result is (0, 0).
  auto punto = [caja](const platform::PointerEventData& e) {
    Vec2 local{};
    if (RectTransform* c = platform::RectOf(caja.Get()))
      (void)platform::RectUtility::ScreenPointToLocalPoint(*c, e.position, local);
    return local;
  };
  t->alApretar = [def, punto, alApretar = std::move(alApretar)](platform::PointerEventData& e) {
    const Vec2 p = punto(e);
    // The deformation starts before the caller's own reaction, which may change the face or play a
    // sound.
    if (DeformarSquishy* d = def.Get()) d->Apretar(p);
    if (alApretar) alApretar(p);
  };
  t->alMover = [def, punto](platform::PointerEventData& e) {
    if (DeformarSquishy* d = def.Get()) d->Mover(punto(e));
  };
  t->alSoltar = [def, alSoltar = std::move(alSoltar)](platform::PointerEventData&) {
    if (DeformarSquishy* d = def.Get()) d->Soltar();
    if (alSoltar) alSoltar();
  };
  return t;
}

void JuegoBolaDeNieve::PonerFondo(int i) {
  // The limits 0 and 5 match the six entries of Fondos and must change with that table.
  const FondoSquishy& f = Fondos[static_cast<std::size_t>(std::clamp(i, 0, 5))];
  if (f.n == 0) {
    FondoMosaico("SQUISHYGAME-fondo-nubes", Hex("#E2D2FF"), 400);
    return;
  }
  std::vector<Color> colores;
  colores.reserve(static_cast<std::size_t>(f.n));
  // Stops at n because the unused colour slots hold empty strings, which are not colours.
  for (int k = 0; k < f.n; ++k) colores.push_back(Hex(f.colores[static_cast<std::size_t>(k)]));
  FondoDegradado(colores);
}

// ---- views ----

void JuegoBolaDeNieve::VistaColeccion(const Juegos::Datos& d) {
  // Clears the pointers to the previous view's toy. armado stays empty here unless a newly
  // finished toy is being shown.
  armado = {};
  tarjetas.clear();
  const std::string nuevo = Dato(d, "nuevo", std::string());
  // The pause waits until the celebration has played: the card settles at 1.1 s and its face
  // changes at 1.2 s.
  if (!nuevo.empty()) Despues(2.2f, [] { Anuncios::Pausa(); });

  FondoDegradado({Hex("#CFE4FF"), Hex("#F3E8FF")});
  Casita();
  RectTransform* j = Juego();
  Texto(j, T("Mi colección", "My collection", "Minha coleção"), 591, 60, 90, std::nullopt, 1100);

  Object* cartaNueva = nullptr;
  for (int i = 0; i < static_cast<int>(Squishies.size()); ++i) {
    const std::string_view id = Squishies[static_cast<std::size_t>(i)];
    const Hecho* h = Buscar(id);
    // Three cards per row. Card 5 falls in row 1, column 2, which gives x = 961 and y = 810.
    const int fila = i / 3;
    const float x = static_cast<float>(i % 3 - 1) * 370 + 591, y = static_cast<float>(fila) * 430 + 380;
    platform::Button* carta = Boton(
        j, "", x, y, 340, 400,
        [this, i] {
          actual = i;
          // The record is looked up afresh at tap time, because a pointer taken while the cards
          // were built could be stale. The paints made from it are a working copy that reaches the
          // collection through Terminar.
          const Hecho* hh = Buscar(Id());
          pinturas = PinturasDe(hh, Id());
          // A stored background out of range is shown as the nearest one; the record keeps it
          // until this toy is finished again.
          fondo = hh ? std::clamp(hh->fondo, 0, static_cast<int>(Fondos.size()) - 1) : 0;
          // Starts again at the toy's first part, since the part chosen on the previous toy may
          // not exist on this one.
          parte = PartesDe(Id()).front();
          Ir("colorear");
        },
        std::string("elegir-squishy"), true);
    carta->object().SetName("Tarjeta");
    RectTransform* r = platform::RectOf(&carta->object());
    if (auto* img = carta->object().GetComponent<Image>()) img->SetColor({1, 1, 1, 0.55f});
    const bool esNuevo = id == nuevo;
    Pinturas pint;
    // The card gets its own paint objects, separate from the working copy in pinturas.
    if (h) pint = PinturasDe(h, id);
    Armado toy = Squishy(r, 170, 180, 280, id, h ? &pint : nullptr,
                         h ? std::optional<std::string_view>(esNuevo ? "risa" : "feliz") : std::nullopt);
    tarjetas.push_back(toy);

    r->SetLocalScale({0, 0, 1});
    if (esNuevo) {
      armado = toy;
      cartaNueva = &carta->object();
      const platform::Ref<Object> rr(&carta->object());
      const platform::Ref<DeformarSquishy> def(toy.deformar);
      // The card waits 0.3 s, grows to 1.35 by 0.75 s, throws its flakes and bounces there, and
      // settles at 1 by 1.1 s.
      platform::Sequence seq = platform::Tweens::NewSequence();
      seq.AppendInterval(0.3f);
      seq.Append(platform::Tweens::Scale(*r, 1.35f, 0.45f).SetEase(platform::Ease::OutBack));
      seq.AppendCallback([this, rr, def] {
        if (RectTransform* c = platform::RectOf(rr.Get())) Copitos(c, 8);
        if (DeformarSquishy* dd = def.Get()) dd->Rebotar(1.5f);
      });
      seq.Append(platform::Tweens::Scale(*r, 1.f, 0.35f).SetEase(platform::Ease::InOutSine));
      // Real time keeps the animation independent of the game's time scale, and the link ends it
      // with the card.
      seq.SetRealTime().SetLink(&carta->object());
      Despues(0.3f, [this] { Confeti(90); });
      Despues(1.2f, [this, toy] { PonerCara(toy, "feliz"); });
    } else {
      // Cards appear one after another: card 11 starts at 0.44 s and is full size at 0.74 s.
      platform::Tweens::Scale(*r, 1.f, 0.3f)
          .SetEase(platform::Ease::OutBack)
          .SetDelay(static_cast<float>(i) * 0.04f)
          .SetRealTime()
          .SetLink(&carta->object());
    }
  }

  if (cartaNueva) cartaNueva->SetAsLastSibling();  // drawn over the other cards

  if (!nuevo.empty())
    Texto(j, "¡" + T("Nuevo squishy", "New squishy", "Novo squishy") + "!", 591, 2000, 80, Hex("#FF6B9D"), 1100);
}

void JuegoBolaDeNieve::VistaColorear(const Juegos::Datos&) {
  tarjetas.clear();
  anillos.clear();
  etiqueta = {};
  FondoDegradado({Hex("#5FD3E6"), Hex("#1FA6A6")});
  // Colours not finished are dropped: the next card tap reloads the toy from the collection.
  Regresar([this] { Ir("coleccion"); });
  RectTransform* j = Juego();
  Texto(j, T("¡Colorea tu squishy!", "Color your squishy!", "Pinte seu squishy!"), 591, 30, 70, Color::White(), 1100);

  armado = Squishy(j, 591, 660, 900, Id(), &pinturas, "feliz");
  const bool muneco = Id() == "muneco";
  if (muneco) etiqueta = platform::Ref<platform::Text>(Texto(j, "", 591, 1150, 60, Color::White(), 1100));

  platform::Button* sig = Siguiente([this] { Ir("fondo"); });
  siguienteBoton = platform::Ref<platform::Button>(sig);
  // Next stays hidden until some part has paint. On the way back from the background view it is
  // visible at once.
  sig->object().SetActive(Pintado());

  // On the snowman a touch picks the part to colour, so no squeeze panel is laid on top, as it
  // would take those touches. The other toys have a single part and can be squeezed here.
  if (muneco) {
    for (const auto& [nombre, m] : armado.partes) {
      Juegos::Toque* t = Tocable(m);
      t->alApretar = [this, n = nombre](platform::PointerEventData&) {
        ElegirParte(n);
        Sonar("elegir-squishy", 0.6f);
      };
    }
    ElegirParte(parte);
  } else {
    Apachurrable(j, armado, 591, 660, 900);
  }

  for (int i = 0; i < static_cast<int>(Grupos.size()); ++i) {
    const float x = (static_cast<float>(i) - 2.5f) * 180 + 591;
    if (i == grupo) Circulo(j, x, 1300, 160, Color::White());
    // Changing the colour group rebuilds the whole view. The paints and the chosen part live in
    // members, so they survive it.
    platform::Button* tab = Boton(j, "", x, 1300, 130, 130, [this, i] {
      grupo = i;
      Ir("colorear");
    });
    tab->object().SetName("Pestana");
    const Paleta& p = Grupos[static_cast<std::size_t>(i)];
    // The first group mixes hues, so its tab shows four dots of its colours; the others show their
    // fifth colour.
    if (auto* img = tab->object().GetComponent<Image>()) img->SetColor(Hex(p[i == 0 ? 0 : 4]));
    if (i == 0)
      for (int k = 0; k < 4; ++k) {
        const int fila = k / 2;
        Circulo(platform::RectOf(&tab->object()), 40 + 50 * static_cast<float>(k % 2),
                40 + 50 * static_cast<float>(fila), 46, Hex(Grupos[0][static_cast<std::size_t>(k)]));
      }
  }

  Panel(j, 591, 1625, 1140, 440, Color{0.36f, 0.27f, 0.62f, 0.92f}, 60);
  const Paleta& paleta = Grupos[static_cast<std::size_t>(grupo)];
  for (int k = 0; k < 10; ++k) {
    const Color c = Hex(paleta[static_cast<std::size_t>(k)]);
    // Two rows of five: swatch 7 is in row 1, column 2, at x = 591 and y = 1725.
    const int fila = k / 5;
    const float x = static_cast<float>(k % 5 - 2) * 205 + 591, y = static_cast<float>(fila) * 205 + 1520;
    // The ring is made before its swatch so that the swatch covers its middle. With sizes 186 and
    // 160, a white border of 13 remains.
    Image* anillo = Circulo(j, x, y, 186, Color::White());
    anillo->object().SetName("Anillo");
    anillos.emplace_back(platform::Ref<Object>(&anillo->object()), c);
    platform::Button* muestra = Boton(
        j, "", x, y, 160, 160,
        [this, c] {
          // The colour must be added before Marcar runs, because Marcar reads the part's last
          // colour to choose the ring.
          if (auto it = pinturas.find(parte); it != pinturas.end() && it->second) it->second->Agregar(c, false);
          Sonar("pintar-squishy", 1);
          if (armado.deformar) armado.deformar->Rebotar(1);
          if (MallaSquishy* m = armado.Parte(parte)) Copitos(&m->rectTransform(), 5);
          Marcar();
          platform::Button* s = siguienteBoton.Get();
          if (s && !s->object().activeSelf()) {
            s->object().SetActive(true);
            SonarPaso();
          }
        },
        std::string(""));
    muestra->object().SetName("Muestra");
    if (auto* img = muestra->object().GetComponent<Image>()) img->SetColor(c);
  }
  Marcar();
}

void JuegoBolaDeNieve::ElegirParte(const std::string& p) {
  parte = p;
  if (platform::Text* t = etiqueta.Get())
    for (const ParteMuneco& m : Muneco)
      if (m.parte == p) t->SetText(T(m.es, m.en, m.pt));
  // Finishes any running punch first, so the part is back at its resting scale. Otherwise quick
  // taps would start a new punch from a half-stretched size.
  for (const auto& [nombre, m] : armado.partes) platform::Tweens::Kill(&m->transform(), true);
  if (MallaSquishy* m = armado.Parte(p))
    platform::Tweens::PunchScale(m->transform(), {0.08f, 0.08f, 0}, 0.35f, {.vibrato = 5, .elasticity = 1})
        .SetLink(&m->object());
}

// Shows the ring around the last colour given to the current part and hides the others; an
// unpainted part has no ring.
void JuegoBolaDeNieve::Marcar() {
  std::optional<Color> ultimo;
  if (auto it = pinturas.find(parte); it != pinturas.end() && it->second) {
    const std::vector<Color> c = it->second->Colores();
    if (!c.empty()) ultimo = c.back();
  }
  for (const auto& [ref, color] : anillos)
    if (Object* o = ref.Get()) o->SetActive(ultimo && Cerca(color, *ultimo));
}

void JuegoBolaDeNieve::VistaFondo(const Juegos::Datos&) {
  tarjetas.clear();
  PonerFondo(fondo);
  Regresar([this] { Ir("colorear"); });
  RectTransform* j = Juego();
  armado = Squishy(j, 591, 620, 820, Id(), &pinturas, "feliz");
  Apachurrable(j, armado, 591, 620, 820);
  const FondoSquishy& elegido = Fondos[static_cast<std::size_t>(std::clamp(fondo, 0, 5))];
  Texto(j, T(elegido.es, elegido.en, elegido.pt), 591, 1250, 70, std::nullopt, 1100);

  for (int k = 0; k < static_cast<int>(Fondos.size()); ++k) {
    const FondoSquishy& f = Fondos[static_cast<std::size_t>(k)];
    const float x = (static_cast<float>(k) - 2.5f) * 185 + 591;
    const bool este = k == fondo;
    if (este) Panel(j, x, 1470, 180, 260, Hex("#2F3566"), 40)->object().SetName("Marco");
    platform::Button* carta = Boton(
        j, f.n == 0 ? "SQUISHYGAME-fondo-nubes" : "", x, este ? 1470 : 1500, 160, 240,
        [this, k] {
          // Redraws the view, which moves the frame, the title and the backdrop to the new choice.
          fondo = k;
          Ir("fondo");
        },
        std::string("elegir-fondo"), false);
    carta->object().SetName("Fondo");
    if (f.n > 0) {
      if (auto* img = carta->object().GetComponent<Image>()) img->SetColor(Hex(f.colores[0]));
      // Covers the lower half of the card, from 120 to 240, with the gradient's last colour. For
      // three colours, as in "Aurora", the middle one is left out.
      Panel(platform::RectOf(&carta->object()), 80, 180, 160, 120, Hex(f.colores[static_cast<std::size_t>(f.n - 1)]),
            40);
    }
  }
  Siguiente([this] { Ir("jugar"); });
}

void JuegoBolaDeNieve::VistaJugar(const Juegos::Datos&) {
  tarjetas.clear();
  PonerFondo(fondo);
  Regresar([this] { Ir("fondo"); });
  RectTransform* j = Juego();
  armado = Squishy(j, 591, 1000, 980, Id(), &pinturas, "feliz");
  Apachurrable(
      j, armado, 591, 1000, 980,
      [this](Vec2) {
        PonerCara(armado, "apretado");
        Sonar("apretar", 1);
      },
      [this] {
        // "apretado" is not among Caras, so letting go always replaces the squeezed face.
        PonerCara(armado, Caras[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(Caras.size())))]);
        Sonar("soltar", 1);
        if (armado.caja) Copitos(armado.caja, 4);
      });
  Latir(Texto(j, T("¡Apriétalo!", "Squeeze it!", "Aperte!"), 591, 1800, 80, std::nullopt, 1100));
  Siguiente([this] { Terminar(); });
}

void JuegoBolaDeNieve::Terminar() {
  const std::string id(Id());
  // Removing the old record before appending keeps one record per toy and moves a repainted toy to
  // the end of the list.
  std::erase_if(guardado.hechos, [&](const Hecho& h) { return h.id == id; });
  Hecho h;
  h.id = id;
  h.fondo = fondo;
  // Texts are written in PartesDe order, with an empty one for a part without paint, so that later
  // texts keep their index.
  for (const std::string& p : PartesDe(id)) {
    auto it = pinturas.find(p);
    h.partes.push_back(it != pinturas.end() && it->second ? it->second->Guardar() : std::string());
  }
  guardado.hechos.push_back(std::move(h));
  // Saved before the view changes, so the toy is handed to storage before its celebration starts.
  platform::Preferences::SetString(Clave, EscribirGuardado(guardado));
  (void)platform::Preferences::Save();
  Ir("coleccion", D("nuevo", id));
}

}  // namespace Fenlora::BolasDeNieve
