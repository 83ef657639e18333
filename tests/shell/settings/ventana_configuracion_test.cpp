// The settings window on the committed asset pack: geometry in both orientations, the choices it
// hands on, opening, closing and what it leaves behind.
#include "shell/settings/ventana_configuracion.h"

#include "platform/io/templates.h"
#include "shell/ads/admob_manager.h"
#include "shell/ads/banner.h"
#include "shell/core/idioma.h"
#include "shell/core/musica_global.h"
#include "shell/settings/boton_configuracion.h"
#include "tests/shell/settings/settings_test_support.h"

namespace Fenlora::Config {
namespace {

using platform::Vec2;
using V = VentanaConfiguracion;

// The wallpaper adapter with the last thumbnail left out, for a short last row.
class CincoFondos : public Main::FondoPantalla::FondosParaConfiguracion {
 public:
  std::optional<std::vector<platform::Sprite>> CargarMiniaturas() override {
    auto todas = FondosParaConfiguracion::CargarMiniaturas();
    // An empty optional passes through untouched. pop_back needs at least one thumbnail; the pack
    // gives six, so five remain.
    if (todas) todas->pop_back();
    return todas;
  }
};

// Adds nothing to its base but a suite name. Each test therefore starts on a 1242x2688 screen with
// the committed pack mounted, and changes screen, record or service before opening the window.
class VentanaConfiguracionTest : public Testing::VentanaTest {};

TEST_F(VentanaConfiguracionTest, PortraitWithThreeLanguagesAndNoWallpaperService) {
  // The service is taken away before the window is built. The next test expects thumbnails without
  // setting Fondos, so it counts on the fixture's setup to provide them again.
  V::Fondos.reset();
  V* v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->vertical);
  auto* canvas = v->object().GetComponent<platform::Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->sortOrder(), 940);
  auto* escala = v->object().GetComponent<platform::CanvasScaler>();
  EXPECT_EQ(escala->referenceResolution, (Vec2{1242, 2688}));
  EXPECT_EQ(escala->screenMatchMode, platform::ScreenMatchMode::Expand);
  EXPECT_TRUE(v->object().GetComponent<platform::GraphicRaycaster>());

  // An empty path makes Del return the panel itself. Compare the height of 2280 once the wallpaper
  // rows are present.
  EXPECT_EQ(Medida(""), (Vec2{1060, 1300}));
  EXPECT_EQ(Pos("Musica"), (Vec2{-170, -1120}));
  EXPECT_EQ(Medida("Musica"), (Vec2{460, 100}));
  EXPECT_EQ(Pos("Interruptor"), (Vec2{230, -1120}));
  EXPECT_EQ(Medida("Interruptor"), (Vec2{260, 120}));
  EXPECT_EQ(Pos("Titulo"), (Vec2{0, -130}));
  EXPECT_EQ(Medida("Titulo"), (Vec2{780, 140}));
  EXPECT_EQ(Pos("Idioma"), (Vec2{0, -290}));
  EXPECT_EQ(R("Cerrar").anchorMin(), (Vec2{1, 1}));
  EXPECT_EQ(Pos("Cerrar"), (Vec2{-85, -85}));
  EXPECT_EQ(Medida("Cerrar"), (Vec2{120, 120}));
  const char* lenguas[] = {"IdiomaEspanol", "IdiomaIngles", "IdiomaPortugues"};
  const char* nombres[] = {"Español", "English", "Português"};
  for (int i = 0; i < 3; ++i) {
    const std::string b = lenguas[i];
    // The rows step down by 200: -460, -660 and -860. Buttons 170 high leave a gap of 30 between
    // them.
    EXPECT_EQ(Pos(b), (Vec2{0, -460.f - 200.f * static_cast<float>(i)})) << b;
    EXPECT_EQ(Medida(b), (Vec2{820, 170})) << b;
    // Each language is written in its own language, whatever the current one is.
    EXPECT_EQ(Texto(b + "/Nombre"), nombres[i]);
    // The record has flags, so the name moves right of it.
    EXPECT_EQ(Pos(b + "/Bandera"), (Vec2{95, 0}));
    // The left inset of 160 clears the flag at 95, and the right inset of 90 keeps the name off
    // the tick at -65.
    EXPECT_EQ(R(b + "/Nombre").offsetMin(), (Vec2{160, 14}));
    EXPECT_EQ(R(b + "/Nombre").offsetMax(), (Vec2{-90, -14}));
    EXPECT_EQ(Pos(b + "/Palomita"), (Vec2{-65, 0}));
  }
  // Without a service the section is dropped silently: no heading and no warning. In landscape the
  // same omission does log one.
  EXPECT_FALSE(v->conMiniaturas);
  EXPECT_EQ(Del("FondoPantalla"), nullptr);
  EXPECT_FALSE(h.Logged("[Configuracion] Los fondos"));
  // Every text in English (the device language), the current language green with its tick.
  EXPECT_EQ(Texto("Titulo"), "Settings");
  EXPECT_EQ(Texto("Idioma"), "Language");
  EXPECT_EQ(Texto("Musica"), "Music");
  EXPECT_EQ(Del("IdiomaIngles")->GetComponent<platform::Image>()->color(), V::VerdeClaro);
  EXPECT_TRUE(Del("IdiomaIngles/Palomita")->activeSelf());
  EXPECT_FALSE(Del("IdiomaEspanol/Palomita")->activeSelf());
}

