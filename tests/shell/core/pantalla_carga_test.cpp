// The covered scene change stepped on the fixed frame clock: the disc's growth and shrinking,
// when the cover opens for fast and slow loads, the object's end, ignored second changes, the
// overlay in both orientations with both layouts, the missing template and failed loads.
#include "shell/core/pantalla_carga.h"

#include <cmath>
#include <vector>

#include "platform/core/time.h"
#include "platform/io/templates.h"
#include "platform/text/text.h"
#include "shell/core/ficha_app.h"
#include "tests/shell/core/carga_test_support.h"

namespace Fenlora {
namespace {

namespace UiTesting = platform::UiTesting;
using platform::Object;
using platform::Vec2;

// The tests follow a covered scene change frame by frame: Cambiar puts up an overlay whose disc
// grows until it covers the screen, the new scene loads underneath, and then the content fades and
// the disc shrinks. Cubriendo holds until the uncovering starts and Pasando until the disc is
// gone; the overlay object goes one frame later. Since a change asked for during another is
// ignored, tests that make several run each to its end first. The steps are fixed, so durations
// are checked as frame counts.
constexpr double Paso = 1.0 / 60.0;
constexpr int FramesCrecer = 27;   // 0.45 s
constexpr int FramesMinimo = 54;   // 0.9 s
constexpr int FramesFundido = 9;   // 0.15 s
constexpr int FramesEncoger = 24;  // 0.4 s

class PantallaCargaTest : public Testing::CargaTest {
 protected:
  PantallaCargaTest() {
    MontarPaquete("{}");
    h.LoadScene("Main");
    // The element positions used as the disc's origin, and the taps on the button, depend on this
    // layout.
    h.Frames(1);  // the old scene's canvas lays out
  }

  // Looks the disc up on each call, so it reads the overlay that is up at that moment.
  [[nodiscard]] static float Diametro() { return Rt("Circulo").sizeDelta().x; }
};

TEST_F(PantallaCargaTest, CoverFormula) {
  // The diameter is twice the distance from the origin to the farthest corner, plus 40. From the
  // centre of 1242 x 2688 that is 2 * 1480.5 + 40, about 3001 units.
  EXPECT_FLOAT_EQ(UI::PantallaCarga::Cubrir({0, 0}, {1242, 2688}), 2 * std::sqrt(621.f * 621.f + 1344.f * 1344.f) + 40);
  // The sign of the offset does not matter. An origin 100 to the side and 50 up in a 200 x 100
  // area is 200 and 100 away from the farthest corner, which gives about 487.
  EXPECT_FLOAT_EQ(UI::PantallaCarga::Cubrir({-100, 50}, {200, 100}), UI::PantallaCarga::Cubrir({100, -50}, {200, 100}));
  EXPECT_FLOAT_EQ(UI::PantallaCarga::Cubrir({-100, 50}, {200, 100}), 2 * std::sqrt(200.f * 200.f + 100.f * 100.f) + 40);
}

TEST_F(PantallaCargaTest, DiscGrowsInQuadFromTheElementOrTheCentre) {
  struct Caso {
    const char* desde;  // element of the old scene, or null
    // The corner element's centre is 50 units from the left and the bottom; taking off half of
    // 1242 x 2688 gives (-571, -1294).
    Vec2 origen;        // expected, relative to the overlay's centre
  };
  for (const Caso& c : {Caso{"Viejo/Esquina", {50 - 621.f, 50 - 1344.f}}, Caso{nullptr, {0, 0}}}) {
    SCOPED_TRACE(c.desde ? c.desde : "centre");
    // The first case ended in "Juego", so the old scene has to be loaded again.
    if (!c.desde) h.LoadScene("Main");
    const platform::RectTransform* desde = c.desde ? platform::RectOf(UiTesting::FindByPath(c.desde)) : nullptr;
    UI::PantallaCarga::Cambiar("Juego", {}, desde);
    ASSERT_NE(Pantalla(), nullptr);
    EXPECT_TRUE(UI::PantallaCarga::Pasando());
    EXPECT_TRUE(UI::PantallaCarga::Cubriendo());
    EXPECT_EQ(Diametro(), 0);  // nothing shows before the overlay has its size

    // This frame gives the overlay its size and places the origin. Growth is counted from the next
    // one, which is why other tests expect FramesCrecer + 1 frames until the cover is complete.
    h.Frames(1);
    EXPECT_EQ(Rt("Circulo").anchoredPosition(), c.origen);
    const float d = UI::PantallaCarga::Cubrir(c.origen, {Ancho, Alto});
    for (int k = 1; k < FramesCrecer; ++k) {
      h.Frames(1);
      // The diameter follows the square of the elapsed part: at frame 13 of 27 it is 0.23 of the
      // whole, about 1351 of the 5830 units needed from the corner.
      const float t = static_cast<float>(k) / FramesCrecer;
      ASSERT_NEAR(Diametro(), d * t * t, 0.05f) << "frame " << k;
      ASSERT_FALSE(Cubierto());
    }
    // Once everything is covered the disc can move to the centre and take the smaller diameter for
    // that origin, about 3001, without baring a corner.
    h.Frames(1);  // grown: centred, still covering everything, content in
    EXPECT_TRUE(Cubierto());
    EXPECT_EQ(Rt("Circulo").anchoredPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(Diametro(), UI::PantallaCarga::Cubrir({0, 0}, {Ancho, Alto}));
    // Runs the change to its end; otherwise the next Cambiar would be ignored.
    ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Pasando(); }), -1);
  }
  // From the corner the disc reaches the opposite corner plus 40 units.
  EXPECT_FLOAT_EQ(UI::PantallaCarga::Cubrir({50 - 621.f, 50 - 1344.f}, {Ancho, Alto}),
                  2 * std::hypot(1242.f - 50, 2688.f - 50) + 40);
}

