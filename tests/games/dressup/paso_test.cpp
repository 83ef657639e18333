// The dressing step: the first view, the stripes, the zoomed and full steps, the layers' places and
// sizes, dressing through the panel (the dress rule, replacing, the worn circle, earrings as two
// copies and two bursts, a second tap while one flies), the tabs, the check mark, and the back
// rule on each step with the mend: no second transition while a step ends or a veil is up.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/texture.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "tests/games/dressup/vestir_test_support.h"

namespace Fenlora::Vestir::Testing {
namespace {

using platform::Object;
using platform::RectTransform;
using platform::Vec2;

// Items pop in by 0.45 + 4 x 0.07 + 0.35 s: the list can be tapped after this.
constexpr double Listo = 1.2;

TEST_F(VestirTest, WithoutSavedDollsTheGameOpensOnTheFirstStepOverStripes) {
  platform::Preferences::DeleteAll();
  VestirDePrueba& j = Abrir();
  EXPECT_EQ(j.VistaActual(), "paso");
  EXPECT_EQ(j.paso, 0);
  EXPECT_EQ(j.cat, 0);
  EXPECT_TRUE(j.puesto.empty());
  // The stripes: a 2 x 1 repeating point-filtered texture, the root's second child, 70 units wide.
  RectTransform* raiz = j.Raiz();
  ASSERT_NE(raiz, nullptr);
  Object* franjas = raiz->object().child(1);
  ASSERT_EQ(franjas->name(), "Franjas");
  auto* raw = franjas->GetComponent<platform::RawImage>();
  ASSERT_NE(raw, nullptr);
  EXPECT_FALSE(raw->raycastTarget());
  EXPECT_EQ(raw->texture().width(), 2);
  EXPECT_EQ(raw->texture().height(), 1);
  EXPECT_EQ(raw->texture().filter(), platform::FilterMode::Point);
  EXPECT_EQ(raw->texture().wrap(), platform::WrapMode::Repeat);
  EXPECT_NEAR(raw->uvRect().width, 1242.f / 140, 1e-4);
  EXPECT_EQ(raw->uvRect().height, 1);
  EXPECT_EQ(raiz->object().child(0)->name(), "Fondo");
  // A full step: the platform, no clip; no check mark without a garment of the step.
  EXPECT_NE(Uno("Tarima"), nullptr);
  EXPECT_EQ(j.Zona()->object().GetComponent<platform::RectMask2D>(), nullptr);
  h.Advance(1);
  EXPECT_FALSE(j.colgante);
}

TEST_F(VestirTest, WithASavedDollTheGameOpensOnTheGallery) {
  Guardar("gorros:1");
  EXPECT_EQ(Abrir().VistaActual(), "galeria");
}

TEST_F(VestirTest, TheDollStandsOnItsFeetAndSwaysAndBreathes) {
  VestirDePrueba& j = Abrir();
  const Lugar l = JuegoVestir::Medida(false);
  RectTransform* p = platform::RectOf(j.princesa.Get());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pivot(), (Vec2{0.5f, 0}));
  EXPECT_TRUE(Cerca(p->rect().size(), {768 * l.k, 1477 * l.k}));
  EXPECT_TRUE(Cerca(p->anchoredPosition(), {591, -1470}, 0.01f));  // the feet, from the top-left
  RectTransform* c = platform::RectOf(j.cuerpo.Get());
  EXPECT_EQ(c->pivot(), (Vec2{0.5f, 0}));
  float menor = 1, mayor = -1, alto = 1;
  for (int i = 0; i < 300; ++i) {
    h.Frames(1);
    const float z = p->localEulerAngles().z;
    menor = std::min(menor, z);
    mayor = std::max(mayor, z);
    alto = std::max(alto, c->localScale().y);
  }
  EXPECT_NEAR(menor, -0.8f, 0.01f);
  EXPECT_NEAR(mayor, 0.8f, 0.01f);
  EXPECT_NEAR(alto, 1.012f, 1e-3f);
  // The body is the second layer (behind it only the wings), drawn over the whole art space.
  EXPECT_EQ(Dibujadas(), std::vector<std::string>{"VESTIRGAME-princesa-cuerpo"});
  RectTransform* cuerpoArte = platform::RectOf(j.cuerpo.Get()->child(0));
  EXPECT_TRUE(Cerca(cuerpoArte->anchoredPosition(), {384 * l.k, -738.5f * l.k}));
  EXPECT_TRUE(Cerca(cuerpoArte->rect().size(), {768 * l.k, 1477 * l.k}));
}

TEST_F(VestirTest, ADressOverABlouseAndASkirtThenABlouseOverTheDress) {
  VestirDePrueba& j = Abrir();
  h.Advance(Listo);
  Prenda(1);  // blusas-1
  Pestana(1);
  Prenda(2);  // faldas-2
  EXPECT_EQ(j.puesto, (Ropa{{"blusas", 1}, {"faldas", 2}}));
  EXPECT_EQ(Dibujadas(),
            (std::vector<std::string>{"VESTIRGAME-princesa-cuerpo", "VESTIRGAME-faldas-2", "VESTIRGAME-blusas-1"}));
  Pestana(2);
  Prenda(3);  // vestidos-3
  EXPECT_EQ(j.puesto, (Ropa{{"vestidos", 3}}));
  EXPECT_EQ(Dibujadas(), (std::vector<std::string>{"VESTIRGAME-princesa-cuerpo", "VESTIRGAME-vestidos-3"}));
  // The dress's circle is the worn one.
  ASSERT_EQ(j.casillas.size(), 5u);
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(j.casillas[static_cast<std::size_t>(k)]->color(),
              k == 2 ? platform::ParseHtmlColor(JuegoVestir::Puesta).value() : platform::Color::White());
  // Its layer: 641 wide, its height from the art's aspect (100 x 160), top edge at 309.
  const float k = j.lugar.k;
  RectTransform* vestido = platform::RectOf(Capa("vestidos")[0]);
  EXPECT_TRUE(Cerca(vestido->rect().size(), {641 * k, 1025.6f * k}, 0.01f));
  EXPECT_TRUE(Cerca(vestido->anchoredPosition(), {382 * k, -(309 * k + 512.8f * k)}, 0.01f));
  Pestana(0);
  Prenda(4);  // blusas-4 takes the dress off
  EXPECT_EQ(j.puesto, (Ropa{{"blusas", 4}}));
  EXPECT_TRUE(Capa("vestidos").empty());
  // Another blouse replaces it.
  Prenda(2);
  EXPECT_EQ(j.puesto, (Ropa{{"blusas", 2}}));
  EXPECT_EQ(Capa("blusas").size(), 1u);
  EXPECT_EQ(Capa("blusas")[0]->name(), "VESTIRGAME-blusas-2");
}

TEST_F(VestirTest, AGarmentJumpsFromItsButtonOntoTheDollAndComesInWhite) {
  VestirDePrueba& j = Abrir();
  h.Advance(Listo);
  Tocar(BotonPrenda(4), 0);  // the fifth is past the window's edge until the list scrolls
  std::vector<Object*> volando = Todos("Volando");
  ASSERT_EQ(volando.size(), 1u);
  EXPECT_TRUE(j.volando);
  EXPECT_EQ(volando[0], j.Zona()->object().children().back());
  h.Advance(0.6);  // landed, not yet put on
  const float k = j.lugar.k;
  const Vec2 tam{318 * k, 318 * k};
  RectTransform* r = platform::RectOf(volando[0]);
  EXPECT_TRUE(Cerca(r->rect().size(), tam, 0.5f));
  EXPECT_TRUE(Cerca(r->anchoredPosition(), {j.lugar.izq + 382 * k, -(j.lugar.arriba + 338 * k + tam.y / 2)}, 0.5f));
  EXPECT_TRUE(j.puesto.empty());
  h.Advance(0.1);  // 0.7 s: put on
  EXPECT_FALSE(j.volando);
  EXPECT_TRUE(Todos("Volando").empty());
  ASSERT_EQ(Capa("blusas").size(), 1u);
  auto* img = Capa("blusas")[0]->GetComponent<platform::Image>();
  EXPECT_LT(img->color().a, 0.9f);  // from 0.35
  EXPECT_GT(img->transform().localScale().x, 1.f);
  EXPECT_EQ(Todos("Destello").size(), 1u);
  EXPECT_EQ(Todos("Chispa").size(), 7u);
  EXPECT_EQ(Todos("Corazoncito").size(), 2u);  // the doll is happy
  h.Advance(0.5);
  EXPECT_NEAR(img->color().a, 1, 1e-4);
  EXPECT_NEAR(img->transform().localScale().x, 1, 1e-4);
  EXPECT_TRUE(j.colgante);  // the first garment of the step shows the check mark
}

TEST_F(VestirTest, ASecondTapWhileOneFliesDoesNothing) {
  VestirDePrueba& j = Abrir();
  h.Advance(Listo);
  Tocar(BotonPrenda(1), 0.1);
  Tocar(BotonPrenda(3), 0.1);
  EXPECT_EQ(Todos("Volando").size(), 1u);
  h.Advance(0.6);
  EXPECT_EQ(j.puesto, (Ropa{{"blusas", 1}}));
  Prenda(3);
  EXPECT_EQ(j.puesto, (Ropa{{"blusas", 3}}));
}

TEST_F(VestirTest, EarringsAreTwoCopiesJumpingToEachEarAndTwoSmallBursts) {
  VestirDePrueba& j = Abrir();
  j.paso = 1;
  j.Ir("paso");
  h.Advance(Listo);
  // The zoomed step clips to the design rectangle and has no platform.
  EXPECT_NE(j.Zona()->object().GetComponent<platform::RectMask2D>(), nullptr);
  EXPECT_EQ(Uno("Tarima"), nullptr);
  EXPECT_EQ(platform::RectOf(j.princesa.Get())->pivot(), (Vec2{0.5f, 0.3f}));
  Pestana(1);
  Tocar(BotonPrenda(2), 0);
  EXPECT_EQ(Todos("Volando").size(), 2u);
  h.Advance(0.7);
  EXPECT_EQ(j.puesto, (Ropa{{"aretes", 2}}));
  std::vector<Object*> aretes = Capa("aretes");
  ASSERT_EQ(aretes.size(), 2u);
  const float k = JuegoVestir::AltoZoom / 1477;
  EXPECT_NEAR(j.lugar.k, k, 1e-6);
  const std::array<float, 2> xs = {292, 472};
  for (std::size_t i = 0; i < 2; ++i) {
    RectTransform* r = platform::RectOf(aretes[i]);
    EXPECT_TRUE(Cerca(r->rect().size(), {34 * k, 34 * k}, 0.01f));
    EXPECT_TRUE(Cerca(r->anchoredPosition(), {xs[i] * k, -(228 * k + 17 * k)}, 0.01f));
  }
  // Two bursts of radius 140: the disc grows towards 140 / 45 in 0.4 s, then goes.
  std::vector<platform::Ref<Object>> destellos;
  for (Object* d : Todos("Destello")) destellos.emplace_back(d);
  ASSERT_EQ(destellos.size(), 2u);
  EXPECT_EQ(Todos("Chispa").size(), 14u);
  h.Advance(0.2);
  for (const auto& d : destellos) {
    ASSERT_TRUE(d.isAlive());
    EXPECT_GT(d->transform().localScale().x, 2.f);
    EXPECT_LT(d->transform().localScale().x, 140.f / 45 + 1e-3f);
  }
  h.Advance(0.4);
  for (const auto& d : destellos) EXPECT_FALSE(d.isAlive());
}

TEST_F(VestirTest, TheSelectedTabDoesNothingAnotherSlidesTheOldListAwayAndPopsTheNewOneSooner) {
  VestirDePrueba& j = Abrir();
  h.Advance(Listo);
  Object* lista = j.contenido.Get();
  ASSERT_NE(lista, nullptr);
  const platform::Ref<Object> vieja(lista);
  EXPECT_TRUE(j.pestanaBrillo[0]->object().activeSelf());
  EXPECT_FALSE(j.pestanaBrillo[1]->object().activeSelf());
  EXPECT_EQ(j.pestanaRelleno[0]->color(), platform::ParseHtmlColor(JuegoVestir::Elegida).value());
  Pestana(0, 0.3);
  EXPECT_EQ(j.contenido.Get(), lista);
  EXPECT_EQ(lista->GetComponent<platform::CanvasGroup>(), nullptr);

  Tocar(BotonPestana(2), 0);
  EXPECT_EQ(j.cat, 2);
  EXPECT_FALSE(j.pestanaBrillo[0]->object().activeSelf());
  EXPECT_TRUE(j.pestanaBrillo[2]->object().activeSelf());
  EXPECT_EQ(j.pestanaRelleno[0]->color(), platform::Color::White());
  auto* grupo = lista->GetComponent<platform::CanvasGroup>();
  ASSERT_NE(grupo, nullptr);
  EXPECT_FALSE(grupo->blocksRaycasts());
  Object* nueva = j.contenido.Get();
  ASSERT_NE(nueva, lista);
  EXPECT_EQ(j.scroll->content(), platform::RectOf(nueva));
  EXPECT_EQ(nueva->FindChild("Prenda 1")->children().back()->name(), "VESTIRGAME-vestidos-1");
  h.Advance(0.04);
  EXPECT_EQ(nueva->FindChild("Prenda 1")->transform().localScale().x, 0);  // waits 0.1 s
  h.Advance(0.1);
  EXPECT_GT(nueva->FindChild("Prenda 1")->transform().localScale().x, 0);
  h.Advance(0.14);  // 0.28 s: the old list went 300 down, faded, and is gone
  EXPECT_FALSE(vieja.isAlive());
  // The new list's items: 5 x 250 + 30 wide, from x 140, scrolled to its left end.
  RectTransform* c = platform::RectOf(nueva);
  EXPECT_TRUE(Cerca(c->rect().size(), {1280, 210}));
  EXPECT_EQ(c->pivot(), (Vec2{0, 0.5f}));
  for (int k = 1; k <= 5; ++k)
    EXPECT_NEAR(platform::RectOf(nueva->FindChild("Prenda " + std::to_string(k)))->anchoredPosition().x,
                140 + (k - 1) * 250, 1e-3);
  EXPECT_NEAR(j.scroll->horizontalNormalizedPosition(), 0, 1e-4);
}

TEST_F(VestirTest, TheOldListSlidesDownWhileItFades) {
  VestirDePrueba& j = Abrir();
  h.Advance(Listo);
  Object* lista = j.contenido.Get();
  const platform::Ref<Object> vieja(lista);
  const float y = platform::RectOf(lista)->anchoredPosition().y;
  j.Categoria(1);
  h.Advance(0.2);
  ASSERT_TRUE(vieja.isAlive());
  const float abajo = y - platform::RectOf(lista)->anchoredPosition().y;
  EXPECT_GT(abajo, 150);
  EXPECT_LT(abajo, 300);
  EXPECT_LT(lista->GetComponent<platform::CanvasGroup>()->alpha(), 0.2f);
  h.Advance(0.1);
  EXPECT_FALSE(vieja.isAlive());
}

TEST_F(VestirTest, AStepWithAGarmentAlreadyOnShowsTheCheckMarkAfterHalfASecond) {
  VestirDePrueba& j = Abrir();
  j.puesto = {{"gorros", 2}};
  j.paso = 1;
  j.Ir("paso");
  h.Advance(0.45);
  EXPECT_FALSE(j.colgante);
  h.Advance(0.1);
  ASSERT_TRUE(j.colgante);
  RectTransform* c = platform::RectOf(j.colgante.Get());
  EXPECT_EQ(c->pivot(), (Vec2{0.5f, 1}));
  h.Advance(1);                                   // dropped in, swinging
  EXPECT_NEAR(c->anchoredPosition().y, 0, 0.5f);  // hung from the top edge
  EXPECT_LE(std::abs(c->localEulerAngles().z), 7.01f);
  // Another garment keeps the one check mark.
  Object* primero = j.colgante.Get();
  Pestana(2);
  Prenda(1);
  EXPECT_EQ(j.colgante.Get(), primero);
  EXPECT_EQ(Todos("Colgante").size(), 1u);
}

TEST_F(VestirTest, TheCheckMarkEndsTheStepWithHeartsAndAFadeToTheNextStep) {
  VestirDePrueba& j = Abrir();
  h.Advance(Listo);
  Prenda(1);
  h.Advance(0.7);
  Tocar(j.colgante->FindChild("Palomita"), 0);
  EXPECT_TRUE(j.terminando);
  // No more choices while it ends.
  Tocar(BotonPrenda(3), 0.1);
  EXPECT_TRUE(Todos("Volando").empty());
  j.Categoria(1);
  EXPECT_EQ(j.cat, 0);
  h.Advance(0.3);  // 0.4 s: hearts round the chest
  EXPECT_EQ(Todos("Corazon").size(), 7u);
  h.Advance(1.2);
  EXPECT_FALSE(j.Velado());
  h.Advance(0.25);  // 1.85 s: the veil is up
  EXPECT_TRUE(j.Velado());
  EXPECT_EQ(j.VistaActual(), "paso");
  EXPECT_EQ(j.paso, 0);
  h.Advance(0.2);  // past its middle: step 1
  EXPECT_EQ(j.paso, 1);
  EXPECT_FALSE(j.terminando);
  EXPECT_EQ(j.puesto, (Ropa{{"blusas", 1}}));
  h.Advance(0.6);
  EXPECT_FALSE(j.Velado());
}

TEST_F(VestirTest, BackOnEachStep) {
  // Step 0 without saved dolls leaves the game at once.
  {
    VestirDePrueba& j = Abrir();
    h.Advance(Listo);
    Tocar(Nav("Regresar"), 0);
    EXPECT_FALSE(j.Velado());
    EXPECT_TRUE(EscenaMinijuego::Actual()->saliendo);
  }
  h.Restart();
  platform::Device::SetScreenSize(Ancho, Alto);
  // Steps 2 and 1 go one step back with the doll as it is.
  {
    VestirDePrueba& j = Abrir();
    j.puesto = {{"blusas", 1}, {"alas", 2}};
    j.paso = 2;
    j.cat = 1;
    j.Ir("paso");
    h.Advance(Listo);
    Tocar(Nav("Regresar"), 0.5);
    EXPECT_EQ(j.paso, 1);
    EXPECT_EQ(j.cat, 0);
    EXPECT_EQ(j.puesto, (Ropa{{"alas", 2}, {"blusas", 1}}));
    h.Advance(0.5);
    Tocar(Nav("Regresar"), 0.5);
    EXPECT_EQ(j.paso, 0);
    EXPECT_EQ(j.VistaActual(), "paso");
    EXPECT_FALSE(EscenaMinijuego::Actual()->saliendo);
    // Step 0 with a saved doll: the gallery, and the doll being dressed is dropped.
    Guardar("gorros:1");
    h.Advance(0.5);
    Tocar(Nav("Regresar"), 0.5);
    EXPECT_EQ(j.VistaActual(), "galeria");
    EXPECT_TRUE(j.puesto.empty());
    EXPECT_FALSE(EscenaMinijuego::Actual()->saliendo);
  }
}

TEST_F(VestirTest, BackDoesNothingWhileAStepEndsOrAVeilIsUp) {
  Guardar("gorros:1");
  VestirDePrueba& j = Abrir();
  h.Advance(0.8);
  Tocar(Uno("Nueva"), 0.5);
  ASSERT_EQ(j.VistaActual(), "paso");
  h.Advance(Listo);
  Prenda(2);
  h.Advance(0.7);
  Tocar(j.colgante->FindChild("Palomita"), 1.5);  // 0.2 s before the step's own fade
  Tocar(Nav("Regresar"), 0);
  EXPECT_FALSE(j.Velado());
  h.Advance(0.15);
  EXPECT_TRUE(j.Velado());  // the step's fade, alone
  EXPECT_EQ(Todos("Fundido", &j.Raiz()->object()).size(), 1u);
  j.Atras();  // also while the veil is up
  EXPECT_EQ(Todos("Fundido", &j.Raiz()->object()).size(), 1u);
  h.Advance(1);
  EXPECT_EQ(j.VistaActual(), "paso");
  EXPECT_EQ(j.paso, 1);
  EXPECT_EQ(j.puesto, (Ropa{{"blusas", 2}}));
  EXPECT_FALSE(j.Velado());
  // A back tap now works again: one step back.
  Tocar(Nav("Regresar"), 0.6);
  EXPECT_EQ(j.paso, 0);
  EXPECT_EQ(j.VistaActual(), "paso");
}

}  // namespace
}  // namespace Fenlora::Vestir::Testing
