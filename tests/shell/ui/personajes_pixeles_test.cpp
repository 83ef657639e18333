// The shipped skeletal characters drawn on the real headless GL context: each one's animations
// at sample times, side by side. The sheets stay in the temp folder ("fenlora-personajes").
#include <span>
#include <string>

#include "platform/skeleton/skeleton_graphic.h"
#include "tests/shell/ui/pixeles_paquete_support.h"

namespace Fenlora::Testing {
namespace {

using platform::Color32;

struct Pose {
  const char* animacion;
  float tiempo;
};

constexpr Pose Poses[] = {{"", 0},           {"idle", 1.6f},   {"idle", 2.75f}, {"talking", 0.1f},
                          {"talking", 0.5f}, {"waing", 0.35f}, {"waing", 1.1f}, {"waing", 5}};
constexpr int Columna = 400, AltoCelda = 600, PorFila = 4;
constexpr float Escala = 0.6f;

class PersonajesPixelesTest : public PixelesPaqueteTest {
 protected:
  PersonajesPixelesTest() : PixelesPaqueteTest(Columna * PorFila, AltoCelda * 2, "fenlora-personajes") {}

  // One cell per pose, four a row, feet 10 pixels above the cell's bottom edge.
  platform::PixelBuffer Hoja(const std::string& nombre, std::span<const Pose> poses = Poses, float pie = 10,
                             std::vector<platform::SkeletonGraphic*>* graficos = nullptr) {
    auto datos = platform::SkeletonData::Load("personajes/" + nombre);
    EXPECT_TRUE(datos);
    for (std::size_t i = 0; i < poses.size(); ++i) {
      platform::Object* fondo = platform::CreateUiObject("Fondo", &lienzo->object());
      auto& rf = platform::EnsureRectTransform(*fondo);
      rf.SetAnchors({0, 0}, {0, 0});
      rf.SetPivot({0, 0});
      const int fila = i / PorFila;
      rf.SetAnchoredPosition({static_cast<float>(i % PorFila) * Columna, static_cast<float>(1 - fila) * AltoCelda});
      rf.SetSizeDelta({Columna - 4, AltoCelda - 4});
      fondo->AddComponent<platform::Image>()->SetColor({0.8863f, 0.8314f, 1, 1});
      auto* g = platform::SkeletonGraphic::Create(fondo, datos);
      auto& rt = g->rectTransform();
      rt.SetAnchors({0.5f, 0}, {0.5f, 0});
      rt.SetPivot({0.5f, 0});
      rt.SetAnchoredPosition({0, pie});
      rt.SetLocalScale({Escala, Escala, 1});
      if (*poses[i].animacion) {
        EXPECT_TRUE(g->animationState()->SetAnimation(poses[i].animacion, std::string(poses[i].animacion) != "waing"));
        g->animationState()->Update(poses[i].tiempo);
      }
      if (graficos) graficos->push_back(g);
    }
    return Captura(nombre);
  }