TEST_F(VentanaConfiguracionTest, PortraitWithSixThumbnails) {
  V* v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->conMiniaturas);
  EXPECT_EQ(Pos("FondoPantalla"), (Vec2{0, -1320}));
  EXPECT_EQ(Texto("FondoPantalla"), "Wallpaper");
  for (int p = 0; p < 6; ++p) {
    const std::string f = "Fondo" + std::to_string(p + 1);
    // Three columns 300 apart and two rows 420 apart. For p = 4, 4 % 3 - 1 is 0, so Fondo5 sits at
    // x 0 in the second row, y -1995.
    EXPECT_EQ(Pos(f), (Vec2{static_cast<float>(p % 3 - 1) * 300, p < 3 ? -1575.f : -1995.f})) << f;
    EXPECT_EQ(Medida(f), (Vec2{270, 390}));
    // The picture is 30 units smaller than its button both ways, so the button's colour shows
    // around it as the frame.
    EXPECT_EQ(Medida(f + "/Miniatura"), (Vec2{240, 360}));
    EXPECT_TRUE(Del(f + "/Miniatura")->GetComponent<platform::Image>()->useSpriteMesh());
    EXPECT_EQ(R(f + "/Palomita").anchorMin(), (Vec2{1, 0}));
    EXPECT_EQ(Pos(f + "/Palomita"), (Vec2{-30, 30}));
    EXPECT_EQ(Medida(f + "/Palomita"), (Vec2{96, 96}));
    // Wallpaper 6 is the default choice.
    EXPECT_EQ(Del(f)->GetComponent<platform::Image>()->color(), p == 5 ? V::VerdeBoton : platform::Color::White());
    EXPECT_EQ(Del(f + "/Palomita")->activeSelf(), p == 5);
  }
  EXPECT_EQ(Medida(""), (Vec2{1060, 2280}));
  EXPECT_EQ(Del("Fondo1/Miniatura")->GetComponent<platform::Image>()->sprite().name(), "fondo-miniatura-1");

  // Choosing a wallpaper stores it and moves the green frame.
  platform::UiTesting::TapObject(*Del("Fondo2"));
  // The tap came after a single frame, with the opening animation still running, so a choice made
  // that early must count too. Choices are numbered from 1, like the object names.
  EXPECT_EQ(Main::FondoPantalla::Actual(), 2);
  EXPECT_EQ(Del("Fondo2")->GetComponent<platform::Image>()->color(), V::VerdeBoton);
  EXPECT_TRUE(Del("Fondo2/Palomita")->activeSelf());
  EXPECT_EQ(Del("Fondo6")->GetComponent<platform::Image>()->color(), platform::Color::White());
  EXPECT_FALSE(Del("Fondo6/Palomita")->activeSelf());
}

TEST_F(VentanaConfiguracionTest, FiveThumbnailsCentreTheShortRow) {
  // The replacement has to be in place before Abrir, which builds the thumbnail buttons from it.
  V::Fondos = std::make_shared<CincoFondos>();
  ASSERT_TRUE(Abrir());
  // A row of two keeps the spacing of 300 but is centred as a row, which gives -150 and 150
  // instead of the first two columns, -300 and 0.
  EXPECT_EQ(Pos("Fondo4"), (Vec2{-150, -1995}));
  EXPECT_EQ(Pos("Fondo5"), (Vec2{150, -1995}));
  EXPECT_EQ(Del("Fondo6"), nullptr);
  // Five thumbnails still need two rows, so the panel is as tall as with six.
  EXPECT_EQ(Medida(""), (Vec2{1060, 2280}));
}

