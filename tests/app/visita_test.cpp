// Whole visits played through the headless runner on the real app: the home screen opens the
// colouring game from its icon, the back key brings the child home, and an icon whose game is
// not there yet leaves the home screen working; the snowboard game from its icon through a run to
// the result, Retry and home; the dessert maker from its icon through its eight steps, eating and
// "make another" and home; the dress-up game from its icon through three steps, the finale, the
// gallery, the viewer, a delete, a new doll and home; the chat from its icon through a
// conversation, back, another contact and home; unicorn care from its icon through dressing,
// feeding, the bath and the dentist (one left halfway) to their done views and home.
#include <cmath>

#include "app/boot.h"
#include "app/runner.h"
#include "games/unicorn/juego_unicornio.h"
#include "platform/ads/simulated_ads.h"
#include "platform/core/scene.h"
#include "platform/io/preferences.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_testing.h"
#include "shell/home/escena_main.h"

namespace Fenlora::App {
namespace {

constexpr const char* Iconos = "Lienzo/Telefono/ZonaSegura/Inicio/";

// The app booted as it starts, on its home screen with the shipped pack.
class VisitaTest : public platform::Testing::EngineTest {
 protected:
  VisitaTest() {
    platform::Resources::Reset();
    EXPECT_TRUE(platform::Resources::MountDefault());
    Boot({.headless = true});
    h.Restart();
    h.LoadScene(std::string(FirstScene));
  }
  ~VisitaTest() override { platform::Resources::Reset(); }

  void play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(r.RunText(script, "visita", error)) << error;
  }

