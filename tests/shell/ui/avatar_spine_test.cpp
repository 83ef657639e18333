// The circular skeletal avatar: what Poner builds and where, Quitar, and the code-made sprites.
#include "shell/ui/avatar_spine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/mask.h"
#include "tests/platform/skeleton/skeleton_test_support.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::Testing {
namespace {

using UI::AvatarSpine;
// Checks a round avatar that lays an animated character over a picture, inside a masking disc and
// under a ring. Poner clears any earlier avatar, builds the new one below the picture and switches
// the picture's own image off; Quitar takes it away and switches the image on again. Destroyed
// objects linger until a frame runs, so the old root must be renamed and deactivated at once.
// Other tests work through the bust's scale and position, missing data, and the alpha of the two
// generated sprites.
const platform::Color Fondo{0.8863f, 0.8314f, 1, 1};
const platform::Color Contorno{0.0196f, 0.0824f, 0.2078f, 1};

// The clip's name has to match the default animation of the fixture's Poner, or ordinary builds
// would take the unknown-name path.
const char* const Animaciones =
    R"({"idle": {"duration": 1, "bones": {"cuerpo": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}})";

class AvatarSpineTest : public UiTest {
 protected:
  AvatarSpineTest() {
    // The atlas is filled before Parse receives its address.
    atlas = platform::SkeletonTesting::TestAtlas();
    // A character 900 tall with its bounds.
    datos = platform::SkeletonData::Parse(platform::SkeletonTesting::TestRecord(Animaciones, "[-200, 0, 400, 900]"),
                                          "prueba", &atlas);
  }
  platform::Image* Foto(platform::Vec2 tamano) { return Imagen("Foto", {500, 500}, tamano); }
  // An empty data reference counts as not given and is replaced by the fixture's data. A test for
  // missing data therefore has to call AvatarSpine::Poner directly.
  platform::SkeletonGraphic* Poner(platform::Image* foto, float abajo = 480, float arriba = 850,
                                   std::string_view animacion = "idle", const platform::SkeletonDataRef& d = {}) {
    return AvatarSpine::Poner(foto, d ? d : datos, {}, Fondo, Contorno, abajo, arriba, animacion);
  }
  // Counts by exact name, so a root already renamed for removal is left out although it is still a
  // child.
  static int Avatares(platform::Image* foto) {
    int n = 0;
    for (platform::Object* c : foto->object().children())
      if (c->name() == AvatarSpine::Nombre) ++n;
    return n;
  }
  // Declared before the data, so it is destroyed after the data that was parsed with its address.
  platform::Atlas atlas;
  platform::SkeletonDataRef datos;
};

TEST_F(AvatarSpineTest, BuildsTheDiscMaskCharacterAndRingInOrder) {
  platform::Image* foto = Foto({200, 300});
  platform::SkeletonGraphic* g = Poner(foto);
  ASSERT_TRUE(g);
  platform::Object* raiz = foto->object().FindChild("AvatarSpine");
  ASSERT_TRUE(raiz);
  // Later siblings are drawn on top, so the ring must come second to cover the character's cut
  // edge. Being a sibling of the mask, and not its child, also keeps the ring from being clipped.
  ASSERT_EQ(raiz->childCount(), 2);
  platform::Object* recorte = raiz->child(0);
  EXPECT_EQ(recorte->name(), "Recorte");
  EXPECT_EQ(raiz->child(1)->name(), "Contorno");
  auto* disco = recorte->GetComponent<platform::Image>();
  ASSERT_TRUE(disco);
  EXPECT_EQ(disco->sprite(), AvatarSpine::Circulo());
  EXPECT_EQ(disco->color(), Fondo);
  // None of the layers takes touches, so the avatar does not block whatever should receive them.
  EXPECT_FALSE(disco->raycastTarget());
  ASSERT_TRUE(recorte->GetComponent<platform::Mask>());
  EXPECT_TRUE(recorte->GetComponent<platform::Mask>()->showMaskGraphic());
  // A mask clips only what is below it in the hierarchy, so the character has to be a child of the
  // disc.
  EXPECT_EQ(&g->object(), recorte->child(0));
  EXPECT_FALSE(g->raycastTarget());
  auto* anillo = raiz->child(1)->GetComponent<platform::Image>();
  EXPECT_EQ(anillo->sprite(), AvatarSpine::Anillo());
  EXPECT_EQ(anillo->color(), Contorno);
  EXPECT_FALSE(anillo->raycastTarget());
  // Each layer covers the picture; the picture's own image is off, its children show.
  platform::Canvas::ForceUpdateCanvases();
  for (platform::Object* o : {raiz, recorte, raiz->child(1)}) {
    EXPECT_EQ(platform::EnsureRectTransform(*o).rect().width, 200);
    EXPECT_EQ(platform::EnsureRectTransform(*o).rect().height, 300);
  }
  EXPECT_FALSE(foto->enabled());
  EXPECT_EQ(g->animationState()->currentName(), "idle");
  EXPECT_TRUE(g->animationState()->current().loop);
}

TEST_F(AvatarSpineTest, TheBustSpansTheSmallerSideWithItsMiddleAtTheCentre) {
  // k is the picture's smaller side divided by the distance between the limits, taken as positive
  // and at least 1. With 200 by 300 and limits 480 and 850 that is 200 / 370, about 0.54. A
  // picture whose smaller side is 1 or less counts as 276.
  struct Caso {
    platform::Vec2 tamano;
    float abajo, arriba, k;
  } casos[] = {
      {{200, 300}, 480, 850, 200 / 370.f},  // laid out: the smaller side
      {{0, 0}, 480, 850, 276 / 370.f},      // not laid out yet
      {{1, 400}, 480, 850, 276 / 370.f},    // a side of 1 counts as not laid out
      {{200, 300}, 600, 600, 200.f},        // equal limits: a height of 1
      {{200, 300}, 850, 480, 200 / 370.f},  // top below bottom: the absolute height
      {{200, 300}, 600, 600.5f, 200.f},     // under 1: at least 1
  };
  for (const Caso& c : casos) {
    platform::Image* foto = Foto(c.tamano);
    platform::SkeletonGraphic* g = Poner(foto, c.abajo, c.arriba);
    ASSERT_TRUE(g);
    auto& rt = g->rectTransform();
    EXPECT_NEAR(rt.localScale().x, c.k, 1e-4) << c.tamano.x << " " << c.abajo << " " << c.arriba;
    EXPECT_NEAR(rt.localScale().y, c.k, 1e-4);
    // The bust's middle must land on the picture's centre. For limits 480 and 850 the middle is at
    // 665, so with k near 0.54 the character moves down by about 359.5.
    EXPECT_NEAR(rt.anchoredPosition().y, -(c.abajo + c.arriba) / 2 * c.k, 1e-2);
    EXPECT_EQ(rt.anchoredPosition().x, 0);
    EXPECT_EQ(rt.anchorMin(), (platform::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rt.pivot(), (platform::Vec2{0.5f, 0.5f}));
    // The rectangle keeps the character's unscaled size; fitting it into the picture is left to
    // the scale.
    EXPECT_EQ(rt.sizeDelta(), (platform::Vec2{400, 900}));  // the data's bounds
    platform::Object::Destroy(&foto->object());
  }
}

TEST_F(AvatarSpineTest, DataWithoutBoundsTakes400By754AndAnEmptyNameTheSetupPose) {
  // This record gives no bounds at all, which brings in the fallback size checked below.
  auto sinCaja = platform::SkeletonData::Parse(
      R"({"bones": [{"name": "root"}], "animations": {"idle": {"duration": 1}}})", "sin-caja", &atlas);
  ASSERT_TRUE(sinCaja);
  platform::SkeletonGraphic* g = Poner(Foto({100, 100}), 480, 850, "", sinCaja);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->rectTransform().sizeDelta(), (platform::Vec2{400, 754}));
  EXPECT_EQ(g->animationState()->currentName(), "");
  // An unknown name warns and leaves the setup pose.
  platform::SkeletonGraphic* otro = Poner(Foto({100, 100}), 480, 850, "bailar");
  EXPECT_EQ(otro->animationState()->currentName(), "");
  // The quoted name is the one the fixture passed to Parse, so the warning tells which data lacks
  // the clip.
  EXPECT_TRUE(h.Logged(platform::LogLevel::Warning, "[Esqueleto] \"prueba\" has no animation \"bailar\""));
}

TEST_F(AvatarSpineTest, TwiceInAFrameLeavesOneAvatar) {
  platform::Image* foto = Foto({200, 200});
  // No frame runs between the two calls, so the first avatar is still a child of the picture while
  // the second is built.
  platform::SkeletonGraphic* primero = Poner(foto);
  platform::SkeletonGraphic* segundo = Poner(foto);
  EXPECT_NE(primero, segundo);
  EXPECT_EQ(Avatares(foto), 1);  // the first is renamed at once
  // From the character up, the first parent is the masking disc and the second is the avatar's
  // root.
  EXPECT_EQ(foto->object().FindChild("AvatarSpine"), segundo->object().parent()->parent());
  platform::Object* viejo = foto->object().FindChild("AvatarSpine-quitado");
  ASSERT_TRUE(viejo);
  EXPECT_FALSE(viejo->activeSelf());
  h.Frames(1);
  EXPECT_EQ(foto->object().childCount(), 1);
  // The first avatar's late destruction must not switch the picture back on behind the second.
  EXPECT_FALSE(foto->enabled());
}

TEST_F(AvatarSpineTest, MissingDataOrPictureGiveNone) {
  EXPECT_EQ(AvatarSpine::Poner(nullptr, datos, {}, Fondo, Contorno, 480, 850), nullptr);
  platform::Image* foto = Foto({200, 200});
  // An avatar is put in place first, to show that the old one is cleared before the missing data
  // ends the call. Otherwise the previous character would stay on a picture that has none.
  ASSERT_TRUE(Poner(foto));
  EXPECT_EQ(AvatarSpine::Poner(foto, nullptr, {}, Fondo, Contorno, 480, 850), nullptr);
  EXPECT_EQ(Avatares(foto), 0);  // the earlier one went
  EXPECT_TRUE(foto->enabled());  // and the plain picture shows again
}

TEST_F(AvatarSpineTest, QuitarRenamesDeactivatesDestroysAndShowsThePicture) {
  platform::Image* foto = Foto({200, 200});
  ASSERT_TRUE(Poner(foto));
  // The pointer is fetched before Quitar, since the name lookup fails afterwards. It can be read
  // only until the next frame, which completes the destruction.
  platform::Object* raiz = foto->object().FindChild("AvatarSpine");
  AvatarSpine::Quitar(foto);
  EXPECT_EQ(raiz->name(), "AvatarSpine-quitado");
  EXPECT_FALSE(raiz->activeSelf());
  EXPECT_TRUE(raiz->destroyRequested());
  EXPECT_EQ(foto->object().FindChild("AvatarSpine"), nullptr);
  EXPECT_TRUE(foto->enabled());
  h.Frames(1);
  EXPECT_EQ(foto->object().childCount(), 0);
  // Without an avatar it only makes sure the picture shows; without a picture nothing happens.
  foto->SetEnabled(false);
  AvatarSpine::Quitar(foto);
  EXPECT_TRUE(foto->enabled());
  AvatarSpine::Quitar(nullptr);
}

TEST_F(AvatarSpineTest, RoundSpritesFollowTheAlphaRuleAndAreMadeOncePerRun) {
  // d is the distance from the pixel's centre to the middle of the 256-pixel square. The disc's
  // alpha is 128 - d held to 0..1, and a ring of width 7 also fades inwards as d - 121. At (127,
  // 6), d is 121.501, so the disc is full and the ring is at 0.501.
  struct Caso {
    int i, j;
    float disco, anillo;
  } casos[] = {
      {127, 127, 1, 0},                            // the centre
      {127, 0, 0.5f - 0.00098f, 0.5f - 0.00098f},  // d = 127.501: the soft outer edge
      {127, 4, 1, 1},                              // d = 123.5: inside the ring
      {127, 6, 1, 0.5f + 0.001f},                  // d = 121.501: the ring's soft inner edge
      {127, 20, 1, 0},                             // d = 107.5: inside the ring's hole
      {0, 0, 0, 0},                                // a corner
  };
  for (const Caso& c : casos) {
    // The last argument is the ring's width, and 0 asks for a full disc.
    EXPECT_NEAR(AvatarSpine::AlfaRedondo(c.i, c.j, 0), c.disco, 2e-3) << c.i << "," << c.j;
    EXPECT_NEAR(AvatarSpine::AlfaRedondo(c.i, c.j, 7), c.anillo, 2e-3) << c.i << "," << c.j;
  }
  const platform::Sprite& disco = AvatarSpine::Circulo();
  const platform::Sprite& anillo = AvatarSpine::Anillo();
  EXPECT_EQ(disco.texture().width(), 256);
  EXPECT_EQ(disco.texture().height(), 256);
  EXPECT_EQ(disco.pixelsPerUnit(), 100);
  EXPECT_EQ(disco.pivot(), (platform::Vec2{0.5f, 0.5f}));
  auto px = disco.texture().ReadPixels().pixels;
  auto pa = anillo.texture().ReadPixels().pixels;
  ASSERT_EQ(px.size(), 256u * 256u);
  for (const Caso& c : casos) {
    auto k = static_cast<std::size_t>(c.i) * 256 + c.j;
    // Alpha is cut down to a byte and not rounded: the ring's 0.501 at (127, 6) gives 127.8,
    // stored as 127.
    EXPECT_EQ(px[k].a, static_cast<unsigned char>(AvatarSpine::AlfaRedondo(c.i, c.j, 0) * 255));
    EXPECT_EQ(pa[k].a, static_cast<unsigned char>(AvatarSpine::AlfaRedondo(c.i, c.j, 7) * 255));
    EXPECT_EQ(px[k].r, 255);
  }
  h.Restart();
  EXPECT_EQ(AvatarSpine::Circulo(), disco);
  EXPECT_EQ(AvatarSpine::Anillo(), anillo);
}

}  // namespace
}  // namespace Fenlora::Testing
