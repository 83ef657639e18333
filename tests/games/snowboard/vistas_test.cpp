// The views: the run's background, the result panel with and without a new record, Retry, the
// two ad pauses, a run under a shown ad, and the scene with the shipped pack.
#include <algorithm>

#include "games/frame/carga_juego.h"
#include "games/snowboard/escena_snowboard.h"
#include "platform/ads/ads.h"
#include "platform/ads/simulated_ads.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/resources/resources.h"
#include "tests/games/snowboard/snowboard_test_support.h"

namespace Fenlora::Snowboard::Testing {
namespace {

using platform::Object;

// Looks the panel up by path on every call, so it holds no pointer from an earlier view. Each
// caller runs a frame after Ir("fin") before asking for it.
Object* Panel(SnowboardDePrueba& j) { return j.Escena()->object().Find("Area/Juego/Panel"); }

TEST_F(SnowboardTest, TheGameStartsInTheRunOverItsGradient) {
  Correr();
  EXPECT_EQ(juego->VistaActual(), "juego");
  Object* fondo = platform::UiTesting::FindByPath("UI/Fondo/Degradado");
  ASSERT_NE(fondo, nullptr);
}

TEST_F(SnowboardTest, TheResultPanelShowsTheRunAndTheStoredRecord) {
  struct Caso {
    bool nuevo;
    int record;
  };
  // The record is stored by hand because no run really ends here. A 25 m run under a record of 40
  // must not announce anything; in the other case the store already holds 25, as after a run that
  // set it.
  for (const Caso& c : {Caso{false, 40}, Caso{true, 25}}) {
    SCOPED_TRACE(c.nuevo);
    h.Restart();
    platform::Device::SetScreenSize(Ancho, Alto);
    // The recorded sounds belong to the fixture, which h.Restart() does not know, so they are
    // emptied here or one case would count the sounds of the one before.
    sonidos.clear();
    platform::Preferences::SetInt(JuegoSnowboard::ClaveRecord, c.record);
    Correr();
    juego->Ir("fin", SnowboardDePrueba::D("metros", 25, "copos", 7, "nuevo", c.nuevo));
    h.Frames(1);
    Object* panel = Panel(*juego);
    ASSERT_NE(panel, nullptr);
    // Textos reads direct children in order, so this also fixes the order of the lines. The
    // button's label sits one level deeper and is checked on its own below.
    std::vector<std::string> esperados{"The avalanche caught you!", "25 m", "7"};
    if (c.nuevo) esperados.push_back("New record!");
    esperados.push_back("Record: " + std::to_string(c.record) + " m");
    EXPECT_EQ(Textos(panel), esperados);
    EXPECT_NE(panel->FindChild("SNOWGAME-moneda"), nullptr);
    Object* otra = panel->FindChild("Reintentar");
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->GetComponent<platform::Image>()->color(), SnowboardDePrueba::Hex("#9BE7A8"));
    EXPECT_EQ(Textos(otra), std::vector<std::string>{"Retry"});
    EXPECT_EQ(Veces("record"), c.nuevo ? 1 : 0);
    int confeti = 0;
    for (const Object* o : platform::UiTesting::FindByPath("UI/Efectos")->children()) confeti += o->name() == "Confeti";
    EXPECT_EQ(confeti, c.nuevo ? 70 : 0);
    // The panel grows in over 0.4 s.
    EXPECT_LT(panel->transform().localScale().x, 0.5f);
    // Half a second outlasts the 0.4 s growth, so the scale has come to rest at 1.
    h.Advance(0.5);
    EXPECT_NEAR(panel->transform().localScale().x, 1, 1e-3);
  }
}

TEST_F(SnowboardTest, MissingViewDataReadsAsZero) {
  Correr();
  // With no data at all, the distance and coins read 0, the new-record flag reads false so its
  // line is absent, and the record is 0 because none was stored.
  juego->Ir("fin");
  h.Frames(1);
  EXPECT_EQ(Textos(Panel(*juego)), (std::vector<std::string>{"The avalanche caught you!", "0 m", "0", "Record: 0 m"}));
}

TEST_F(SnowboardTest, TheResultOffersAnAdAfterOnePointTwoSecondsUnlessLeft) {
  TreintaSegundos();
  Correr();
  juego->Ir("fin", SnowboardDePrueba::D("metros", 3));
  h.Frames(1);
  // Reset after the panel has opened, so only chances offered from here on count. 1.1 s stays
  // short of the 1.2 s delay, and 0.2 s more passes it.
  ShowInterstitialOnInit::TIMES = BaseOportunidades;
  h.Advance(1.1);
  EXPECT_EQ(Oportunidades(), 0);
  h.Advance(0.2);
  EXPECT_EQ(Oportunidades(), 1);
}

TEST_F(SnowboardTest, RetryAsksForAnAdAtOnceAndStartsAFreshRun) {
  TreintaSegundos();
  Correr();
  juego->Ir("fin", SnowboardDePrueba::D("metros", 3));
  h.Frames(1);
  h.Advance(0.5);  // the panel has grown in
  ShowInterstitialOnInit::TIMES = BaseOportunidades;
  ASSERT_TRUE(platform::UiTesting::TapObject(*Panel(*juego)->FindChild("Reintentar")));
  EXPECT_EQ(Oportunidades(), 1);
  EXPECT_EQ(juego->VistaActual(), "juego");
  // The tap came about 0.5 s after the panel opened, so two more seconds run well past the 1.2 s
  // at which its delayed pause was due.
  h.Advance(2);
  EXPECT_EQ(Oportunidades(), 1);  // the left view's delayed pause never comes
  ASSERT_NE(juego->Estado(), nullptr);
  EXPECT_EQ(L().copos, 0);
  EXPECT_NEAR(L().gap, 420, 0.01);
}

// A run started by Retry while a full-screen ad shows: nothing moves under the card, and the
// tap that closes it does not make her jump.
TEST_F(SnowboardTest, NothingMovesUnderAShownAdAndItsCloseTapIsNoJump) {
  Correr();
  juego->Ir("fin", SnowboardDePrueba::D("metros", 3));
  h.Frames(1);
  h.Advance(0.5);
  ASSERT_TRUE(platform::UiTesting::TapObject(*Panel(*juego)->FindChild("Reintentar")));
  h.Frames(2);
  ASSERT_NE(juego->Estado(), nullptr);
  // With spawning put off for ever, no new obstacle can end the run during the frames compared
  // below. Quieto writes through Estado(), hence the null check before it.
  Quieto();

  platform::InterstitialAd ad;
  // The ad arrives through the callback, which writes to the local above; Flush delivers it, so
  // Valid() can be asked right after.
  platform::InterstitialAd::Load("unit", {}, [&](platform::InterstitialAd a, const auto&) { ad = std::move(a); });
  platform::SimulatedAds::Flush();
  ASSERT_TRUE(ad.Valid());
  ad.Show();
  h.Frames(1);
  ASSERT_TRUE(platform::Engine::Covered());
  // Read once the ad already covers the engine. The comparisons are exact because not even one
  // small step may be added under it.
  const float t = E().t, dist = E().dist, y = E().y;
  const int saltos = Veces("saltar");
  h.Frames(30);
  EXPECT_EQ(E().t, t);
  EXPECT_EQ(E().dist, dist);
  EXPECT_EQ(E().y, y);

  const platform::Vec2 cerrar = platform::SimulatedAds::CloseButtonRect().center();
  // Raw input is pushed instead of a UI press, with down and up in separate frames, so the closing
  // tap takes the same path into the engine as a finger's.
  platform::Input::Push({platform::RawInputKind::PointerDown, 0, cerrar});
  h.Frames(1);
  platform::Input::Push({platform::RawInputKind::PointerUp, 0, cerrar});
  h.Frames(1);
  EXPECT_FALSE(platform::SimulatedAds::InterstitialShowing());
  EXPECT_FALSE(platform::Engine::Covered());
  // A few frames give a leaked tap time to show itself, either as another "saltar" sound or as
  // vertical speed.
  h.Frames(5);
  EXPECT_GT(E().t, t);  // the run goes on
  EXPECT_EQ(Veces("saltar"), saltos);
  EXPECT_EQ(E().vy, 0);
}

TEST_F(SnowboardTest, TheHomeButtonLeavesFromTheRun) {
  Correr();
  Object* casita = juego->Escena()->object().FindChild("Casita");
  ASSERT_NE(casita, nullptr);
  // Later siblings are drawn over earlier ones and get touches first, so being last keeps the
  // button reachable over a layer that takes taps.
  EXPECT_EQ(casita->siblingIndex(), juego->Escena()->object().childCount() - 1);  // above the touch layer
}

TEST_F(SnowboardTest, TheShippedPackGivesTheGameEveryPictureSoundAndItsMusic) {
  ASSERT_TRUE(platform::Resources::MountDefault());
  platform::Object* o = platform::Object::Create("Cargado");
  // The object is never switched on, so what the loader put in the fields is checked without
  // starting a run.
  o->SetActive(false);
  auto* j = o->AddComponent<SnowboardDePrueba>();
  Juegos::CargarDelPaquete(*j, Carpeta);
  EXPECT_NE(j->musica, nullptr);
  EXPECT_NE(j->casita, platform::Sprite{});
  std::vector<std::string> nombres;
  for (const platform::Sprite& s : j->arte) nombres.push_back(s.name());
  // Only presence is required: order does not matter and extra entries pass. The missing name is
  // printed on failure.
  for (std::string_view n : NombresArte) EXPECT_NE(std::find(nombres.begin(), nombres.end(), n), nombres.end()) << n;
  for (std::string_view n : NombresSonidos)
    EXPECT_NE(std::find(j->nombresSonidos.begin(), j->nombresSonidos.end(), n), j->nombresSonidos.end()) << n;
  // The rider's art keeps the umbrella's grip: both rider pictures are 330 wide.
  for (const platform::Sprite& s : j->arte)
    if (s.name().starts_with("SNOWGAME-princesa")) { EXPECT_FLOAT_EQ(s.originalSize().x, 330) << s.name(); }
}

}  // namespace
}  // namespace Fenlora::Snowboard::Testing
