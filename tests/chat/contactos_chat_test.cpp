// The contact list: pinned rows, the shuffle and its memory for the run, previews, badges, rows
// built like the first, opening and leaving a conversation, the back key, the short-screen
// layout, the attention shake and the scroll hint.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/avatar_spine.h"
#include "tests/chat/chat_test_support.h"
#include "tests/platform/skeleton/skeleton_test_support.h"

namespace Fenlora::Chat::Testing {
namespace {

// Takes the contact list through repeated showings, with AbrirChat hiding it behind a conversation
// and Regresar bringing it back, and checks what changes and what must stay. Contacts keep their
// index, 0 to 2 pinned and 3 to 7 shuffled, while their rows move; AbrirChat takes that index, and
// orden maps a list position to it. Tests prepare contactos before Abrir, which builds a fresh
// list and points lista at it, so pointers into the old list must be fetched again after a second
// load. The first shuffled contact is remembered outside the list and survives such loads.
class ListaTest : public ChatTest {
 protected:
  ListaTest() {
    for (const char* n : {"Pin One", "Pin Two", "Pin Three"}) contactos.push_back(Contacto(n, {Historia(n, 2)}, true));
    for (const char* n : {"Kitty Meow", "Bo", "Cy", "Di", "Eve"})
      contactos.push_back(Contacto(n, {Historia(std::string(n) + " a", 2), Historia(std::string(n) + " b", 2),
                                       Historia(std::string(n) + " c", 2)}));
  }
  // Contact names in list order, as the rows stand under their parent.
  [[nodiscard]] std::vector<std::string> Filas() const {
    std::vector<std::string> r;
    platform::Object* contenido = lista->contactos[0].boton->object().parent();
    // The order is read from the row objects themselves rather than from orden, so it is the order
    // on screen; children that belong to no contact are passed over.
    for (platform::Object* o : contenido->children())
      for (const auto& c : lista->contactos)
        if (c.boton && &c.boton->object() == o) r.push_back(c.nombreIngles);
    return r;
  }
};

TEST_F(ListaTest, PinnedRowsStayOnTopAndTheFirstShuffledOneChangesEveryShowingAndAcrossVisits) {
  Abrir();
  std::string anterior;
  // Every showing: the pinned three on top, then a first shuffled contact unlike the last one's.
  auto mirar = [&] {
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 8u);
    EXPECT_EQ(filas[0], "Pin One");
    EXPECT_EQ(filas[1], "Pin Two");
    EXPECT_EQ(filas[2], "Pin Three");
    // On the first look anterior is empty, so this passes. A plain shuffle would repeat its first
    // of five names one time in five, so it would get through the 27 later looks about twice in a
    // thousand runs.
    EXPECT_NE(filas[3], anterior);
    EXPECT_EQ(lista->contactos[static_cast<std::size_t>(ContactosChat::PrimeroAnterior())].nombreIngles, filas[3]);
    anterior = filas[3];
  };
  mirar();
  for (int visita = 0; visita < 3; ++visita) {
    for (int vez = 0; vez < 8; ++vez) {
      lista->AbrirChat(4);
      h.Frames(1);
      lista->Regresar();
      h.Frames(1);
      mirar();
    }
    h.LoadScene("Prueba");  // leaving and coming back keeps the memory for the run
    h.Frames(2);
    mirar();
  }
  platform::Engine::Start();  // forgotten when the engine starts again
  EXPECT_EQ(ContactosChat::PrimeroAnterior(), -1);
}

TEST_F(ListaTest, OneUnpinnedContactIsAlwaysRightBelowThePinnedOnes) {
  // Leaves one shuffled contact, so the rule against repeating the first one has to give way.
  contactos.resize(4);
  Abrir();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Filas(), (std::vector<std::string>{"Pin One", "Pin Two", "Pin Three", "Kitty Meow"}));
    lista->AbrirChat(0);
    lista->Regresar();
  }
}

