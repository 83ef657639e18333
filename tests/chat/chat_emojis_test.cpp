// The conversation: message timing and sounds, sticker replies, the story bag, languages, icons
// at the end of texts, bubbles rising and leaving, short-screen scaling and the name's mark.
#include <gtest/gtest.h>

#include <set>

#include "platform/tween/tween.h"
#include "tests/chat/chat_test_support.h"

namespace Fenlora::Chat::Testing {
namespace {

using platform::RectTransform;

// Plays a conversation forward by set amounts of time and reads the outcome from the bubbles and
// from the mixed sound. The fixture fills contactos first, because the scene builder reads them
// when Abrir loads the scene; a test that wants other contacts replaces them before Empezar. After
// that, a sticker tap or a direct Responder adds a sent bubble and starts the wait for an answer,
// and Durante lets that wait run out. Sent and received bubbles share mensajes, oldest first, so
// the newest of either kind is at its back.
RectTransform& Rt(platform::Object* o) { return platform::EnsureRectTransform(*o); }

class ConversacionTest : public ChatTest {
 protected:
  ConversacionTest() {
    contactos = {Contacto("Ana", {Historia("a", 3), Historia("b", 3)})};
    contactos[0].sonido = ClipNivel("voz-ana", Voz);
  }
  // Opens the first contact; `antes` seconds have passed since when it returns.
  void Empezar() {
    Abrir();
    lista->AbrirChat(0);
  }
};

TEST_F(ConversacionTest, TheFirstMessageComesAfterAWhileWithTheReceiveSoundAndTheContactsOwnSoundAfterIt) {
  Empezar();
  // The message is due between 0.55 and 0.65 s. The clips last 0.2 s and Suena hears just the last
  // frame, so a sound has to be checked within 0.2 s of its start; later it would read as silence.
  Durante(0.55);
  EXPECT_TRUE(C().mensajes.empty());
  Durante(0.1);
  ASSERT_EQ(C().mensajes.size(), 1u);
  EXPECT_TRUE(Suena(Recibir));
  EXPECT_FALSE(Suena(Voz));
  Durante(0.25);  // 0.9 s: the own sound waits 0.35 s after the message
  EXPECT_FALSE(Suena(Voz));
  Durante(0.1);
  EXPECT_TRUE(Suena(Voz));
}

TEST_F(ConversacionTest, WithoutStickersTheContactSaysNothingMore) {
  Empezar();
  Durante(12);
  EXPECT_EQ(Recibidos().size(), 1u);
  EXPECT_FALSE(C().Esperando());
}

TEST_F(ConversacionTest, ThreeStickersASecondApartGetOneReplyAfterTheLast) {
  Empezar();
  Durante(1);
  const auto stickers = Stickers();
  ASSERT_EQ(stickers.size(), 12u);
  for (int i = 0; i < 3; ++i) {
    platform::UiTesting::TapObject(stickers[static_cast<std::size_t>(i)]->object());
    // No wait follows the third tap, so the 1.4 s below count from it. The answer is due 1.4 to
    // 1.55 s after the last tap; had the first tap kept its own wait, an answer would already be
    // there when the third came, 2 s later.
    Durante(i < 2 ? 1.0 : 0.0);
  }
  EXPECT_EQ(Enviados(), 3);
  EXPECT_EQ(Recibidos().size(), 1u);
  Durante(1.4);
  EXPECT_EQ(Recibidos().size(), 1u);
  Durante(0.15);
  EXPECT_EQ(Recibidos().size(), 2u);
  Durante(5);
  EXPECT_EQ(Recibidos().size(), 2u);
}

TEST_F(ConversacionTest, EveryButtonUnderTheMenuIsASticker_AStickerWithoutItsOwnSoundPlaysTheSendSound) {
  antesDeDespertar = [this] {
    // This runs in the scene builder, after Construir and before the first frame. The search
    // includes inactive buttons, as Stickers() does, so indexes 0 and 11 mean the same buttons
    // here and below.
    auto botones = lista->chat->menu->GetComponentsInChildren<platform::Button>(true);
    botones[0]->object().AddComponent<SonidoSticker>()->sonido = ClipNivel("propio", Propio);
    botones[11]->object().SetActive(false);
  };
  Empezar();
  Durante(1.5);
  const auto stickers = Stickers();
  platform::UiTesting::TapObject(stickers[1]->object());
  EXPECT_TRUE(Suena(Enviar));
  EXPECT_FALSE(Suena(Propio));
  Durante(0.5);
  platform::UiTesting::TapObject(stickers[0]->object());
  EXPECT_TRUE(Suena(Propio));
  Durante(0.5);
  // The inactive button was made a sticker too.
  stickers[11]->onClick().Invoke();
  EXPECT_EQ(Enviados(), 3);
  auto* img = C().mensajes.back()->child(0)->GetComponent<platform::Image>();
  EXPECT_EQ(img->sprite(), stickers[11]->object().GetComponent<platform::Image>()->sprite());
}

TEST_F(ConversacionTest, AStoryIsToldToItsEndThenAnotherOne) {
  Empezar();
  Durante(1);
  std::vector<std::string> dichos = Recibidos();
  for (int i = 0; i < 3; ++i) {
    C().Responder({}, nullptr);
    Durante(1.6);
  }
  // The list previewed story mostradas[0]; its three messages, then the other story's first.
  const std::string primera = lista->mostradas[0] == 0 ? "a" : "b";
  const std::string otra = primera == "a" ? "b" : "a";
  // Four received and three sent bubbles make seven, fewer than the thirteen that fit, so the
  // opening message is still on screen to be compared.
  const auto r = Recibidos();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], primera + " 1");
  EXPECT_EQ(r[1], primera + " 2");
  EXPECT_EQ(r[2], primera + " 3");
  EXPECT_EQ(r[3], otra + " 1");
}

