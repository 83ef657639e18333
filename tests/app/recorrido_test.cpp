// A tour of every screen a parent sees (home, settings, the music player, the colouring picker
// and a picture, the phone's keypad, contacts and a call, unicorn care's menu and activities) in a
// landscape desktop window, on a 4:3 tablet and on a tall phone: every control lies on the screen
// and none under the ad banner.
#include <string>
#include <string_view>
#include <vector>

#include "app/boot.h"
#include "app/runner.h"
#include "platform/ads/simulated_ads.h"
#include "platform/core/device.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/render/draw_list.h"
#include "platform/resources/resources.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_testing.h"

namespace Fenlora::App {
namespace {

using platform::Object;
using platform::Rect;

struct Control {
  std::string path;
  Rect rect;  // screen pixels, bottom-left origin
};

bool IsControl(const Object& o) {
  for (const auto& c : o.components()) {
    const platform::Component* p = c.get();
    if (dynamic_cast<const platform::Button*>(p) || dynamic_cast<const platform::PointerDownHandler*>(p) ||
        dynamic_cast<const platform::PointerClickHandler*>(p) || dynamic_cast<const platform::BeginDragHandler*>(p))
      return true;
  }
  return false;
}

Rect ScreenRect(const Object& o) {
  const auto r = platform::UiTesting::RectInCanvas(o);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const auto& c : r.worldCorners)
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(const Rect& a, const Rect& b) {
  return a.x >= b.x - 0.5f && a.y >= b.y - 0.5f && a.xMax() <= b.xMax() + 0.5f && a.yMax() <= b.yMax() + 0.5f;
}

// Every active control with a rect. Inside a scroll view only the items wholly in its viewport
// count (the others scroll into view); the scroll view itself is a control.
void Collect(Object& o, const Rect* viewport, std::vector<Control>& out) {
  if (!o.activeInHierarchy()) return;
  // A canvas drawing into a texture (the salon's photo camera), or switched off, is not on the screen
  // and takes no touches.
  if (const auto* canvas = o.GetComponent<platform::Canvas>();
      canvas && (!canvas->enabled() || canvas->drawsToTarget()))
    return;
  if (IsControl(o) && dynamic_cast<platform::RectTransform*>(&o.transform())) {
    const Rect r = ScreenRect(o);
    if (r.width > 0 && r.height > 0 && (!viewport || Inside(r, *viewport))) out.push_back({o.Path(), r});
  }
  const platform::ScrollRect* scroll = o.GetComponent<platform::ScrollRect>();
  const Rect mine = scroll ? ScreenRect(o) : Rect{};
  for (Object* c : o.children()) Collect(*c, scroll ? &mine : viewport, out);
}

std::vector<Control> Controls() {
  std::vector<Control> out;
  for (Object* r : Object::Roots()) Collect(*r, nullptr, out);
  return out;
}

class Recorrido : public platform::Testing::EngineTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(Recorrido, EveryControlOnScreenAndNoneUnderTheBanner) {
  const auto [w, hgt] = GetParam();
  platform::Resources::Reset();
  ASSERT_TRUE(platform::Resources::MountDefault());
  Boot({.headless = true});
  h.Restart();
  // The window as the app's backend sets it: a wide one gets the centred portrait screen.
  platform::Renderer::ResizeWindow(w, hgt, /*portraitScreen=*/true);
  const platform::Vec2 screen = platform::Device::ScreenSize();
  EXPECT_LE(screen.x * 4, screen.y * 3 + 4);
  h.LoadScene(std::string(FirstScene));
  Runner r;
  std::string error;
  int screens = 0;
  // minimo: how many controls show that the screen was really there.
  auto check = [&](const std::string& script, const char* where, std::size_t minimo = 3) {
    ASSERT_TRUE(r.RunText(script, where, error)) << error;
    ++screens;
    const Rect banner = platform::SimulatedAds::BannerRect();
    std::vector<Control> controls = Controls();
    // A drawer's items wait wholly off the screen until it slides in: only what shows counts.
    std::erase_if(controls, [&](const Control& c) {
      return c.rect.xMax() <= 0 || c.rect.yMax() <= 0 || c.rect.x >= screen.x || c.rect.y >= screen.y;
    });
    EXPECT_GE(controls.size(), minimo) << where;  // the screen was really there
    for (const Control& c : controls) {
      SCOPED_TRACE(std::string(where) + ": " + c.path);
      EXPECT_GE(c.rect.x, -0.5f);
      EXPECT_GE(c.rect.y, -0.5f);
      EXPECT_LE(c.rect.xMax(), screen.x + 0.5f);
      EXPECT_LE(c.rect.yMax(), screen.y + 0.5f);
      if (banner.width > 0) {
        const bool overlaps = c.rect.x < banner.xMax() && c.rect.xMax() > banner.x && c.rect.y < banner.yMax() &&
                              c.rect.yMax() > banner.y;
        EXPECT_FALSE(overlaps) << "banner " << banner.x << "," << banner.y << " " << banner.width << "x"
                               << banner.height << " control " << c.rect.x << "," << c.rect.y << " " << c.rect.width
                               << "x" << c.rect.height;
      }
    }
  };
  const std::string home = "Lienzo/Telefono/ZonaSegura/Inicio/";
  check("wait 4\n", "home");
  EXPECT_TRUE(platform::SimulatedAds::BannerShowing());
  check("tap-object " + home + "Dock/IconoConfiguracion\nwait 2\n", "settings");
  check("key back\nwait 2\ntap-object " + home + "Dock/IconoMusica\nwait 2\n", "player");
  check("key back\nwait 2\ntap-object " + home + "IconoColorear\nwait 5\n", "picker");
  EXPECT_EQ(platform::Scenes::Current(), "Colorear");
  check("tap-object Colorear/Canvas/Elegir/ZonaSegura/Vista/Contenido/Tarjeta-1\nwait 4\n", "picture");
  // The salon: the zoomed hand, then a nail (two backs take the child home again).
  check("key back\nwait 1\nkey back\nwait 4\ntap-object " + home + "IconoUnas\nwait 4\n", "salon hand");
  EXPECT_EQ(platform::Scenes::Current(), "Unas");
  check("tap-object Unas/Canvas/ZonaSegura/Juego/Contenido/Mano/Mano/Una-1/Toque\nwait 2\n", "salon nail");
  // The phone: the keypad, the contacts and a call.
  const std::string tel = "Telefono/Canvas/ZonaSegura/Pantallas/";
  check("key back\nwait 2\nkey back\nwait 3\ntap-object " + home + "Dock/IconoTelefono\nwait 3\n", "phone keypad");
  EXPECT_EQ(platform::Scenes::Current(), "Telefono");
  check("tap-object " + tel + "Pestanas/PestanaContactos\nwait 1\n", "phone contacts");
  check("tap-object " + tel + "Contactos/Ventana/Lista/contacto-mom\nwait 1\n", "phone call");
  // Unicorn care: the menu and each activity's first screen.
  h.LoadScene(std::string(FirstScene));
  const std::string uni = "UI/ZonaSegura/Vista/";
  check("wait 4\ntap-object " + home + "IconoUnicornio\nwait 3\n", "unicorn menu");
  EXPECT_EQ(platform::Scenes::Current(), "Unicornio");
  // The bath and the dentist show the back button and one thing to drag (the unicorn, a tool).
  for (const char* id : {"vestir", "comer", "banar", "dentista"}) {
    const bool dos = std::string_view(id) == "banar" || std::string_view(id) == "dentista";
    check("tap-object " + uni + "Area/Juego/Tarjeta-" + id + "\nwait 1.5\n", id, dos ? 2 : 3);
    ASSERT_TRUE(r.RunText("tap-object " + uni + "Regresar\nwait 1.5\n", id, error)) << error;
  }
  EXPECT_EQ(screens, 15);
  platform::Resources::Reset();
}

INSTANTIATE_TEST_SUITE_P(Ventanas, Recorrido,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1536, 2048}, std::pair{1242, 2688}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace Fenlora::App