TEST_F(ListaTest, RowsWithoutOneAreBuiltLikeTheFirstAndNamedByTheirEnglishName) {
  Abrir();
  const ContactosChat::Contacto& k = lista->contactos[3];
  ASSERT_TRUE(k.boton);
  EXPECT_EQ(k.boton->object().name(), "contacto-kitty-meow");
  EXPECT_EQ(k.boton->object().parent(), lista->contactos[0].boton->object().parent());
  EXPECT_EQ(k.foto->sprite(), k.imagen);
  EXPECT_EQ(k.textoNombre->text(), "Kitty Meow");
  // The copy's references must point inside the copy; one left on the first row would put this
  // name there.
  EXPECT_EQ(k.textoNombre.Get(), ContactosChat::Hijo<platform::Text>(&k.boton->object(), "nombre"));
  // Its click opens its own conversation, once.
  EXPECT_EQ(k.boton->onClick().listenerCount(), 1u);
  // The first row's listener must not come along with the copy, or this click would also open
  // contact 0.
  k.boton->onClick().Invoke();
  EXPECT_TRUE(Pantalla()->activeSelf());
  EXPECT_EQ(C().textoNombre->text(), "Kitty Meow");
  // Spaces turn into hyphens one for one and are not merged.
  EXPECT_EQ(ContactosChat::NombreFila("Star  Fairy"), "contacto-star--fairy");
}

TEST_F(ListaTest, AContactWithoutARowAndNothingToCopyIsLeftOut_AContactWithoutStoriesOpensEmpty) {
  contactos = {Contacto("Nobody", {})};
  antesDeDespertar = [this] {
    // The first row goes; nothing is left to lend.
    platform::Object::Destroy(&lista->contactos[0].boton->object());
    lista->contactos[0].boton = nullptr;
  };
  Abrir();
  EXPECT_FALSE(lista->contactos[0].boton);

  contactos = {Contacto("Quiet", {})};
  // Without this the hook would run again on the next load and remove Quiet's row as well.
  antesDeDespertar = nullptr;
  Abrir();
  EXPECT_EQ(lista->contactos[0].textoMensaje->text(), "");
  lista->AbrirChat(0);
  Durante(3);
  EXPECT_TRUE(C().mensajes.empty());
}

TEST_F(ListaTest, TheOpenedConversationStartsWithTheMessageItsRowPreviewed) {
  Abrir();
  std::set<std::string> vistos;
  for (int vez = 0; vez < 6; ++vez) {
    // Copied before opening, because the list draws previews again when it comes back. This
    // contact has three stories, so its preview has room to change.
    const std::string previa = lista->contactos[5].textoMensaje->text();
    vistos.insert(previa);
    lista->AbrirChat(5);
    Durante(0.7);
    ASSERT_EQ(Recibidos().size(), 1u);
    EXPECT_EQ(Recibidos()[0], previa);
    lista->Regresar();
    h.Frames(1);
  }
  EXPECT_GT(vistos.size(), 1u);  // previews change when the list shows again
}

TEST_F(ListaTest, BadgesByListPosition) {
  const std::vector<platform::Sprite> cuatro = {SpriteDe("a0", 4, 4, {}), SpriteDe("a1", 4, 4, {}),
                                                SpriteDe("a2", 4, 4, {}), SpriteDe("a3", 4, 4, {})};
  struct Caso {
    std::vector<platform::Sprite> avisos;
    std::vector<platform::Vec2> medidas;
  } casos[] = {{cuatro, {{10, 10}, {20, 20}, {30, 30}, {40, 40}}}, {{cuatro[0], cuatro[1]}, {{11, 12}}}, {{}, {}}};
  Abrir();
  for (const Caso& caso : casos) {
    lista->avisos = caso.avisos;
    lista->medidasAviso = caso.medidas;
    // The pictures and sizes were set after the list was built, so a new shuffle has to apply
    // them.
    lista->Revolver();
    const std::vector<int> orden = lista->orden;
    for (int n = 0; n < static_cast<int>(orden.size()); ++n) {
      platform::Image* a = lista->contactos[static_cast<std::size_t>(orden[static_cast<std::size_t>(n)])].aviso.Get();
      ASSERT_NE(a, nullptr);
      // Positions 0, 1 and 3 carry badges. The picture is the position modulo the number of
      // pictures: with two, position 3 takes 3 % 2 = 1, which has no size in the second case, so
      // none is compared. With no pictures the loop moves on before the modulo, which would divide
      // by zero.
      const bool conAviso = !caso.avisos.empty() && (n == 0 || n == 1 || n == 3);
      EXPECT_EQ(a->object().activeSelf(), conAviso) << "row " << n << " of " << caso.avisos.size();
      if (!conAviso) continue;
      const std::size_t pic = static_cast<std::size_t>(n) % caso.avisos.size();
      EXPECT_EQ(a->sprite(), caso.avisos[pic]);
      if (pic < caso.medidas.size()) { EXPECT_EQ(a->rectTransform().sizeDelta(), caso.medidas[pic]); }
    }
  }
}

