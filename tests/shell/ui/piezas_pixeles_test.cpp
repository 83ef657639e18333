// The delete dialog over a screen and avatars in their rings in a scrolling list, drawn with the
// shipped art on the real headless GL context. The PNGs stay in the temp folder ("fenlora-piezas").
#include <cmath>
#include <string>

#include "platform/ui/scroll_rect.h"
#include "shell/ui/avatar_spine.h"
#include "shell/ui/ventana_borrar.h"
#include "tests/shell/ui/pixeles_paquete_support.h"

namespace Fenlora::Testing {
namespace {

namespace UiTesting = platform::UiTesting;
using platform::Color32;

constexpr int AnchoPantalla = 621, AltoPantalla = 1344;  // half the design size

class PiezasPixelesTest : public PixelesPaqueteTest {
 protected:
  PiezasPixelesTest() : PixelesPaqueteTest(AnchoPantalla, AltoPantalla, "fenlora-piezas") {}
  void SetUp() override {
    PixelesPaqueteTest::SetUp();
    if (IsSkipped()) return;
    platform::Object::Destroy(&lienzo->object());
    h.Frames(1);
    pantalla = platform::Canvas::Create({.name = "Pantalla"});
    platform::Canvas::ForceUpdateCanvases();
  }
  platform::Image* Caja(const char* nombre, platform::Object* padre, platform::Vec2 amin, platform::Vec2 amax,
                        platform::Vec2 pos, platform::Vec2 tam, platform::Color color) {
    platform::Object* o = platform::CreateUiObject(nombre, padre);
    auto& rt = platform::EnsureRectTransform(*o);
    rt.SetAnchors(amin, amax);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(tam);
    auto* img = o->AddComponent<platform::Image>();
    img->SetColor(color);
    return img;
  }
  static bool Cerca(Color32 a, Color32 b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
  }
  static std::string Txt(Color32 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }
  platform::Canvas* pantalla = nullptr;
};

TEST_F(PiezasPixelesTest, TheDialogPopsInOverTheScreenAndSettles) {
  // A screen of two colour bands with a button, standing for a gallery.
  platform::Object* raiz = &pantalla->object();
  Caja("Arriba", raiz, {0, 0.5f}, {1, 1}, {0, 0}, {0, 0}, {0.35f, 0.75f, 1, 1});
  Caja("Abajo", raiz, {0, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {1, 0.85f, 0.3f, 1});
  platform::Image* foto = Caja("Foto", raiz, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 700}, {500, 400}, {1, 1, 1, 1});
  h.Frames(1);
  int borrados = 0;
  UI::VentanaBorrar::Abrir(&foto->object().transform(), [&] { ++borrados; });
  h.Frames(3);
  platform::PixelBuffer medio = Captura("ventana-borrar-apareciendo");
  h.Advance(1);
  platform::PixelBuffer quieto = Captura("ventana-borrar");
  // The backdrop dims everything at 0.55 black, also far from the window.
  const Color32 arribaOscuro{static_cast<unsigned char>(std::lround(0.35f * 255 * 0.45f)),
                             static_cast<unsigned char>(std::lround(0.75f * 255 * 0.45f)),
                             static_cast<unsigned char>(std::lround(255 * 0.45f)), 255};
  EXPECT_TRUE(Cerca(quieto.At(10, AltoPantalla - 10), arribaOscuro, 3)) << Txt(quieto.At(10, AltoPantalla - 10));
  EXPECT_TRUE(Cerca(medio.At(10, AltoPantalla - 10), arribaOscuro, 3));
  // The window: white at its centre-left, 533 x 416 pixels around the screen's centre once settled.
  const int cx = AnchoPantalla / 2, cy = AltoPantalla / 2;
  Color32 ventana = quieto.At(cx - 200, cy + 150);
  EXPECT_GT(ventana.r, 235);
  EXPECT_GT(ventana.g, 225);
  // Near its settled edge: window when settled, dimmed screen while it is still small.
  EXPECT_GT(quieto.At(cx - 255, cy).r, 230);
  EXPECT_LT(medio.At(cx - 255, cy).r, 130) << Txt(medio.At(cx - 255, cy));
  // Cancel red and Accept green at the window's bottom, 100 pixels each side of the centre.
  // (Beside the glyphs: left of the cross's middle, below the tick.)
  Color32 cancelar = quieto.At(cx - 100 - 40, cy - 208 + 25 + 57);
  Color32 aceptar = quieto.At(cx + 100, cy - 208 + 25 + 57 - 40);
  EXPECT_GT(cancelar.r, cancelar.g + 80) << Txt(cancelar);
  EXPECT_GT(aceptar.g, aceptar.r + 60) << Txt(aceptar);
  // Accept: the dialog goes and the screen shows undimmed at once.
  ASSERT_TRUE(UiTesting::TapObject(*UI::VentanaBorrar::Actual()->caja()->FindChild("Aceptar")));
  EXPECT_EQ(borrados, 1);
  platform::PixelBuffer despues = Captura("ventana-borrar-cerrada");
  EXPECT_TRUE(Cerca(despues.At(10, AltoPantalla - 10), {89, 191, 255, 255}, 3))
      << Txt(despues.At(10, AltoPantalla - 10));
}

TEST_F(PiezasPixelesTest, AvatarsSitInTheirRingsInAScrollingList) {
  const platform::Color fondoFila{1, 1, 1, 1}, disco{0.8863f, 0.8314f, 1, 1}, contorno{0.0196f, 0.0824f, 0.2078f, 1};
  platform::Object* raiz = &pantalla->object();
  Caja("Fondo", raiz, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {1, 0.9f, 0.95f, 1});
  // A viewport of 1100 x 1600 units with a vertical list of rows 300 units tall.
  platform::Image* vista = Caja("Vista", raiz, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1100, 1600}, {1, 1, 1, 0.01f});
  vista->object().AddComponent<platform::RectMask2D>();
  auto* scroll = vista->object().AddComponent<platform::ScrollRect>();
  platform::Object* contenido = platform::CreateUiObject("Contenido", &vista->object());
  auto& rc = platform::EnsureRectTransform(*contenido);
  rc.SetAnchors({0, 1}, {1, 1});
  rc.SetPivot({0.5f, 1});
  rc.SetSizeDelta({0, 9 * 300});
  scroll->SetContent(&rc);
  const char* nombres[] = {"nina", "nino", "abuela"};
  std::vector<platform::Image*> fotos;
  for (int i = 0; i < 9; ++i) {
    platform::Image* fila = Caja("Fila", contenido, {0, 1}, {1, 1}, {0, -150.f - 300.f * i}, {0, 290}, fondoFila);
    platform::Image* foto = Caja("Foto", &fila->object(), {0, 0.5f}, {0, 0.5f}, {160, 0}, {240, 240}, {1, 0, 0, 1});
    auto datos = platform::SkeletonData::Load(std::string("personajes/") + nombres[i % 3]);
    ASSERT_TRUE(datos);
    ASSERT_TRUE(UI::AvatarSpine::Poner(foto, datos, {}, disco, contorno, 480, 850, "idle"));
    fotos.push_back(foto);
  }
  h.Frames(2);
  scroll->SetContentPosition({0, 450});  // a row and a half up
  h.Advance(0.5);
  platform::PixelBuffer px = Captura("avatares-en-lista");
  platform::Canvas::ForceUpdateCanvases();
  int vistas = 0;
  for (platform::Image* foto : fotos) {
    platform::Vec2 c = UiTesting::ScreenCenter(foto->object());
    const float r = 120 * (AnchoPantalla / 1242.f);  // the picture's half side in pixels
    if (c.y - r < 10 || c.y + r > AltoPantalla - 10) continue;
    platform::Vec2 v = UiTesting::ScreenCenter(vista->object());
    if (c.y + r > v.y + 400 || c.y - r < v.y - 400) continue;  // only rows wholly in the view
    ++vistas;
    auto at = [&](float dx, float dy) { return px.At(static_cast<int>(c.x + dx), static_cast<int>(c.y + dy)); };
    // The ring at radius 124 of 128, the disc near its edge, the face in the middle.
    EXPECT_TRUE(Cerca(at(-r * 124 / 128, 0), {5, 21, 53, 255}, 30)) << Txt(at(-r * 124 / 128, 0));
    int discoVisto = 0;  // the disc shows somewhere round the character inside the ring
    for (int a = 0; a < 360; a += 10) {
      float rad = static_cast<float>(a) * 3.14159265f / 180;
      discoVisto += Cerca(at(std::cos(rad) * r * 0.86f, std::sin(rad) * r * 0.86f), {226, 212, 255, 255}, 6);
    }
    EXPECT_GE(discoVisto, 4);
    Color32 cara = at(0, r * 0.05f);
    EXPECT_GT(cara.r, 150) << Txt(cara);
    EXPECT_FALSE(Cerca(cara, {226, 212, 255, 255}, 20));
    // Outside the circle the row shows: the picture's own red image is off.
    EXPECT_TRUE(Cerca(at(-r * 0.95f, r * 0.95f), {255, 255, 255, 255}, 6)) << Txt(at(-r * 0.95f, r * 0.95f));
  }
  EXPECT_GE(vistas, 3);
  // Above the view the list is clipped: the screen's own colour.
  platform::Vec2 v = UiTesting::ScreenCenter(vista->object());
  EXPECT_TRUE(Cerca(px.At(static_cast<int>(v.x), static_cast<int>(v.y + 400 + 20)), {255, 230, 242, 255}, 4));
}

}  // namespace
}  // namespace Fenlora::Testing