TEST_F(VentanaConfiguracionTest, LandscapeWithTwoLanguagesHasNoWallpapers) {
  platform::Device::SetScreenSize(2160, 1080);
  // Mounted after the committed pack, this record takes over and offers Spanish and Portuguese
  // only. The device stays in English, a language without a button here.
  MontarLenguas(true, false, true);
  V* v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->vertical);
  EXPECT_EQ(v->object().GetComponent<platform::CanvasScaler>()->referenceResolution, (Vec2{2160, 1080}));
  EXPECT_TRUE(h.Logged(platform::LogLevel::Warning,
                       "[Configuracion] Los fondos de pantalla solo están diseñados en vertical: en horizontal no "
                       "salen."));
  EXPECT_FALSE(v->conMiniaturas);
  // The thumbnails are not merely hidden: they are never loaded in landscape.
  EXPECT_FALSE(Main::FondoPantalla::miniaturasCargadas);
  EXPECT_EQ(Medida(""), (Vec2{1500, 820}));
  // Languages sit side by side here, 450 apart with buttons 410 wide. Portuguese takes the second
  // column because places go to the languages offered, with no hole left for English.
  EXPECT_EQ(Pos("IdiomaEspanol"), (Vec2{-225, -400}));
  EXPECT_EQ(Pos("IdiomaPortugues"), (Vec2{225, -400}));
  EXPECT_EQ(Medida("IdiomaEspanol"), (Vec2{410, 170}));
  EXPECT_EQ(Del("IdiomaIngles"), nullptr);
  // This record has no flags: the name keeps the small inset.
  EXPECT_EQ(Del("IdiomaEspanol/Bandera"), nullptr);
  EXPECT_EQ(R("IdiomaEspanol/Nombre").offsetMin(), (Vec2{40, 14}));
  EXPECT_EQ(Pos("Musica"), (Vec2{-160, -650}));
  EXPECT_EQ(Pos("Interruptor"), (Vec2{220, -650}));
  EXPECT_EQ(Pos("Titulo"), (Vec2{0, -105}));
  EXPECT_EQ(Medida("Titulo"), (Vec2{1100, 120}));
  EXPECT_EQ(Pos("Idioma"), (Vec2{0, -235}));
  EXPECT_EQ(Medida("Idioma"), (Vec2{900, 70}));
  EXPECT_EQ(Pos("Cerrar"), (Vec2{-80, -80}));
  EXPECT_EQ(Medida("Cerrar"), (Vec2{110, 110}));
  EXPECT_EQ(Del("Titulo")->GetComponent<platform::Text>()->maxFontSize(), 72);
  EXPECT_EQ(Del("Titulo")->GetComponent<platform::Text>()->minFontSize(), 36);
}

TEST_F(VentanaConfiguracionTest, OpeningTwiceGivesOneWindowThatCoversTheBanner) {
  AdmobManager::Place();
  h.Frames(1);
  Banner* banner = AdmobManager::Instance()->BannerAd.Get();
  ASSERT_TRUE(banner);
  // The banner must be showing first, or finding it hidden later would prove nothing.
  EXPECT_TRUE(banner->visible());
  V::Abrir();
  V* primera = V::Abierta();
  V::Abrir();
  EXPECT_EQ(V::Abierta(), primera);
  // Counts root objects rather than asking Abierta, so a second window that Abierta does not
  // report would still be caught.
  EXPECT_EQ(Ventanas(), 1);
  EXPECT_TRUE(V::EstaAbierta());
  // Checked before any further frame: the banner goes away with the call to Abrir, not when the
  // fade ends.
  EXPECT_FALSE(banner->visible());
  // It fades in over 0.2 s while the panel grows from 0.85.
  h.Frames(1);
  EXPECT_LT(primera->grupo->alpha(), 1);
  EXPECT_LT(R("").localScale().x, 1);
  h.Advance(0.3);
  EXPECT_FLOAT_EQ(primera->grupo->alpha(), 1);
  EXPECT_FLOAT_EQ(R("").localScale().x, 1);
}

TEST_F(VentanaConfiguracionTest, MissingTemplateWarnsAndOpensNothing) {
  platform::Templates::Unregister(V::Plantilla);
  V::Abrir();
  EXPECT_TRUE(h.Logged(platform::LogLevel::Warning, "[Configuracion] Falta Configuracion (Fenlora › Armar ventanas)."));
  // A failed opening leaves no half-made window: neither a current one nor a root object.
  EXPECT_FALSE(V::EstaAbierta());
  EXPECT_EQ(Ventanas(), 0);
}

