// The home screen's layout for the height of its rectangle, and the room left for the banner.
#include "shell/home/acomodar_main.h"

#include <cmath>

#include "platform/ads/ads.h"
#include "platform/ads/simulated_ads.h"
#include "shell/ads/anuncios.h"
#include "shell/home/espacio_banner.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::Main {
namespace {

using platform::Object;
using platform::Vec2;

constexpr float Tol = 1e-3f;

// A content rectangle of a given height with nine icons, the dock with three and the frost.
class AcomodarTest : public Testing::UiTest {
 protected:
  AcomodarTest() {
    inicio = platform::CreateUiObject("Inicio", &lienzo->object());
    platform::EnsureRectTransform(*inicio).SetSizeDelta({1242, 2340});
    acomodar = inicio->AddComponent<AcomodarMain>();
    std::array<platform::Ref<Object>, 9> apps;
    for (auto& a : apps) a = platform::CreateUiObject("App", inicio);
    platform::Image* dock = Imagen("Dock", {0, 0}, {10, 10}, inicio);
    dock->SetSprite(platform::Sprite::FromTexture(platform::Texture::White(), "dock"));
    std::array<platform::Ref<Object>, 3> enDock;
    for (auto& a : enDock) a = platform::CreateUiObject("AppDock", &dock->object());
    Object* escarcha = platform::CreateUiObject("Escarcha", inicio);
    acomodar->Conectar(apps, dock, enDock, escarcha);
  }

  void Alto(float h) { platform::EnsureRectTransform(*inicio).SetSizeDelta({1242, h}); }
  [[nodiscard]] platform::RectTransform& R(const platform::Ref<Object>& o) const {
    return platform::EnsureRectTransform(*o);
  }

