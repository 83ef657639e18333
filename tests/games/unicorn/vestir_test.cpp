// The dress-up view: categories, the tray marked by what is worn, one item per category, the
// clothes kept on every later unicorn, and no cape or shoes.
#include "platform/ui/image.h"
#include "tests/games/unicorn/unicornio_test_support.h"

namespace Fenlora::Unicornio::Testing {
namespace {

using platform::Image;
using platform::Object;

class VestirTest : public UnicornioTest {
 protected:
  // The colour of the tray card under item k of the shown category.
  platform::Color Tarjeta(int k) {
    int i = 0;
    for (Object* c : juego->J()->object().children())
      if (c->name() == "Panel" && platform::RectOf(c)->anchoredPosition().y < -1900 && ++i == k)
        return c->GetComponent<Image>()->color();
    return {};
  }
  bool Lleva(UnicornioPiezas* u, const std::string& pieza) {
    return u && u->grupoDeLaCabeza()->object().Find(pieza) != nullptr;
  }
};

TEST_F(VestirTest, TheViewOpensOnCrownsAndAnItemTappedIsWornAtOnceWithASmile) {
  UnicornioDePrueba& g = Jugar();
  Abrir("vestir");
  ASSERT_NE(EnJ("UNICORNGAME-corona-1"), nullptr);
  ASSERT_NE(EnJ("Categoria-lentes"), nullptr);
  EXPECT_EQ(EnVista("Siguiente"), nullptr);  // nothing worn yet
  EXPECT_EQ(EnJ("Disco-corona")->GetComponent<Image>()->color(), platform::Color(1, 243 / 255.f, 196 / 255.f, 1));
  EXPECT_EQ(EnJ("Disco-mono")->GetComponent<Image>()->color(), platform::Color::White());
  TocarObjeto("UNICORNGAME-corona-3");
  h.Frames(2);
  EXPECT_EQ(g.puesto, (UnicornioPiezas::Puesto{{"corona", 3}}));
  EXPECT_EQ(Veces("ponerse-ropa"), 1);
  EXPECT_TRUE(Lleva(g.figura.Get(), "corona-3"));
  EXPECT_EQ(g.figura->ojosQuieto, "felices");
  ASSERT_NE(EnVista("Siguiente"), nullptr);
  EXPECT_EQ(Tarjeta(3), platform::Color(1, 243 / 255.f, 196 / 255.f, 1));
  EXPECT_EQ(Tarjeta(1), platform::Color::White());
  // The same item again keeps it and smiles again; another replaces it.
  TocarObjeto("UNICORNGAME-corona-3");
  EXPECT_EQ(Veces("ponerse-ropa"), 2);
  EXPECT_EQ(g.puesto.at("corona"), 3);
  TocarObjeto("UNICORNGAME-corona-1");
  EXPECT_EQ(g.puesto.at("corona"), 1);
  EXPECT_FALSE(Lleva(g.figura.Get(), "corona-3"));
}

TEST_F(VestirTest, ItemsOfDifferentCategoriesAreWornTogetherAndStayOnEveryLaterUnicorn) {
  UnicornioDePrueba& g = Jugar();
  Abrir("vestir");
  TocarObjeto("Categoria-lentes");
  EXPECT_NE(EnJ("UNICORNGAME-lentes-2"), nullptr);
  TocarObjeto("UNICORNGAME-lentes-2");
  TocarObjeto("Categoria-mono");
  TocarObjeto("UNICORNGAME-mono-4");
  EXPECT_EQ(g.puesto, (UnicornioPiezas::Puesto{{"lentes", 2}, {"mono", 4}}));
  for (const char* vista : {"menu", "banar", "comer", "pastel", "vestir"}) {
    SCOPED_TRACE(vista);
    Abrir(vista);
    EXPECT_TRUE(Lleva(g.figura.Get(), "lentes-2"));
    EXPECT_TRUE(Lleva(g.figura.Get(), "mono-4"));
  }
  // On a later visit the next button is there from the start.
  ASSERT_NE(EnVista("Siguiente"), nullptr);
  Siguiente();
  EXPECT_EQ(g.VistaActual(), "listo");
  EXPECT_TRUE(g.estrellas.contains("vestir"));
  EXPECT_TRUE(Lleva(g.figura.Get(), "mono-4"));
}

TEST_F(VestirTest, TheCapeAndTheShoesAreNeverWornInThisGame) {
  UnicornioDePrueba& g = Jugar();
  g.puesto = {{"capa", 1}, {"zapato", 2}};
  Abrir("vestir");
  EXPECT_TRUE(g.puesto.empty());
  EXPECT_EQ(EnVista("Siguiente"), nullptr);
  EXPECT_EQ(g.figura->grupoDelCuerpo()->object().Find("capa-1"), nullptr);
}

}  // namespace
}  // namespace Fenlora::Unicornio::Testing
