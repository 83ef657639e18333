// The phone's screens: the opening state, tabs and their highlight, typing past 15, holding
// delete, keys during a call, the contact rows (copies, names, characters, order) and the list's
// scroll view.
#include <gtest/gtest.h>

#include "platform/io/data_folder.h"
#include "platform/ui/layout.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "shell/ui/avatar_spine.h"
#include "tests/phone/telefono_test_support.h"

namespace Fenlora::Telefono::Testing {
namespace {

using Fase = TelefonoJuego::Fase;

// Fixture with seven contacts, two pinned and five in shuffled order, the accented and lower-case
// names among them. A test changes contactos before it calls Abrir. T().contactos keeps this
// insertion order (0 Mom, 1 Dad, 2 zoe, 3 Kitty Meow, 4 Émile Zola, 5 anna, 6 Bob) even though the
// rows on screen are sorted, so an index into it is not a row position.
class PantallasTest : public TelefonoTest {
 protected:
  PantallasTest() {
    for (const char* n : {"Mom", "Dad"}) contactos.push_back(Contacto(n, true));
    for (const char* n : {"zoe", "Kitty Meow", "\xC3\x89mile Zola", "anna", "Bob"}) contactos.push_back(Contacto(n));
    // A million seconds is far beyond the few seconds a test advances, so none of these three
    // waits can run out in the middle of one.
    antesDeDespertar = [](TelefonoJuego& t) { t.esperaPrimera = t.esperaSegunda = t.esperaSiguientes = {1e6f, 1e6f}; };
  }
  // English names in list order, as the rows stand under their parent.
  [[nodiscard]] std::vector<std::string> Renglones() const {
    std::vector<std::string> r;
    platform::Object* lista = T().contactos[0].boton->object().parent();
    for (platform::Object* o : lista->children())
      for (const auto& c : T().contactos)
        if (c.boton && &c.boton->object() == o) r.push_back(c.nombreIngles);
    return r;
  }
  [[nodiscard]] float X(const platform::Component* c) const {
    return platform::EnsureRectTransform(c->object()).anchoredPosition().x;
  }
};

TEST_F(PantallasTest, TheSceneOpensOnTheKeypadWithItsTabHighlightedSilentlyAndNoDelete) {
  Abrir();
  EXPECT_TRUE(T().pantallaTeclado->activeSelf());
  EXPECT_FALSE(T().pantallaContactos->activeSelf());
  // The highlight must already sit at the keypad tab's x with no time advanced since opening,
  // which is what shows that no slide was played.
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*T().resaltado.Get()).anchoredPosition().x,
                  X(T().pestanaTeclado.Get()));
  EXPECT_EQ(T().textoPestanaTeclado->color(), T().colorActivo);
  EXPECT_EQ(T().textoPestanaContactos->color(), T().colorApagado);
  EXPECT_FALSE(T().botonBorrar->object().activeSelf());
  EXPECT_FALSE(T().pantallaLlamada->object().activeSelf());
  // The call screen is both inactive and at alpha 0, so activating it alone would not make it
  // visible.
  EXPECT_FLOAT_EQ(T().pantallaLlamada->alpha(), 0);
  EXPECT_EQ(T().textoPestanaContactos->text(), "Contacts");
  EXPECT_EQ(T().textoPestanaTeclado->text(), "Keypad");
  EXPECT_EQ(T().tituloContactos->text(), "Contacts");
  EXPECT_EQ(T().etiquetaAudio->text(), "Audio");
  EXPECT_EQ(T().etiquetaColgar->text(), "End");
  EXPECT_EQ(T().etiquetaTeclado->text(), "Keypad");
  EXPECT_NE(T().object().GetComponent<Main::MusicaDelMenu>(), nullptr);
}