TEST_F(ConversacionTest, NoStoryFollowsItselfAcrossRefills_ASingleStoryRepeats) {
  Empezar();
  ChatEmojis& c = C();
  c.historias = {Historia("a", 1), Historia("b", 1), Historia("c", 1)};
  // The bag holds indexes into historias, so it is emptied along with the change of stories.
  c.porContar.clear();
  c.ultimaHistoria = 2;
  std::multiset<int> vistas;
  int anterior = 2;
  for (int i = 0; i < 300; ++i) {
    const int h = c.SiguienteHistoria();
    EXPECT_NE(h, anterior) << "draw " << i;
    anterior = h;
    vistas.insert(h);
  }
  // Three stories per refill make 300 draws exactly 100 full bags, so equal counts show that a bag
  // is used up before it is refilled. Avoiding a repeat may reorder a new bag but not drop a
  // story: after 0, 2, 1 the next bag may start with 0 or 2, not with 1.
  for (int h = 0; h < 3; ++h) EXPECT_EQ(vistas.count(h), 100u);
  c.historias = {Historia("solo", 1)};
  c.porContar.clear();
  EXPECT_EQ(c.SiguienteHistoria(), 0);
  EXPECT_EQ(c.SiguienteHistoria(), 0);
}

TEST_F(ConversacionTest, AStoryWithoutMessagesYieldsNothingAndTheNextAttemptMovesOn) {
  Empezar();
  ChatEmojis& c = C();
  c.historias = {HistoriaChat{}, Historia("b", 1)};
  // No story is under way, so the first call must draw one. The empty story 0 comes out first and
  // uses up that call with a null; the second call moves on to story 1.
  c.historia = -1;
  c.porContar = {0, 1};
  c.ultimaHistoria = -1;
  EXPECT_EQ(c.SiguienteMensaje(), nullptr);
  const MensajeChat* m = c.SiguienteMensaje();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ingles, "b 1");
  c.historias.clear();
  EXPECT_EQ(c.SiguienteMensaje(), nullptr);
}

class IdiomaChatTest : public ConversacionTest {};

TEST_F(IdiomaChatTest, AnEmptyPortugueseTextShowsTheEnglishOne) {
  MontarLenguas(true, true, true);
  Idioma::Cambiar(Lengua::Portugues);
  HistoriaChat h;
  // The first message has to fall back to English, not to Spanish: hello, not hola.
  h.mensajes = {Msj("hola", "hello", ""), Msj("hola", "hello", "olá")};
  contactos = {Contacto("Ana", {h})};
  Empezar();
  Durante(0.7);
  C().Responder({}, nullptr);
  Durante(1.6);
  EXPECT_EQ(Recibidos(), (std::vector<std::string>{"hello", "olá"}));
  EXPECT_EQ(C().textoEstado->text(), "Online");
  EXPECT_EQ(lista->textoBuscador->text(), "Pesquisar...");
  EXPECT_EQ(lista->titulo->text(), "Conversas");
  EXPECT_EQ(contactos[0].nombrePortugues, lista->contactos[0].textoNombre->text());
}

class IconoTest : public ConversacionTest {
 protected:
  IconoTest() {
    HistoriaChat h;
    h.mensajes = {Msj("con icono", "with an icon", "", SpriteDe("icono", 16, 16, {255, 0, 0, 255})),
                  Msj("sin icono", "without one")};
    contactos = {Contacto("Ana", {h})};
  }
  // Meant for a received bubble at the back of the list. Right after Responder the newest bubble
  // is the sent one, so callers wait for the answer first.
  TextoConIcono* Ultimo() const { return C().mensajes.back()->GetComponentInChildren<TextoConIcono>(true); }
};

