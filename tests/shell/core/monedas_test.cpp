// The coin purse and its counter: stored at once, announced after, punches only on growth.
#include "shell/core/monedas.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/io/preferences.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "shell/core/contador_monedas.h"
#include "tests/shell/shell_test_support.h"

namespace Fenlora::Testing {
namespace {

// Follows coins from the purse to the label. Monedas reads its balance from the preferences on
// each call, saves a change at once and then raises alCambiar with the new balance; the fixture
// records those values in recibidos. The counter tests hang a ContadorMonedas on a canvas, where a
// change updates both labels and a growing balance punches the coin.
class MonedasTest : public ShellTest {
 protected:
  MonedasTest() {
    avisos = Monedas::alCambiar.Subscribe([this](int s) { recibidos.push_back(s); });
  }
  // The balance as a fresh run would read it from the file.
  static int SaldoDelArchivo() {
    // Drops the values in memory, so a balance that was set but not saved would not come back.
    platform::Preferences::Reset();
    return Monedas::Saldo();
  }
  std::vector<int> recibidos;
  // Declared after recibidos so that it is destroyed first, before the vector its callback writes
  // to.
  platform::Subscription avisos;
};

TEST_F(MonedasTest, AddingAndSpendingStoreAtOnceThenAnnounce) {
  EXPECT_EQ(Monedas::Saldo(), 0);
  Monedas::Agregar(5);
  EXPECT_EQ(SaldoDelArchivo(), 5);
  EXPECT_TRUE(Monedas::Gastar(2));
  EXPECT_EQ(SaldoDelArchivo(), 3);
  EXPECT_TRUE(Monedas::Gastar(0));  // spending nothing succeeds and stores the same balance
  EXPECT_TRUE(Monedas::Gastar(3));  // exactly the balance
  EXPECT_EQ(SaldoDelArchivo(), 0);
  EXPECT_EQ(recibidos, (std::vector<int>{5, 3, 3, 0}));
}

TEST_F(MonedasTest, RefusedAmountsStoreNothingAndRaiseNothing) {
  Monedas::Agregar(4);
  recibidos.clear();
  Monedas::Agregar(0);
  Monedas::Agregar(-3);
  EXPECT_FALSE(Monedas::Gastar(-1));
  EXPECT_FALSE(Monedas::Gastar(5));
  EXPECT_EQ(Monedas::Saldo(), 4);
  EXPECT_TRUE(recibidos.empty());
}

TEST_F(MonedasTest, TheBalanceIsReadOnEveryCall) {
  // Written without going through Monedas; a cached balance would miss it.
  platform::Preferences::SetInt(Monedas::Clave, 40);
  EXPECT_EQ(Monedas::Saldo(), 40);
  Monedas::Agregar(2);
  EXPECT_EQ(SaldoDelArchivo(), 42);
}

TEST_F(MonedasTest, AddingSaturatesAtTheLargestInteger) {
  platform::Preferences::SetInt(Monedas::Clave, INT_MAX - 1);
  // INT_MAX - 1 + 5 would overflow a signed int, which is undefined, so the sum stops at INT_MAX.
  // Adding to a full purse still announces.
  Monedas::Agregar(5);
  EXPECT_EQ(SaldoDelArchivo(), INT_MAX);
  Monedas::Agregar(INT_MAX);
  EXPECT_EQ(Monedas::Saldo(), INT_MAX);
  EXPECT_EQ(recibidos, (std::vector<int>{INT_MAX, INT_MAX}));
}

class ContadorTest : public MonedasTest {
 protected:
  ContadorTest() {
    platform::InstallUi();
    platform::InstallTweens();
    h.Restart();
    lienzo = platform::Canvas::Create({.name = "Lienzo", .scaleMode = platform::ScaleMode::ConstantPixelSize});
  }
  ContadorMonedas* Contador() {
    platform::Object* o = platform::CreateUiObject("Contador", &lienzo->object());
    // Inactive while the fields are wired, so the component is first enabled with its labels and
    // coin in place.
    o->SetActive(false);
    auto* c = o->AddComponent<ContadorMonedas>();
    c->texto = platform::CreateUiObject("Texto", o)->AddComponent<platform::Text>();
    c->sombra = platform::CreateUiObject("Sombra", o)->AddComponent<platform::Text>();
    // The coin hangs from the canvas and not from the counter, so it outlives the counter in the
    // destruction test.
    moneda = platform::CreateUiObject("Moneda", &lienzo->object());
    c->moneda = moneda;
    o->SetActive(true);
    return c;
  }
  bool Punza() const { return platform::Tweens::IsTweening(&moneda->transform()); }
  platform::Canvas* lienzo = nullptr;
  platform::Object* moneda = nullptr;
};

TEST_F(ContadorTest, ShowsTheBalanceOnBothLabelsAndPunchesOnlyWhenItGrows) {
  Monedas::Agregar(7);
  ContadorMonedas* c = Contador();
  EXPECT_EQ(c->texto->text(), "7");
  EXPECT_EQ(c->sombra->text(), "7");
  EXPECT_EQ(c->mostrado(), 7);
  EXPECT_FALSE(Punza());  // the first display never punches
  Monedas::Agregar(3);
  EXPECT_EQ(c->texto->text(), "10");
  EXPECT_TRUE(Punza());
  h.Advance(0.35);
  EXPECT_FALSE(Punza());
  EXPECT_NEAR(moneda->transform().localScale().x, 1, 1e-5);  // a punch ends where it started
  ASSERT_TRUE(Monedas::Gastar(4));
  EXPECT_EQ(c->sombra->text(), "6");
  EXPECT_FALSE(Punza());
  // This announces 6 again, and an equal balance is not growth.
  ASSERT_TRUE(Monedas::Gastar(0));
  EXPECT_FALSE(Punza());
}

TEST_F(ContadorTest, DisabledItListensToNothingAndCatchesUpWhenEnabled) {
  ContadorMonedas* c = Contador();
  c->SetEnabled(false);
  Monedas::Agregar(9);
  EXPECT_EQ(c->texto->text(), "0");
  c->SetEnabled(true);
  EXPECT_EQ(c->texto->text(), "9");
  EXPECT_TRUE(Punza());  // the balance grew meanwhile
}

TEST_F(ContadorTest, APunchMidwayIsFinishedBeforeTheNextAndStoppedOnDestruction) {
  ContadorMonedas* c = Contador();
  Monedas::Agregar(1);
  h.Advance(0.05);
  Monedas::Agregar(1);
  // The second coin replaces the running punch instead of stacking on it.
  EXPECT_EQ(platform::Tweens::ActiveCount(), 1);
  h.Advance(0.05);
  platform::Object::Destroy(&c->object());
  h.Frames(1);
  platform::Vec3 dondeQuedo = moneda->transform().localScale();
  // Off 1 means the punch was stopped midway; a finished one would also hold still below and hide
  // a missing stop.
  EXPECT_NE(dondeQuedo.x, 1);
  h.Frames(10);
  // The counter went; the coin stays where its punch was.
  EXPECT_FALSE(Punza());
  EXPECT_EQ(moneda->transform().localScale().x, dondeQuedo.x);
}

}  // namespace
}  // namespace Fenlora::Testing
