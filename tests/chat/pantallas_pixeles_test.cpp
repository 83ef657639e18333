// The chat drawn with the shipped pack on the headless GL context: the list's first badge and a
// received bubble with its text and icon.
#include <gtest/gtest.h>

#include "platform/resources/resources.h"
#include "platform/testing/gl_fixture.h"
#include "shell/core/escenas.h"
#include "tests/chat/chat_test_support.h"

namespace Fenlora::Chat::Testing {
namespace {

namespace UiTesting = platform::UiTesting;

class PixelesChatTest : public Fenlora::Testing::ShellTest {};

TEST_F(PixelesChatTest, TheListsFirstBadgeAndAReceivedBubbleWithItsIcon) {
  platform::Backend* backend = platform::Testing::SharedHeadlessBackend();
  if (!backend) GTEST_SKIP() << "No headless GL context:\n" << platform::Testing::HeadlessCreationLog();
  ASSERT_TRUE(platform::Resources::MountDefault());
  backend->SetScreenSize(621, 1344);
  platform::Device::SetScreenSize(621, 1344);
  h.LoadScene(std::string(Escenas::Chat));
  h.Frames(2);
  auto* lista = platform::Object::FindAnywhere(std::string(Escenas::Chat))->GetComponentInChildren<ContactosChat>();
  ASSERT_NE(lista, nullptr);
  ASSERT_GE(lista->contactos.size(), 4u);
  h.Advance(2.5);  // the scroll hint is over

  platform::PixelBuffer px = platform::Testing::DrawCanvases();
  const platform::Image* aviso = lista->contactos[static_cast<std::size_t>(lista->orden[0])].aviso.Get();
  ASSERT_TRUE(aviso && aviso->object().activeInHierarchy());
  platform::Vec2 c = UiTesting::ScreenCenter(aviso->object());
  const platform::Color32 verde = px.At(static_cast<int>(c.x) - 8, static_cast<int>(c.y) + 8);
  EXPECT_GT(verde.g, verde.r + 60);  // the first badge is the green one
  EXPECT_GT(verde.g, verde.b + 60);

  lista->AbrirChat(lista->orden[0]);
  h.Advance(1.5);
  ChatEmojis& chat = *lista->chat.Get();
  ASSERT_EQ(chat.mensajes.size(), 1u);
  px = platform::Testing::DrawCanvases();
  const platform::Object& globo = *chat.mensajes[0].Get();
  const platform::RectTransform& r = platform::EnsureRectTransform(const_cast<platform::Object&>(globo));
  c = UiTesting::ScreenCenter(globo);
  // The bubble is white near its right end (past the text), the screen around it is not.
  const int derecha = static_cast<int>(c.x + r.rect().width * 0.5f * 0.5f * 0.85f);
  EXPECT_TRUE(platform::Testing::Near(px.At(derecha, static_cast<int>(c.y)), platform::Testing::White, 6));
  EXPECT_FALSE(platform::Testing::Near(px.At(600, static_cast<int>(c.y)), platform::Testing::White, 6));
  auto* texto = globo.GetComponentInChildren<TextoConIcono>(true);
  ASSERT_NE(texto, nullptr);
  if (texto->conIcono) {
    const platform::Vec2 i = UiTesting::ScreenCenter(texto->icono->object());
    EXPECT_FALSE(
        platform::Testing::Near(px.At(static_cast<int>(i.x), static_cast<int>(i.y)), platform::Testing::White, 30));
  }
}

}  // namespace
}  // namespace Fenlora::Chat::Testing