TEST_F(PantallaCargaTest, CoverStaysTheMinimumAfterTheLoadStartedPlusOneFrame) {
  struct Caso {
    const char* nombre;
    double frameDeCarga;  // seconds of the frame the scene is built in
    int framesCubierto;   // frames from the complete cover until Cubriendo turns false
  };
  // 0.9 s of frames, then one more; a 0.2 s load leaves 0.7 s (42 frames) to wait, and one
  // more; a load slower than the minimum is seen done one frame later, then one more.
  for (const Caso& c : {Caso{"fast", Paso, FramesMinimo + 1}, Caso{"0.2 s", 0.2, 42 + 2}, Caso{"slow", 1.5, 3}}) {
    // The time is counted from the start of the load. At 60 frames a second 0.9 s is 54 frames, so
    // a fast load gives 55 with the extra one. A 0.2 s load uses up part of the minimum and leaves
    // 42.
    SCOPED_TRACE(c.nombre);
    h.LoadScene("Main");
    UI::PantallaCarga::Cambiar("Juego");
    ASSERT_EQ(FramesHasta(Cubierto), FramesCrecer + 1);
    // Read at the complete cover, just before the frame that builds the scene, so the minimum is
    // measured from here.
    const double inicio = platform::Time::RealTime();
    // Makes this single frame as long as the load, which imitates a slow scene on the stepped
    // clock.
    h.SetStep(c.frameDeCarga);
    h.Frames(1);
    h.SetStep(Paso);
    EXPECT_EQ(platform::Scenes::Current(), "Juego");
    EXPECT_TRUE(UI::PantallaCarga::Cubriendo());
    // The 1 is the long frame already stepped above.
    const int n = 1 + FramesHasta([] { return !UI::PantallaCarga::Cubriendo(); });
    EXPECT_EQ(n, c.framesCubierto);
    // One frame is taken off because the cover opens one frame after the minimum has passed. For
    // the 0.2 s load: 0.2 + 43 / 60 - 1 / 60 = 0.9. The tiny margin absorbs rounding.
    EXPECT_GE(platform::Time::RealTime() - Paso - inicio, 0.9 - 1e-9);
    EXPECT_TRUE(UI::PantallaCarga::Pasando());  // revealing
    ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Pasando(); }), -1);
  }
}