TEST_F(VentanaConfiguracionTest, LanguageButtonStoresTheChoiceAndRepaints) {
  ASSERT_TRUE(Abrir());
  h.Advance(0.3);
  EXPECT_EQ(Texto("Titulo"), "Settings");
  ASSERT_TRUE(platform::UiTesting::TapObject(*Del("IdiomaPortugues")));
  EXPECT_EQ(platform::Preferences::GetInt(Idioma::Clave), 3);
  // Reads the file itself, since the stored value alone would not show that the choice had reached
  // the disk.
  EXPECT_NE(ArchivoPreferencias().find("\"idioma\": 3"), std::string::npos) << ArchivoPreferencias();
  // The same open window changes its texts in place; it is not closed and opened again.
  EXPECT_EQ(Texto("Titulo"), "Configurações");
  EXPECT_EQ(Texto("Musica"), "Música");
  EXPECT_EQ(Texto("FondoPantalla"), "Papel de parede");
  EXPECT_EQ(Texto("Interruptor/SiNo"), "Sim");
  EXPECT_EQ(Del("IdiomaPortugues")->GetComponent<platform::Image>()->color(), V::VerdeClaro);
  EXPECT_TRUE(Del("IdiomaPortugues/Palomita")->activeSelf());
  EXPECT_EQ(Del("IdiomaIngles")->GetComponent<platform::Image>()->color(), platform::Color::White());
  EXPECT_FALSE(Del("IdiomaIngles/Palomita")->activeSelf());
  ASSERT_TRUE(platform::UiTesting::TapObject(*Del("IdiomaEspanol")));
  EXPECT_EQ(Texto("Titulo"), "Configuración");
  EXPECT_EQ(Texto("FondoPantalla"), "Fondo de pantalla");
}

TEST_F(VentanaConfiguracionTest, MusicSwitchStoresAndAnimatesKnobAndTrack) {
  ASSERT_TRUE(Abrir());
  // The references to knob and track are kept through every switch below, so a repaint must reuse
  // these objects instead of rebuilding them.
  platform::RectTransform& perilla = R("Interruptor/Perilla");
  auto* pista = Del("Interruptor")->GetComponent<platform::Image>();
  // The first paint is not animated.
  EXPECT_EQ(perilla.anchoredPosition(), (Vec2{65, 0}));
  EXPECT_EQ(pista->color(), V::VerdeBoton);
  EXPECT_EQ(Texto("Interruptor/SiNo"), "On");
  EXPECT_EQ(R("Interruptor/SiNo").offsetMin().x, 18);
  // The label keeps to the side away from the knob. On a track 260 wide the label ends at 130 -
  // 120 = 10 from the centre, while the knob, centred at 65 and 96 wide, begins at 65 - 48 = 17.
  EXPECT_EQ(R("Interruptor/SiNo").offsetMax().x, -120);
  EXPECT_FLOAT_EQ(pista->pixelsPerUnitMultiplier(), 1.3f);
  EXPECT_EQ(Medida("Interruptor/Perilla"), (Vec2{96, 96}));
  h.Advance(0.3);

  ASSERT_TRUE(platform::UiTesting::TapObject(*Del("Interruptor")));
  EXPECT_TRUE(MusicaGlobal::Apagada());
  // The stored value is inverted: 1 means the music is off.
  EXPECT_NE(ArchivoPreferencias().find("\"musica-apagada\": 1"), std::string::npos) << ArchivoPreferencias();
  EXPECT_EQ(Texto("Interruptor/SiNo"), "Off");
  // The insets swap sides at once, while the knob is still travelling.
  EXPECT_EQ(R("Interruptor/SiNo").offsetMin().x, 120);
  EXPECT_EQ(R("Interruptor/SiNo").offsetMax().x, -18);
  // Under way after a frame, there after 0.18 s.
  EXPECT_LT(perilla.anchoredPosition().x, 65);
  // Strictly between both ends, which shows a movement in progress rather than a jump.
  EXPECT_GT(perilla.anchoredPosition().x, -65);
  EXPECT_NE(pista->color(), V::GrisApagado);
  h.Advance(0.2);
  EXPECT_FLOAT_EQ(perilla.anchoredPosition().x, -65);
  // Compared as 8-bit colours, so a tiny float difference left by the blend does not matter.
  EXPECT_EQ(platform::ToColor32(pista->color()), platform::ToColor32(V::GrisApagado));

  // Switched on elsewhere (the music player): the window follows.
  MusicaGlobal::Apagar(false);
  h.Advance(0.2);
  EXPECT_FLOAT_EQ(perilla.anchoredPosition().x, 65);
  EXPECT_EQ(platform::ToColor32(pista->color()), platform::ToColor32(V::VerdeBoton));
  EXPECT_EQ(Texto("Interruptor/SiNo"), "On");
}