  // A pixel of column i at skeleton point (x, y).
  static Color32 En(const platform::PixelBuffer& px, int i, float x, float y) {
    const int fila = i / PorFila;
    return px.At(static_cast<int>(static_cast<float>((i % PorFila) * Columna) + (Columna - 4) / 2.f + x * Escala),
                 static_cast<int>(static_cast<float>((1 - fila) * AltoCelda) + 10 + y * Escala));
  }
  static bool Fondo(Color32 c) { return std::abs(c.r - 226) < 6 && std::abs(c.g - 212) < 6 && c.b > 245; }
};

TEST_F(PersonajesPixelesTest, EveryCharacterStandsBreathesTalksAndWaves) {
  for (const char* nombre : {"nina", "nino", "abuela"}) {
    SCOPED_TRACE(nombre);
    std::vector<platform::SkeletonGraphic*> g;
    platform::PixelBuffer px = Hoja(nombre, Poses, 10, &g);
    ASSERT_EQ(g.size(), std::size(Poses));
    // Standing on y = 0, about 900 tall, the bust inside 480..850.
    platform::Rect caja = g[0]->PoseBounds();
    EXPECT_NEAR(caja.y, 0, 6);
    EXPECT_NEAR(caja.height, 900, 80);
    EXPECT_FALSE(Fondo(En(px, 0, 0, 730)));  // the face
    EXPECT_FALSE(Fondo(En(px, 0, 0, 500)));  // the chest
    EXPECT_TRUE(Fondo(En(px, 0, 0, 960)));   // nothing above the head
    // The right hand hangs by the hip at rest and is up beside the head mid-wave.
    EXPECT_FALSE(Fondo(En(px, 0, 125, 272)));
    EXPECT_TRUE(Fondo(En(px, 6, 125, 272)));
    EXPECT_GT(g[6]->PoseBounds().yMax(), caja.yMax() - 60);
    EXPECT_GT(g[6]->PoseBounds().xMax(), caja.xMax() + 80);
    // Blinking, mouth shapes and the happy eyes of the wave.
    auto muestra = [&](std::size_t i, const char* slot) {
      const platform::Skeleton& sk = *g[i]->skeleton();
      int s = sk.data().FindSlot(slot);
      int a = sk.slots()[static_cast<std::size_t>(s)].attachment;
      return a < 0 ? std::string()
                   : sk.data().slots()[static_cast<std::size_t>(s)].attachments[static_cast<std::size_t>(a)].name;
    };
    EXPECT_EQ(muestra(1, "ojos"), "ojos");
    EXPECT_EQ(muestra(2, "ojos"), "ojos-cerrados");
    EXPECT_EQ(muestra(3, "boca"), "boca-abierta");
    EXPECT_EQ(muestra(4, "boca"), "boca");
    EXPECT_EQ(muestra(6, "ojos"), "ojos-felices");
    EXPECT_EQ(muestra(6, "boca"), "boca-abierta");
    // A wave is played once and holds its end: the arm is back down.
    EXPECT_TRUE(g[7]->animationState()->Finished());
    EXPECT_FALSE(Fondo(En(px, 7, 125, 272)));
    platform::Object::Destroy(&lienzo->object());
    h.Frames(1);
    lienzo = platform::Canvas::Create({.name = "Lienzo", .scaleMode = platform::ScaleMode::ConstantPixelSize});
  }
}

TEST_F(PersonajesPixelesTest, ThePointingHandClicksInALoop) {
  constexpr Pose Clic[] = {{"", 0}, {"click", 0.15f}, {"click", 0.3f}, {"click", 0.6f}};
  (void)Hoja("manita", Clic, 400);
  auto datos = platform::SkeletonData::Load("personajes/manita");
  ASSERT_TRUE(datos);
  auto* mano = platform::SkeletonGraphic::Create(&lienzo->object(), datos);
  ASSERT_TRUE(mano->animationState()->SetAnimation("click", true));
  platform::Rect reposo = mano->PoseBounds();
  EXPECT_NEAR(mano->skeleton()->bones()[1].worldX, 14, 1e-3);  // resting a little below and right
  mano->animationState()->Update(0.3f);
  platform::Rect apretando = mano->PoseBounds();
  EXPECT_GT(apretando.yMax(), reposo.yMax());  // pressed onto the point
  EXPECT_NEAR(mano->skeleton()->bones()[1].worldX, 0, 1e-3);
  EXPECT_NEAR(mano->skeleton()->bones()[1].worldY, 0, 1e-3);
  mano->animationState()->Update(1.0f);
  EXPECT_NEAR(mano->animationState()->AnimationTime(), 0.3f, 1e-4);
  // The fingertip is at the origin: the hand lies below and to the right of it.
  EXPECT_NEAR(reposo.x, -40, 40);
  EXPECT_LT(reposo.y, -200);
}

}  // namespace
}  // namespace Fenlora::Testing