TEST_F(PantallaCargaTest, RevealFadesShrinksAndDestroysItself) {
  UI::PantallaCarga::Cambiar("Juego");
  ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Cubriendo(); }), -1);
  // The overlay outlives the scene change, so this pointer stays good until the overlay is
  // destroyed at the end of the transition.
  auto* grupo = Parte("Contenido")->GetComponent<platform::CanvasGroup>();
  const float todo = UI::PantallaCarga::Cubrir({0, 0}, {Ancho, Alto});
  for (int k = 1; k <= FramesFundido; ++k) {
    h.Frames(1);
    EXPECT_LT(grupo->alpha(), 1.f);
  }
  EXPECT_EQ(grupo->alpha(), 0);
  // The content fades completely before the disc starts to shrink.
  EXPECT_FLOAT_EQ(Diametro(), todo);
  for (int k = 1; k < FramesEncoger; ++k) {
    h.Frames(1);
    const float t = static_cast<float>(k) / FramesEncoger;
    // The disc loses size quickly at first and slowly at the end: halfway, at frame 12, t * (2 -
    // t) is 0.75 and a quarter of the diameter is left, about 750 units.
    ASSERT_NEAR(Diametro(), todo * (1 - t * (2 - t)), 0.05f) << "frame " << k;  // out-quad to 0
    ASSERT_TRUE(UI::PantallaCarga::Pasando());
  }
  h.Frames(1);
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
  EXPECT_FALSE(UI::PantallaCarga::Cubriendo());
  // The transition already counts as finished, but the object needs this frame to disappear.
  h.Frames(1);
  EXPECT_EQ(Pantalla(), nullptr);
  EXPECT_EQ(platform::Scenes::Current(), "Juego");
  EXPECT_EQ(juegos, 1);
  EXPECT_EQ(platform::Tweens::ActiveCount(), 0);  // the endless animations went with it
}

TEST_F(PantallaCargaTest, SecondChangeDuringAChangeDoesNothing) {
  UI::PantallaCarga::Cambiar("Juego");
  h.Frames(5);
  UI::PantallaCarga::Cambiar("Otra");
  UI::PantallaCarga::Cambiar("Juego");
  // Five frames have passed, so 23 remain: the ignored calls did not start the growth again.
  ASSERT_EQ(FramesHasta(Cubierto), FramesCrecer + 1 - 5);
  // Tried once more in the covered stage, which must ignore it as the growing stage did.
  UI::PantallaCarga::Cambiar("Otra");
  ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Pasando(); }), -1);
  h.Frames(2);
  EXPECT_EQ(platform::Scenes::Current(), "Juego");
  EXPECT_EQ(juegos, 1);
  EXPECT_EQ(otras, 0);
  int pantallas = 0;
  // The comparison adds 1 for each root object of that name, so 0 means that no overlay was left
  // behind.
  for (Object* r : Object::Roots()) pantallas += r->name() == "PantallaCarga";
  EXPECT_EQ(pantallas, 0);
}

