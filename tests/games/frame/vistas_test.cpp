// The frame's life: its canvas and music, views and their changes, delayed actions, routines and
// loops of a view, art and sounds by name, view data, and the game area on several screens.
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "shell/core/musica_del_menu.h"
#include "shell/core/musica_global.h"
#include "shell/ui/safe_area_fitter.h"
#include "tests/games/frame/maqueta_test_support.h"

namespace Fenlora::Juegos::Testing {
namespace {

using platform::Object;
using platform::RectTransform;

// Counts the log entries whose level and whole text both match, so a longer message that merely
// contains the text is not counted. Unlike a yes or no answer, the number lets a caller tell one
// warning from a repeated one.
int Lineas(const platform::Testing::Harness& h, platform::LogLevel nivel, std::string_view texto) {
  int n = 0;
  for (const auto& l : h.Log())
    if (l.level == nivel && l.text == texto) ++n;
  return n;
}

TEST_F(MaquetaTest, CanvasHasItsThreeLayersAndTheFirstViewInTheSafeArea) {
  bool construida = false;
  // The builder has to be in place before Empezar, because the first view is built during that
  // call: construida is already true when it returns. The lambdas hold the test's locals by
  // reference, so those must outlive the game's use of them.
  definir = [&](JuegoDePrueba& j) { j.Vistas["inicio"] = [&](const Datos&) { construida = true; }; };
  JuegoDePrueba& j = Empezar();
  EXPECT_TRUE(construida);
  Object* ui = platform::UiTesting::FindByPath("UI");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->parent(), nullptr);
  EXPECT_EQ(ui->layer(), platform::UiLayer);
  // The three children are checked by index and not just by presence: the background comes first,
  // the effects last, and the view's safe area sits between them.
  ASSERT_EQ(ui->childCount(), 3);
  EXPECT_EQ(ui->child(0)->name(), "Fondo");
  EXPECT_EQ(ui->child(1)->name(), "ZonaSegura");
  EXPECT_EQ(ui->child(2)->name(), "Efectos");
  auto* fondo = ui->child(0)->GetComponent<platform::Image>();
  ASSERT_NE(fondo, nullptr);
  EXPECT_EQ(fondo->color(), JuegoMaqueta::ColorFondo);
  // If the background took touches, it would be the top hit wherever a view is empty, and the
  // raycast after a view change further down expects no hit at all there.
  EXPECT_FALSE(fondo->raycastTarget());
  EXPECT_NE(ui->child(1)->GetComponent<UI::SafeAreaFitter>(), nullptr);
  EXPECT_NE(ui->GetComponent<platform::GraphicRaycaster>(), nullptr);
  ASSERT_NE(j.Raiz(), nullptr);
  EXPECT_NEAR(j.Raiz()->rect().width, 1242, 0.01);
  EXPECT_NEAR(j.AltoLienzo(), 2688, 0.01);
  EXPECT_EQ(j.VistaActual(), "inicio");
  ASSERT_NE(j.Escena(), nullptr);
  EXPECT_EQ(j.Escena()->object().Path(), "UI/ZonaSegura/Vista");
  // The one-shot source waits silent on the game's object.
  auto fuentes = j.object().GetComponents<platform::AudioSource>();
  ASSERT_FALSE(fuentes.empty());
  EXPECT_FALSE(fuentes.front()->isPlaying());
}

TEST_F(MaquetaTest, OwnMusicLoopsAtItsVolumeOtherwiseTheMenuSongGoesOn) {
  // The first case offers both kinds of music at once: the game's own clip wins and no
  // MusicaDelMenu component is added. That component is expected just when there is no own clip
  // and the menu's music is available.
  struct Caso {
    const char* nombre;
    bool propia, delMain, carrier;
  };
  for (const Caso& c : {Caso{"own music", true, true, false}, Caso{"menu song", false, true, true},
                        Caso{"silent", false, false, false}}) {
    SCOPED_TRACE(c.nombre);
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    // A null clip is how a game says it has no music of its own; FuenteMusica then returns null,
    // which is why the checks on the source are guarded below.
    musica = c.propia ? ClipDe("musica", 2) : nullptr;
    musicaDelMain = c.delMain;
    JuegoDePrueba& j = Empezar();
    platform::AudioSource* m = j.FuenteMusica();
    EXPECT_EQ(m != nullptr, c.propia);
    if (m) {
      EXPECT_TRUE(m->loop());
      EXPECT_FLOAT_EQ(m->volume(), 0.45f);
      EXPECT_TRUE(m->isPlaying());
      EXPECT_EQ(MusicaGlobal::Registradas(), 1);
    }
    EXPECT_EQ(j.GetComponent<Main::MusicaDelMenu>() != nullptr, c.carrier);
  }
}

TEST_F(MaquetaTest, DelayedActionOfViewANeverRunsAfterAChangeToB) {
  int corridas = 0, pasos = 0;
  definir = [&](JuegoDePrueba& j) {
    j.Vistas["inicio"] = [&](const Datos&) {
      j.Despues(2, [&] { ++corridas; });
      // The counter is a parameter and not a capture. The lambda object is a temporary that dies
      // at the end of this statement, while the coroutine goes on; a capture would dangle, but the
      // reference parameter is kept in the coroutine's frame and pasos lives as long as the test.
      j.Correr([](int& n) -> platform::Routine {
        for (;;) {
          ++n;
          co_await platform::NextFrame{};
        }
      }(pasos));
    };
    j.Vistas["b"] = [](const Datos&) {};
  };
  JuegoDePrueba& j = Empezar();
  h.Advance(1);
  j.Ir("b");
  // Taken right after the change, so a single further step of the old view's routine would show.
  // The 2 s that follow bring the total to 3 s, well past the moment when the delayed action was
  // due.
  int pasosAlCambiar = pasos;
  h.Advance(2);
  EXPECT_EQ(corridas, 0);
  EXPECT_EQ(pasos, pasosAlCambiar);
  // Staying in the view, the same action runs once after its 2 s.
  j.Ir("inicio");
  // 1.9 s and then 0.2 s bracket the 2 s delay: nothing may have run at 1.9, and exactly one run
  // is expected at 2.1. The later 3 s would reveal an action that repeats.
  h.Advance(1.9);
  EXPECT_EQ(corridas, 0);
  h.Advance(0.2);
  EXPECT_EQ(corridas, 1);
  h.Advance(3);
  EXPECT_EQ(corridas, 1);
}

TEST_F(MaquetaTest, MissingViewLogsTheErrorAndLeavesAnEmptyView) {
  definir = [](JuegoDePrueba& j) {
    j.Vistas["inicio"] = [&j](const Datos&) { j.Pieza(j.Juego(), "Sol", 100, 100, 50, 50); };
  };
  JuegoDePrueba& j = Empezar();
  // A Ref can still be asked whether its object is alive after the object is destroyed; a plain
  // pointer to the old root would dangle at that point.
  platform::Ref<Object> vieja = &j.Escena()->object();
  // The change goes through even though the name is unknown: the old root is destroyed, "nada"
  // becomes the current view and an empty root takes its place, so code that uses Escena
  // afterwards still finds one.
  j.Ir("nada");
  EXPECT_TRUE(h.Logged(platform::LogLevel::Error, "[JuegoDePrueba] No existe la vista nada."));
  EXPECT_EQ(j.VistaActual(), "nada");
  EXPECT_FALSE(vieja.isAlive());
  ASSERT_NE(j.Escena(), nullptr);
  EXPECT_EQ(j.Escena()->object().childCount(), 0);
  h.Frames(1);
  Object* zona = platform::UiTesting::FindByPath("UI/ZonaSegura");
  // Counting the children shows that the old root has really left the safe area and that the new
  // one is not just added beside it.
  ASSERT_EQ(zona->childCount(), 1);
  EXPECT_EQ(zona->child(0), &j.Escena()->object());
}

TEST_F(MaquetaTest, LoopOfViewAIsSilentAfterTheChangeAndItsSourceIsReusedInB) {
  definir = [](JuegoDePrueba& j) {
    j.Vistas["inicio"] = [&j](const Datos&) { j.Bucle("Agua", true); };
    j.Vistas["b"] = [&j](const Datos&) { j.Bucle("Agua", true, 0.5f); };
  };
  JuegoDePrueba& j = Empezar();
  platform::AudioSource* agua = j.FuenteDeBucle("Agua");
  ASSERT_NE(agua, nullptr);
  EXPECT_TRUE(agua->isPlaying());
  EXPECT_FLOAT_EQ(agua->volume(), 0.8f);
  // The baseline for the reuse checks: neither the second view's loop nor the calls that change
  // nothing may add an audio source to the game's object.
  const auto fuentes = j.object().GetComponents<platform::AudioSource>().size();
  // A view can be registered after the start, since the name is looked up when Ir is called. This
  // one starts no loop, so the silence that follows comes from the change of view alone.
  j.Vistas["c"] = [](const Datos&) {};
  j.Ir("c");
  EXPECT_FALSE(agua->isPlaying());
  h.Frames(2);
  j.Ir("b");
  EXPECT_EQ(j.FuenteDeBucle("Agua"), agua);
  EXPECT_TRUE(agua->isPlaying());
  // The volume is applied again on a reused source: the loop started at the default 0.8 in the
  // first view and plays at 0.5 here.
  EXPECT_FLOAT_EQ(agua->volume(), 0.5f);
  EXPECT_EQ(j.object().GetComponents<platform::AudioSource>().size(), fuentes);
  // Off stops it; off again, or a loop never made, changes nothing.
  j.Bucle("Agua", false);
  EXPECT_FALSE(agua->isPlaying());
  j.Bucle("Nunca", false);
  j.Bucle("sin-clip", true);
  EXPECT_EQ(j.object().GetComponents<platform::AudioSource>().size(), fuentes);
}

TEST_F(MaquetaTest, ArtAndSoundNamesIgnoreCaseWhileLoopNamesDoNot) {
  JuegoDePrueba& j = Empezar();
  EXPECT_TRUE(j.Arte("sol"));
  EXPECT_EQ(j.Arte("SOL"), j.Arte("Sol"));
  EXPECT_EQ(j.TamArte("sOl", {1, 1}), (platform::Vec2{200, 100}));
  // There is no art called Luna, so the size given by the caller comes back. The fallbacks in
  // these calls differ from the real sizes, so a failed lookup cannot pass for a found one.
  EXPECT_EQ(j.TamArte("Luna", {7, 8}), (platform::Vec2{7, 8}));
  // Of two entries with one name (whatever the case) the later wins.
  EXPECT_EQ(j.TamArte("doble", {0, 0}), (platform::Vec2{20, 30}));
  ASSERT_NE(j.Clip("eco"), nullptr);
  // Both entries answer to the same name, so the clip's own name is what tells which of them was
  // kept.
  EXPECT_EQ(j.Clip("eco")->name(), "eco-2");
  EXPECT_NE(j.Clip("pop"), nullptr);
  EXPECT_EQ(j.Clip("POP"), j.Clip("Pop"));
  // A name without a clip, and a name past the shorter list, are not indexed.
  EXPECT_EQ(j.Clip("sin-clip"), nullptr);
  EXPECT_EQ(j.Clip("Sobra"), nullptr);
  // Relies on the one-shot source being the first AudioSource on the game's object; loops add
  // theirs after it.
  platform::AudioSource* unaVez = j.object().GetComponents<platform::AudioSource>().front();
  j.Sonar("pOp");
  EXPECT_TRUE(unaVez->isPlaying());
  const auto antes = j.object().GetComponents<platform::AudioSource>().size();
  j.Bucle("pop", true);
  j.Bucle("Pop", true);
  // "pop" and "Pop" find the same clip, yet they are two loops with a source each, because loops
  // are kept under the exact text of the name. Asking again for "Pop" reuses its source, so the
  // count stays at two more.
  EXPECT_EQ(j.object().GetComponents<platform::AudioSource>().size(), antes + 2);
  j.Bucle("Pop", true);
  EXPECT_EQ(j.object().GetComponents<platform::AudioSource>().size(), antes + 2);
}

TEST_F(MaquetaTest, MissingArtWarnsOncePerName) {
  JuegoDePrueba& j = Empezar();
  // Messages from the start are dropped, so the final size of 1 covers these lookups alone. It
  // proves that the other spelling "LUNA" shares the warning already given, and that an empty name
  // fails without any message.
  h.ClearLog();
  EXPECT_FALSE(j.Arte("Luna"));
  EXPECT_FALSE(j.Arte("Luna"));
  EXPECT_FALSE(j.Arte("LUNA"));
  EXPECT_FALSE(j.Arte(""));
  EXPECT_EQ(Lineas(h, platform::LogLevel::Warning, "[JuegoDePrueba] Falta el arte Luna."), 1);
  EXPECT_EQ(h.Log().size(), 1u);
}

// D and Dato through the test game, whose static helpers are open.
template <typename... A>
concept SeArma = requires(A&&... a) {
  JuegoDePrueba::D(std::forward<A>(a)...);
};
// These checks run at compile time. D has to refuse bad keys in its signature, since a failure
// inside its body would not turn the concept false.
static_assert(SeArma<const char*, int, std::string, bool>);
static_assert(SeArma<const char*, int, const char*>);  // a trailing key is fine
static_assert(!SeArma<int, int>);                      // keys must be texts
// Keys stand at the first, third and fifth places and so on. Here the double falls on the third
// place, so it is refused as a key although it would be fine as a value.
static_assert(!SeArma<const char*, int, double, int>);
// A null literal converts to a text pointer, so it needs its own refusal to keep it from being
// taken as a key.
static_assert(!SeArma<std::nullptr_t, int>);

TEST(DatosDeVista, DBuildsAndDatoReadsWhatWasStored) {
  enum class Sabor { Fresa, Menta };
  platform::Ref<Object> objeto;
  // Arguments are read in pairs of key and value, and a repeated key overwrites: ten pairs with
  // "a" twice leave nine entries, and "a" holds 2. A stored nullptr still counts as an entry,
  // unlike the trailing key.
  Datos d = JuegoDePrueba::D("a", 1, "a", 2, "texto", "hola", "vista", std::string_view("b"), "si", true, "f", 0.5,
                             "largo", 7L, "sabor", Sabor::Menta, "nada", nullptr, "ref", objeto, "colgada");
  EXPECT_EQ(d.Cantidad(), 9u);  // "a" once, the trailing key ignored
  EXPECT_FALSE(d.Tiene("colgada"));
  EXPECT_TRUE(d.EsNada("nada"));
  // The last argument does two jobs: it is the default and its type says what to read. When the
  // stored kind does not fit that type, the default comes back instead of a conversion or an
  // error.
  EXPECT_EQ(JuegoDePrueba::Dato(d, "a", 0), 2);
  EXPECT_EQ(JuegoDePrueba::Dato(d, "a", 0L), 2L);  // any whole number type finds an integer
  EXPECT_EQ(JuegoDePrueba::Dato(d, "largo", 0), 7);
  EXPECT_EQ(JuegoDePrueba::Dato(d, "texto", "x"), "hola");  // a text stored as a literal
  EXPECT_EQ(JuegoDePrueba::Dato(d, "vista", std::string("x")), "b");
  EXPECT_EQ(JuegoDePrueba::Dato(d, "si", false), true);
  EXPECT_FLOAT_EQ(JuegoDePrueba::Dato(d, "f", 0.f), 0.5f);
  EXPECT_EQ(JuegoDePrueba::Dato(d, "sabor", Sabor::Fresa), Sabor::Menta);
  EXPECT_EQ(JuegoDePrueba::Dato(d, "ref", platform::Ref<Object>()), objeto);
  struct Caso {
    const char* clave;
    bool esperado;
  };
  // Booleans asked of other types, missing keys and a stored none give the default.
  for (const Caso& c :
       {Caso{"a", false}, Caso{"texto", false}, Caso{"nada", false}, Caso{"falta", false}, Caso{"si", true}}) {
    SCOPED_TRACE(c.clave);
    EXPECT_EQ(JuegoDePrueba::Dato(d, c.clave, false), c.esperado);
  }
  EXPECT_EQ(JuegoDePrueba::Dato(d, "si", 5), 5);       // a boolean is not an integer
  EXPECT_EQ(JuegoDePrueba::Dato(d, "a", "x"), "x");    // nor an integer a text
  EXPECT_EQ(JuegoDePrueba::Dato(nullptr, "a", 9), 9);  // no dictionary at all
  EXPECT_EQ(JuegoDePrueba::Dato(nullptr, "a", "y"), "y");
  EXPECT_EQ(JuegoDePrueba::D().Cantidad(), 0u);
}

TEST_F(MaquetaTest, ViewDataReachesTheBuilderAndNoDataIsAnEmptyDictionary) {
  std::string visto;
  // Starts at a value the builder would not produce, so the 0 checked later can only have been
  // written by a builder that ran and received an empty dictionary.
  std::size_t cantidad = 99;
  definir = [&](JuegoDePrueba& j) {
    j.Vistas["inicio"] = [&](const Datos& d) { cantidad = d.Cantidad(); };
    j.Vistas["b"] = [&](const Datos& d) { visto = JuegoDePrueba::Dato(d, "color", "?"); };
  };
  JuegoDePrueba& j = Empezar();
  EXPECT_EQ(cantidad, 0u);
  j.Ir("b", JuegoDePrueba::D("color", "azul"));
  EXPECT_EQ(visto, "azul");
}

// ---- the mends of a view change ----

TEST_F(MaquetaTest, EndCallbacksOfTheOldRootRunAndWhatTheyScheduleDoesNotSurvive) {
  bool completada = false;
  int corridas = 0;
  definir = [&](JuegoDePrueba& j) {
    j.Vistas["inicio"] = [&](const Datos&) {
      // The tween lasts 5 s and just two frames pass before the change, so it cannot end by
      // itself: the callback runs because leaving the view completes it.
      platform::Tweens::Scale(j.Escena()->object().transform(), 1.f, 5.f).SetRealTime().OnComplete([&] {
        completada = true;
        j.Despues(0.1f, [&] { ++corridas; });
        j.Bucle("Agua", true);
      });
    };
    j.Vistas["b"] = [](const Datos&) {};
  };
  JuegoDePrueba& j = Empezar();
  h.Frames(2);
  // The order inside the change matters here. The old root's tweens are completed first, and their
  // callbacks may still schedule actions and start loops; those have to be cleared after that, or
  // they would leak into view b.
  j.Ir("b");
  EXPECT_TRUE(completada);
  h.Advance(1);
  EXPECT_EQ(corridas, 0);
  platform::AudioSource* agua = j.FuenteDeBucle("Agua");
  // The source exists, which proves that the callback did start the loop; its silence is therefore
  // the work of the change.
  ASSERT_NE(agua, nullptr);
  EXPECT_FALSE(agua->isPlaying());
}

// A piece of the old view that schedules an action while it is switched off.
class AlApagar : public platform::Component {
 public:
  std::function<void()> accion;