  Runner r;
};

TEST_F(VisitaTest, IconOpensColouringBackKeyComesHomeAndAMissingGameKeepsTheIconsAlive) {
  play("wait 4\ntap-object " + std::string(Iconos) + "IconoColorear\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Colorear");

  play("key back\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");

  // An icon whose game is not built yet, while there is one.
  std::string_view falta, icono;
  for (const auto& app : Fenlora::Main::AppsDelMenu)
    if (falta.empty() && !platform::Scenes::IsRegistered(app.escena)) {
      falta = app.escena;
      icono = app.nombre;
    }
  if (!falta.empty()) {
    play("wait 1\ntap-object " + std::string(Iconos) + "Icono" + std::string(icono) + "\nwait 3\n");
    EXPECT_EQ(platform::Scenes::Current(), "Main");
    EXPECT_TRUE(h.Logged(platform::LogLevel::Error, "[Carga] No empezó la carga de la escena \"" + std::string(falta) +
                                                        "\": la escena no cambia."));
  }

  play("tap-object " + std::string(Iconos) + "IconoColorear\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Colorear");
}

constexpr const char* Vista = "UI/ZonaSegura/Vista/";

TEST_F(VisitaTest, SnowboardFromTheIconThroughARunToTheResultRetryAndHome) {
  play("seed 5\nwait 4\ntap-object " + std::string(Iconos) + "IconoSnowboard\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Snowboard");
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Mundo/Princesa"), nullptr);

  // A tap, a hold through the fall, and a swipe down.
  play(
      "tap 621 1500\nwait 0.5\npress 621 1500\nwait 1.2\nrelease\nwait 1\n"
      "press 621 1500\nframes 2\nmove 621 1400\nframes 1\nmove 621 1200\nframes 1\nrelease\n");
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Mundo"), nullptr);

  // Left alone, she runs into obstacles until the avalanche catches her.
  for (int i = 0; i < 30 && !platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Panel"); ++i)
    play("wait 5\n");
  ASSERT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Panel"), nullptr);
  EXPECT_GT(platform::Preferences::GetInt("snowboard-record", 0), 0);

  play("wait 1\ntap-object " + std::string(Vista) + "Area/Juego/Panel/Reintentar\nwait 1\n");
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Mundo/Princesa"), nullptr);
  EXPECT_EQ(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Panel"), nullptr);

  play("tap-object " + std::string(Vista) + "Casita\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

TEST_F(VisitaTest, DessertFromTheIconThroughEveryStepEatingAnotherAndHome) {
  play("seed 5\nwait 4\ntap-object " + std::string(Iconos) + "IconoHelados\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Helados");
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Camara"), nullptr);

  // Next through every step without doing them: the child may always go on.
  for (int i = 0; i < 8; ++i) play("wait 1\ntap-object " + std::string(Vista) + "Siguiente\n");
  play("wait 1\n");
  ASSERT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Morder"), nullptr);
  EXPECT_EQ(platform::UiTesting::FindByPath(std::string(Vista) + "Siguiente"), nullptr);

  // With nothing served, the cone is eaten in two bites; then "make another" starts over.
  play("tap-object " + std::string(Vista) + "Area/Juego/Morder\nwait 0.5\ntap-object " + std::string(Vista) +
       "Area/Juego/Morder\nwait 2\n");
  ASSERT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/HacerOtro"), nullptr);
  play("tap-object " + std::string(Vista) + "Area/Juego/HacerOtro\nwait 1\n");
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Camara"), nullptr);
  EXPECT_EQ(platform::Scenes::Current(), "Helados");

  play("tap-object " + std::string(Vista) + "Casita\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

TEST_F(VisitaTest, SquishiesFromTheIconThroughPaintingSqueezingAndTheCollectionAndBackAfterARestart) {
  platform::Preferences::DeleteAll();
  play("seed 3\nwait 4\ntap-object " + std::string(Iconos) + "IconoBolasDeNieve\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "BolasDeNieve");
  // The snowman's card; its scarf, red; its hat, then the blue tab and a dark blue; the head.
  play(
      "tap 621 900\nwait 1\ntap 621 1295\ntap 211 2040\nwait 1\ntap 621 870\ntap 531 1820\nwait 0.5\n"
      "tap 1031 2040\nwait 0.3\ntap 621 1100\ntap 826 2245\nwait 1\n");
  // Next; the Aurora background; next; a squeeze with a drag; next.
  play("tap-object " + std::string(Vista) + "Siguiente\nwait 1\ntap 528 2020\nwait 1\ntap-object " +
       std::string(Vista) +
       "Siguiente\nwait 1\npress 621 1520\nframes 20\nmove 720 1420\nframes 20\nrelease\n"
       "wait 1\ntap-object " +
       std::string(Vista) + "Siguiente\nwait 1\n");
  const std::string guardado = R"({"hechos":[{"id":"muneco","partes":["","#1E3A8A","#FF4F4F","#3E7CF0"],"fondo":2}]})";
  EXPECT_EQ(platform::Preferences::GetString("bola-de-nieve-squishies", ""), guardado);
  play("wait 3\ntap-object " + std::string(Vista) + "Casita\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");

  // The app starts again from its stored preferences and the collection shows the snowman.
  Boot({.headless = true});
  h.Restart();
  EXPECT_EQ(platform::Preferences::GetString("bola-de-nieve-squishies", ""), guardado);
  h.LoadScene(std::string(FirstScene));
  play("wait 4\ntap-object " + std::string(Iconos) + "IconoBolasDeNieve\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "BolasDeNieve");
  platform::Object* area = platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego");
  ASSERT_NE(area, nullptr);
  int conCara = 0;  // only the finished snowman's card shows a face
  for (const platform::Object* carta : area->children())
    if (carta->name() == "Tarjeta")
      if (const platform::Object* caja = carta->FindChild("Squishy"))
        conCara += caja->FindChild("cara-feliz") != nullptr && caja->FindChild("muneco-bufanda") != nullptr;
  EXPECT_EQ(conCara, 1);
}

TEST_F(VisitaTest, DressUpFromTheIconThroughThreeStepsTheGalleryTheViewerADeleteANewDollAndHome) {
  platform::Preferences::DeleteAll();
  play("seed 5\nwait 4\ntap-object " + std::string(Iconos) + "IconoVestir\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Vestir");
  const std::string panel = std::string(Vista) + "Area/Juego/Panel/";
  const std::string palomita = "tap-object " + std::string(Vista) + "Area/Juego/Colgante/Palomita\nwait 3.5\n";
  // The list's first four items, in window pixels.
  auto prenda = [](int k) { return "tap " + std::to_string(211 + (k - 1) * 250) + " 2490\nwait 1.2\n"; };
  auto pestana = [&](const char* cat) { return "tap-object " + panel + "Pestana-" + cat + "\nwait 1\n"; };
  // Step 0: a blouse and a skirt, then a dress over them; step 1: a hat, earrings, a necklace;
  // step 2: a bag, wings, shoes.
  play(prenda(2) + pestana("faldas") + prenda(3) + pestana("vestidos") + prenda(1) + palomita);
  play(prenda(1) + pestana("aretes") + prenda(2) + pestana("collares") + prenda(4) + palomita);
  play(prenda(4) + pestana("alas") + prenda(1) + pestana("zapatos") + prenda(3) + palomita);
  ASSERT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Burbuja"), nullptr);
  play("wait 4\ntap-object " + std::string(Vista) + "Area/Juego/Pastilla\nwait 2\n");
  const std::string vestida = "alas:1,aretes:2,bolsos:4,collares:4,gorros:1,vestidos:1,zapatos:3";
  EXPECT_EQ(platform::Preferences::GetString("vestir-munecas", ""), vestida);
  EXPECT_NE(platform::UiTesting::FindByPath(std::string(Vista) + "Area/Juego/Tarjeta"), nullptr);

  // The viewer from the doll's card, its delete, and the gallery's "+" card for a new doll.
  play("tap 251 980\nwait 2\ntap-object " + std::string(Vista) +
       "Area/Juego/Borrar\nwait 1\n"
       "tap-object UI/VentanaBorrar/Caja/Aceptar\nwait 2\n");
  EXPECT_EQ(platform::Preferences::GetString("vestir-munecas", "<none>"), "");
  ASSERT_NE(platform::UiTesting::FindByPath(panel + "Pestana-blusas"), nullptr);  // a bare doll on step 0
  play(prenda(1) + "tap-object " + std::string(Vista) + "Regresar\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

constexpr const char* Chat = "Chat/Canvas/ZonaSegura/";

TEST_F(VisitaTest, ChatFromTheIconThroughAConversationBackAnotherContactAndHome) {
  play("seed 3\nwait 4\ntap-object " + std::string(Iconos) + "IconoChat\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Chat");
  platform::Object* lista = platform::UiTesting::FindByPath(std::string(Chat) + "Lista");
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->activeInHierarchy());

  // The pinned grandmother's row opens her conversation; stickers get a reply.
  play("tap-object " + std::string(Chat) +
       "Lista/Vista/Contenido/contacto-grandma\nwait 1\n"
       "tap-object " +
       std::string(Chat) +
       "Conversacion/Menu/Fila-1/1f600\nwait 0.5\n"
       "tap-object " +
       std::string(Chat) + "Conversacion/Menu/Fila-2/1f984\nwait 2\n");
  platform::Object* globos = platform::UiTesting::FindByPath(std::string(Chat) + "Conversacion/Area/Globos");
  ASSERT_NE(globos, nullptr);
  EXPECT_EQ(globos->childCount(), 2 + 4);  // the samples, two messages and two stickers
  EXPECT_FALSE(lista->activeInHierarchy());

  play("tap-object " + std::string(Chat) + "Regresar\nwait 1\n");
  EXPECT_TRUE(lista->activeInHierarchy());
  EXPECT_EQ(globos->childCount(), 2);

  play("tap-object " + std::string(Chat) + "Lista/Vista/Contenido/contacto-mom\nwait 1\nkey back\nwait 1\n");
  EXPECT_EQ(platform::Scenes::Current(), "Chat");
  EXPECT_TRUE(lista->activeInHierarchy());

  play("tap-object " + std::string(Chat) + "Casa\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

// ---- unicorn care ----

using Fenlora::Unicornio::Herramienta;
using Fenlora::Unicornio::JuegoUnicornio;
using platform::Vec2;

class VisitaUnicornio : public VisitaTest {
 protected:
  JuegoUnicornio& G() {
    platform::Object* o = platform::Object::FindAnywhere("Unicornio");
    JuegoUnicornio* g = o ? o->GetComponent<JuegoUnicornio>() : nullptr;
    EXPECT_NE(g, nullptr);
    return *g;
  }
  void Segundos(double s) { h.Frames(static_cast<int>(std::lround(s * 60))); }
  void Tocar(std::string_view ruta) { play("tap-object " + std::string(Vista) + std::string(ruta) + "\nwait 0.3\n"); }
  void Ir(std::string_view tarjeta) {
    Tocar("Area/Juego/Tarjeta-" + std::string(tarjeta));
    Segundos(0.5);
    ASSERT_EQ(G().VistaActual(), tarjeta);
  }
  // The done view's next button back to the menu (closing an interstitial when one comes up).
  void Siguiente() {
    Segundos(1);
    Tocar("Siguiente");
    for (int i = 0; i < 20 && G().VistaActual() != "menu"; ++i) Segundos(0.5);
    CerrarAnuncio();
    ASSERT_EQ(G().VistaActual(), "menu");
  }
  // The natural pause may bring an interstitial up a little later: the child closes it.
  void CerrarAnuncio() {
    for (int i = 0; i < 8; ++i) {
      play("wait 0.5\n");
      if (platform::SimulatedAds::InterstitialShowing()) {
        platform::SimulatedAds::CloseInterstitial();
        play("wait 1\n");
        return;
      }
    }
  }
  void En(Vec2 p, bool apretar) {
    if (apretar)
      platform::UiTesting::Press(G().Pantalla(p));
    else
      platform::UiTesting::Move(G().Pantalla(p));
    h.Frames(1);
  }
  // The current tool: picked up at home, its tip dragged through the points, let go.
  void Frotar(const std::shared_ptr<Herramienta>& t, const std::vector<Vec2>& puntas) {
    ASSERT_TRUE(t);
    Segundos(0.5);
    auto dedo = [&](Vec2 p) { return p - t->punta + Vec2{0, JuegoUnicornio::AlzaHerramienta}; };
    En(t->casa, true);
    Vec2 antes = t->casa;
    for (Vec2 p : puntas) {
      const Vec2 d = dedo(p);
      const int n = std::max(1, static_cast<int>((d - antes).Length() / 30));
      for (int i = 1; i <= n; ++i) En(antes + (d - antes) * (static_cast<float>(i) / static_cast<float>(n)), false);
      antes = d;
    }
    platform::UiTesting::Release(G().Pantalla(antes));
    h.Frames(1);
  }
  static std::vector<Vec2> Vaiven(Vec2 a, Vec2 b, int veces) {
    std::vector<Vec2> v;
    v.reserve(static_cast<std::size_t>(veces));
    for (int i = 0; i < veces; ++i) v.push_back(i % 2 == 0 ? b : a);
    return v;
  }
  Vec2 Centro(const platform::Ref<platform::Image>& r) {
    return JuegoUnicornio::CentroEnJ(*G().J(), r->rectTransform());
  }
};

TEST_F(VisitaUnicornio, FromTheIconThroughEveryActivityToItsDoneViewOneLeftHalfwayAndHome) {
  play("seed 5\nwait 4\ntap-object " + std::string(Iconos) + "IconoUnicornio\nwait 3\n");
  ASSERT_EQ(platform::Scenes::Current(), "Unicornio");
  ASSERT_EQ(G().VistaActual(), "menu");

  // Dress-up: a crown and glasses, then the done view.
  Ir("vestir");
  Tocar("Area/Juego/UNICORNGAME-corona-2");
  Tocar("Area/Juego/Categoria-lentes");
  Tocar("Area/Juego/UNICORNGAME-lentes-1");
  EXPECT_EQ(G().puesto.size(), 2u);
  Tocar("Siguiente");
  ASSERT_EQ(G().VistaActual(), "listo");
  Siguiente();

  // Food: five foods, two decorations, three bites.
  Ir("comer");
  for (const char* c : {"comida-fruta", "comida-galleta", "comida-lechuga", "manzana", "leche"}) {
    Tocar(std::string("Area/Juego/UNICORNGAME-") + c);
    Segundos(1.2);
  }
  Segundos(1.5);
  ASSERT_EQ(G().VistaActual(), "postre");
  Tocar("Area/Juego/UNICORNGAME-glaseado-lila");
  Tocar("Area/Juego/UNICORNGAME-chispas");
  Tocar("Siguiente");
  ASSERT_EQ(G().VistaActual(), "pastel");
  for (int i = 0; i < 3; ++i) {
    Tocar("Area/Juego/Toque");
    Segundos(1.6);
  }
  Segundos(2.5);
  ASSERT_EQ(G().VistaActual(), "listo");
  Siguiente();

  // The bath.
  Ir("banar");
  En({830, 1440}, true);
  for (int i = 1; i <= 8; ++i) En(Vec2{830, 1440} + (Vec2{591, 700} - Vec2{830, 1440}) * (i / 8.f), false);
  platform::UiTesting::Release(G().Pantalla({591, 700}));
  Segundos(1.6);
  ASSERT_EQ(G().bano->paso, 1);
  Frotar(G().bano->herramienta, Vaiven({350, 700}, {820, 300}, 12));
  Segundos(0.3);
  Frotar(G().bano->herramienta, Vaiven({350, 300}, {820, 800}, 12));
  Segundos(0.3);
  ASSERT_EQ(G().bano->paso, 3);
  Frotar(G().bano->herramienta, {{250, 100}, {950, 100}, {950, 400}, {250, 400}, {250, 700}, {950, 700}});
  Segundos(2);
  ASSERT_EQ(G().bano->paso, 4);
  std::vector<Vec2> barrido;
  for (float y = 540; y <= 1280; y += 100) {
    barrido.push_back({360, y});
    barrido.push_back({820, y});
  }
  Frotar(G().bano->herramienta, barrido);
  Segundos(0.3);
  Frotar(G().bano->herramienta, Vaiven({400, 900}, {780, 900}, 12));
  Segundos(0.3);
  Frotar(G().bano->herramienta, Vaiven({380, 650}, {800, 650}, 10));
  Segundos(2.5);
  ASSERT_EQ(G().VistaActual(), "listo");
  Siguiente();

  // The dentist, left halfway through the bits, then again to the end.
  Ir("dentista");
  Frotar(G().dentista->herramienta, {Centro(G().dentista->comida.front()), {1040, 1000}});
  EXPECT_EQ(G().dentista->comida.size(), 3u);
  Tocar("Regresar");
  ASSERT_EQ(G().VistaActual(), "menu");
  Ir("dentista");
  auto& d = G().dentista;
  while (!d->comida.empty()) Frotar(d->herramienta, {Centro(d->comida.front()), {1040, 1000}});
  Segundos(1);
  ASSERT_EQ(d->paso, 2);
  Frotar(d->herramienta, {d->desde, d->desde + Vec2{0, 240}});
  Segundos(1.6);
  ASSERT_EQ(d->paso, 3);
  std::vector<Vec2> dientes;
  for (const auto& t : d->dientes) dientes.push_back(Centro(t));
  Frotar(d->herramienta, dientes);
  Segundos(0.7);
  ASSERT_EQ(d->paso, 4);
  std::vector<Vec2> cepillado;
  for (Vec2 c : dientes)
    for (int i = 0; i < 6; ++i) cepillado.push_back(c + Vec2{i % 2 == 0 ? -40.f : 40.f, 0});
  Frotar(d->herramienta, cepillado);
  Segundos(0.7);
  ASSERT_EQ(d->paso, 5);
  std::vector<Vec2> pasta;
  for (const auto& [i, r] : d->pasta) pasta.push_back(Centro(r));
  Frotar(d->herramienta, pasta);
  Segundos(0.7);
  ASSERT_EQ(d->paso, 6);
  Frotar(d->herramienta, dientes);
  Segundos(2.5);
  ASSERT_EQ(G().VistaActual(), "listo");
  EXPECT_EQ(G().estrellas, (std::set<std::string>{"banar", "comer", "vestir", "dentista"}));
  Siguiente();

  play("tap-object " + std::string(Vista) + "Casita\nwait 3\n");
  EXPECT_EQ(platform::Scenes::Current(), "Main");
}

}  // namespace
}  // namespace Fenlora::App
