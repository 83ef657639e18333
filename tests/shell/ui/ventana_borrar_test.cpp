// The delete-confirmation dialog: what it builds, one at a time, confirming and closing with
// their sounds, touches, timing of its destruction, its animation frame by frame, missing art.
#include "shell/ui/ventana_borrar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::Testing {
namespace {

using UI::VentanaBorrar;
namespace UiTesting = platform::UiTesting;

class VentanaBorrarTest : public UiTest {
 protected:
  VentanaBorrarTest() {
    platform::Object* o = platform::CreateUiObject("Pantalla", &lienzo->object());
    auto& rt = platform::EnsureRectTransform(*o);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    o->AddComponent<platform::Image>();
    debajo = o->AddComponent<platform::Button>();
    debajo->onClick().AddListener([this] { ++toquesDebajo; });
    platform::Audio::SetCapture(true);
  }
  // Opens over the screen; the deletion counts into borrados.
  void Abrir() {
    VentanaBorrar::Abrir(&debajo->object().transform(), [this] { ++borrados; });
  }
  static platform::Object* Hijo(const char* nombre) {
    VentanaBorrar* v = VentanaBorrar::Actual();
    return v && v->caja() ? v->caja()->FindChild(nombre) : nullptr;
  }
  // Clips of distinct lengths (tenths of a second) so the mix tells which played, at what volume.
  void MontarSonidos() {
    const char* nombres[] = {"abrir", "tapa", "cancelar", "papel", "barrido"};
    std::string clips;
    for (int i = 0; i < 5; ++i) {
      std::string n = nombres[i];
      EscribirWav(dir / "pack" / "audio" / (n + ".wav"), 48000, 4800 * (i + 1));
      clips += std::string(i ? ", " : "") + "\"ventana-borrar/" + n + "\": {\"file\": \"audio/" + n + ".wav\"}";
    }
    MontarPaquete("{}", "\"clips\": {" + clips + "}");
  }
  // Peak of the mix since the capture was last cleared, in units of one clip at volume 1.
  static double Pico() {
    double pico = 0;
    for (float s : platform::Audio::Captured()) pico = std::max(pico, static_cast<double>(std::fabs(s)));
    return pico / (8000.0 / 32768.0);
  }
  platform::Button* debajo = nullptr;
  int toquesDebajo = 0;
  int borrados = 0;
};

TEST_F(VentanaBorrarTest, BuildsTheBackdropWindowBinAndButtonsInOrder) {
  ASSERT_TRUE(platform::Resources::MountDefault());
  // Opened from an element of a nested canvas: it goes under the root canvas, on top.
  platform::Object* anidado = platform::CreateUiObject("Anidado", &lienzo->object());
  anidado->AddComponent<platform::Canvas>();
  platform::Object* elemento = platform::CreateUiObject("Elemento", anidado);
  platform::CreateUiObject("Despues", &lienzo->object());
  VentanaBorrar::Abrir(&elemento->transform(), [this] { ++borrados; });
  VentanaBorrar* v = VentanaBorrar::Actual();
  ASSERT_TRUE(v);
  EXPECT_TRUE(VentanaBorrar::Abierta());
  platform::Object& o = v->object();
  EXPECT_EQ(o.name(), "VentanaBorrar");
  EXPECT_EQ(o.parent(), &lienzo->object());
  EXPECT_EQ(lienzo->object().child(lienzo->object().childCount() - 1), &o);
  EXPECT_EQ(o.layer(), platform::UiLayer);
  auto* fuente = o.GetComponent<platform::AudioSource>();
  ASSERT_TRUE(fuente);
  EXPECT_FALSE(fuente->playOnWake());
  auto* fondo = o.GetComponent<platform::Image>();
  ASSERT_TRUE(fondo);
  EXPECT_EQ(fondo->color(), (platform::Color{0, 0, 0, 0.55f}));
  EXPECT_TRUE(fondo->raycastTarget());
  platform::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(platform::EnsureRectTransform(o).rect().width, Ancho + 4000);
  EXPECT_EQ(platform::EnsureRectTransform(o).rect().height, Alto + 4000);

  platform::Object* caja = v->caja();
  ASSERT_TRUE(caja);
  EXPECT_EQ(caja->name(), "Caja");
  auto* ventana = caja->GetComponent<platform::Image>();
  EXPECT_EQ(ventana->type(), platform::Image::Type::Sliced);
  EXPECT_EQ(ventana->sprite().border(), (platform::Edges{70, 60, 70, 100}));
  EXPECT_EQ(ventana->sprite().pivot(), (platform::Vec2{0.5f, 0.5f}));
  EXPECT_TRUE(ventana->raycastTarget());
  EXPECT_EQ(platform::EnsureRectTransform(*caja).sizeDelta(), (platform::Vec2{1066, 832}));

  struct Pieza {
    const char* nombre;
    platform::Vec2 pos, tam;
    bool toques;
  } piezas[] = {
      {"Bote", {0, 78}, {299, 297.7f}, false},          {"Bolita-1", {-78, 247}, {104, 106.6f}, false},
      {"Bolita-2", {0, 247}, {104, 106.6f}, false},     {"Bolita-3", {78, 247}, {104, 106.6f}, false},
      {"Tapa", {109.2f, 250.9f}, {260, 148.2f}, false}, {"Cancelar", {-200, 50}, {230, 230}, true},
      {"Aceptar", {200, 50}, {230, 230}, true},
  };
  ASSERT_EQ(caja->childCount(), 7);
  for (int i = 0; i < 7; ++i) {
    const Pieza& p = piezas[i];
    platform::Object* hijo = caja->child(i);
    EXPECT_EQ(hijo->name(), p.nombre);
    auto& rt = platform::EnsureRectTransform(*hijo);
    EXPECT_NEAR(rt.anchoredPosition().x, p.pos.x, 1e-3) << p.nombre;
    EXPECT_NEAR(rt.anchoredPosition().y, p.pos.y, 1e-3) << p.nombre;
    EXPECT_EQ(rt.sizeDelta(), p.tam) << p.nombre;
    auto* img = hijo->GetComponent<platform::Image>();
    EXPECT_TRUE(img->preserveAspect()) << p.nombre;
    EXPECT_EQ(img->raycastTarget(), p.toques) << p.nombre;
    EXPECT_TRUE(img->sprite()) << p.nombre;
    EXPECT_EQ(hijo->GetComponent<platform::Button>() != nullptr, p.toques) << p.nombre;
    platform::Vec2 ancla = p.toques ? platform::Vec2{0.5f, 0} : platform::Vec2{0.5f, 0.5f};
    EXPECT_EQ(rt.anchorMin(), ancla) << p.nombre;
    EXPECT_EQ(rt.anchorMax(), ancla) << p.nombre;
    if (std::string(p.nombre) == "Tapa") {
      EXPECT_EQ(rt.pivot(), (platform::Vec2{0.92f, 0.2f}));  // the lid's hinge
    } else {
      EXPECT_EQ(rt.pivot(), ancla) << p.nombre;
    }
  }
  EXPECT_EQ(VentanaBorrar::Icono(), platform::Resources::LoadSprite("ventana-borrar/icono-borrar"));
}

TEST_F(VentanaBorrarTest, OneDialogAtATimeAndAcceptDeletesOnce) {
  Abrir();
  VentanaBorrar* primero = VentanaBorrar::Actual();
  int otros = 0;
  VentanaBorrar::Abrir(&debajo->object().transform(), [&] { ++otros; });
  EXPECT_EQ(VentanaBorrar::Actual(), primero);  // the second is ignored, its deletion dropped
  EXPECT_EQ(platform::Object::FindAnywhere("VentanaBorrar"), &primero->object());
  h.Frames(2);
  platform::Object* aceptar = Hijo("Aceptar");
  ASSERT_TRUE(aceptar);
  auto* boton = aceptar->GetComponent<platform::Button>();
  boton->onClick().Invoke();
  boton->onClick().Invoke();  // twice in one frame
  EXPECT_EQ(borrados, 1);
  EXPECT_EQ(otros, 0);
  // Right after Accept no dialog counts as open, though its object lives on for 1.2 s.
  EXPECT_FALSE(VentanaBorrar::Abierta());
  EXPECT_TRUE(primero->isAlive());
  // A tap where Accept was now reaches the screen beneath.
  ASSERT_TRUE(UiTesting::TapObject(*aceptar));
  EXPECT_EQ(borrados, 1);
  EXPECT_EQ(toquesDebajo, 1);
  // Another dialog may open at once.
  Abrir();
  EXPECT_NE(VentanaBorrar::Actual(), primero);
}

TEST_F(VentanaBorrarTest, TheDialogIsDestroyed1Point2GameSecondsAfterClosing) {
  Abrir();
  platform::Ref<VentanaBorrar> v = VentanaBorrar::Actual();
  EXPECT_TRUE(VentanaBorrar::CerrarAbierta());
  EXPECT_TRUE(v->cerrando());
  EXPECT_FALSE(v->caja()->activeSelf());
  EXPECT_FALSE(v->object().GetComponent<platform::Image>()->enabled());
  h.Advance(1.15);
  EXPECT_TRUE(v.isAlive());
  h.Advance(0.1);
  EXPECT_FALSE(v.isAlive());
  EXPECT_EQ(platform::Object::FindAnywhere("VentanaBorrar"), nullptr);
}

TEST_F(VentanaBorrarTest, CerrarAbiertaCancelsWithoutDeleting) {
  EXPECT_FALSE(VentanaBorrar::CerrarAbierta());
  EXPECT_EQ(platform::Object::FindAnywhere("VentanaBorrar"), nullptr);
  Abrir();
  EXPECT_TRUE(VentanaBorrar::CerrarAbierta());
  EXPECT_FALSE(VentanaBorrar::Abierta());
  EXPECT_FALSE(VentanaBorrar::CerrarAbierta());
  h.Advance(2);
  EXPECT_EQ(borrados, 0);
}

TEST_F(VentanaBorrarTest, TouchesAreSwallowedOnlyWhileOpen) {
  UiTesting::Tap({20, 20});
  EXPECT_EQ(toquesDebajo, 1);
  Abrir();
  h.Frames(1);
  UiTesting::Tap({20, 20});     // the dimmed area outside the window
  UiTesting::Tap({500, 1000});  // the window itself
  EXPECT_EQ(toquesDebajo, 1);
  EXPECT_TRUE(VentanaBorrar::Abierta());  // touching the backdrop does nothing
  ASSERT_TRUE(UiTesting::TapObject(*Hijo("Cancelar")));
  EXPECT_FALSE(VentanaBorrar::Abierta());
  UiTesting::Tap({20, 20});  // at once, while the closed dialog still lives
  EXPECT_EQ(toquesDebajo, 2);
  EXPECT_EQ(borrados, 0);
}

TEST_F(VentanaBorrarTest, AnElementUnderNoCanvasOrNoneDeletesNothing) {
  platform::Object* suelto = platform::Object::Create("Suelto");
  VentanaBorrar::Abrir(&suelto->transform(), [this] { ++borrados; });
  EXPECT_TRUE(
      h.Logged(platform::LogLevel::Error, "[VentanaBorrar] The element is under no canvas; nothing is deleted"));
  VentanaBorrar::Abrir(nullptr, [this] { ++borrados; });
  EXPECT_TRUE(h.Logged(platform::LogLevel::Error, "[VentanaBorrar] No element to open over; nothing is deleted"));
  EXPECT_EQ(borrados, 0);
  EXPECT_FALSE(VentanaBorrar::Abierta());
}

TEST_F(VentanaBorrarTest, DestroyedWithItsScreenItIsNoLongerOpen) {
  Abrir();
  platform::Object::Destroy(&lienzo->object());
  EXPECT_FALSE(VentanaBorrar::Abierta());
  h.Frames(1);
  EXPECT_FALSE(VentanaBorrar::Abierta());
  lienzo = platform::Canvas::Create({.name = "Otro"});
  VentanaBorrar::Abrir(&lienzo->object().transform(), {});
  EXPECT_TRUE(VentanaBorrar::Abierta());
  // Engine start forgets it.
  h.Restart();
  EXPECT_FALSE(VentanaBorrar::Abierta());
}

TEST_F(VentanaBorrarTest, SoundsTheirVolumesAndOrder) {
  MontarSonidos();
  platform::Audio::ClearCapture();
  Abrir();
  h.Frames(6);  // 0.1 s: "abrir" alone
  EXPECT_NEAR(Pico(), 1, 0.02);
  EXPECT_EQ(platform::Audio::AliveVoices(), 0);
  h.Frames(4);  // "tapa" after 0.15 s
  EXPECT_EQ(platform::Audio::AliveVoices(), 1);
  h.Advance(0.3);
  EXPECT_EQ(platform::Audio::AliveVoices(), 0);
  // Accept: paper at 1 and the sweep at a quarter, together, and no cancel sound.
  platform::Audio::ClearCapture();
  Hijo("Aceptar")->GetComponent<platform::Button>()->onClick().Invoke();
  EXPECT_EQ(platform::Audio::AliveVoices(), 2);
  h.Frames(3);
  EXPECT_NEAR(Pico(), 1.25, 0.03);
  h.Advance(0.38);  // the paper (0.4 s) is over, the sweep (0.5 s) not yet
  platform::Audio::ClearCapture();
  h.Frames(3);
  EXPECT_NEAR(Pico(), 0.25, 0.02);
  h.Advance(0.2);
  EXPECT_EQ(platform::Audio::AliveVoices(), 0);
  // Cancel: "cancelar" (0.3 s) at 1.
  Abrir();
  h.Advance(0.6);
  platform::Audio::ClearCapture();
  EXPECT_TRUE(VentanaBorrar::CerrarAbierta());
  EXPECT_EQ(platform::Audio::AliveVoices(), 1);
  h.Advance(0.25);
  EXPECT_NEAR(Pico(), 1, 0.02);
  EXPECT_EQ(platform::Audio::AliveVoices(), 1);
  h.Advance(0.1);
  EXPECT_EQ(platform::Audio::AliveVoices(), 0);
}

TEST_F(VentanaBorrarTest, PopInAndBinPosesFrameByFrame) {
  MontarSonidos();
  h.Frames(1);  // opened from a frame, as a click does
  Abrir();
  VentanaBorrar* v = VentanaBorrar::Actual();
  const float dt = 1 / 60.f;
  auto escala = [](float t) {
    float p = std::clamp(t / 0.2f, 0.f, 1.f);
    return 0.7f + 0.3f * (1 - (1 - p) * (1 - p)) + 0.06f * std::sin(p * std::numbers::pi_v<float>);
  };
  // The first step runs at once with this frame's real time.
  EXPECT_NEAR(v->caja()->transform().localScale().x, escala(dt), 1e-5);
  bool abrirAcabo = false;
  int inicioTapa = -1;
  for (int f = 1; f <= 40; ++f) {
    h.Frames(1);
    float s = v->caja()->transform().localScale().x;
    if (f < 12) {
      EXPECT_NEAR(s, escala(static_cast<float>(f + 1) * dt), 1e-4) << f;
    } else {
      EXPECT_EQ(s, 1.f) << f;  // the first frame that begins at 0.2 s sets exactly 1
    }
    // "abrir" (0.1 s) ends, then "tapa" starts.
    if (platform::Audio::AliveVoices() == 0) abrirAcabo = true;
    if (inicioTapa < 0 && abrirAcabo && platform::Audio::AliveVoices() > 0) inicioTapa = f;
    if (inicioTapa < 0) {
      EXPECT_EQ(v->tapa()->transform().localEulerAngles().z, 0) << f;
      continue;
    }
    float t = static_cast<float>(f - inicioTapa + 1) * dt;
    float k = std::clamp(4 * t, 0.f, 1.f);
    EXPECT_NEAR(v->tapa()->transform().localEulerAngles().z, k * (-38 + 3 * std::sin(5 * t)), 1e-3) << f;
    for (int c = 0; c < 3; ++c) {
      auto fc = static_cast<float>(c);
      auto& rt = platform::EnsureRectTransform(*v->bolita(c));
      EXPECT_NEAR(rt.anchoredPosition().x, (60 * fc - 60) * 1.3f, 1e-3);
      EXPECT_NEAR(rt.anchoredPosition().y, 247 + k * std::fabs(std::sin(1.3f * fc + 4 * t)) * 91, 1e-2) << f;
      EXPECT_NEAR(v->bolita(c)->transform().localEulerAngles().z, std::sin(3 * t + fc) * 25, 1e-3) << f;
    }
  }
  // The lid waits 0.15 s of real time.
  EXPECT_GE(inicioTapa, 9);
  EXPECT_LE(inicioTapa, 10);
}

TEST_F(VentanaBorrarTest, MissingArtAndClipsLeaveBlanksAndSilence) {
  Abrir();
  VentanaBorrar* v = VentanaBorrar::Actual();
  ASSERT_TRUE(v);
  for (platform::Object* hijo : v->caja()->children()) {
    auto* img = hijo->GetComponent<platform::Image>();
    EXPECT_FALSE(img->sprite());
    EXPECT_EQ(img->color().a, 0) << hijo->name();
  }
  h.Advance(0.5);
  EXPECT_EQ(platform::Audio::AliveVoices(), 0);
  ASSERT_TRUE(UiTesting::TapObject(*Hijo("Aceptar")));
  EXPECT_EQ(borrados, 1);
  // The icon is tried again on every read while it is missing.
  EXPECT_FALSE(VentanaBorrar::Icono());
  ASSERT_TRUE(platform::Resources::MountDefault());
  EXPECT_TRUE(VentanaBorrar::Icono());
}

}  // namespace
}  // namespace Fenlora::Testing