TEST_F(VentanaConfiguracionTest, BackClosesOnceAndTheWindowLeavesNothingBehind) {
  AdmobManager::Place();
  h.Frames(1);
  Banner* banner = AdmobManager::Instance()->BannerAd.Get();
  V* v = Abrir();
  ASSERT_TRUE(v);
  h.Advance(0.3);
  ASSERT_TRUE(Main::FondoPantalla::miniaturasCargadas);
  // This copy holds a reference to the atlas on purpose, so that its use count can be read after
  // the window is gone.
  platform::Texture atlas = Del("Fondo1/Miniatura")->GetComponent<platform::Image>()->sprite().texture();
  EXPECT_FALSE(banner->visible());

  h.PressBack();
  // The window object lives on until its closing animation ends, so v may still be used here, but
  // not after the last Advance below.
  EXPECT_TRUE(v->cerrando);
  EXPECT_FALSE(v->grupo->blocksRaycasts());  // no touch lands on a closing window
  EXPECT_TRUE(V::EstaAbierta());
  // Choices are ignored while it closes.
  v->Elegir(Lengua::Portugues);
  v->ElegirFondo(3);
  // No key at all, rather than an unchanged value: the ignored choice wrote nothing.
  EXPECT_FALSE(platform::Preferences::HasKey(Idioma::Clave));
  EXPECT_EQ(Main::FondoPantalla::Actual(), 6);
  // Places the second press in the middle of the close. If that press restarted the 0.18 s, the
  // window would last until about 0.28 s and still be there at the check after the next Advance.
  h.Advance(0.1);
  h.PressBack();  // does nothing more: the close still ends 0.18 s after the first press
  EXPECT_TRUE(V::EstaAbierta());
  EXPECT_EQ(Ventanas(), 1);
  h.Advance(0.1);

  EXPECT_FALSE(V::EstaAbierta());
  EXPECT_EQ(Ventanas(), 0);
  EXPECT_EQ(platform::UiTesting::FindByPath("Configuracion"), nullptr);
  EXPECT_TRUE(banner->visible());
  EXPECT_FALSE(Main::FondoPantalla::miniaturasCargadas);
  // Only the test's own copy is left, so the window and the thumbnail cache have both let go of
  // the atlas.
  EXPECT_EQ(atlas.useCount(), 1);
  // And it opens again.
  EXPECT_TRUE(Abrir());
}

TEST_F(VentanaConfiguracionTest, CloseButtonClosesAndTheBackdropSwallowsTaps) {
  ASSERT_TRUE(Abrir());
  // Lets the opening finish, so that the panel has its full size when the taps land.
  h.Advance(0.3);
  // A tap on the dark backdrop outside the panel does nothing.
  platform::UiTesting::Tap({20, 20});
  EXPECT_FALSE(V::Abierta()->cerrando);
  ASSERT_TRUE(platform::UiTesting::TapObject(*Del("Cerrar")));
  // Abierta still returns the window just after the tap because the close is animated; 0.3 s is
  // enough for it to end.
  EXPECT_TRUE(V::Abierta()->cerrando);
  h.Advance(0.3);
  EXPECT_FALSE(V::EstaAbierta());
}

TEST_F(VentanaConfiguracionTest, SettingsButtonOpensTheWindow) {
  platform::Canvas* lienzo =
      platform::Canvas::Create({.name = "Casa", .scaleMode = platform::ScaleMode::ConstantPixelSize});
  platform::Object* icono = platform::CreateUiObject("Configurar", &lienzo->object());
  platform::EnsureRectTransform(*icono).SetSizeDelta({200, 200});
  // The image gives the icon a graphic for the tap to hit.
  icono->AddComponent<platform::Image>();
  // No click handler is connected here: the component has to open the window by itself.
  icono->AddComponent<BotonConfiguracion>();
  h.Frames(1);
  ASSERT_TRUE(platform::UiTesting::TapObject(*icono));
  EXPECT_TRUE(V::EstaAbierta());
  EXPECT_EQ(Ventanas(), 1);
}

}  // namespace
}  // namespace Fenlora::Config
