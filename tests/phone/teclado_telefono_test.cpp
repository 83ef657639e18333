// The keypad pieces: a key under two fingers, a key disabled while held, the keypad's tones and
// values from hidden keys too, the repeating delete button, and the tab bar either side of 1500.
#include "phone/teclado_telefono.h"

#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "tests/phone/telefono_test_support.h"

namespace Fenlora::Telefono::Testing {
namespace {

// Builds the keypad pieces by hand on a bare canvas, without the phone scene, so each one is
// driven alone by direct pointer calls. The single default event e serves for every finger; the
// pieces tell fingers apart only by the number of downs and ups.
class TecladoTest : public TelefonoTest {
 protected:
  TecladoTest() {
    h.LoadScene("Main");
    lienzo = platform::Canvas::Create({.name = "Canvas"});
    raiz = platform::CreateUiObject("Teclado", &lienzo->object());
  }
  TeclaTelefono* Tecla(std::string valor, platform::Object* padre) {
    // The object's name is built before valor is moved into the key; the other way round it would
    // lose its value.
    platform::Object* o = platform::CreateUiObject("tecla-" + valor, padre);
    auto* t = o->AddComponent<TeclaTelefono>();
    t->valor = std::move(valor);
    return t;
  }
  platform::Canvas* lienzo = nullptr;
  platform::Object* raiz = nullptr;
  platform::PointerEventData e;
};

TEST_F(TecladoTest, TwoFingersOnOneKeyPressTwiceAndLetGoOnlyWithTheSecond) {
  TeclaTelefono* t = Tecla("5", raiz);
  t->imagen->SetColor({0.2f, 0.4f, 1, 1});
  // The image is recoloured after the key was added, so its resting colour is set to match; that
  // is the colour the key returns to on release.
  t->colorNormal = t->imagen->color();
  int presiones = 0;
  auto s = t->alPresionar.Subscribe([&](TeclaTelefono* k) {
    EXPECT_EQ(k, t);
    ++presiones;
  });
  t->OnPointerDown(e);
  t->OnPointerDown(e);
  EXPECT_EQ(presiones, 2);
  // Every down raises the press event, while dedos counts the fingers still on the key. The look
  // depends on that count and returns to normal only when it reaches 0.
  EXPECT_EQ(t->dedos, 2);
  EXPECT_EQ(t->imagen->color(), t->colorPresionada);
  h.Advance(0.2);
  EXPECT_NEAR(t->transform().localScale().x, 0.9f, 1e-4f);
  t->OnPointerUp(e);  // one finger still holds it
  h.Advance(0.3);
  EXPECT_NEAR(t->transform().localScale().x, 0.9f, 1e-4f);
  EXPECT_EQ(t->imagen->color(), t->colorPresionada);
  t->OnPointerUp(e);
  EXPECT_EQ(t->imagen->color(), t->colorNormal);
  h.Advance(0.3);
  EXPECT_NEAR(t->transform().localScale().x, 1, 1e-4f);
  t->OnPointerUp(e);  // never below 0 fingers
  EXPECT_EQ(t->dedos, 0);
}

TEST_F(TecladoTest, AKeyDisabledWhileHeldIsNeitherShrunkNorTinted) {
  TeclaTelefono* t = Tecla("#", raiz);
  t->OnPointerDown(e);
  // Stops partway through the shrink, so disabling has a running animation and a tint to undo.
  h.Advance(0.03);
  t->object().SetActive(false);
  EXPECT_EQ(t->dedos, 0);
  EXPECT_FLOAT_EQ(t->transform().localScale().x, 1);
  EXPECT_EQ(t->imagen->color(), t->colorNormal);
  t->object().SetActive(true);
  // Time passes after the key is enabled again to show that the interrupted shrink does not
  // resume.
  h.Advance(0.3);
  EXPECT_FLOAT_EQ(t->transform().localScale().x, 1);
}

TEST_F(TecladoTest, TheKeypadGathersHiddenKeysSoundsTheirTonesAndReportsTheirValues) {
  TeclaTelefono* uno = Tecla("1", raiz);
  platform::Object* fila = platform::CreateUiObject("Fila", raiz);
  // The second key sits under an inactive row before the keypad is added, so a search limited to
  // active objects would miss it.
  fila->SetActive(false);
  TeclaTelefono* estrella = Tecla("*", fila);
  estrella->tono = ClipBit("tono", Marcar, 0.5);
  auto* fuente = raiz->AddComponent<platform::AudioSource>();
  fuente->SetPlayOnWake(false);
  auto* teclado = raiz->AddComponent<TecladoTelefono>();
  teclado->fuente = fuente;
  std::vector<std::string> tecleado;
  auto s = teclado->alTeclear.Subscribe([&](const std::string& v) { tecleado.push_back(v); });
  platform::Audio::SetCapture(true);
  uno->OnPointerDown(e);
  h.Frames(1);
  EXPECT_FALSE(Suena(Marcar));  // a key without a tone is silent
  // Called directly on the component, so the hidden row does not keep the press from arriving.
  estrella->OnPointerDown(e);
  h.Frames(1);
  EXPECT_TRUE(Suena(Marcar));
  EXPECT_EQ(tecleado, (std::vector<std::string>{"1", "*"}));
}

TEST_F(TecladoTest, HoldingTheDeleteButtonForOneSecondActsOnceAndSevenTimesMore) {
  platform::Object* o = platform::CreateUiObject("Borrar", raiz);
  auto* b = o->AddComponent<BotonRepetir>();
  std::vector<double> veces;
  auto s = b->alRepetir.Subscribe([&] { veces.push_back(platform::Time::RealTime()); });
  const double inicio = platform::Time::RealTime();
  b->OnPointerDown(e);
  b->OnPointerDown(e);  // already held: nothing more
  // One action on the press, then at 0.45, 0.54, 0.63, 0.72, 0.81, 0.90 and 0.99 s: eight in one
  // second.
  h.Advance(1.0);
  b->OnPointerUp(e);
  // Half a second without a finger is longer than the first wait, so a hold that outlived the
  // release would add to the count.
  h.Advance(0.5);
  ASSERT_EQ(veces.size(), 8u);
  EXPECT_NEAR(veces[0] - inicio, 0, 1e-9);
  EXPECT_NEAR(veces[1] - inicio, 0.45, 1.0 / 60 + 1e-6);
  // Repetitions happen only on frames, so each gap may be off by up to one sixtieth of a second.
  for (std::size_t i = 2; i < veces.size(); ++i) EXPECT_NEAR(veces[i] - veces[i - 1], 0.09, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(b->presionado);
  EXPECT_NEAR(o->transform().localScale().x, 1, 1e-4f);
}

TEST_F(TecladoTest, AFrameRaisesAtMostOneRepetitionAndHidingStopsIt) {
  platform::Object* o = platform::CreateUiObject("Borrar", raiz);
  auto* b = o->AddComponent<BotonRepetir>();
  int veces = 0;
  auto s = b->alRepetir.Subscribe([&] { ++veces; });
  h.SetStep(0.3);  // three intervals due in one long frame: still one
  b->OnPointerDown(e);
  // The press gives the first. At 0.3 s the 0.45 s wait is still running, and at 0.6 s it is over
  // and gives the second, although 0.54 s has passed too.
  h.Frames(2);
  EXPECT_EQ(veces, 2);
  o->SetActive(false);
  EXPECT_FALSE(b->presionado);
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 1);
  o->SetActive(true);
  // Three frames are 0.9 s, twice the first wait, so a hold left over from before hiding would
  // show.
  h.Frames(3);
  EXPECT_EQ(veces, 2);
}

TEST_F(TecladoTest, TheTabBarIs200BelowAScreenOf1500And320FromThere) {
  platform::Object* barra = platform::CreateUiObject("Barra", raiz);
  platform::RectTransform& rb = platform::EnsureRectTransform(*barra);
  // Stretched across the bottom edge, the bar's width is its parent's plus sizeDelta.x. That -10
  // must survive, since only the height is to change.
  rb.SetAnchors({0, 0}, {1, 0});
  rb.SetSizeDelta({-10, 100});
  platform::Object* pantalla = platform::CreateUiObject("Pantalla", raiz);
  platform::RectTransform& rp = platform::EnsureRectTransform(*pantalla);
  rp.SetAnchors({0, 0}, {1, 1});
  auto* a = raiz->AddComponent<AcomodarTelefono>();
  // A null among the screens is skipped.
  a->Conectar(barra, {pantalla, nullptr});
  // 1499.9 and 1500 stand on either side of the limit, which belongs to the tall side. Going from
  // 2688 back to 900 shows that the bar also shrinks again.
  struct Caso {
    float alto, barra;
  } casos[] = {{1499.9f, 200}, {1500, 320}, {2688, 320}, {900, 200}};
  for (const Caso& c : casos) {
    a->Acomodar(c.alto);
    EXPECT_FLOAT_EQ(rb.sizeDelta().y, c.barra) << c.alto;
    EXPECT_FLOAT_EQ(rb.sizeDelta().x, -10) << c.alto;
    // The screen's lower edge rises by the bar's height, so its content ends where the bar begins.
    EXPECT_FLOAT_EQ(rp.offsetMin().y, c.barra) << c.alto;
    EXPECT_FLOAT_EQ(AcomodarTelefono::AltoBarra(c.alto), c.barra);
  }
}

TEST_F(TecladoTest, TheBarFollowsItsParentsHeightOnTheNextFrameAndAnUnchangedOneCostsNothing) {
  platform::RectTransform& rr = platform::EnsureRectTransform(*raiz);
  // With both anchors at one point, sizeDelta is the size itself, so this parent is exactly 2688
  // high, whatever the canvas measures.
  rr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rr.SetSizeDelta({1242, 2688});
  platform::Object* hijo = platform::CreateUiObject("Telefono", raiz);
  platform::Object* barra = platform::CreateUiObject("Barra", hijo);
  auto* a = hijo->AddComponent<AcomodarTelefono>();
  a->Conectar(barra, {});
  h.Frames(1);
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*barra).sizeDelta().y, 320);
  // 5 is a mark that no layout would produce: if it is still there after two frames, the bar was
  // not laid out again.
  platform::EnsureRectTransform(*barra).SetSizeDelta({0, 5});
  h.Frames(2);  // same height: not laid out again
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*barra).sizeDelta().y, 5);
  // 1400 is under 1500, so the change of height alone must bring the 200 bar on the next frame.
  rr.SetSizeDelta({1242, 1400});
  h.Frames(1);
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*barra).sizeDelta().y, 200);
}

}  // namespace
}  // namespace Fenlora::Telefono::Testing
