// The paint layers: adding, sweeping, leaving, the text form and what goes to the material.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/squishies/pintura_squishy.h"
#include "platform/core/color.h"
#include "platform/render/material.h"

namespace Fenlora::BolasDeNieve {
namespace {

using platform::Color;

const Color Rojo{1, 0, 0, 1}, Verde{0, 1, 0, 1}, Azul{0, 0, 1, 1}, Amarillo{1, 1, 0, 1};

std::vector<float> Orillas(const PinturaSquishy& p) {
  std::vector<float> o;
  for (const auto& c : p.capas()) o.push_back(c.orilla);
  return o;
}

TEST(PinturaSquishy, ANewPaintIsUnpaintedAndChanged) {
  PinturaSquishy p;
  EXPECT_TRUE(p.Colores().empty());
  EXPECT_FALSE(p.Pintada());
  EXPECT_EQ(p.Guardar(), "");
  EXPECT_TRUE(p.Cambio());
  ASSERT_EQ(p.capas().size(), 1u);
  EXPECT_TRUE(p.capas()[0].fuera);
  EXPECT_EQ(p.capas()[0].orilla, PinturaSquishy::Cubre);
}

TEST(PinturaSquishy, TextsReadBackAtRest) {
  struct Caso {
    const char* texto;
    const char* guardado;
    std::vector<float> orillas;
  };
  const std::vector<Caso> casos = {
      {"#FF0000,#00FF00", "#FF0000,#00FF00", {-0.5f, 0.5f}},
      {"#FF0000,zz,#00FF00", "#FF0000,#00FF00", {-0.5f, 0.5f}},
      {"#FF0000", "#FF0000", {-0.5f}},
      // four colours keep the last three
      {"#FF0000,#00FF00,#0000FF,#FFFF00", "#00FF00,#0000FF,#FFFF00", {-0.5f, 1.f / 3, 2.f / 3}},
      // the same colour twice in a row is one layer
      {"#FF0000,#FF0000,#00FF00", "#FF0000,#00FF00", {-0.5f, 0.5f}},
      // short forms and names read; alpha is not written
      {"#f00,blue,#00FF0080", "#FF0000,#0000FF,#00FF00", {-0.5f, 1.f / 3, 2.f / 3}},
      {"", "", {-0.5f}},
      {"zz,,#12", "", {-0.5f}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    PinturaSquishy p = PinturaSquishy::Leer(c.texto);
    EXPECT_EQ(p.Guardar(), c.guardado);
    EXPECT_EQ(p.Pintada(), std::string(c.guardado) != "");
    const std::vector<float> o = Orillas(p);
    ASSERT_EQ(o.size(), c.orillas.size());
    for (std::size_t i = 0; i < o.size(); ++i) EXPECT_NEAR(o[i], c.orillas[i], 1e-6f);
    EXPECT_EQ(p.Copia().Guardar(), p.Guardar());
  }
}

TEST(PinturaSquishy, GuardarRoundsAndClampsChannels) {
  PinturaSquishy p;
  p.Agregar({1.2f, 0.5f, -0.3f, 0.2f}, true);
  EXPECT_EQ(p.Guardar(), "#FF8000");
}

TEST(PinturaSquishy, TheSameColourTwiceChangesNothing) {
  PinturaSquishy p;
  p.Agregar(Rojo, true);
  p.Avanzar(1);
  EXPECT_TRUE(p.Cambio());
  const auto antes = p.capas().size();
  // clear Cambio through a material
  platform::Material mat = platform::Material::Create(platform::Shader::DefaultSprite());
  p.Aplicar(mat);
  EXPECT_FALSE(p.Cambio());
  p.Agregar({1, 0, 0.000001f, 1}, false);
  EXPECT_EQ(p.capas().size(), antes);
  EXPECT_FALSE(p.Cambio());
  p.Agregar(Verde, false);
  EXPECT_TRUE(p.Cambio());
}

TEST(PinturaSquishy, AFirstColourSweepsDownAndRemovesTheBase) {
  PinturaSquishy p;
  p.Agregar(Rojo, false);
  ASSERT_EQ(p.capas().size(), 2u);
  EXPECT_EQ(p.capas()[1].orilla, PinturaSquishy::Nada);
  EXPECT_EQ(p.capas()[1].meta, PinturaSquishy::Cubre);
  // 0.875 s at 2.4 per second, in frames of 1/40 s (35 frames).
  float t = 0;
  for (int i = 0; i < 34; ++i) {
    EXPECT_TRUE(p.Avanzar(1.f / 40));
    t += 1.f / 40;
    ASSERT_EQ(p.capas().size(), 2u) << "frame " << i;
    EXPECT_NEAR(p.capas()[1].orilla, 1.6f - 2.4f * t, 1e-4f);
  }
  EXPECT_TRUE(p.Avanzar(1.f / 40));
  ASSERT_EQ(p.capas().size(), 1u);
  EXPECT_NEAR(p.capas()[0].orilla, PinturaSquishy::Cubre, 1e-6f);
  EXPECT_EQ(p.Colores().size(), 1u);
  // what is left is float rounding, which does not count as a move
  EXPECT_FALSE(p.Avanzar(1.f / 40));
  EXPECT_EQ(p.capas()[0].orilla, PinturaSquishy::Cubre);
}

TEST(PinturaSquishy, AFourthColourSendsTheOldestAway) {
  PinturaSquishy p = PinturaSquishy::Leer("#FF0000,#00FF00,#0000FF");
  ASSERT_EQ(p.capas().size(), 3u);
  p.Agregar(Amarillo, false);
  ASSERT_EQ(p.capas().size(), 4u);
  EXPECT_TRUE(p.capas()[0].fuera);
  EXPECT_EQ(p.capas()[0].meta, PinturaSquishy::Cubre);  // a leaving layer keeps its target
  EXPECT_EQ(p.Colores(), (std::vector<Color>{Verde, Azul, Amarillo}));
  EXPECT_NEAR(p.capas()[1].meta, -0.5f, 1e-6f);
  EXPECT_NEAR(p.capas()[2].meta, 1.f / 3, 1e-6f);
  EXPECT_NEAR(p.capas()[3].meta, 2.f / 3, 1e-6f);
  for (int i = 0; i < 100; ++i) p.Avanzar(0.02f);
  // green reached the bottom and removed the leaving red below it
  EXPECT_EQ(p.capas().size(), 3u);
  EXPECT_EQ(p.Guardar(), "#00FF00,#0000FF,#FFFF00");
  // the next one sends green away; one more, with four layers listed, drops the first of the list
  p.Agregar(Rojo, true);
  EXPECT_EQ(p.capas().size(), 4u);
  EXPECT_EQ(p.Guardar(), "#0000FF,#FFFF00,#FF0000");
  p.Agregar(Verde, true);
  EXPECT_EQ(p.capas().size(), 4u);
  EXPECT_EQ(p.capas()[0].color, Azul);
  EXPECT_TRUE(p.capas()[0].fuera);
  EXPECT_EQ(p.Guardar(), "#FFFF00,#FF0000,#00FF00");
}

TEST(PinturaSquishy, AplicarWritesOneToFourLayers) {
  platform::Material m = platform::Material::Create(platform::Shader::DefaultSprite());
  const Color blanco{1, 1, 1, 1};
  struct Caso {
    const char* texto;
    std::vector<Color> colores;  // _C0.._C3
    std::vector<float> orillas;  // _E1.._E3
  };
  const std::vector<Caso> casos = {
      {"", {blanco, blanco, blanco, blanco}, {2, 2, 2}},
      {"#FF0000", {Rojo, blanco, blanco, blanco}, {2, 2, 2}},
      {"#FF0000,#00FF00", {Rojo, Verde, blanco, blanco}, {0.5f, 2, 2}},
      {"#FF0000,#00FF00,#0000FF", {Rojo, Verde, Azul, blanco}, {1.f / 3, 2.f / 3, 2}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    PinturaSquishy p = PinturaSquishy::Leer(c.texto);
    p.Aplicar(m);
    EXPECT_FALSE(p.Cambio());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.GetColor("_C" + std::to_string(i)), c.colores[static_cast<std::size_t>(i)]);
    for (int i = 1; i < 4; ++i)
      EXPECT_NEAR(m.GetFloat("_E" + std::to_string(i)), c.orillas[static_cast<std::size_t>(i - 1)], 1e-6f);
  }
  // four layers in the list while the oldest leaves
  PinturaSquishy p = PinturaSquishy::Leer("#FF0000,#00FF00,#0000FF");
  p.Agregar(Amarillo, false);
  p.Aplicar(m);
  EXPECT_EQ(m.GetColor("_C3"), Amarillo);
  EXPECT_NEAR(m.GetFloat("_E3"), PinturaSquishy::Nada, 1e-6f);
  EXPECT_NEAR(m.GetFloat("_E1"), 1.f / 3, 1e-6f);
}

}  // namespace
}  // namespace Fenlora::BolasDeNieve