TEST_F(PantallaCargaTest, DiscSpriteIsMadeOnceAcrossChanges) {
  const platform::Sprite primero = UI::PantallaCarga::Circulo();
  ASSERT_TRUE(primero);
  EXPECT_EQ(primero.name(), "Circulo");
  EXPECT_EQ(primero.texture().name(), "Circulo");
  EXPECT_EQ(primero.texture().width(), 512);
  EXPECT_EQ(primero.texture().wrap(), platform::WrapMode::Clamp);
  EXPECT_FLOAT_EQ(primero.pixelsPerUnit(), 100);
  const platform::PixelBuffer px = primero.texture().ReadPixels();
  // The samples fit a rim one pixel wide, where the alpha is 254 minus the distance from the
  // centre, held to 0..1. At 253.5 that is 0.5 * 255 = 127.5, cut to 127.
  EXPECT_EQ(px.At(256, 256).a, 255);
  EXPECT_EQ(px.At(0, 0).a, 0);
  EXPECT_EQ(px.At(256, 3).a, 255);  // distance 252.5: inside
  EXPECT_EQ(px.At(256, 2).a, 127);  // distance 253.5: the soft rim, truncated
  EXPECT_EQ(px.At(256, 1).a, 0);    // distance 254.5: outside
  for (const char* escena : {"Juego", "Main", "Juego"}) {
    UI::PantallaCarga::Cambiar(escena);
    h.Frames(1);
    EXPECT_TRUE(Parte("Circulo")->GetComponent<platform::Image>()->sprite() == primero);
    ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Pasando(); }), -1);
    // Lets the finished overlay go, so that the next lookup finds the new one.
    h.Frames(1);
  }
  h.Restart();  // an engine start keeps the disc too
  EXPECT_TRUE(UI::PantallaCarga::Circulo() == primero);
}

TEST_F(PantallaCargaTest, TouchesReachNothingBelowUntilItIsGone) {
  // Shows that the button works before the overlay is there; the later counts build on this 1.
  UiTesting::Tap(UiTesting::ScreenCenter(*UiTesting::FindByPath("Viejo/Boton")));
  EXPECT_EQ(clics, 1);
  UI::PantallaCarga::Cambiar("NoHay");  // fails, so the old scene's button comes back
  h.Frames(3);
  UiTesting::Tap({Ancho / 2.f, Alto / 2.f});
  ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Cubriendo(); }), -1);
  // Cubriendo is already false here, but the overlay is still fading or shrinking and must go on
  // stopping touches.
  UiTesting::Tap({Ancho / 2.f, Alto / 2.f});
  EXPECT_EQ(clics, 1);
  ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Pasando(); }), -1);
  // The overlay still exists when Pasando turns false, so the tap has to wait for this frame.
  h.Frames(1);
  UiTesting::Tap({Ancho / 2.f, Alto / 2.f});
  EXPECT_EQ(clics, 2);
}

TEST_F(PantallaCargaTest, MissingTemplateChangesAtOnceWithoutTransition) {
  platform::Templates::Unregister(UI::PantallaCarga::Plantilla);
  UI::PantallaCarga::Cambiar("Juego");
  EXPECT_TRUE(
      h.Logged(platform::LogLevel::Warning,
               "[Carga] Falta PantallaCarga (Fenlora \xE2\x80\xBA Armar ventanas): cambio sin transici\xC3\xB3n."));
  // Without the template there is no overlay and no state to end: the scene is simply loaded, and
  // it is there after one frame.
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
  EXPECT_EQ(Pantalla(), nullptr);
  h.Frames(1);
  EXPECT_EQ(platform::Scenes::Current(), "Juego");
  EXPECT_FALSE(UI::PantallaCarga::Pasando());
}

