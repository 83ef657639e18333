// The screen-building kit: rows' object names, stretched and copied rectangles, and a scene's
// canvas with its backdrop and safe zone.
#include "shell/ui/armado.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "shell/ui/safe_area_fitter.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::UI {
namespace {

// Tries the helpers that put a screen together. One test checks pure text, the names of contact
// rows. The other loads a scene, builds a canvas under a root object, and then uses the safe zone
// it got back as the parent for the rectangle checks. Asset lookups that find nothing must give an
// empty result and not fail.
class ArmadoTest : public Fenlora::Testing::ShellTest {};

TEST_F(ArmadoTest, RowNamesLowerTheEnglishNameBeyondAsciiAndDashTheBlanks) {
  // Each blank becomes its own dash, so two spaces give two dashes. The accented capital takes two
  // bytes in UTF-8, so lowering only ASCII letters would leave it unchanged. An empty name leaves
  // just the prefix.
  struct Caso {
    const char* ingles;
    const char* nombre;
  } casos[] = {{"Mom", "contacto-mom"},
               {"Kitty Meow", "contacto-kitty-meow"},
               {"Star  Fairy", "contacto-star--fairy"},
               {"\xC3\x89mile Zola", "contacto-\xC3\xA9mile-zola"},
               {"", "contacto-"}};
  for (const Caso& c : casos) EXPECT_EQ(NombreRenglon(c.ingles), c.nombre);
}

TEST_F(ArmadoTest, ASceneCanvasHasItsBackdropAndASafeZoneAndMissingArtIsEmpty) {
  h.LoadScene("Main");
  platform::Object* raiz = platform::Object::Create("Raiz");
  // The returned object is the safe zone and not the canvas, so whatever a screen adds to it stays
  // inside the safe area.
  platform::Object* zona = ArmarLienzo(raiz, {}, {0.5f, 0.6f, 0.7f, 1});
  ASSERT_NE(zona, nullptr);
  EXPECT_EQ(zona->name(), "ZonaSegura");
  EXPECT_NE(zona->GetComponent<SafeAreaFitter>(), nullptr);
  platform::Object* canvas = raiz->FindChild("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(zona->parent(), canvas);
  auto* fondo = canvas->FindChild("Fondo")->GetComponent<platform::Image>();
  EXPECT_EQ(fondo->color(), (platform::Color{0.5f, 0.6f, 0.7f, 1}));
  EXPECT_FALSE(SpriteSiHay("no/hay"));
  EXPECT_EQ(ClipSiHay("no/hay"), nullptr);
  EXPECT_EQ(ClipSiHay(""), nullptr);
  EXPECT_FALSE(SpriteDe(nullptr));
  platform::Object* a = NuevoUi("A", zona);
  platform::Object* b = NuevoUi("B", zona);
  EXPECT_EQ(a->layer(), platform::UiLayer);
  platform::RectTransform& ra = platform::EnsureRectTransform(*a);
  // The pairs are offsetMin and offsetMax. The negative second pair pulls the upper right corner
  // inwards, just as the positive first pair does for the lower left.
  Estirar(ra, {1, 2}, {-3, -4});
  EXPECT_EQ(ra.anchorMin(), (platform::Vec2{0, 0}));
  EXPECT_EQ(ra.anchorMax(), (platform::Vec2{1, 1}));
  EXPECT_EQ(ra.offsetMin(), (platform::Vec2{1, 2}));
  EXPECT_EQ(ra.offsetMax(), (platform::Vec2{-3, -4}));
  platform::RectTransform& rb = platform::EnsureRectTransform(*b);
  // These anchors and sizes differ from what Estirar left on the other rectangle, so a property
  // that was not copied would show.
  rb.SetAnchors({0.2f, 0.3f}, {0.2f, 0.3f});
  rb.SetPivot({0, 1});
  rb.SetSizeDelta({40, 50});
  rb.SetAnchoredPosition({6, 7});
  // The destination comes first and the source second.
  CopiarRect(ra, rb);
  EXPECT_EQ(ra.anchorMin(), rb.anchorMin());
  EXPECT_EQ(ra.pivot(), rb.pivot());
  EXPECT_EQ(ra.sizeDelta(), rb.sizeDelta());
  EXPECT_EQ(ra.anchoredPosition(), rb.anchoredPosition());
}

}  // namespace
}  // namespace Fenlora::UI