  Object* inicio = nullptr;
  AcomodarMain* acomodar = nullptr;
};

struct Caso {
  float alto;
  float s, d;         // icon and dock scale
  float fila0, paso;  // first row's distance from the top, row step
};

TEST_F(AcomodarTest, LaysOutGridDockAndFrostForTheHeight) {
  // 1000 is below the normal range: the formula's step (125.54) would overlap the rows, so the
  // step is held at the icon side plus 7.
  for (const Caso& c : {Caso{2340, 1, 1, 390, 380}, Caso{1632, 1, 1, 390, 304},
                        Caso{1262.48f, 0.69f, 0.82f, 326.05f, 214.1f}, Caso{1000, 0.535f, 0.73f, 303.575f, 162.15f}}) {
    SCOPED_TRACE(c.alto);
    Alto(c.alto);
    h.Frames(1);
    EXPECT_NEAR(acomodar->EscalaIconos(), c.s, Tol);
    EXPECT_NEAR(acomodar->EscalaDock(), c.d, Tol);
    EXPECT_FLOAT_EQ(acomodar->altoVisto, c.alto);
    const float a = c.s * 290;
    for (int i = 0; i < 9; ++i) {
      platform::RectTransform& rt = R(acomodar->apps[static_cast<std::size_t>(i)]);
      EXPECT_EQ(rt.anchorMin(), Vec2(0.5f, 1));
      EXPECT_EQ(rt.pivot(), Vec2(0.5f, 0.5f));
      EXPECT_NEAR(rt.sizeDelta().x, a, Tol);
      EXPECT_NEAR(rt.sizeDelta().y, a, Tol);
      EXPECT_NEAR(rt.anchoredPosition().x, static_cast<float>(i % 3 - 1) * 334, Tol);
      const int fila = i / 3;
      EXPECT_NEAR(rt.anchoredPosition().y, -(c.fila0 + c.paso * static_cast<float>(fila)), Tol) << i;
    }
    platform::RectTransform& dock = acomodar->dock->rectTransform();
    EXPECT_EQ(dock.anchorMin(), Vec2(0.5f, 0));
    EXPECT_EQ(dock.pivot(), Vec2(0.5f, 0));
    EXPECT_NEAR(dock.sizeDelta().x, c.d * 966, Tol);
    EXPECT_NEAR(dock.sizeDelta().y, c.d * 355, Tol);
    EXPECT_NEAR(dock.anchoredPosition().y, c.d * 94, Tol);
    EXPECT_NEAR(acomodar->dock->pixelsPerUnitMultiplier(), 1 / c.d, Tol);
    for (int i = 0; i < 3; ++i) {
      platform::RectTransform& rt = R(acomodar->appsDock[static_cast<std::size_t>(i)]);
      EXPECT_EQ(rt.anchorMin(), Vec2(0.5f, 0.5f));
      EXPECT_NEAR(rt.sizeDelta().x, c.d * 250, Tol);
      EXPECT_NEAR(rt.anchoredPosition().x, static_cast<float>(i - 1) * 320 * c.d, Tol);
      EXPECT_NEAR(rt.anchoredPosition().y, 0, Tol);
    }
    platform::RectTransform& frost = R(acomodar->escarchaAbajo);
    EXPECT_EQ(frost.anchorMin(), Vec2(0, 0));
    EXPECT_NEAR(frost.anchoredPosition().x, 158.5f, Tol);
    EXPECT_NEAR(frost.anchoredPosition().y, c.d * 520 - 55.5f, Tol);
  }
}

TEST_F(AcomodarTest, FormulasOfTheNormalRange) {
  EXPECT_NEAR(AcomodarMain::Lleno(1, 1), 1632, Tol);
  EXPECT_NEAR(AcomodarMain::Lleno(1, 1) - AcomodarMain::Lleno(0.69f, 0.82f), 369.52f, Tol);
  EXPECT_FLOAT_EQ(AcomodarMain::Encoger(1700), 0);
  EXPECT_NEAR(AcomodarMain::Encoger(1632 - 369.52f), 1, 1e-5);
  EXPECT_FLOAT_EQ(AcomodarMain::Encoger(1632 - 554.28f), 1.5f);
  EXPECT_FLOAT_EQ(AcomodarMain::Encoger(400), 1.5f);
  EXPECT_FLOAT_EQ(AcomodarMain::PrimerRenglon(1), 390);
  EXPECT_NEAR(AcomodarMain::PrimerRenglon(0.5f), 72.5f + 226, Tol);
  // No height given: the design height.
  EXPECT_FLOAT_EQ(AcomodarMain::PasoFilas(1, 1, 0), 380);
  // The columns never scale; rows never come closer than an icon plus 7 (a landscape window).
  for (float alto : {1077.72f, 900.0f, 500.0f, 200.0f})
    EXPECT_GE(AcomodarMain::PasoFilas(0.535f, 0.73f, alto), 0.535f * 290 + 7 - Tol) << alto;
  // Down to the shortest height of the normal range the step is the formula's own.
  EXPECT_NEAR(AcomodarMain::PasoFilas(0.535f, 0.73f, 1077.72f), (1077.72f - 0.73f * 449 - 40 - 77.575f - 303.575f) / 2,
              Tol);
}

TEST_F(AcomodarTest, LaysOutAgainOnlyWhenTheHeightChanges) {
  h.Frames(1);
  platform::RectTransform& primero = R(acomodar->apps[0]);
  primero.SetAnchoredPosition({5, 5});
  h.Frames(3);
  EXPECT_EQ(primero.anchoredPosition(), Vec2(5, 5));  // the same height: untouched
  Alto(2340.0001f);
  h.Frames(1);
  EXPECT_EQ(primero.anchoredPosition(), Vec2(5, 5));  // within the float tolerance
  Alto(2000);
  h.Frames(1);
  EXPECT_NEAR(primero.anchoredPosition().y, -390, Tol);
  // Enabling again lays out once more, at the same height.
  primero.SetAnchoredPosition({5, 5});
  acomodar->SetEnabled(false);
  acomodar->SetEnabled(true);
  h.Frames(1);
  EXPECT_NEAR(primero.anchoredPosition().x, -334, Tol);
}

TEST_F(AcomodarTest, MissingPiecesAreSkipped) {
  acomodar->apps[4].Reset();
  acomodar->dock.Reset();
  acomodar->escarchaAbajo.Reset();
  acomodar->Acomodar(1, 1, 0);
  EXPECT_NEAR(R(acomodar->apps[5]).anchoredPosition().y, -770, Tol);  // step 380 at the design height
}

// The banner inset on a canvas 1242 units wide, scaled to the screen's width.
class EspacioTest : public Testing::UiTest {
 protected:
  EspacioTest() {
    h.Restart();
    lienzo = platform::Canvas::Create({.name = "Casa", .referenceResolution = {1242, 2688}});
    contenido = platform::CreateUiObject("Contenido", &lienzo->object());
    platform::RectTransform& rt = platform::EnsureRectTransform(*contenido);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({12, 0});
    espacio = contenido->AddComponent<EspacioBanner>();
  }

