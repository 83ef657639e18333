// The dress-up model: the garment table, the doll's place and layers, the dressing rule and the
// saved dolls.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "games/dressup/juego_vestir.h"
#include "platform/io/preferences.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace Fenlora::Vestir {

using platform::Image;
using platform::RectTransform;
using platform::Vec2;

namespace {

using Tabla = std::map<std::string, Prenda, std::less<>>;

// One row of the table: the category's five items as (x, arriba, ancho).
void Fila(Tabla& t, std::string_view cat, std::array<std::array<float, 3>, 5> items) {
  // Item numbers start at 1, so the first entry of "gorros" gets the key "gorros-1". These keys
  // also name the art and validate the saved text.
  for (std::size_t i = 0; i < items.size(); ++i)
    t[std::string(cat) + "-" + std::to_string(i + 1)] = Prenda{items[i][0], items[i][1], items[i][2]};
}

Tabla ArmarTabla() {
  Tabla t;
  // Most tops are measured from the upper edge of the body art; the last hat's -6 starts it 6
  // pixels above that edge.
  Fila(t, "gorros", {{{382, 22, 230}, {382, 18, 220}, {382, 20, 235}, {382, 46, 250}, {382, -6, 235}}});
  Fila(t, "collares", {{{382, 330, 150}, {382, 335, 160}, {382, 328, 165}, {382, 330, 165}, {382, 330, 140}}});
  Fila(t, "blusas", {{{382, 338, 330}, {382, 333, 500}, {382, 300, 540}, {382, 338, 318}, {382, 338, 321}}});
  Fila(t, "faldas", {{{382, 535, 350}, {382, 535, 365}, {382, 535, 389}, {382, 535, 345}, {382, 535, 400}}});
  Fila(t, "vestidos", {{{380, 335, 620}, {380, 335, 620}, {382, 309, 641}, {382, 318, 622}, {382, 325, 611}}});
  Fila(t, "bolsos", {{{720, 680, 150}, {720, 670, 140}, {722, 655, 127}, {722, 655, 157}, {722, 655, 157}}});
  Fila(t, "alas", {{{380, 270, 780}, {380, 270, 780}, {382, 288, 760}, {382, 305, 760}, {382, 327, 760}}});
  Fila(t, "zapatos", {{{380, 1342, 258}, {380, 1341, 258}, {380, 1295, 258}, {380, 1337, 258}, {380, 1341, 258}}});
  // earrings: one per ear
  const std::array<std::pair<float, float>, 5> aretes = {{{226, 46}, {228, 34}, {226, 40}, {226, 43}, {226, 28}}};
  for (std::size_t i = 0; i < aretes.size(); ++i) {
    auto [y, ancho] = aretes[i];
    // x and arriba stay 0 because LugaresDe uses only the pair when there is one. The two centres,
    // 292 and 472, lie 90 pixels either side of 382.
    t["aretes-" + std::to_string(i + 1)] = Prenda{0, 0, ancho, {{292, y}, {472, y}}};
  }
  return t;
}

constexpr std::string_view Blancos = " \t\n\v\f\r";

// A whole number written in decimal with an optional sign and blanks around it, fitting an int.
std::optional<int> Entero(std::string_view s) {
  // Only outer blanks are trimmed: " -12 " gives -12, while "1 2", a lone "+" and blank text give
  // no number.
  const auto a = s.find_first_not_of(Blancos);
  if (a == std::string_view::npos) return std::nullopt;
  s = s.substr(a, s.find_last_not_of(Blancos) - a + 1);
  bool menos = false;
  if (s.front() == '+' || s.front() == '-') {
    menos = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Stopping here keeps v far below the limit of long long, however many digits follow. The
    // extra 1 lets the digits of the lowest int through: 2147483648 passes here, and the check
    // after the sign accepts it only when negative.
    if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (menos) v = -v;
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return std::nullopt;
  return static_cast<int>(v);
}

// Splits at every sep; an empty text gives one empty piece.
std::vector<std::string_view> Partir(std::string_view s, char sep) {
  // The pieces are views into s, so they must not outlive its text. Neighbouring or trailing
  // separators give empty pieces: "a,,b" splits into "a", "" and "b".
  std::vector<std::string_view> out;
  std::size_t desde = 0;
  while (true) {
    const std::size_t p = s.find(sep, desde);
    out.push_back(s.substr(desde, p == std::string_view::npos ? std::string_view::npos : p - desde));
    if (p == std::string_view::npos) return out;
    desde = p + 1;
  }
}

}  // namespace

// Built once during static initialisation. Static initialisers in other source files must not read
// it, as the order between files is not fixed.
const std::map<std::string, Prenda, std::less<>> JuegoVestir::Prendas = ArmarTabla();

// ---- places ----

Lugar JuegoVestir::Medida(bool zoom) {
  // Places the art so that the row of PuntoCara falls on CaraY. k is 2600 / 1477, about 1.76, so
  // the top is 700 - 230 * 1.76, about 295, and the left edge is near -85, outside the design
  // rectangle.
  if (zoom) {
    const float k = AltoZoom / AltoArte;
    return {CaraX - AnchoArte * k / 2, CaraY - PuntoCara.y * k, k};
  }
  // Here the feet are the fixed point: k is about 0.968, the left edge about 219 and the top 1470
  // - 1430 = 40.
  const float k = AltoCuerpo / AltoArte;
  return {PrincesaX - AnchoArte * k / 2, PiesY - AltoCuerpo, k};
}

std::vector<Vec2> JuegoVestir::LugaresDe(const Prenda& d) {
  if (!d.par.empty()) return d.par;
  return {Vec2{d.x, d.arriba}};
}

int JuegoVestir::CuantasPrendas(std::string_view categoria) {
  // Counts up until a key is missing, so a gap in the numbering hides the items after it, and an
  // unknown category gives 0.
  int n = 0;
  while (Prendas.contains(std::string(categoria) + "-" + std::to_string(n + 1))) ++n;
  return n;
}

RectTransform* JuegoVestir::Nuevo(std::string nombre) {
  return &platform::EnsureRectTransform(*platform::CreateUiObject(std::move(nombre)));
}

// Both points follow lugar, so they fit the doll on screen only after Princesa has set it. Zoomed,
// the face is at about (588, 700).
Vec2 JuegoVestir::Cara() const { return {lugar.izq + PuntoCara.x * lugar.k, lugar.arriba + PuntoCara.y * lugar.k}; }
Vec2 JuegoVestir::Pecho() const { return {lugar.izq + PuntoPecho.x * lugar.k, lugar.arriba + PuntoPecho.y * lugar.k}; }

RectTransform* JuegoVestir::Zona() const { return juego ? platform::RectOf(juego.Get()) : nullptr; }

// ---- drawing ----

Vec2 JuegoVestir::TamPrenda(std::string_view nombre, const Prenda& d, float k) {
  const Vec2 arte = TamArte("VESTIRGAME-" + std::string(nombre), {100, 100});
  const float w = d.ancho * k;
  // Keeps the art's proportions: art of 400 x 300 drawn 200 wide is 150 high. A width of zero
  // would divide by zero, so the garment is made square instead.
  return {w, arte.x > 0 ? arte.y * w / arte.x : w};
}

std::map<std::string, std::vector<Image*>, std::less<>> JuegoVestir::PonerCapas(RectTransform* dentro, float k,
                                                                                const Ropa& ropa) {
  // The images are created in the order of Capas, and that order is what stacks them. The result
  // holds only garments that were drawn; the body is not in it.
  std::map<std::string, std::vector<Image*>, std::less<>> capas;
  for (std::string_view capa : Capas) {
    if (capa == "princesa") {
      Pieza(dentro, "VESTIRGAME-princesa-cuerpo", AnchoArte / 2 * k, AltoArte / 2 * k, AnchoArte * k, AltoArte * k);
      continue;
    }
    auto puesta = ropa.find(capa);
    if (puesta == ropa.end()) continue;
    const std::string clave = std::string(capa) + "-" + std::to_string(puesta->second);
    auto p = Prendas.find(clave);
    if (p == Prendas.end()) continue;  // a number without a table entry draws nothing
    const Vec2 tam = TamPrenda(clave, p->second, k);
    std::vector<Image*>& imagenes = capas[std::string(capa)];
    // The table gives the top edge but Pieza takes the centre, hence the added half height: at k =
    // 1 a skirt with top 535 and height 300 is centred on 685. A pair adds two images to the same
    // category.
    for (Vec2 en : LugaresDe(p->second))
      imagenes.push_back(Pieza(dentro, "VESTIRGAME-" + clave, en.x * k, en.y * k + tam.y / 2, tam.x, tam.y));
  }
  return capas;
}

RectTransform* JuegoVestir::Muneca(RectTransform* padre, float x, float arriba, float alto, const Ropa& ropa) {
  RectTransform* m = Nuevo("Muneca");
  // The scale comes from the height alone: 430 gives k of about 0.29 and a width of about 224.
  // Colocar takes the centre, so half the height is added to the top.
  Colocar(m, padre, x, arriba + alto / 2, alto / AltoArte * AnchoArte, alto);
  PonerCapas(m, alto / AltoArte, ropa);
  return m;
}

void JuegoVestir::Princesa(bool zoom) {
  RectTransform* j = Zona();
  if (!j) return;
  // Must precede RehacerCapas, which draws at lugar.k.
  lugar = Medida(zoom);
  const float w = AnchoArte * lugar.k, h = AltoArte * lugar.k;
  RectTransform* p = Nuevo("Princesa");
  Colocar(p, j, lugar.izq + w / 2, lugar.arriba + h / 2, w, h);
  // The pivot is the point the sway turns about: the bottom edge at full size, three tenths of the
  // height up when zoomed.
  Pivote(p, zoom ? Vec2{0.5f, 0.3f} : Vec2{0.5f, 0});
  princesa = &p->object();
  // A second rectangle inside the first, so the sway turns the outer one while the breathing
  // scales the inner one. The layers are children of the inner one and can be replaced without
  // stopping either tween.
  RectTransform* c = Nuevo("Cuerpo");
  c->SetParent(p, false);
  Llenar(c);
  c->SetPivot({0.5f, 0});
  cuerpo = &c->object();
  RehacerCapas();

  // idle life: a slow sway about the feet (or the face) and a breathing anchored at the feet
  const float giro = zoom ? 0.5f : 0.8f;
  // Starts at one end of the swing, so the yoyo runs evenly between -giro and giro.
  p->SetLocalEulerAngles({0, 0, -giro});
  platform::Tweens::RotateZ(*p, giro, 2.2f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopKind::Yoyo)
      .SetRealTime()
      .SetLink(&p->object());
  // Only the height changes, by 1.2 percent at full size and half that when zoomed, where movement
  // shows more.
  platform::Tweens::Scale(*c, platform::Vec3{1, zoom ? 1.006f : 1.012f, 1}, 1.5f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopKind::Yoyo)
      .SetRealTime()
      .SetLink(&c->object());
}

std::map<std::string, std::vector<Image*>, std::less<>> JuegoVestir::RehacerCapas() {
  platform::Object* c = cuerpo.Get();
  if (!c) return {};
  // A copy of the child list, so that removing children cannot disturb the loop.
  std::vector<platform::Object*> hijos = c->children();
  for (platform::Object* h : hijos) {
    // Hidden first, so the old layers are out of sight even if their destruction is carried out
    // later than the drawing of the new ones.
    h->SetActive(false);
    platform::Object::Destroy(h);
  }
  return PonerCapas(platform::RectOf(c), lugar.k, puesto);
}

std::map<std::string, std::vector<Image*>, std::less<>> JuegoVestir::Poner(std::string_view categoria, int n) {
  // With "blusas" 2 and "faldas" 1 on, putting on "vestidos" 3 leaves just the dress. Erasing a
  // category that is not worn does nothing.
  if (categoria == "vestidos") {
    puesto.erase("blusas");
    puesto.erase("faldas");
  } else if (categoria == "blusas" || categoria == "faldas") {
    puesto.erase("vestidos");
  }
  puesto[std::string(categoria)] = n;
  return RehacerCapas();
}

bool JuegoVestir::AlgunaDelPaso() const {
  // The clamp keeps the index inside Pasos whatever paso holds.
  const PasoVestir& p = Pasos[static_cast<std::size_t>(std::clamp(paso, 0, 2))];
  return std::any_of(p.cats.begin(), p.cats.end(), [this](std::string_view c) { return puesto.contains(c); });
}

// ---- saved dolls ----

std::vector<Ropa> JuegoVestir::Leer(std::string_view texto) {
  std::vector<Ropa> lista;
  // Without this, Partir would return one empty piece and the list would hold one bare doll
  // instead of none.
  if (texto.empty()) return lista;
  // Dolls are separated by '|', garments by ',' and category from number by ':', so
  // "blusas:2,faldas:1|alas:3" is two dolls.
  for (std::string_view pieza : Partir(texto, '|')) {
    Ropa m;
    for (std::string_view par : Partir(pieza, ',')) {
      const std::vector<std::string_view> partes = Partir(par, ':');
      if (partes.size() != 2) continue;
      const std::optional<int> n = Entero(partes[1]);
      // The garment table decides what is valid: "blusas:9" is dropped because the blouses end at
      // 5. Dropping a pair does not drop its doll.
      if (!n || !Prendas.contains(std::string(partes[0]) + "-" + std::to_string(*n))) continue;
      // When a category is repeated within one doll, the last valid pair wins.
      m[std::string(partes[0])] = *n;
    }
    lista.push_back(std::move(m));
    if (static_cast<int>(lista.size()) == MaxMunecas) break;
  }
  return lista;
}

std::vector<Ropa> JuegoVestir::Guardadas() { return Leer(platform::Preferences::GetString(Clave, "")); }

std::string JuegoVestir::Escribir(const std::vector<Ropa>& lista) {
  std::string texto;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (i > 0) texto += '|';
    bool primero = true;
    // The map iterates in key order, so equal dolls give equal text: a skirt 1 and a blouse 2
    // become "blusas:2,faldas:1" whichever was put on first.
    for (const auto& [c, n] : lista[i]) {
      if (!primero) texto += ',';
      primero = false;
      texto += c + ":" + std::to_string(n);
    }
  }
  return texto;
}

void JuegoVestir::Guardar(const std::vector<Ropa>& lista) {
  platform::Preferences::SetString(Clave, Escribir(lista));
  (void)platform::Preferences::Save();  // a failure is logged by the service; the list stays in memory
}

void JuegoVestir::GuardarTerminada() {
  if (guardada) return;
  // Set before the limit is checked, so a doll dropped for lack of room also counts as handled for
  // this visit.
  guardada = true;
  std::vector<Ropa> lista = Guardadas();
  if (static_cast<int>(lista.size()) >= MaxMunecas) return;  // nine kept: the new doll is dropped
  lista.push_back(puesto);
  Guardar(lista);
}

void JuegoVestir::Borrar(int i) {
  std::vector<Ropa> lista = Guardadas();
  // The list is read afresh, so an index that is no longer valid changes nothing and writes
  // nothing.
  if (i < 0 || i >= static_cast<int>(lista.size())) return;
  // The dolls behind it move down by one, so indices taken before the deletion no longer point to
  // the same dolls.
  lista.erase(lista.begin() + i);
  Guardar(lista);
}

std::string JuegoVestir::VistaInicial() const { return Guardadas().empty() ? "paso" : "galeria"; }

}  // namespace Fenlora::Vestir