TEST_F(IconoTest, AMessageWithAnIconKeepsRoomForItAndTheIconSitsOnThatRoom) {
  Empezar();
  Durante(0.65);
  TextoConIcono* t = Ultimo();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->texto->text(), "with an icon" + std::string(TextoConIcono::Hueco));
  ASSERT_TRUE(t->icono->object().activeSelf());
  h.Frames(3);
  ASSERT_TRUE(t->icono->enabled());
  platform::Text& texto = *t->texto.Get();
  const int n = texto.characterCount();
  // The room is the two trailing W letters, read from the end of the text. With w1 starting at 200
  // and w2 ending at 280 the icon centres on 240, and a size of 40 points gives a square of 60.
  const platform::CharacterInfo w1 = texto.characterInfo(n - 2), w2 = texto.characterInfo(n - 1);
  EXPECT_EQ(w1.codepoint, U'W');
  EXPECT_FLOAT_EQ(t->icono->rectTransform().sizeDelta().x, w2.pointSize * 1.5f);
  EXPECT_FLOAT_EQ(t->icono->rectTransform().sizeDelta().y, w2.pointSize * 1.5f);
  const platform::Vec3 p = t->icono->transform().localPosition();
  EXPECT_FLOAT_EQ(p.x, (w1.origin + w2.xAdvance) / 2);
  EXPECT_FLOAT_EQ(p.y, (w2.ascender + w2.descender) / 2);
  // The two letters are invisible.
  EXPECT_FLOAT_EQ(w1.alpha, 0);
  EXPECT_FLOAT_EQ(w2.alpha, 0);
}

TEST_F(IconoTest, WithoutAnIconThereIsNoIconAndNoRoom_AndIconsCanBeKeptOutOfBubbles) {
  Empezar();
  Durante(0.65);
  C().Responder({}, nullptr);
  Durante(1.6);
  TextoConIcono* t = Ultimo();
  EXPECT_EQ(t->texto->text(), "without one");
  EXPECT_FALSE(t->icono->object().activeSelf());
  EXPECT_FALSE(t->conIcono);

  // Set before the answer's bubble is made. The lone story starts over with its icon message,
  // which now shows neither icon nor trailing room.
  C().iconoEnGlobos = false;
  C().Responder({}, nullptr);
  Durante(1.6);
  t = Ultimo();
  EXPECT_EQ(t->texto->text(), "with an icon");
  EXPECT_FALSE(t->icono->object().activeSelf());
}

TEST_F(IconoTest, TheIconIsPlacedAgainWhenTheSameTextIsPutAgain) {
  Empezar();
  Durante(0.65);
  h.Frames(2);
  TextoConIcono* t = Ultimo();
  ASSERT_TRUE(t->icono->enabled());
  // The same words with the same room make the same string, so no layout follows. Placement that
  // waited for a layout would leave the new icon switched off for good.
  const std::uint64_t capas = t->texto->layoutCount();
  t->Poner("with an icon", SpriteDe("icono-2", 16, 16, {0, 0, 255, 255}));
  EXPECT_FALSE(t->icono->enabled());  // off until placed
  h.Frames(2);
  EXPECT_EQ(t->texto->layoutCount(), capas);  // the text did not change: no layout, no notice
  EXPECT_TRUE(t->icono->enabled());
  EXPECT_EQ(t->icono->sprite().name(), "icono-2");
}

TEST_F(ConversacionTest, BubblesRiseAsNewOnesComeAndLeavePastTheTop) {
  Empezar();
  Durante(0.65);
  platform::Object* primero = C().mensajes.front().Get();
  EXPECT_FLOAT_EQ(Rt(primero).anchoredPosition().y, 175);
  C().Responder({}, nullptr);
  h.Frames(1);
  const float medio = Rt(primero).anchoredPosition().y;
  EXPECT_GT(medio, 175);
  EXPECT_LT(medio, 480);
  Durante(0.3);
  EXPECT_FLOAT_EQ(Rt(primero).anchoredPosition().y, 175 + 305);
  EXPECT_FLOAT_EQ(Rt(C().mensajes.back().Get()).anchoredPosition().y, 175);
  EXPECT_FLOAT_EQ(C().mensajes.back()->transform().localScale().x, 1);

  // With thirteen on screen, the next one pushes the oldest to k = 13 (175 + 305 x 13 > 4000).
  for (int i = 0; i < 11; ++i) {
    // The 0.3 s are enough for the rise but too short for an answer, which a new Responder puts
    // off again. So just sent bubbles are added: 2 + 11 = 13.
    C().Responder({}, nullptr);
    Durante(0.3);
  }
  ASSERT_EQ(C().mensajes.size(), 13u);
  EXPECT_FLOAT_EQ(Rt(C().mensajes.front().Get()).anchoredPosition().y, 175 + 305 * 12);
  platform::Ref<platform::Object> viejo(C().mensajes.front().Get());
  C().Responder({}, nullptr);
  // The oldest bubble leaves the list at once while its object lives on until the rise ends; viejo
  // turns null when that object is destroyed.
  EXPECT_EQ(C().mensajes.size(), 13u);
  h.Frames(2);
  EXPECT_TRUE(viejo);  // still moving
  Durante(0.3);
  EXPECT_FALSE(viejo);
  for (std::size_t k = 0; k < C().mensajes.size(); ++k)
    EXPECT_FLOAT_EQ(Rt(C().mensajes[k].Get()).anchoredPosition().y,
                    175 + 305 * static_cast<float>(C().mensajes.size() - 1 - k));
}