  void Pantalla(int ancho, int alto, float escalaSdk, float dpi, std::string error = {}) {
    platform::SimulatedAds::Settings s = platform::SimulatedAds::Current();
    s.displayScale = escalaSdk;
    s.displayScaleError = std::move(error);
    platform::SimulatedAds::Configure(s);
    platform::Device::SetDpi(dpi);
    platform::Device::SetScreenSize(ancho, alto);
  }
  [[nodiscard]] float Arriba() const { return -platform::EnsureRectTransform(*contenido).offsetMax().y; }

  Object* contenido = nullptr;
  EspacioBanner* espacio = nullptr;
};

TEST_F(EspacioTest, BannerHeightFromTheSdkScaleThenDpiThenWidth) {
  struct Banner {
    int ancho;
    float escalaSdk, dpi;
    const char* error;
    float alto, arriba;
  };
  const std::string aviso = "[Main] No pude leer la densidad de AdMob: sin pantalla";
  int otraAltura = 0;
  for (const Banner& b :
       {Banner{1080, 2.625f, 0, "", 150.9375f, 200}, Banner{720, 3.5f, 160, "", 301.875f, 311.875f},
        Banner{720, 0, 480, "", 258.75f, 268.75f},  // the SDK derives it from the dpi
        Banner{720, 0, 480, "sin pantalla", 258.75f, 268.75f}, Banner{1440, 0, 0, "sin pantalla", 172.5f, 200}}) {
    SCOPED_TRACE(b.ancho);
    h.ClearLog();
    // A new height each time: the inset is only recomputed when the screen changes.
    Pantalla(b.ancho, b.ancho * 2 + ++otraAltura, b.escalaSdk, b.dpi, b.error);
    h.Frames(1);
    EXPECT_NEAR(EspacioBanner::AltoBanner(1242), b.alto, Tol);
    EXPECT_NEAR(Arriba(), b.arriba, Tol);
    EXPECT_EQ(h.Logged(platform::LogLevel::Warning, aviso), std::string(b.error) == "sin pantalla");
  }
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*contenido).offsetMax().x, 12);  // the side offset is kept
}

TEST_F(EspacioTest, InsetRuleAndNoBannerWanted) {
  EXPECT_FLOAT_EQ(EspacioBanner::ArribaPara(0), 200);
  EXPECT_FLOAT_EQ(EspacioBanner::ArribaPara(-5), 200);
  EXPECT_FLOAT_EQ(EspacioBanner::ArribaPara(150.9375f), 200);
  EXPECT_FLOAT_EQ(EspacioBanner::ArribaPara(189.9f), 200);
  EXPECT_FLOAT_EQ(EspacioBanner::ArribaPara(195), 205);
  Anuncios::Banner(false);
  Pantalla(720, 1440, 3.5f, 0);
  h.Frames(1);
  EXPECT_FLOAT_EQ(Arriba(), 200);
}

TEST_F(EspacioTest, RecomputesOnlyWhenTheScreenChanges) {
  Pantalla(720, 1440, 3.5f, 0);
  h.Frames(1);
  EXPECT_NEAR(Arriba(), 311.875f, Tol);
  // A later banner wish does not move the inset by itself.
  Anuncios::Banner(false);
  h.Frames(2);
  EXPECT_NEAR(Arriba(), 311.875f, Tol);
  Pantalla(720, 1500, 3.5f, 0);
  h.Frames(1);
  EXPECT_FLOAT_EQ(Arriba(), 200);
  // Enabled again: recomputed at once, at the same screen size.
  Anuncios::Banner(true);
  espacio->SetEnabled(false);
  espacio->SetEnabled(true);
  h.Frames(1);
  EXPECT_NEAR(Arriba(), 311.875f, Tol);
}

TEST_F(EspacioTest, WithoutACanvasTheWidthIs1242) {
  Pantalla(720, 1440, 3.5f, 0);
  Object* suelto = Object::Create("Suelto");
  auto* e = suelto->AddComponent<EspacioBanner>();
  e->Recalcular();
  EXPECT_NEAR(-platform::EnsureRectTransform(*suelto).offsetMax().y, 311.875f, Tol);
}

}  // namespace
}  // namespace Fenlora::Main