TEST_F(ListaTest, TheBackButtonAndTheBackKeyReturnToTheListAndTheBackKeyOnTheListLeaves) {
  Abrir();
  EXPECT_TRUE(lista->botonCasa->object().activeSelf());
  EXPECT_FALSE(lista->botonRegresar->object().activeSelf());
  EXPECT_FALSE(Pantalla()->activeSelf());

  platform::UiTesting::TapObject(lista->contactos[3].boton->object());
  EXPECT_TRUE(Pantalla()->activeSelf());
  EXPECT_FALSE(lista->object().activeSelf());
  EXPECT_FALSE(lista->botonCasa->object().activeSelf());
  EXPECT_TRUE(lista->botonRegresar->object().activeSelf());

  platform::UiTesting::TapObject(lista->botonRegresar->object());
  EXPECT_FALSE(Pantalla()->activeSelf());
  EXPECT_TRUE(lista->object().activeSelf());
  EXPECT_TRUE(lista->botonCasa->object().activeSelf());

  lista->AbrirChat(2);
  // The list's object is inactive now, yet its handler must still take the key and return to the
  // list instead of letting the scene leave.
  h.PressBack();
  h.Frames(1);
  EXPECT_FALSE(Pantalla()->activeSelf());
  EXPECT_TRUE(lista->object().activeSelf());
  EXPECT_FALSE(EscenaMinijuego::Actual()->saliendo);

  // With the list showing, the same key is left to the scene, which starts leaving.
  h.PressBack();
  h.Frames(1);
  EXPECT_TRUE(EscenaMinijuego::Actual()->saliendo);
}

TEST_F(ListaTest, TheBackHandlerIsClearedOnDestroyOnlyWhenItIsStillTheLists) {
  Abrir();
  EscenaMinijuego* escena = EscenaMinijuego::Actual();
  ASSERT_TRUE(escena->AlAtras);
  platform::Object::Destroy(&lista->object());
  h.Frames(1);
  EXPECT_FALSE(escena->AlAtras);

  Abrir();
  escena = EscenaMinijuego::Actual();
  bool otro = false;
  // Another owner takes over the handler. The list must tell it from its own when destroyed, or it
  // would cut off the back key of whoever replaced it.
  escena->AlAtras = [&otro] { return otro = true; };
  platform::Object::Destroy(&lista->object());
  h.Frames(1);
  ASSERT_TRUE(escena->AlAtras);
  EXPECT_TRUE(escena->AlAtras());
}

TEST_F(ListaTest, EachContactShowsItsOwnCharacterInTheHeader) {
  platform::SkeletonDataRef datos = platform::SkeletonData::Parse(
      platform::SkeletonTesting::TestRecord(R"({"idle": {"duration": 1}})", "[-200, 0, 400, 900]"), "prueba");
  ASSERT_TRUE(datos);
  contactos[4].spine = datos;
  Abrir();
  EXPECT_NE(lista->contactos[4].foto->object().FindChild(UI::AvatarSpine::Nombre), nullptr);
  lista->AbrirChat(4);
  EXPECT_NE(C().FotoPerfil()->object().FindChild(UI::AvatarSpine::Nombre), nullptr);
  lista->Regresar();
  h.Frames(1);
  lista->AbrirChat(5);
  h.Frames(1);
  // Contact 5 has no character, so the one that contact 4 put in the shared header has to be gone.
  EXPECT_EQ(C().FotoPerfil()->object().FindChild(UI::AvatarSpine::Nombre), nullptr);
  EXPECT_NE(platform::Object::FindAnywhere("MusicaDelMenu"), nullptr);
}