 protected:
  void OnDisable() override {
    // Calling an empty std::function throws, and the component exists for a moment before its
    // action is assigned.
    if (accion) accion();
  }
};

TEST_F(MaquetaTest, WhatTheOldViewSchedulesWhileSwitchedOffDoesNotSurvive) {
  int corridas = 0;
  definir = [&](JuegoDePrueba& j) {
    j.Vistas["inicio"] = [&](const Datos&) {
      auto* pieza = j.Escena()->object().AddComponent<AlApagar>();
      // OnDisable fires in the middle of the change, later than a plain clearing at its start
      // would reach. With a delay of 0.1 s, an action that slipped through would run well within
      // the second that follows.
      pieza->accion = [&] { j.Despues(0.1f, [&] { ++corridas; }); };
    };
    j.Vistas["b"] = [](const Datos&) {};
  };
  JuegoDePrueba& j = Empezar();
  h.Frames(2);
  j.Ir("b");
  h.Advance(1);
  EXPECT_EQ(corridas, 0);
}

TEST_F(MaquetaTest, IrFromABuilderOrAnEndCallbackRunsAfterTheCurrentChange) {
  std::vector<std::string> construidas;
  definir = [&](JuegoDePrueba& j) {
    j.Vistas["inicio"] = [&](const Datos&) {
      construidas.push_back("inicio");
      platform::Tweens::Scale(j.Escena()->object().transform(), 1.f, 5.f).SetRealTime().OnComplete([&] { j.Ir("c"); });
    };
    j.Vistas["a"] = [&](const Datos&) {
      construidas.push_back("a");
      // Ir called from a builder is put off, so the rest of this builder still works on view a:
      // the delayed action and the piece below belong to a and go away with it.
      j.Ir("b");
      j.Despues(0.1f, [&] { construidas.push_back("tarde"); });  // still view a's: cleared by b
      j.Pieza(j.Escena(), "Sol", 10, 10, 10, 10)->object().SetName("DeA");
    };
    j.Vistas["b"] = [&](const Datos&) {
      construidas.push_back("b");
      j.Pieza(j.Escena(), "Sol", 10, 10, 10, 10)->object().SetName("DeB");
    };
    j.Vistas["c"] = [&](const Datos&) { construidas.push_back("c"); };
    // The request for "c" is made while "x" is still on its way in. "x" is built in full first and
    // "c" after it, and both are done by the time the outer Ir returns.
    j.Vistas["x"] = [&](const Datos&) { construidas.push_back("x"); };
  };
  JuegoDePrueba& j = Empezar();
  // Leaving "inicio" completes its root's tween, whose callback asks for "c": it follows "x".
  j.Ir("x");
  EXPECT_EQ(construidas, (std::vector<std::string>{"inicio", "x", "c"}));
  EXPECT_EQ(j.VistaActual(), "c");
  // "a" asks for "b" while it is being built: "b" follows once "a" is done.
  j.Ir("a");
  EXPECT_EQ(construidas, (std::vector<std::string>{"inicio", "x", "c", "a", "b"}));
  EXPECT_EQ(j.VistaActual(), "b");
  EXPECT_NE(EnVista("DeB"), nullptr);
  EXPECT_EQ(EnVista("DeA"), nullptr);
  h.Advance(0.5);
  EXPECT_EQ(construidas.back(), "b");
}

TEST_F(MaquetaTest, IrFromADelayedActionWorksAndTheNewViewKeepsItsOwn) {
  int deB = 0;
  definir = [&](JuegoDePrueba& j) {
    // The change happens from inside a delayed action, so the old view's actions are cleared while
    // one of them is still running. The action that b schedules during that same change must not
    // be swept away with them.
    j.Vistas["inicio"] = [&](const Datos&) { j.Despues(0.5f, [&] { j.Ir("b"); }); };
    j.Vistas["b"] = [&](const Datos&) { j.Despues(0.5f, [&] { ++deB; }); };
  };
  JuegoDePrueba& j = Empezar();
  h.Advance(0.6);
  EXPECT_EQ(j.VistaActual(), "b");
  h.Advance(0.6);
  EXPECT_EQ(deB, 1);
}

TEST_F(MaquetaTest, TheOldViewStopsTakingTouchesAtOnce) {
  int toques = 0;
  definir = [&](JuegoDePrueba& j) {
    j.Vistas["inicio"] = [&](const Datos&) { j.Boton(j.Juego(), "Sol", 591, 1064, 1000, 1000, [&] { ++toques; }); };
    j.Vistas["b"] = [](const Datos&) {};
  };
  JuegoDePrueba& j = Empezar();
  h.Frames(1);
  Object* boton = EnVista("Area/Juego/Sol");
  ASSERT_NE(boton, nullptr);
  platform::Vec2 centro = platform::UiTesting::ScreenCenter(*boton);
  // Confirms that the button is really the top hit at this point, so that the null result after
  // the change means something.
  EXPECT_EQ(platform::EventSystem::RaycastTop(centro), boton);
  platform::UiTesting::Tap(centro);
  EXPECT_EQ(toques, 1);
  // A finger that came down on the button before the change lifts after it: no click.
  platform::UiTesting::Press(centro);
  h.Frames(1);
  j.Ir("b");
  // No frame passes between the change and this raycast: the old view has to stop being hit within
  // Ir itself, not at the next frame.
  EXPECT_EQ(platform::EventSystem::RaycastTop(centro), nullptr);
  platform::UiTesting::Release(centro);
  h.Frames(1);
  EXPECT_EQ(toques, 1);
}

// ---- the game area ----

TEST_F(MaquetaTest, GameAreaAndDesignScaleOnPortraitTallAndSquarishScreens) {
  // The canvas height is 1242 x alto / ancho, and the scale is the area's height over the design's
  // 2128, at most 1. Squarish: 1242 x 2048 / 1536 = 1656, less 560 leaves 1096, so the scale is
  // about 0.515. Tall: 2760 less 560 is 2200, more than 2128, so it stays 1.
  struct Caso {
    const char* nombre;
    int ancho, alto;
    float altoLienzo, escala;
  };
  // The canvas is always 1242 wide; the area leaves 520 on top, 40 below and 30 at each side.
  for (const Caso& c : {Caso{"portrait", 1242, 2688, 2688, 1}, Caso{"tall", 1080, 2400, 2760, 1},
                        Caso{"squarish", 1536, 2048, 1656, 1096.f / 2128.f}}) {
    SCOPED_TRACE(c.nombre);
    h.Restart();
    platform::Device::SetScreenSize(c.ancho, c.alto);
    definir = [](JuegoDePrueba& j) { j.Vistas["inicio"] = [&j](const Datos&) { j.Juego(); }; };
    JuegoDePrueba& j = Empezar();
    h.Frames(1);
    EXPECT_NEAR(j.AltoLienzo(), c.altoLienzo, 0.5);
    Object* area = EnVista("Area");
    Object* juegoObj = EnVista("Area/Juego");
    ASSERT_NE(juegoObj, nullptr);
    auto ra = platform::UiTesting::RectInCanvas(*area);
    EXPECT_NEAR(ra.size.x, 1182, 0.5);
    EXPECT_NEAR(ra.size.y, c.altoLienzo - 560, 0.5);
    auto rj = platform::UiTesting::RectInCanvas(*juegoObj);
    EXPECT_NEAR(juegoObj->transform().localScale().x, c.escala, 1e-4);
    EXPECT_NEAR(juegoObj->transform().localScale().y, c.escala, 1e-4);
    // Depth is left alone; the scale applies to width and height, by the same factor, so the
    // design keeps its proportions.
    EXPECT_NEAR(juegoObj->transform().localScale().z, 1, 1e-6);
    EXPECT_NEAR(rj.size.x, 1182 * c.escala, 0.5);
    EXPECT_NEAR(rj.size.y, 2128 * c.escala, 0.5);
    // Centred in the area.
    EXPECT_NEAR(rj.center.x, 621, 0.5);
    // Heights are measured from the bottom of the canvas here: the 40 units left free below plus
    // half of the area.
    EXPECT_NEAR(rj.center.y, 40 + (c.altoLienzo - 560) / 2, 0.5);
    EXPECT_NEAR(juegoObj->GetComponent<EscalaJuego>()->visto.y, c.altoLienzo - 560, 0.5);
  }
}

}  // namespace
}  // namespace Fenlora::Juegos::Testing
