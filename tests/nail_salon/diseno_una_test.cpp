/*
 * Checks one nail's design: when it counts as decorated, how it is cleared and copied, and how it
 * behaves once its paint layer is released. Tests change the design's fields directly and paint
 * real pixels through PincelUna, then look at the fields, the layer and the number of alCambiar
 * notices. Copying is the longest path: paint, stamp and pieces go from origen to destino, and
 * later edits to the copy must not reach the source.
 */
#include "nail_salon/diseno_una.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/nail_salon/unas_test_support.h"

namespace Fenlora::Unas {
namespace {

class DisenoTest : public Testing::UnasTest {};

struct CasoHayAlgo {
  std::string nombre;
  std::function<void(DisenoUna&)> poner;
  bool hayAlgo;
};

TEST_F(DisenoTest, HayAlgoFollowsPaintStampAndPieces) {
  // The stamp counts only above an opacity of 0.05: 0.05 itself doesn't, 0.06 does. Stamp 0 is a
  // real index, since -1 means none, so opacity without a stamp gives false.
  const std::vector<CasoHayAlgo> casos = {
      {"fresh", [](DisenoUna&) {}, false},
      {"painted", [](DisenoUna& d) { d.pintado = true; }, true},
      {"stamp at 1", [](DisenoUna& d) { d.sello = 2, d.selloAlfa = 1; }, true},
      {"stamp at 0.05", [](DisenoUna& d) { d.sello = 2, d.selloAlfa = 0.05f; }, false},
      {"stamp at 0.06", [](DisenoUna& d) { d.sello = 0, d.selloAlfa = 0.06f; }, true},
      {"opacity without stamp", [](DisenoUna& d) { d.selloAlfa = 1; }, false},
      {"one piece", [](DisenoUna& d) { d.pegotes.push_back({}); }, true},
      {"reset",
       [](DisenoUna& d) { d.pintado = true, d.sello = 1, d.selloAlfa = 1, d.pegotes.push_back({}), d.Reiniciar(); },
       false},
  };
  for (const CasoHayAlgo& c : casos) {
    DisenoUna d;
    c.poner(d);
    EXPECT_EQ(d.HayAlgo(), c.hayAlgo) << c.nombre;
  }
}

TEST_F(DisenoTest, ResetClearsTheLayerAndAnnounces) {
  DisenoUna d;
  int cambios = 0;
  // The subscription has to be kept in s for the notices to go on arriving; declared after d, it
  // is released first.
  platform::Subscription s = d.alCambiar.Subscribe([&] { ++cambios; });
  PincelUna::Trazo(d.pintura.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, 30, platform::Color::White(), -1, ModoPincel::Color);
  d.pintado = true;
  d.Reiniciar();
  EXPECT_EQ(cambios, 1);
  for (const platform::Color32& p : d.pintura->pixeles) ASSERT_EQ(p, CapaUna::Vacio);
  EXPECT_EQ(d.sello, -1);
  EXPECT_EQ(d.selloAlfa, 0);
  d.Cambio();
  EXPECT_EQ(cambios, 2);
}

struct CasoCopia {
  std::string nombre;
  bool mismo, nulo;
  int cambiosEsperados;
};

TEST_F(DisenoTest, CopiarDeCopiesEverythingIntoIndependentPiecesAndIgnoresItselfAndNone) {
  const std::vector<CasoCopia> casos = {
      {"other", false, false, 1}, {"itself", true, false, 0}, {"none", false, true, 0}};
  for (const CasoCopia& c : casos) {
    DisenoUna origen, destino;
    PincelUna::Trazo(origen.pintura.get(), {0.3f, 0.8f}, {0.3f, 0.8f}, 20, {1, 0, 1, 1}, -1, ModoPincel::Color);
    origen.pintado = true;
    origen.sello = 3;
    origen.selloAlfa = 1;
    for (int i = 0; i < DisenoUna::MaximoDePegotes; ++i)
      origen.pegotes.push_back({i % 9, {0.01f * static_cast<float>(i), -0.02f}, 1.1f, static_cast<float>(i * 10)});
    // The piece already here must be replaced, not added to: 12 pieces are expected afterwards,
    // not 13.
    destino.pegotes.push_back({5, {0.3f, 0.3f}, 2, 90});
    DisenoUna& objetivo = c.mismo ? origen : destino;
    int cambios = 0;
    platform::Subscription s = objetivo.alCambiar.Subscribe([&] { ++cambios; });
    objetivo.CopiarDe(c.nulo ? nullptr : &origen);
    EXPECT_EQ(cambios, c.cambiosEsperados) << c.nombre;
    if (c.mismo || c.nulo) {
      // Nothing may change: origen keeps its 12 pieces and destino its single one.
      EXPECT_EQ(objetivo.pegotes.size(), c.mismo ? 12u : 1u) << c.nombre;
      continue;
    }
    EXPECT_TRUE(destino.pintado);
    EXPECT_EQ(destino.sello, 3);
    EXPECT_EQ(destino.selloAlfa, 1);
    ASSERT_EQ(destino.pegotes.size(), 12u);
    EXPECT_EQ(destino.pintura->pixeles, origen.pintura->pixeles);
    // This pixel lies under the dab at (0.3, 0.8), whose colour {1, 0, 1, 1} is stored as 255, 0,
    // 255, 255.
    EXPECT_EQ(destino.pintura->En(77, 314), (platform::Color32{255, 0, 255, 255}));
    for (std::size_t i = 0; i < 12; ++i) {
      EXPECT_EQ(destino.pegotes[i].pieza, origen.pegotes[i].pieza);
      EXPECT_EQ(destino.pegotes[i].pos, origen.pegotes[i].pos);
      EXPECT_EQ(destino.pegotes[i].giro, origen.pegotes[i].giro);
    }
    // Independent: moving a copied piece or painting the copy leaves the original alone.
    destino.pegotes[4].pos = {0.4f, 0.4f};
    EXPECT_EQ(origen.pegotes[4].pos, (platform::Vec2{0.04f, -0.02f}));
    // Paints the copy in a spot left blank in origen; a shared layer would show it at (128, 78).
    PincelUna::Trazo(destino.pintura.get(), {0.5f, 0.2f}, {0.5f, 0.2f}, 20, {0, 0, 0, 1}, -1, ModoPincel::Color);
    EXPECT_EQ(origen.pintura->En(128, 78), CapaUna::Vacio);
  }
}

TEST_F(DisenoTest, LiberarForgetsTheLayerAndLaterOperationsStaySafe) {
  DisenoUna d;
  // With the layer gone, resetting, copying into the design and copying from it must each cope
  // with a null pintura.
  d.Liberar();
  EXPECT_EQ(d.pintura, nullptr);
  d.Reiniciar();
  DisenoUna otro;
  d.CopiarDe(&otro);
  otro.CopiarDe(&d);
  EXPECT_FALSE(d.HayAlgo());
}

}  // namespace
}  // namespace Fenlora::Unas