TEST_F(ListaTest, TheShortScreenLayoutEitherSideOf1500) {
  Abrir();
  AcomodarChat* a = Pantalla()->GetComponent<AcomodarChat>();
  ASSERT_NE(a, nullptr);
  struct Caso {
    float alto, menu, escala, corrimiento;
  } casos[] = {{1499, 250, 0.8f, 20}, {1500, 500, 1, 0}, {2688, 500, 1, 0}, {900, 250, 0.8f, 20}};
  for (const Caso& c : casos) {
    // Called directly with no frame in between, so the real screen height cannot interfere. The
    // limit is strict: 1499 is short, 1500 is not. The line and the chat area follow the menu's
    // height, for instance 250 + 6 = 256 and 250 + 12 = 262.
    a->Acomodar(c.alto);
    EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*a->menuStickers.Get()).sizeDelta().y, c.menu) << c.alto;
    EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*a->lineaAbajo.Get()).anchoredPosition().y, c.menu + 6) << c.alto;
    EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*a->areaChat.Get()).offsetMin().y, c.menu + 12) << c.alto;
    EXPECT_FLOAT_EQ(C().escala, c.escala) << c.alto;
    EXPECT_FLOAT_EQ(C().corrimiento, c.corrimiento) << c.alto;
    EXPECT_EQ(AcomodarChat::EsCorta(c.alto), c.alto < 1500);
  }
}

TEST_F(ListaTest, AShortScreenGetsTheShortLayoutOnItsOwn) {
  platform::Device::SetScreenSize(1242, 1400);
  Abrir();
  lista->AbrirChat(3);
  h.Frames(2);
  EXPECT_FLOAT_EQ(C().escala, 0.8f);
  EXPECT_FLOAT_EQ(platform::EnsureRectTransform(*C().menu.Get()).sizeDelta().y, 250);
  // The height changes while the conversation is open, so the layout has to notice it without a
  // reopening.
  platform::Device::SetScreenSize(1242, 2688);
  h.Frames(2);
  EXPECT_FLOAT_EQ(C().escala, 1);
}

TEST_F(ListaTest, TheScrollHintPlaysOnceAndADragStopsItForGood) {
  Abrir();
  auto* hint = lista->object().GetComponentInChildren<RecorridoInicial>(true);
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->Recorriendo());
  Durante(1.0);
  auto* scroll = hint->object().GetComponent<platform::ScrollRect>();
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
  // A drag on the list stops it where it is.
  platform::UiTesting::DragAlong({{621, 900}, {621, 950}, {621, 1000}, {621, 1050}});  // bottom-left origin
  EXPECT_FALSE(hint->Recorriendo());
  Durante(3);
  EXPECT_FALSE(hint->Recorriendo());
}

TEST_F(ListaTest, TheScrollHintGoesDownAndBackUp) {
  Abrir();
  auto* hint = lista->object().GetComponentInChildren<RecorridoInicial>(true);
  auto* scroll = hint->object().GetComponent<platform::ScrollRect>();
  // 1 is the top and 0 the bottom. The hint is still at the top at 0.75 s, reaches the bottom by
  // 1.35 s, and is back and finished by 1.85 s.
  Durante(0.75);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
  Durante(0.6);  // 1.35 s: at the bottom, pausing
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
  Durante(0.5);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
  EXPECT_FALSE(hint->Recorriendo());
}

TEST_F(ListaTest, TheHomeButtonShakesNowAndThenAndIsPutBackWhenHidden) {
  Abrir();
  auto* s = lista->botonCasa->object().GetComponent<SacudidaAleatoria>();
  ASSERT_NE(s, nullptr);
  const double primera = s->Siguiente() - platform::Time::RealTime();
  // The 0.1 s of slack covers the frames Abrir ran after the wait was drawn.
  EXPECT_GE(primera, 0.8 - 0.1);
  EXPECT_LE(primera, 2.0);
  // Stops about 0.1 s into the shake, while the button is tilted and the next wait of 2 to 5 s is
  // already drawn; the 0.2 s of slack below covers the time gone since.
  Durante(primera + 0.1);
  const double siguiente = s->Siguiente() - platform::Time::RealTime();
  EXPECT_GE(siguiente, 2 - 0.2);
  EXPECT_LE(siguiente, 5);
  const platform::Transform& t = s->transform();
  EXPECT_NE(t.localEulerAngles().z, 0);
  // Hiding cuts the shake off midway. Tilt and scale must be reset right there, with no frame run,
  // or the button would come back crooked.
  lista->AbrirChat(3);  // the home button hides
  EXPECT_FLOAT_EQ(t.localEulerAngles().z, 0);
  EXPECT_FLOAT_EQ(t.localScale().x, 1);
}

}  // namespace
}  // namespace Fenlora::Chat::Testing
