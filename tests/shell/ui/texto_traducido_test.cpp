// The translated text: the current language at enable, repaint on a language change while
// enabled, and the English fallback of an empty Portuguese text.
#include "shell/ui/texto_traducido.h"

#include "shell/core/idioma.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

using platform::Object;

class TextoTraducidoTest : public Testing::UiTest {
 protected:
  // Built as a scene builds it: fields set before the object wakes.
  TextoTraducido* Texto(const char* es, const char* en, const char* pt) {
    Object* obj = platform::CreateUiObject("Titulo", &lienzo->object());
    obj->SetActive(false);
    auto* t = obj->AddComponent<TextoTraducido>();
    t->es = es;
    t->en = en;
    t->pt = pt;
    obj->SetActive(true);
    return t;
  }
  static std::string Mostrado(const TextoTraducido* t) { return t->object().GetComponent<platform::Text>()->text(); }
};

TEST_F(TextoTraducidoTest, ShowsTheDeviceLanguageWhenEnabled) {
  struct Caso {
    const char* telefono;
    const char* pt;
    const char* esperado;
  };
  for (const Caso& c :
       {Caso{"es", "Olá", "Hola"}, Caso{"pt", "Olá", "Olá"}, Caso{"pt", "", "Hello"}, Caso{"de", "Olá", "Hello"}}) {
    platform::Device::SetLanguage(c.telefono);
    TextoTraducido* t = Texto("Hola", "Hello", c.pt);
    EXPECT_EQ(Mostrado(t), c.esperado) << c.telefono;
    EXPECT_EQ(t->Texto(), c.esperado);
    EXPECT_EQ(t->texto.Get(), t->object().GetComponent<platform::Text>());  // found and remembered
    t->object().SetActive(false);                                           // out of the way of the next case
  }
}

TEST_F(TextoTraducidoTest, RepaintsOnALanguageChangeOnlyWhileEnabled) {
  TextoTraducido* t = Texto("Hola", "Hello", "Olá");
  ASSERT_EQ(Mostrado(t), "Hello");
  Idioma::Cambiar(Lengua::Portugues);
  EXPECT_EQ(Mostrado(t), "Olá");
  t->SetEnabled(false);
  Idioma::Cambiar(Lengua::Espanol);
  EXPECT_EQ(Mostrado(t), "Olá");  // not listening while disabled
  t->SetEnabled(true);
  EXPECT_EQ(Mostrado(t), "Hola");  // painted again when enabled
  Object::Destroy(&t->object());
  h.Frames(1);
  Idioma::Cambiar(Lengua::Ingles);  // a destroyed text is no longer a listener
  EXPECT_EQ(Idioma::alCambiar.ListenerCount(), 0u);
}

TEST_F(TextoTraducidoTest, WritesToTheTextItWasGiven) {
  Object* otro = platform::CreateUiObject("Otro", &lienzo->object());
  auto* destino = otro->AddComponent<platform::Text>();
  Object* obj = platform::CreateUiObject("Titulo", &lienzo->object());
  obj->SetActive(false);
  auto* t = obj->AddComponent<TextoTraducido>();
  t->es = "Hola";
  t->en = "Hello";
  t->texto = destino;
  obj->SetActive(true);
  EXPECT_EQ(destino->text(), "Hello");
  EXPECT_EQ(Mostrado(t), "");
}

}  // namespace
}  // namespace Fenlora::UI