TEST_F(PantallaCargaTest, FailedLoadsUncoverEndTheTransitionAndTellTheCaller) {
  struct Caso {
    const char* nombre;
    bool plantilla;
    const char* escena;
    bool cortar;  // another load takes the place of this one once the cover is complete
    const char* error;
  };
  const Caso casos[] = {
      {"unknown scene", true, "NoHay", false,
       "[Carga] No empez\xC3\xB3 la carga de la escena \"NoHay\": la escena no cambia."},
      {"broken off", true, "Juego", true,
       "[Carga] Se cort\xC3\xB3 la carga de la escena \"Juego\": se destapa sin cambiar."},
      {"no template, unknown scene", false, "NoHay", false,
       "[Carga] No empez\xC3\xB3 la carga de la escena \"NoHay\": la escena no cambia."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    h.ClearLog();
    // Nothing in the loop registers the template again, so the case without it has to stand last
    // in the table.
    if (!c.plantilla) platform::Templates::Unregister(UI::PantallaCarga::Plantilla);
    std::vector<std::string> fallos;
    // Starts as true, so the false expected below shows both that the listener ran and that the
    // transition had ended by then.
    bool pasandoAlAvisar = true;
    platform::Subscription sub = UI::PantallaCarga::alFallar.Subscribe([&](const std::string& escena) {
      fallos.push_back(escena);
      pasandoAlAvisar = UI::PantallaCarga::Pasando();
    });
    UI::PantallaCarga::Cambiar(c.escena);
    if (c.plantilla) {
      ASSERT_EQ(FramesHasta(Cubierto), FramesCrecer + 1);
      // Done while the load of "Juego" is pending under the complete cover, so that load is cut
      // off and its scene is not built.
      if (c.cortar) platform::Scenes::Load("Otra");
      // Uncovering starts at once, without the minimum.
      EXPECT_EQ(FramesHasta([] { return !UI::PantallaCarga::Cubriendo(); }), 1);
      // The caller is not told when uncovering starts but when the transition is over, so a
      // listener may start another change.
      EXPECT_TRUE(fallos.empty());
      EXPECT_NE(FramesHasta([] { return !UI::PantallaCarga::Pasando(); }), -1);
    }
    EXPECT_TRUE(h.Logged(platform::LogLevel::Error, c.error));
    // One notice with the name of the requested scene. Without the template no frame has run since
    // Cambiar, so that notice comes from inside the call.
    EXPECT_EQ(fallos, std::vector<std::string>{c.escena});
    EXPECT_FALSE(pasandoAlAvisar);
    h.Frames(1);
    EXPECT_EQ(Pantalla(), nullptr);
    EXPECT_EQ(juegos, 0);
  }
}

// ---- what the cover shows ----

TEST_F(PantallaCargaTest, DrawingStarsAndDottedCaption) {
  Testing::EscribirWav(dir / "carga" / "audio" / "carga.wav", 48000, 24000);
  Testing::EscribirTexto(dir / "carga" / "index.json", R"({"version": 1,
    "clips": {"PantallaCarga/sonido-carga": {"file": "audio/carga.wav"}}})");
  ASSERT_TRUE(platform::Resources::Mount((dir / "carga").string()));
  // The star made in code stands in for the pack's, through a template of this test.
  platform::PixelBuffer blanco{8, 8, std::vector<platform::Color32>(64, platform::Color32{255, 255, 255, 255})};
  const platform::Sprite estrella = platform::Sprite::FromTexture(platform::Texture::Create(blanco), "estrella");
  const platform::Sprite dibujo = platform::Sprite::FromTexture(platform::Texture::Create(blanco), "dibujo");
  // The lambda holds its own copy of the star sprite, so the template does not depend on this
  // function's variable.
  platform::Templates::Register(std::string(UI::PantallaCarga::Plantilla), [estrella](Object* padre) {
    Object* o = ArmarPlantillaCarga(padre, {});
    o->GetComponent<UI::PantallaCarga>()->estrellita = estrella;
    // 5 s are 300 frames. The caption and hop checks below take 134, so the cover stays up while
    // they run; the usual 0.9 s would be over too soon.
    o->GetComponent<UI::PantallaCarga>()->minimo = 5;  // time to watch the animations
    return o;
  });
  platform::Device::SetLanguage("es");
  UI::PantallaCarga::Cambiar("Juego", dibujo);
  // The content is built at once but stays inactive and transparent while the disc is still
  // growing.
  EXPECT_FALSE(Parte("Contenido")->activeSelf());
  EXPECT_EQ(Rt("Contenido").sizeDelta(), Vec2(900, 700));
  EXPECT_EQ(Parte("Contenido")->GetComponent<platform::CanvasGroup>()->alpha(), 0);
  EXPECT_FALSE(Parte("Contenido")->GetComponent<platform::CanvasGroup>()->blocksRaycasts());

  const Vec2 donde[4] = {{-250, 160}, {260, 120}, {-200, -60}, {230, -40}};
  const std::vector<Object*>& hijos = Parte("Contenido")->children();
  // Four stars, the drawing and the caption. The stars come first, so they are drawn behind the
  // other two.
  ASSERT_EQ(hijos.size(), 6u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(hijos[i]->name(), "Estrellita");
    auto* img = hijos[i]->GetComponent<platform::Image>();
    EXPECT_EQ(img->color(), (platform::Color{1, 200 / 255.f, 69 / 255.f, 1}));
    EXPECT_TRUE(img->preserveAspect());
    EXPECT_FALSE(img->raycastTarget());
    const platform::RectTransform& rt = platform::EnsureRectTransform(*hijos[i]);
    EXPECT_EQ(rt.anchoredPosition(), donde[i]);
    // The sizes alternate: 70 units for the first and third star, 54 for the second and fourth.
    EXPECT_EQ(rt.sizeDelta(), i % 2 ? Vec2(54, 54) : Vec2(70, 70));
  }
  platform::RectTransform& rtDibujo = Rt("Contenido/Dibujo");
  EXPECT_EQ(rtDibujo.sizeDelta(), Vec2(380, 320));
  EXPECT_EQ(rtDibujo.pivot(), Vec2(0.5f, 0));
  EXPECT_EQ(rtDibujo.anchoredPosition(), Vec2(0, -90));
  EXPECT_TRUE(Parte("Contenido/Dibujo")->GetComponent<platform::Image>()->sprite() == dibujo);
  auto* texto = Parte("Contenido/Texto")->GetComponent<platform::Text>();
  EXPECT_EQ(texto->text(), "Cargando");
  EXPECT_EQ(texto->fontSize(), 72);
  EXPECT_EQ(texto->color(), (platform::Color{84 / 255.f, 10 / 255.f, 70 / 255.f, 1}));
  EXPECT_EQ(texto->alignment(), platform::TextAlignment::Center());
  EXPECT_FALSE(texto->wrap());
  EXPECT_EQ(Rt("Contenido/Texto").sizeDelta(), Vec2(800, 110));
  EXPECT_EQ(Rt("Contenido/Texto").anchoredPosition(), Vec2(0, -190));

  // Counted beforehand so that the difference shows the loading sound alone, whatever else is
  // playing.
  const int voces = platform::Audio::AliveVoices();
  ASSERT_EQ(FramesHasta(Cubierto), FramesCrecer + 1);
  EXPECT_EQ(platform::Audio::AliveVoices(), voces + 1);  // the loading sound, once
  EXPECT_EQ(hijos[0]->transform().localScale().x, 0.4f);
  // The caption gains a point every 0.3 s: 1, 2, 3, none, 1 (read just after each step).
  const char* esperados[] = {"Cargando.", "Cargando..", "Cargando...", "Cargando", "Cargando."};
  for (const char* e : esperados) {
    // 19 frames are about 0.317 s, slightly more than one caption step. After five rounds the
    // clock is at 1.58 s, still between the fifth step at 1.5 and the sixth at 1.8, so the drift
    // skips no text.
    h.Frames(19);
    EXPECT_EQ(texto->text(), e);
  }
  // The drawing hops: up to -30 and back to -90 within each 0.64 s.
  float masAlto = -90;
  // 39 frames are 0.65 s, a little over one hop of 0.64 s, so the highest point falls inside
  // wherever the hop stood at the start. The margin of 1 unit is there because the position is
  // read once a frame and may miss the very top.
  for (int k = 0; k < 39; ++k) {
    h.Frames(1);
    masAlto = std::max(masAlto, rtDibujo.anchoredPosition().y);
  }
  EXPECT_NEAR(masAlto, -30, 1.f);
  EXPECT_EQ(Parte("Contenido")->GetComponent<platform::CanvasGroup>()->alpha(), 1);
}