TEST_F(PantallasTest, TheTabsSwapScreensIconsAndColoursAndTheHighlightSlidesIn022Seconds) {
  Abrir();
  // Goes through the tab's own touch component, so the wiring from tab to screen is covered as
  // well as the swap itself.
  T().pestanaContactos->object().GetComponent<UI::AlTocar>()->Activar();
  EXPECT_TRUE(T().pantallaContactos->activeSelf());
  EXPECT_FALSE(T().pantallaTeclado->activeSelf());
  EXPECT_EQ(T().iconoContactos->sprite(), T().contactosActivo);
  EXPECT_EQ(T().iconoTeclado->sprite(), T().tecladoApagado);
  EXPECT_EQ(T().textoPestanaContactos->color(), T().colorActivo);
  // Both ends are read from the tabs and not written as numbers, so the test survives a change in
  // the bar's width.
  const float desde = X(T().pestanaTeclado.Get()), hasta = X(T().pestanaContactos.Get());
  platform::RectTransform& r = platform::EnsureRectTransform(*T().resaltado.Get());
  // At 0.1 s of 0.22 the highlight must be more than one unit away from both ends; 0.15 s more
  // makes 0.25 s, past the end of the slide.
  h.Advance(0.1);
  EXPECT_GT(std::abs(r.anchoredPosition().x - desde), 1);
  EXPECT_GT(std::abs(r.anchoredPosition().x - hasta), 1);
  h.Advance(0.15);
  EXPECT_FLOAT_EQ(r.anchoredPosition().x, hasta);
  // The tab already shown punches again.
  T().MostrarContactos(true, true);
  // 0.05 s lands inside the punch, where the scale is off 1; by 0.35 s in all it has to be back.
  h.Advance(0.05);
  EXPECT_NE(T().pestanaContactos->transform().localScale().x, 1);
  h.Advance(0.3);
  EXPECT_NEAR(T().pestanaContactos->transform().localScale().x, 1, 1e-5f);
  // With the second argument false the change is immediate: the highlight is checked at the keypad
  // tab with no Advance in between.
  T().MostrarContactos(false, false);
  EXPECT_FLOAT_EQ(r.anchoredPosition().x, desde);
  EXPECT_EQ(T().iconoTeclado->sprite(), T().tecladoActivo);
}

TEST_F(PantallasTest, TheSixteenthDigitIsRefusedWithASidewaysShake) {
  Abrir();
  // Fifteen keys, the index modulo 10: 0 to 9 and then 0 to 4. That exactly fills the number.
  for (int i = 0; i < 15; ++i) TocarTecla(*T().teclado.Get(), std::to_string(i % 10));
  EXPECT_EQ(T().numero, "012345678901234");
  EXPECT_EQ(T().textoNumero->text(), T().numero);
  EXPECT_TRUE(T().botonBorrar->object().activeSelf());
  platform::RectTransform& r = T().textoNumero->rectTransform();
  // The resting place is taken before the refused key, since the shake moves the text away from it
  // and must bring it back there.
  const platform::Vec2 lugar = r.anchoredPosition();
  // The limit counts characters and not only digits, so # is refused as the sixteenth too.
  TocarTecla(*T().teclado.Get(), "#");
  EXPECT_EQ(T().numero, "012345678901234");
  // Caught mid-shake: x has moved while y has not. After 0.3 s more the text must be back, or
  // repeated refusals could leave it displaced.
  h.Advance(0.05);
  EXPECT_NE(r.anchoredPosition().x, lugar.x);
  EXPECT_FLOAT_EQ(r.anchoredPosition().y, lugar.y);
  h.Advance(0.3);
  EXPECT_NEAR(r.anchoredPosition().x, lugar.x, 1e-4f);
}

