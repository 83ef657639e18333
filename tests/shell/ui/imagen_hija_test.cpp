// The shared picture helper: name, parent, sprite, touches, and slicing of bordered sprites.
#include "shell/ui/imagen_hija.h"

#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "tests/shell/ui/ui_test_support.h"

namespace Fenlora::UI {
namespace {

using Image = platform::Image;

// Checks the helper that makes a picture object from a name, a parent, a sprite and options. The
// function here supplies white test sprites with or without a border, since the border is what
// leads to slicing. A table pairs them with options, and a last test leaves out both sprite and
// parent.
platform::Sprite Dibujo(bool borde) {
  std::vector<platform::Color32> px(64, platform::Color32{255, 255, 255, 255});
  return platform::Sprite::Create({.texture = platform::Texture::Create(8, 8, px),
                                   .border = borde ? platform::Edges{2, 2, 2, 2} : platform::Edges{}});
}

class ImagenHijaTest : public Testing::UiTest {};

TEST_F(ImagenHijaTest, OptionsDecideTouchesAndSlicing) {
  struct Caso {
    bool borde;
    OpcionesImagen opciones;
    bool toques;
    Image::Type tipo;
  };
  // A border brings slicing unless rebanar is false. Touches stay off until asked for, and asking
  // for them does not change the image type.
  const Caso casos[] = {
      {false, {}, false, Image::Type::Simple},
      {true, {}, false, Image::Type::Sliced},
      {true, {.rebanar = false}, false, Image::Type::Simple},
      {false, {.toques = true}, true, Image::Type::Simple},
  };
  for (const Caso& c : casos) {
    const platform::Sprite dibujo = Dibujo(c.borde);
    // Earlier cases leave their picture on the canvas under the same name, so the checks go
    // through the returned pointer and not a lookup.
    Image* img = ImagenHija("Foto", &lienzo->object(), dibujo, c.opciones);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->object().name(), "Foto");
    EXPECT_EQ(img->object().parent(), &lienzo->object());
    EXPECT_NE(platform::RectOf(&img->object()), nullptr);
    EXPECT_EQ(img->sprite(), dibujo);
    EXPECT_EQ(img->raycastTarget(), c.toques);
    EXPECT_EQ(img->type(), c.tipo);
  }
}

TEST_F(ImagenHijaTest, WithoutSpriteOrParentItIsAPlainRootImage) {
  // A null parent is allowed and gives a root object. An empty sprite has no border to slice, so
  // the type stays Simple.
  Image* img = ImagenHija("Suelta", nullptr, {});
  EXPECT_EQ(img->object().parent(), nullptr);
  EXPECT_FALSE(img->sprite());
  EXPECT_EQ(img->type(), Image::Type::Simple);
}

}  // namespace
}  // namespace Fenlora::UI