TEST_F(PantallaCargaTest, DrawingFallsBackToTheRecordAndIsHiddenWithoutOne) {
  UI::PantallaCarga::Cambiar("Juego");  // the record of this test has no drawing
  EXPECT_FALSE(Parte("Contenido/Dibujo")->GetComponent<platform::Image>()->enabled());
  EXPECT_NE(Parte("Contenido/Texto"), nullptr);
  EXPECT_EQ(Parte("Contenido")->childCount(), 2);  // no star sprite in this pack: no stars
  EXPECT_EQ(Parte("Contenido/Texto")->GetComponent<platform::Text>()->text(), "Loading");
  ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Pasando(); }), -1);
  h.Frames(1);

  ASSERT_TRUE(std::filesystem::exists(Testing::PaqueteDelRepo() / "index.json"));
  // The packs and the app's record both start over, so the drawing expected below comes from the
  // newly mounted pack.
  platform::Resources::Reset();
  FichaApp::Reiniciar();
  ASSERT_TRUE(platform::Resources::Mount(Testing::PaqueteDelRepo().string()));
  platform::Device::SetLanguage("pt");
  // No drawing is passed, so the one in the record is used.
  UI::PantallaCarga::Cambiar("Main");
  auto* dibujo = Parte("Contenido/Dibujo")->GetComponent<platform::Image>();
  EXPECT_TRUE(dibujo->enabled());
  EXPECT_TRUE(dibujo->sprite() == FichaApp::Actual().DibujoCarga());
  EXPECT_EQ(Parte("Contenido")->childCount(), 6);  // the pack's star
  EXPECT_EQ(Parte("Contenido/Texto")->GetComponent<platform::Text>()->text(), "Carregando");
}

