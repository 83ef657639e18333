// The unicorn figure: assembly in drawing order, part placement from the tables, clothes at their
// anchors, placeholders for missing parts, the idle life on the game clock, blinks and chewing;
// and the half graphic's mesh with trimmed margins.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "tests/games/unicorn/unicornio_test_support.h"

namespace Fenlora::Unicornio::Testing {
namespace {

using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::Vec2;

// Builds unicorn figures inside a running game and compares their object tree, positions, sprites
// and timers with values worked out from art units, where the whole figure is 823 x 1072 and k
// turns art units into game units. Clothes are read when a figure is built, so a test fills the
// fixture's outfit first and then asks for the figure. Motion, blinks and chewing follow the
// figure's own clock, which the tests advance by frames of 1/60 s. The last tests rebuild the half
// graphic's mesh directly and check its corners and texture coordinates.
std::vector<std::string> Nombres(const RectTransform* r) {
  std::vector<std::string> n;
  for (const Object* c : r->object().children()) n.push_back(c->name());
  return n;
}

class FiguraTest : public UnicornioTest {
 protected:
  // A fresh figure in the menu's game rectangle at esc 1 (k = 600 / 823).
  UnicornioPiezas* Nueva(float esc = 1) {
    // The outfit goes into the game before the figure is made, since assembly dresses it from
    // there. The game must already be running, so Jugar comes before any call to this.
    juego->puesto = puesto;
    UnicornioPiezas* u = juego->Unicornio(juego->J(), 591, 1000, esc);
    return u;
  }
  // Looks only at direct children, so a part inside a nested group, such as the tail in its
  // turning group, needs that group passed in. The counter drops only on a matching name: with
  // cual 1 the first match takes it to 0 and the second is returned. The result is null when there
  // are too few matches.
  static Image* Parte(const RectTransform* grupo, const std::string& nombre, int cual = 0) {
    for (Object* c : grupo->object().children())
      if (c->name() == nombre && cual-- == 0) return c->GetComponent<Image>();
    return nullptr;
  }
  UnicornioPiezas::Puesto puesto;
};

TEST_F(FiguraTest, PartsAreBuiltInDrawingOrderWithTheTailWrappedAndClothesBetweenTheParts) {
  Jugar();
  // The garments are listed in a different order from the one they are drawn in, so the lists
  // below show that assembly decides the layering, not the outfit.
  puesto = {{"capa", 1}, {"zapato", 2}, {"collar", 3}, {"lentes", 1}, {"mono", 4}, {"corona", 2}};
  UnicornioPiezas* u = Nueva();
  const std::vector<std::string> figura = {"Cuerpo", "Cabeza"};
  EXPECT_EQ(Nombres(&u->Rect()), figura);
  // Later children are drawn over earlier ones: the cape covers the body but stays behind the
  // front legs, and the two shoes come after the legs they sit on.
  const std::vector<std::string> cuerpo = {"Giro-cola",      "pata-trasera",   "pata-trasera", "cuerpo",  "capa-1",
                                           "pata-delantera", "pata-delantera", "zapato-2",     "zapato-2"};
  EXPECT_EQ(Nombres(u->grupoDelCuerpo()), cuerpo);
  const std::vector<std::string> cola = {"cola"};
  EXPECT_EQ(Nombres(u->giroCola()), cola);
  // The necklace comes first and so lies behind the head, while glasses, bow and crown come after
  // the mouth and lie over the face.
  const std::vector<std::string> cabeza = {"collar-3", "oreja",        "oreja",    "cabeza", "cuerno",  "OjoIzq",
                                           "OjoDer",   "boca-sonrisa", "lentes-1", "mono-4", "corona-2"};
  EXPECT_EQ(Nombres(u->grupoDeLaCabeza()), cabeza);
}

TEST_F(FiguraTest, PartsSitAtTheirTableCentresSizesMirrorsAndTurns) {
  Jugar();
  UnicornioPiezas* u = Nueva(1.2f);
  // At esc 1 the figure is 600 wide, so 1.2 gives 720 and k is about 0.875.
  const float k = 720.f / 823;
  EXPECT_NEAR(u->k, k, 1e-5f);
  EXPECT_NEAR(u->Rect().sizeDelta().x, 720, 1e-3f);
  EXPECT_NEAR(u->Rect().sizeDelta().y, 720.f * 1072 / 823, 1e-3f);
  // One expected part: its group, its name, which of the equally named parts it is, its centre in
  // art units from the top left, its scale, whether it is mirrored and its turn in degrees.
  struct Caso {
    const RectTransform* grupo;
    std::string nombre;
    int cual;
    float x, y, s;
    bool flip;
    float giro;
  };
  const std::vector<Caso> casos = {
      {u->giroCola(), "cola", 0, 666, 855, 0.83f, false, 0},
      {u->grupoDelCuerpo(), "pata-trasera", 1, 612, 960, 1, true, 0},
      {u->grupoDelCuerpo(), "cuerpo", 0, 350, 890, 1, false, 0},
      {u->grupoDelCuerpo(), "pata-delantera", 0, 272, 915, 0.93f, true, 0},
      {u->grupoDeLaCabeza(), "oreja", 0, 627, 262, 0.9f, false, -12},
      {u->grupoDeLaCabeza(), "oreja", 1, 82, 262, 0.9f, true, 12},
      {u->grupoDeLaCabeza(), "cabeza", 0, 382, 460, 1.07f, false, 0},
      {u->grupoDeLaCabeza(), "boca-sonrisa", 0, 360, 690, 1, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Image* img = Parte(c.grupo, c.nombre, c.cual);
    ASSERT_NE(img, nullptr);
    const RectTransform& r = img->rectTransform();
    // Parts are anchored to the top left corner and art y runs downwards, hence the minus on y.
    // The body at (350, 890) lands at about (306.2, -778.6).
    EXPECT_NEAR(r.anchoredPosition().x, k * c.x, 1e-3f);
    EXPECT_NEAR(r.anchoredPosition().y, -k * c.y, 1e-3f);
    // Sizes come from the game's own table; a name not listed there is expected at 100 x 100.
    Vec2 tam{100, 100};
    for (const TamPieza& t : TamPiezas())
      if (c.nombre == t.nombre) tam = {static_cast<float>(t.w), static_cast<float>(t.h)};
    EXPECT_NEAR(r.sizeDelta().x, tam.x * c.s * k, 1e-3f);
    EXPECT_NEAR(r.sizeDelta().y, tam.y * c.s * k, 1e-3f);
    // Mirroring is a scale of -1 in x, so the size checked above stays positive for mirrored parts
    // too.
    EXPECT_EQ(r.localScale().x, c.flip ? -1.f : 1.f);
    EXPECT_NEAR(r.localEulerAngles().z, c.giro, 1e-4f);
    EXPECT_EQ(r.anchorMin(), (Vec2{0, 1}));
  }
  // The groups turn and scale about the neck and the tail base.
  EXPECT_NEAR(u->grupoDelCuerpo()->pivot().x, 560.f / 823, 1e-6f);
  // Pivots count upwards from the bottom while art y counts downwards, so art y 900 becomes 1 -
  // 900 / 1072, about 0.16.
  EXPECT_NEAR(u->grupoDelCuerpo()->pivot().y, 1 - 900.f / 1072, 1e-6f);
  EXPECT_NEAR(u->grupoDeLaCabeza()->pivot().x, 382.f / 823, 1e-6f);
  EXPECT_NEAR(u->grupoDeLaCabeza()->pivot().y, 1 - 760.f / 1072, 1e-6f);
  EXPECT_NEAR(u->giroCola()->pivot().x, 560.f / 823, 1e-6f);
  // The eyes: 2.05 x the pair picture, halves centred on the anchors.
  ASSERT_EQ(u->ojos().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const RectTransform& r = u->ojos()[static_cast<std::size_t>(i)]->rectTransform();
    const Vec2 a = i == 0 ? UnicornioPiezas::OjoIzq : UnicornioPiezas::OjoDer;
    EXPECT_EQ(u->ojos()[static_cast<std::size_t>(i)]->izquierda, i == 0);
    EXPECT_NEAR(r.anchoredPosition().x, k * a.x, 1e-3f);
    EXPECT_NEAR(r.anchoredPosition().y, -k * a.y, 1e-3f);
    // Each eye shows one half of the pair picture, so it gets half the width but the full height:
    // about 211.6 x 258.3 at this k.
    EXPECT_NEAR(r.sizeDelta().x, 236 * 2.05f * k * 0.5f, 1e-3f);
    EXPECT_NEAR(r.sizeDelta().y, 144 * 2.05f * k, 1e-3f);
  }
  // An art point as a local point of the figure.
  const Vec2 p = u->PuntoLocal(100, 200);
  // Local points count from the figure's centre with y up: (100, 200) in the art is about (-272.5,
  // 293.9).
  EXPECT_NEAR(p.x, -360 + k * 100, 1e-3f);
  EXPECT_NEAR(p.y, 720.f * 1072 / 823 / 2 - k * 200, 1e-3f);
}

TEST_F(FiguraTest, ClothesFitTheirAnchorsAndTheShoesAreMirroredOppositeToTheLegs) {
  Jugar();
  puesto = {{"zapato", 1}, {"lentes", 3}};
  UnicornioPiezas* u = Nueva();
  const float k = 600.f / 823;
  Image* izq = Parte(u->grupoDelCuerpo(), "zapato-1", 0);
  Image* der = Parte(u->grupoDelCuerpo(), "zapato-1", 1);
  ASSERT_TRUE(izq && der);
  EXPECT_NEAR(izq->rectTransform().anchoredPosition().x, k * 272, 1e-3f);
  // The front leg at 272 is mirrored, but the shoe on it is not; at 440 the shoe is the mirrored
  // one.
  EXPECT_EQ(izq->rectTransform().localScale().x, 1.f);
  EXPECT_NEAR(der->rectTransform().anchoredPosition().x, k * 440, 1e-3f);
  EXPECT_EQ(der->rectTransform().localScale().x, -1.f);
  EXPECT_NEAR(izq->rectTransform().anchoredPosition().y, -k * 1030, 1e-3f);
  // Scaled to the anchor's width, the picture's aspect kept (test pictures are 200 x 120).
  EXPECT_NEAR(izq->rectTransform().sizeDelta().x, 130 * k, 1e-3f);
  // Only the width comes from the anchor: 130 x k is about 94.8, and the height follows as 94.8 x
  // 120 / 200 = 56.9.
  EXPECT_NEAR(izq->rectTransform().sizeDelta().y, 130 * k * 120 / 200, 1e-3f);
  Image* lentes = Parte(u->grupoDeLaCabeza(), "lentes-3");
  ASSERT_NE(lentes, nullptr);
  EXPECT_NEAR(lentes->rectTransform().sizeDelta().x, 520 * k, 1e-3f);
  EXPECT_NEAR(lentes->rectTransform().anchoredPosition().x, 370 * k, 1e-3f);
  EXPECT_NEAR(lentes->rectTransform().anchoredPosition().y, -545 * k, 1e-3f);
}

TEST_F(FiguraTest, AMissingPartIsATransparentPlaceholderAndAMissingGarmentAddsNothing) {
  // Set before the game starts, so the figure is assembled without any part pictures.
  conArte = false;
  Jugar();
  puesto = {{"corona", 9}};
  UnicornioPiezas* u = Nueva();
  const float k = 600.f / 823;
  Image* cabeza = Parte(u->grupoDeLaCabeza(), "cabeza");
  ASSERT_NE(cabeza, nullptr);
  // The placeholder starts from 100 x 100 and still takes the part's own scale, 1.07 for the head,
  // so the layout holds without art.
  EXPECT_NEAR(cabeza->rectTransform().sizeDelta().x, 100 * 1.07f * k, 1e-3f);
  EXPECT_EQ(cabeza->color().a, 0.f);
  EXPECT_EQ(Parte(u->grupoDeLaCabeza(), "corona-9"), nullptr);
  EXPECT_EQ(u->grupoDeLaCabeza()->object().children().size(), 7u);  // four parts, two eyes, mouth, nothing else
  // No eye or mouth picture: the eyes stay empty and the state does not change.
  u->Ojos("felices");
  EXPECT_EQ(u->ojosAhora, "abiertos");
  EXPECT_FALSE(u->ojos()[0]->sprite);
}

TEST_F(FiguraTest, BeforeAssemblyFramesChangeNothing) {
  Jugar();
  Object* o = platform::CreateUiObject("Suelto", &juego->J()->object());
  // Adds the component by hand without assembling it, so its frame update has no groups to move
  // and must leave the clock at 0.
  auto* u = o->AddComponent<UnicornioPiezas>();
  h.Frames(30);
  EXPECT_EQ(u->tiempo, 0.f);
  EXPECT_FALSE(u->armado());
  EXPECT_TRUE(o->children().empty());
}

TEST_F(FiguraTest, BreathingSwayAndWagFollowTheFiguresOwnClock) {
  Jugar();
  UnicornioPiezas* u = Nueva();
  h.Frames(45);
  const float t = u->tiempo;
  EXPECT_NEAR(t, 45.f / 60, 1e-4f);
  const platform::Vec3 s = u->grupoDelCuerpo()->localScale();
  // Width and height breathe against each other. At t = 0.75, sin(1.65) is about 0.997, giving
  // 1.008 in x and 0.988 in y; the head then leans about 2.07 degrees and the tail 4.37.
  EXPECT_NEAR(s.x, 1 + 0.008f * std::sin(2.2f * t), 1e-5f);
  EXPECT_NEAR(s.y, 1 - 0.012f * std::sin(2.2f * t), 1e-5f);
  EXPECT_NEAR(u->grupoDeLaCabeza()->localEulerAngles().z, 2.5f * std::sin(1.3f * t), 1e-4f);
  EXPECT_NEAR(u->giroCola()->localEulerAngles().z, 6 * std::sin(3.1f * t), 1e-4f);
  // The game clock: with the time scale at 0 the figure stands still.
  platform::Time::SetTimeScale(0);
  h.Frames(30);
  EXPECT_NEAR(u->tiempo, t, 1e-6f);
  // The time scale is static and not part of the figure, so it is put back to 1 once the
  // standstill is checked.
  platform::Time::SetTimeScale(1);
}

TEST_F(FiguraTest, BlinksCloseTheEyesForAMomentOnlyWhileTheRestingEyesAreOpen) {
  Jugar();
  UnicornioPiezas* u = Nueva();
  // Blink times are points on the figure's clock, which starts at 0, so a new figure first blinks
  // between 1.5 and 3.5 s.
  EXPECT_GE(u->siguienteParpadeo, 1.5f);
  EXPECT_LE(u->siguienteParpadeo, 3.5f);
  // Replaces the random first time so the blink falls within the next 30 frames, which are 0.5 s.
  u->siguienteParpadeo = 0.5f;
  h.Frames(30);
  EXPECT_EQ(u->ojosAhora, "cerrados");
  EXPECT_NEAR(u->finParpadeo, u->tiempo + 0.13f, 0.02f);
  // The next blink is set when this one starts, 2.2 to 4.5 s ahead. The 0.02 allows for the frame
  // of about 0.017 s that may have passed since.
  EXPECT_GE(u->siguienteParpadeo - u->tiempo, 2.2f - 0.02f);
  EXPECT_LE(u->siguienteParpadeo - u->tiempo, 4.5f);
  // Eight frames are 0.133 s, just past the 0.13 s the eyes stay closed; -1 then means that no
  // blink is under way.
  h.Frames(8);
  EXPECT_EQ(u->ojosAhora, "abiertos");
  EXPECT_EQ(u->finParpadeo, -1.f);
  // Happy eyes during a blink show at once and stop the blinking.
  u->siguienteParpadeo = u->tiempo;
  h.Frames(1);
  ASSERT_EQ(u->ojosAhora, "cerrados");
  u->Ojos("felices");
  EXPECT_EQ(u->ojosAhora, "felices");
  EXPECT_EQ(u->finParpadeo, -1.f);
  u->siguienteParpadeo = u->tiempo;
  h.Frames(20);
  EXPECT_EQ(u->ojosAhora, "felices");
}

TEST_F(FiguraTest, WithoutAClosedEyesPictureTheBlinkTimersRunButTheEyesNeverChange) {
  conCerrados = false;
  Jugar();
  UnicornioPiezas* u = Nueva();
  u->siguienteParpadeo = 0.2f;
  // 15 frames reach 0.25 s, past the blink due at 0.2 s. Both timers have moved on, the next blink
  // to at least 2.4 s, though no picture changed.
  h.Frames(15);
  EXPECT_GT(u->finParpadeo, 0.f);
  EXPECT_EQ(u->ojosAhora, "abiertos");
  EXPECT_GT(u->siguienteParpadeo, 2.f);
}

TEST_F(FiguraTest, ChewingAlternatesSevenTimesASecondAndAlwaysEndsSmiling) {
  Jugar();
  UnicornioPiezas* u = Nueva();
  u->Boca("o");
  u->Masticar(1.4f);
  EXPECT_TRUE(u->masticando);
  const platform::Sprite abierta = juego->Arte("UNICORNGAME-boca-abierta");
  const platform::Sprite masticando = juego->Arte("UNICORNGAME-boca-masticando");
  // The switch from the "o" mouth to the first chewing picture counts too, followed by six or
  // seven alternations in the second. The bounds of 6 and 8 leave room for rounding at its end.
  int cambios = 0;
  platform::Sprite antes = u->boca()->sprite();
  for (int i = 0; i < 60; ++i) {
    h.Frames(1);
    // The picture depends on the clock alone: at 0.1 s floor(0.7) = 0 is even and shows the
    // chewing mouth, at 0.2 s floor(1.4) = 1 is odd and shows the open one.
    const bool impar = static_cast<long>(std::floor(7 * u->tiempo)) % 2 != 0;
    EXPECT_TRUE(u->boca()->sprite() == (impar ? abierta : masticando)) << u->tiempo;
    if (!(u->boca()->sprite() == antes)) ++cambios;
    antes = u->boca()->sprite();
  }
  EXPECT_GE(cambios, 6);
  EXPECT_LE(cambios, 8);
  // Chewing again restarts from now; it ends on the smile.
  u->Masticar(0.5f);
  // The new end replaces the old one: about 0.4 s of the first chewing was left, and the two times
  // are not added. The 32 frames that follow are 0.53 s, just enough to pass it.
  EXPECT_NEAR(u->finMasticar, u->tiempo + 0.5f, 1e-5f);
  h.Frames(32);
  EXPECT_FALSE(u->masticando);
  EXPECT_TRUE(u->boca()->sprite() == juego->Arte("UNICORNGAME-boca-sonrisa"));
  // A mouth asked for while chewing stops the chewing at once.
  u->Masticar();
  h.Frames(3);
  u->Boca("o");
  EXPECT_FALSE(u->masticando);
  // Ten frames are 0.167 s, longer than one alternation of 1/7 s, so chewing that still ran would
  // have changed the picture by now.
  h.Frames(10);
  EXPECT_TRUE(u->boca()->sprite() == juego->Arte("UNICORNGAME-boca-o"));
  // The mouth stays centred on its anchor at its picture's size.
  EXPECT_NEAR(u->boca()->rectTransform().sizeDelta().x, 70 * u->k, 1e-3f);
  EXPECT_NEAR(u->boca()->rectTransform().anchoredPosition().x, 360 * u->k, 1e-3f);
}

// ---- the half graphic ----

platform::Sprite Recortado(int w, int h, platform::Edges trim) {
  // The packed rectangle is the picture minus its margins, placed at (10, 20) of a 200 x 200 texture.
  std::vector<platform::Color32> px(200 * 200, {255, 255, 255, 255});
  platform::Texture tex = platform::Texture::Create(200, 200, px, {.name = "t"});
  // Margins are given as left, bottom, right, top. A 100 x 50 picture with {10, 5, 20, 15} keeps
  // 70 x 30 visible pixels.
  const float cw = static_cast<float>(w) - trim.left - trim.right, ch = static_cast<float>(h) - trim.bottom - trim.top;
  return platform::Sprite::Create({.texture = tex, .rect = {10, 20, cw, ch}, .trim = trim, .name = "ojos"});
}

TEST_F(FiguraTest, AHalfGraphicMapsItsHalfOntoItsRectangleAndTrimmedMarginsShrinkTheQuad) {
  Jugar();
  struct Caso {
    bool izquierda;
    platform::Edges trim;
    // With that trim the left half shows picture x 10 to 50, so its quad runs from 10/50 to 1; the
    // right half shows 50 to 80 and runs from 0 to 30/50. Vertically both cover 5 to 35 of 50.
    float x0, x1, y0, y1;  // expected quad as fractions of the rectangle
  };
  // A 100 x 50 picture drawn in a 50 x 50 rectangle (one half).
  const std::vector<Caso> casos = {
      {true, {0, 0, 0, 0}, 0, 1, 0, 1},
      {false, {0, 0, 0, 0}, 0, 1, 0, 1},
      {true, {10, 5, 20, 15}, 10.f / 50, 1, 5.f / 50, 35.f / 50},
      {false, {10, 5, 20, 15}, 0, 30.f / 50, 5.f / 50, 35.f / 50},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.izquierda ? "left" : "right") + " trim " + std::to_string(c.trim.left));
    ImagenMitad* m = ImagenMitad::Crear("Mitad", juego->J(), c.izquierda);
    m->rectTransform().SetSizeDelta({50, 50});
    m->sprite = Recortado(100, 50, c.trim);
    // Rebuilt by hand, so the mesh can be read at once without running a frame.
    m->RebuildMesh();
    const auto& v = m->mesh().vertices();
    ASSERT_EQ(v.size(), 4u);
    ASSERT_EQ(m->mesh().indices().size(), 6u);
    const platform::Rect r = m->rectTransform().rect();
    // Measured from the rectangle's own minimum, so the fractions do not depend on where its pivot
    // is.
    auto fx = [&](int i) { return (v[static_cast<std::size_t>(i)].position.x - r.xMin()) / r.width; };
    auto fy = [&](int i) { return (v[static_cast<std::size_t>(i)].position.y - r.yMin()) / r.height; };
    // (x0, y0), (x0, y1), (x1, y1), (x1, y0)
    EXPECT_NEAR(fx(0), c.x0, 1e-5f);
    EXPECT_NEAR(fy(0), c.y0, 1e-5f);
    EXPECT_NEAR(fx(1), c.x0, 1e-5f);
    EXPECT_NEAR(fy(1), c.y1, 1e-5f);
    EXPECT_NEAR(fx(2), c.x1, 1e-5f);
    EXPECT_NEAR(fy(2), c.y1, 1e-5f);
    EXPECT_NEAR(fx(3), c.x1, 1e-5f);
    EXPECT_NEAR(fy(3), c.y0, 1e-5f);
    // Texture coordinates cover only the visible pixels of that half.
    const platform::Rect uv = m->sprite.outerUV();
    const float W = 100, cw = W - c.trim.left - c.trim.right;
    // Counted in visible pixels, from the packed rectangle's left edge. With a left margin of 10
    // and 70 visible pixels, the left half takes 0 to 40 and the right half 40 to 70, so the two
    // meet without gap or overlap.
    const float u0 = c.izquierda ? std::max(0.f, 0 - c.trim.left) : 50 - c.trim.left;
    const float u1 = c.izquierda ? std::min(50.f, W - c.trim.right) - c.trim.left : cw;
    EXPECT_NEAR(v[0].uv.x, uv.xMin() + uv.width * std::clamp(u0, 0.f, cw) / cw, 1e-5f);
    EXPECT_NEAR(v[2].uv.x, uv.xMin() + uv.width * u1 / cw, 1e-5f);
    EXPECT_NEAR(v[0].uv.y, uv.yMin(), 1e-5f);
    EXPECT_NEAR(v[1].uv.y, uv.yMax(), 1e-5f);
    EXPECT_TRUE(m->mainTexture() == m->sprite.texture());
    // Destroyed only after the last check, because v refers to vertices held by this object's
    // mesh.
    Object::Destroy(&m->object());
  }
}

TEST_F(FiguraTest, AHalfInsideTheTrimmedMarginsOrWithoutAPictureDrawsNothing) {
  Jugar();
  // The right half of a picture whose right 60 % was transparent.
  ImagenMitad* m = ImagenMitad::Crear("Mitad", juego->J(), false);
  m->rectTransform().SetSizeDelta({50, 50});
  // Only picture x 0 to 40 is left, while the right half starts at 50, so nothing of it can be
  // shown and the mesh must stay empty instead of getting a quad of negative width.
  m->sprite = Recortado(100, 50, {0, 0, 60, 0});
  m->RebuildMesh();
  EXPECT_EQ(m->mesh().vertexCount(), 0);
  m->sprite = {};
  m->RebuildMesh();
  EXPECT_EQ(m->mesh().vertexCount(), 0);
  EXPECT_FALSE(static_cast<bool>(m->mainTexture()));
}

}  // namespace
}  // namespace Fenlora::Unicornio::Testing