TEST_F(ConversacionTest, OnShortScreensBubblesAreSmallerAndShiftedOutward) {
  Empezar();
  h.Frames(1);  // the screen's own layout has set the scale
  C().Escalar(0.8f, 20);
  Durante(0.65);
  platform::Object* recibido = C().mensajes.back().Get();
  const float xr = Rt(C().globoRecibido.Get()).anchoredPosition().x;
  ASSERT_LT(xr, 0);
  // The outward shift is not scaled and follows the bubble's side: an x of -200 becomes -160 - 20
  // = -180, and 200 becomes 160 + 20 = 180.
  EXPECT_FLOAT_EQ(Rt(recibido).anchoredPosition().x, xr * 0.8f - 20);
  EXPECT_FLOAT_EQ(Rt(recibido).anchoredPosition().y, 175 * 0.8f);
  C().Responder({}, nullptr);
  // No frame has run yet, so this is the starting size, half of the final 0.8.
  EXPECT_FLOAT_EQ(C().mensajes.back()->transform().localScale().x, 0.4f);
  platform::Object* enviado = C().mensajes.back().Get();
  const float xs = Rt(C().globoEnviado.Get()).anchoredPosition().x;
  ASSERT_GT(xs, 0);
  EXPECT_FLOAT_EQ(Rt(enviado).anchoredPosition().x, xs * 0.8f + 20);
  Durante(0.3);
  EXPECT_FLOAT_EQ(enviado->transform().localScale().x, 0.8f);
  EXPECT_FLOAT_EQ(Rt(recibido).anchoredPosition().y, 0.8f * (175 + 305));
}

TEST_F(ConversacionTest, TheNameMarkSitsRightAfterTheLastLetter_AndTerminarClearsTheScreen) {
  Empezar();
  ChatEmojis& c = C();
  platform::Text& n = *c.textoNombre.Get();
  EXPECT_EQ(n.text(), "Ana");
  RectTransform& pata = Rt(c.pataNombre.Get());
  // The pivot term puts the mark's left edge 20 past the text whatever its pivot. With the text at
  // -300, bounds ending at 120, width 60 and pivot 0.5, x is -300 + 120 + 20 + 30 = -130.
  EXPECT_FLOAT_EQ(pata.anchoredPosition().x, n.rectTransform().anchoredPosition().x + n.textBounds().xMax() + 20 +
                                                 pata.rect().width * pata.pivot().x);
  EXPECT_EQ(c.fotoPerfil->sprite(), lista->contactos[0].foto->sprite());
  EXPECT_EQ(c.fotoEnGlobo->sprite(), lista->contactos[0].foto->sprite());

  Durante(0.65);
  c.Responder({}, nullptr);
  c.Terminar();
  EXPECT_FALSE(c.Esperando());
  EXPECT_TRUE(c.mensajes.empty());
  h.Frames(1);
  EXPECT_EQ(c.conversacion->childCount(), 2);  // the two samples
  // Terminar came with an answer pending; three seconds outlast its wait, so it would have
  // appeared by now.
  Durante(3);
  EXPECT_TRUE(c.mensajes.empty());
  EXPECT_FALSE(Suena(Voz));
}

TEST_F(ConversacionTest, RisingBubblesRunNoTextLayoutAndANewOneLaysOutOnlyItsOwnText) {
  Empezar();
  for (int i = 0; i < 6; ++i) {
    C().Responder({}, nullptr);
    Durante(1.6);
  }
  std::vector<std::pair<platform::Text*, std::uint64_t>> antes;
  for (const auto& m : C().mensajes)
    if (auto* t = m->GetComponentInChildren<platform::Text>(true)) antes.emplace_back(t, t->layoutCount());
  ASSERT_GE(antes.size(), 5u);
  C().Responder({}, nullptr);
  // Too short for an answer, so no received text joins while the counts are compared.
  Durante(0.3);
  for (auto [t, n] : antes) EXPECT_EQ(t->layoutCount(), n);
}

}  // namespace
}  // namespace Fenlora::Chat::Testing