TEST_F(PantallaCargaTest, OverlayAndDollLayoutsForTallAndShortScreens) {
  ASSERT_TRUE(platform::Resources::Mount(Testing::PaqueteDelRepo().string()));
  InstalarCarga({.muneco = true});
  struct Caso {
    int ancho, alto;
    Vec2 referencia;
    Vec2 lienzo;  // overlay size, canvas units
    bool grande;
  };
  // The canvas scale is the smaller of the two ratios of screen to reference, so the overlay is at
  // least as large as the reference both ways. For 1080 x 1920 they are 0.87 and 0.714, and 1080 /
  // 0.714 gives 1512 units of width. The large layout needs an overlay at least 1800 units high,
  // which the 1080 high landscape screen misses with 1512.
  const Caso casos[] = {
      {1080, 1920, {1242, 2688}, {1512, 2688}, true},   // portrait phone
      {1920, 1080, {2688, 1242}, {2688, 1512}, false},  // landscape phone
      {2688, 1800, {2688, 1242}, {2688, 1800}, true},   // exactly 1800 high
      {2688, 1799, {2688, 1242}, {2688, 1799}, false},
      {1000, 1000, {2688, 1242}, {2688, 2688}, true},  // square counts as wide
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.ancho) + " x " + std::to_string(c.alto));
    platform::Device::SetScreenSize(c.ancho, c.alto);
    h.LoadScene("Main");
    UI::PantallaCarga::Cambiar("Juego");
    Object* p = Pantalla();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetComponent<platform::Canvas>()->sortOrder(), 1000);
    EXPECT_EQ(p->GetComponent<platform::CanvasScaler>()->referenceResolution, c.referencia);
    EXPECT_NE(p->GetComponent<platform::GraphicRaycaster>(), nullptr);
    ASSERT_EQ(FramesHasta(Cubierto), FramesCrecer + 1);
    // Read after frames have run, because the overlay has no size until its first layout.
    const Vec2 tam = platform::EnsureRectTransform(*p).rect().size();
    EXPECT_NEAR(tam.x, c.lienzo.x, 0.5f);
    EXPECT_NEAR(tam.y, c.lienzo.y, 0.5f);
    EXPECT_EQ(Rt("Contenido").rect().size(), tam);  // the doll's content spans the overlay

    const float s = c.grande ? 1.15f : 0.85f, letra = c.grande ? 112.f : 96.f;
    platform::RectTransform& muneco = Rt("Contenido/Muneco");
    EXPECT_EQ(muneco.anchorMin(), Vec2(0.5f, c.grande ? 0.55f : 0.57f));
    EXPECT_EQ(muneco.pivot(), Vec2(0.5f, 0));
    EXPECT_EQ(muneco.sizeDelta(), Vec2(575, 789));
    EXPECT_FLOAT_EQ(muneco.localScale().x, s);
    // The pivot is at the feet, so the doll is lowered by half its scaled height to centre it on
    // the anchor: 0.5 * 1.15 * 789 is about 454 units in the large layout.
    EXPECT_FLOAT_EQ(muneco.anchoredPosition().y, -0.5f * s * 789);
    platform::RectTransform& rtBrazo = Rt("Contenido/Muneco/Brazo");
    EXPECT_EQ(Parte("Contenido/Muneco")->child(0)->name(), "Brazo");  // under the body
    EXPECT_EQ(rtBrazo.anchoredPosition(), Vec2(141, -489));
    // The arm turns about a point 141 of 147 units across and 167 of 178 down. Pivots count from
    // the bottom, hence 1 - 167 / 178, about 0.06.
    EXPECT_NEAR(rtBrazo.pivot().x, 141.f / 147, 1e-6f);
    EXPECT_NEAR(rtBrazo.pivot().y, 1 - 167.f / 178, 1e-6f);
    EXPECT_EQ(rtBrazo.localEulerAngles().z, 14);
    EXPECT_EQ(Rt("Contenido/Muneco/Cuerpo").anchoredPosition(), Vec2(64, 0));
    EXPECT_EQ(Rt("Contenido/Muneco/Cuerpo").sizeDelta(), Vec2(511, 789));

    auto* texto = Parte("Contenido/Texto")->GetComponent<platform::Text>();
    EXPECT_EQ(texto->fontSize(), letra);
    EXPECT_EQ(texto->alignment(), platform::TextAlignment::Bottom());
    EXPECT_EQ(Rt("Contenido/Texto").anchorMin(), Vec2(0.5f, c.grande ? 0.13f : 0.11f));
    EXPECT_EQ(Rt("Contenido/Texto").sizeDelta(), Vec2(1100, 150));
    // The box is wider than the caption needs, so this is the natural width of the text in one
    // line; the points are placed from its right end.
    const float w = texto->GetPreferredValues({2000, 300}).x;
    EXPECT_GT(w, 100);
    const std::vector<Object*>& puntos = Parte("Contenido/Texto")->children();
    ASSERT_EQ(puntos.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      auto* punto = puntos[static_cast<std::size_t>(i)]->GetComponent<platform::Text>();
      EXPECT_EQ(punto->text(), ".");
      EXPECT_EQ(punto->fontSize(), letra);
      EXPECT_FLOAT_EQ(punto->color().a, 0.35f);
      // The caption is centred, so it ends at w / 2. Each point stands 0.32 of the font size after
      // the one before: at size 112 the offsets are 0, 35.84 and 71.68.
      EXPECT_FLOAT_EQ(punto->rectTransform().anchoredPosition().x, w / 2 + letra * i * 0.32f);
      EXPECT_EQ(punto->rectTransform().pivot(), Vec2(0, 0));
    }
    // The first point hops 26 units in 0.18 s while the third still waits 0.4 s.
    h.Frames(11);
    EXPECT_NEAR(puntos[0]->GetComponent<platform::Text>()->rectTransform().anchoredPosition().y, 26, 0.5f);
    EXPECT_EQ(puntos[2]->GetComponent<platform::Text>()->rectTransform().anchoredPosition().y, 0);
    ASSERT_NE(FramesHasta([] { return !UI::PantallaCarga::Pasando(); }), -1);
  }
}

}  // namespace
}  // namespace Fenlora