TEST_F(PantallasTest, HoldingDeleteRemovesOneAtOnceThenAfter045sThenEvery009sUntilEmpty) {
  Abrir();
  for (const char* d : {"1", "2", "3", "4", "5", "6"}) T().Teclear(d);
  platform::PointerEventData e;
  // The press itself deletes the 6; the later deletions come from time passing while the button is
  // held.
  T().botonBorrar->OnPointerDown(e);
  EXPECT_EQ(T().numero, "12345");
  // Times since the press: 0.42 s is short of the 0.45 s wait, 0.46 s is past it, and 0.55 s is
  // past the next repetition due at 0.54 s.
  h.Advance(0.42);
  EXPECT_EQ(T().numero, "12345");
  h.Advance(0.04);
  EXPECT_EQ(T().numero, "1234");
  h.Advance(0.09);
  EXPECT_EQ(T().numero, "123");
  // Three digits are left, due at about 0.63, 0.72 and 0.81 s, so 1.05 s in all is enough to empty
  // the number.
  h.Advance(0.5);
  EXPECT_TRUE(T().numero.empty());
  EXPECT_FALSE(T().botonBorrar->object().activeSelf());
  // No pointer-up was ever sent: the button went inactive with the last digit, and that alone
  // cleared the press.
  EXPECT_FALSE(T().botonBorrar->presionado);
  // Typing brings the button back. A hold that had survived would erase the 7 within the next half
  // second.
  T().Teclear("7");
  h.Advance(0.5);
  EXPECT_EQ(T().numero, "7");  // hiding ended the hold
}

TEST_F(PantallasTest, KeysDoNothingToTheNumberDuringACallOrWhileItCloses) {
  Abrir();
  T().Teclear("4");
  T().LlamarNumero();
  TocarTecla(*T().teclado.Get(), "5");
  T().Borrar();
  EXPECT_EQ(T().numero, "4");
  // Ending the call does not free the keypad at once. The number stays "4" and both typing and
  // deleting are ignored until the closing has finished.
  T().Terminar(false);
  T().Teclear("5");
  T().Borrar();
  EXPECT_EQ(T().numero, "4");
  // By 1.1 s the closing is over: the number has been cleared and keys count again.
  h.Advance(1.1);
  EXPECT_TRUE(T().numero.empty());
  T().Teclear("5");
  EXPECT_EQ(T().numero, "5");
}

TEST_F(PantallasTest, PinnedContactsKeepTheirOrderAndTheOthersSortByNameIgnoringCaseAndAccents) {
  Abrir();
  // Mom stays before Dad although the alphabet would swap them. Among the rest É sorts as e,
  // between Bob and Kitty Meow; plain byte order would put anna after Kitty Meow and É after zoe.
  EXPECT_EQ(Renglones(),
            (std::vector<std::string>{"Mom", "Dad", "anna", "Bob", "\xC3\x89mile Zola", "Kitty Meow", "zoe"}));
}

TEST_F(PantallasTest, TheOrderFollowsTheNamesOfTheCurrentLanguage) {
  contactos = {Contacto("Zed"), Contacto("Amy")};
  contactos[0].nombreEspanol = "\xC3\x81ngel";
  contactos[1].nombreEspanol = "beatriz";
  MontarLenguas(true, true, true);
  // The language is chosen before the scene opens, so the rows are sorted by the Spanish names
  // from the start.
  Idioma::Cambiar(Lengua::Espanol);
  Abrir();
  // Renglones reports English names, but the order comes from Ángel before beatriz; sorting by the
  // English names would put Amy first.
  EXPECT_EQ(Renglones(), (std::vector<std::string>{"Zed", "Amy"}));
  EXPECT_EQ(T().contactos[0].textoNombre->text(), "\xC3\x81ngel");
}

TEST_F(PantallasTest, RowsWithoutOneAreCopiesOfTheFirstNamedByTheEnglishNameAndCallTheirContact) {
  Abrir();
  // Asserted and not merely expected, because the lines below dereference these buttons.
  for (const auto& c : T().contactos) ASSERT_TRUE(c.boton) << c.nombreIngles;
  EXPECT_EQ(T().contactos[0].boton->object().name(), "contacto-mom");
  EXPECT_EQ(T().contactos[3].boton->object().name(), "contacto-kitty-meow");
  EXPECT_EQ(T().contactos[4].boton->object().name(), "contacto-\xC3\xA9mile-zola");
  // Each whitespace character becomes its own hyphen, so two spaces give two hyphens and the tab
  // gives one. Runs are not collapsed.
  EXPECT_EQ(TelefonoJuego::NombreRenglon("Big  Bad\tWolf"), "contacto-big--bad-wolf");
  // Lower-casing must reach accented letters in UTF-8, not only ASCII: À becomes à.
  EXPECT_EQ(TelefonoJuego::NombreRenglon("\xC3\x80NGELA"), "contacto-\xC3\xA0ngela");
  const TelefonoJuego::Contacto& kitty = T().contactos[3];
  EXPECT_EQ(kitty.textoNombre->text(), "Kitty Meow");
  EXPECT_EQ(kitty.textoNombre->object().name(), "nombre");
  EXPECT_EQ(TelefonoJuego::FotoDelRenglon(kitty)->sprite(), kitty.foto);
  EXPECT_EQ(kitty.boton->onClick().listenerCount(), 1u);  // its own call only
  kitty.boton->onClick().Invoke();
  EXPECT_EQ(T().fase, Fase::Llamando);
  // Compared by address: the call refers to the element inside the phone's own list, not to a copy
  // of the contact.
  EXPECT_EQ(T().llamando, &kitty);
  EXPECT_EQ(T().textoNombre->text(), "Kitty Meow");
}

