// Reading song texts: white space, the four length marks, rests, and pieces that are skipped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "instruments/cancionero.h"

namespace Fenlora::Instrumentos {
namespace {

using Nota = Cancionero::Nota;

// GoogleTest uses nombre as the suffix of the generated test name, so it must be unique in the
// list and hold only letters, digits or underscores.
struct Caso {
  const char* nombre;
  std::string texto;
  std::vector<Nota> notas;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class LeerTest : public ::testing::TestWithParam<Caso> {};

TEST_P(LeerTest, GivesTheNotesOfTheText) {
  const Caso& c = GetParam();
  // The comparison needs no tolerance: the lengths 0.5, 1, 1.5 and 2 are exact in binary.
  EXPECT_EQ(Cancionero::Leer(c.texto), c.notas);
}

// A note is stored as its number less one, so "5-" gives {4, 2} and the rest "0" gives -1. At the
// lower limit -2147483648 stays as it is instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Textos, LeerTest,
    ::testing::Values(Caso{"Vacio", "", {}}, Caso{"SoloBlancos", " \t\r\n\v\f ", {}},
                      Caso{"Ejemplo",
                           "1 1 5 5 6 6 5- 0 4/ 4/",
                           {{0, 1}, {0, 1}, {4, 1}, {4, 1}, {5, 1}, {5, 1}, {4, 2}, {-1, 1}, {3, 0.5f}, {3, 0.5f}}},
                      Caso{"BlancosVarios", "  3-\t\t0 \n\r\n 3/  ", {{2, 2}, {-1, 1}, {2, 0.5f}}},
                      Caso{"CuatroMarcas", "2 2* 2- 2/", {{1, 1}, {1, 1.5f}, {1, 2}, {1, 0.5f}}},
                      Caso{"SilenciosBajoUno", "0* -3- -1/", {{-1, 1.5f}, {-4, 2}, {-2, 0.5f}}},
                      Caso{"DosMarcas", "5*- 5-* 6", {{5, 1}}}, Caso{"Letras", "do re 3 3a a3 3.0 1e2", {{2, 1}}},
                      Caso{"SoloMarca", "- * / 4", {{3, 1}}}, Caso{"Signos", "+4 ++4 +-4 -+4 +", {{3, 1}}},
                      Caso{"MasDe32Bits",
                           "2147483647 2147483648 99999999999999999999 -2147483648 -2147483649 7",
                           {{2147483646, 1}, {-2147483647 - 1, 1}, {6, 1}}},
                      Caso{"MasAllaDeLasTeclas", "40-", {{39, 2}}},
                      Caso{"NoAscii", "\xC3\xA9 5 \xE2\x99\xAA", {{4, 1}}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

TEST(LeerTest, AHugeTextNeverThrows) {
  std::string texto;
  // The multiples of 7 from 0 to 19999 are 2858 skipped words, which leaves 17142 notes.
  for (int i = 0; i < 20000; ++i) texto += (i % 7 ? "3/ " : "x9*- ");
  EXPECT_NO_THROW({
    const auto notas = Cancionero::Leer(texto);
    EXPECT_EQ(notas.size(), 20000u - 20000u / 7 - 1);
  });
}

}  // namespace
}  // namespace Fenlora::Instrumentos