TEST_F(PantallasTest, ACopiedRowNeverShowsTheLendersCharacterOnlyItsOwn) {
  // Mom is the first contact, whose row the others are copied from, so her character is the one
  // that could leak into the copies.
  contactos[0].spine = Personaje("mama");
  contactos[3].spine = Personaje("gatito");
  Abrir();
  // Gives null when the photo has no avatar child; the true argument makes the search include
  // inactive objects.
  auto personajeDe = [](const TelefonoJuego::Contacto& c) -> platform::SkeletonGraphic* {
    platform::Object* a = TelefonoJuego::FotoDelRenglon(c)->object().FindChild(UI::AvatarSpine::Nombre);
    return a ? a->GetComponentInChildren<platform::SkeletonGraphic>(true) : nullptr;
  };
  ASSERT_NE(personajeDe(T().contactos[0]), nullptr);
  EXPECT_EQ(personajeDe(T().contactos[0])->skeletonData(), T().contactos[0].spine);
  ASSERT_NE(personajeDe(T().contactos[3]), nullptr);
  EXPECT_EQ(personajeDe(T().contactos[3])->skeletonData(), T().contactos[3].spine);
  // The contacts without a character of their own: they must show their plain photo.
  for (int i : {1, 2, 4, 5, 6}) {
    EXPECT_EQ(personajeDe(T().contactos[static_cast<std::size_t>(i)]), nullptr) << i;
    EXPECT_EQ(TelefonoJuego::FotoDelRenglon(T().contactos[static_cast<std::size_t>(i)])->sprite(),
              T().contactos[static_cast<std::size_t>(i)].foto);
  }
  // Built straight from a row that already shows a character: the copy comes without it.
  TelefonoJuego::Contacto sinFila = Contacto("New One");
  T().ArmarRenglon(sinFila);
  ASSERT_TRUE(sinFila.boton);
  EXPECT_EQ(personajeDe(sinFila), nullptr);
  EXPECT_EQ(TelefonoJuego::FotoDelRenglon(sinFila)->sprite(), sinFila.foto);
}

TEST_F(PantallasTest, NamesShrinkToFitOnOneLineDownTo44AtMost) {
  Abrir();
  platform::Text* t = T().contactos[0].textoNombre.Get();
  EXPECT_TRUE(t->autoSize());
  EXPECT_FALSE(t->wrap());
  EXPECT_FLOAT_EQ(t->maxFontSize(), 72);
  EXPECT_FLOAT_EQ(t->minFontSize(), 44);
  platform::Object* o = platform::CreateUiObject("otro", &T().object());
  auto* chico = o->AddComponent<platform::Text>();
  // 30 is already below the usual minimum of 44, so the minimum drops to 30 with it; otherwise the
  // range would have its minimum above its maximum.
  chico->SetFontSize(30);
  TelefonoJuego::AjustarNombre(chico);
  EXPECT_FLOAT_EQ(chico->minFontSize(), 30);
  EXPECT_FLOAT_EQ(chico->maxFontSize(), 30);
  chico->SetFontSizeRange(10, 20);
  TelefonoJuego::AjustarNombre(chico);  // already sizing itself: untouched
  EXPECT_FLOAT_EQ(chico->minFontSize(), 10);
  // A null text is accepted and nothing happens.
  TelefonoJuego::AjustarNombre(nullptr);
}

TEST_F(PantallasTest, TheListIsWrappedInAnElasticScrollViewOnceAndLeftAloneWhenItHasOne) {
  Abrir();
  platform::Object* lista = T().contactos[0].boton->object().parent();
  platform::Object* ventana = lista->parent();
  ASSERT_EQ(ventana->name(), "Ventana");
  EXPECT_NE(ventana->GetComponent<platform::RectMask2D>(), nullptr);
  // Fully transparent, so the wrapper adds nothing to the picture.
  EXPECT_FLOAT_EQ(ventana->GetComponent<platform::Image>()->color().a, 0);
  auto* s = ventana->GetComponent<platform::ScrollRect>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->horizontal);
  EXPECT_TRUE(s->vertical);
  EXPECT_EQ(s->movementType, platform::ScrollRect::MovementType::Elastic);
  EXPECT_TRUE(s->inertia);
  EXPECT_FLOAT_EQ(s->decelerationRate, 0.135f);
  EXPECT_FLOAT_EQ(s->scrollSensitivity, 40);
  EXPECT_EQ(s->content(), &platform::EnsureRectTransform(*lista));
  platform::RectTransform& r = platform::EnsureRectTransform(*lista);
  // Anchored along the top edge with the pivot at the top, the list keeps its first row in place
  // and grows downwards as rows are added.
  EXPECT_EQ(r.anchorMin(), (platform::Vec2{0, 1}));
  EXPECT_EQ(r.anchorMax(), (platform::Vec2{1, 1}));
  EXPECT_EQ(r.pivot(), (platform::Vec2{0.5f, 1}));
  EXPECT_FLOAT_EQ(lista->GetComponent<platform::VerticalLayoutGroup>()->padding().bottom, 40);
  // The contacts screen is inactive after opening; it is shown and given two frames so the layout
  // can settle before the height is measured.
  T().MostrarContactos(true, false);
  h.Frames(2);
  // Seven rows of 230, six gaps of 18, 10 above and 40 below.
  EXPECT_NEAR(r.rect().height, 7 * 230 + 6 * 18 + 10 + 40, 0.5f);
  // A second call must recognise the existing scroll view and not wrap the list again.
  T().ArmarScroll();
  EXPECT_EQ(lista->parent(), ventana);
  EXPECT_EQ(ventana->parent()->FindChild("Ventana"), ventana);
  int ventanas = 0;
  // FindChild hands back a single object, so a duplicate beside it would go unnoticed without this
  // count.
  for (platform::Object* o : ventana->parent()->children()) ventanas += o->name() == "Ventana";
  EXPECT_EQ(ventanas, 1);
}

TEST_F(PantallasTest, ThePhoneStoresNothing) {
  // Taken before the scene opens, so a write made while opening would show up too.
  const std::string antes = ArchivoPreferencias();
  Abrir();
  for (const char* d : {"1", "2", "3"}) T().Teclear(d);
  T().Borrar();
  T().MostrarContactos(true, true);
  T().LlamarContacto(2);
  h.Advance(4);
  T().CambiarAudio();
  T().Terminar(true);
  // Lets the closing of the first call finish before the incoming one starts.
  h.Advance(1.1);
  T().Recibir();
  T().Contestar();
  h.Advance(2);
  platform::Object::Destroy(&T().object());  // the controller's end stores nothing either
  h.Frames(2);
  EXPECT_EQ(ArchivoPreferencias(), antes);
  EXPECT_TRUE(platform::DataFolder::ListFiles("").empty());
}

TEST_F(PantallasTest, WithoutContactsTheSceneStillOpensAndIncomingCallsOnlyCount) {
  contactos.clear();
  Abrir();
  EXPECT_TRUE(T().pantallaTeclado->activeSelf());
  T().Recibir();
  EXPECT_EQ(T().entrantesRecibidas, 1);
  // With nobody to call, the phase stays where it was, yet the incoming call has still been
  // counted.
  EXPECT_EQ(T().fase, Fase::Marcando);
}

}  // namespace
}  // namespace Fenlora::Telefono::Testing
