/*
 * Builds a layered avatar under a picture: a root holding a masked disc with the character inside,
 * then a ring beside the mask. Poner first calls Quitar, so a repeated call replaces the avatar
 * and a call without data leaves the plain picture showing. The picture's image component is
 * switched off once the layers exist, and Quitar switches it on again. Disc and ring share one
 * alpha formula and are rendered on first use.
 */
#include "shell/ui/avatar_spine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"

namespace Fenlora::UI {
namespace {

constexpr int LadoRedondo = 256;

platform::RectTransform& Estirar(platform::Object* o) {
  platform::RectTransform& rt = platform::EnsureRectTransform(*o);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetAnchoredPosition({0, 0});
  rt.SetSizeDelta({0, 0});
  return rt;
}

platform::Image* Imagen(platform::Object* o, const platform::Sprite& sprite, platform::Color color) {
  auto* img = o->AddComponent<platform::Image>();
  img->SetSprite(sprite);
  img->SetColor(color);
  img->SetRaycastTarget(false);
  return img;
}

}  // namespace

// Distances run from the texture's centre at 127.5. The outer edge fades from 1 at distance 127 to
// 0 at 128; with g = 7 the inner edge rises from 0 at 121 to 1 at 122, leaving a band. Row 127,
// column 255 lies about 127.5 away and gets about 0.5.
float AvatarSpine::AlfaRedondo(int i, int j, float g) {
  float di = static_cast<float>(i) - 127.5f, dj = static_cast<float>(j) - 127.5f;
  float d = std::sqrt(di * di + dj * dj);
  float alfa = std::clamp(128 - d, 0.f, 1.f);
  if (g > 0) alfa *= std::clamp(g - 128 + d, 0.f, 1.f);
  return alfa;
}

platform::Sprite AvatarSpine::Redondo(float g) {
  std::vector<platform::Color32> pixeles(static_cast<std::size_t>(LadoRedondo * LadoRedondo));
  for (int i = 0; i < LadoRedondo; ++i)
    for (int j = 0; j < LadoRedondo; ++j) {
      auto a = static_cast<unsigned char>(AlfaRedondo(i, j, g) * 255);
      pixeles[static_cast<std::size_t>(i) * LadoRedondo + j] = {255, 255, 255, a};
    }
  platform::TextureOptions opciones;
  opciones.filter = platform::FilterMode::Bilinear;
  opciones.wrap = platform::WrapMode::Clamp;
  opciones.mipmaps = false;
  opciones.name = g > 0 ? "AvatarSpine-anillo" : "AvatarSpine-circulo";
  platform::Texture tex = platform::Texture::Create(LadoRedondo, LadoRedondo, pixeles, opciones);
  return platform::Sprite::FromTexture(tex, opciones.name, 100);
}

const platform::Sprite& AvatarSpine::Circulo() {
  static const platform::Sprite circulo = Redondo(0);
  return circulo;
}

const platform::Sprite& AvatarSpine::Anillo() {
  static const platform::Sprite anillo = Redondo(7);
  return anillo;
}

platform::SkeletonGraphic* AvatarSpine::Poner(platform::Image* foto, const platform::SkeletonDataRef& datos,
                                              platform::Material material, platform::Color fondo,
                                              platform::Color colorContorno, float yAbajo, float yArriba,
                                              std::string_view animacion) {
  if (!foto) return nullptr;
  Quitar(foto);
  if (!datos) return nullptr;

  platform::Object* raiz = platform::CreateUiObject(std::string(Nombre), &foto->object());
  Estirar(raiz);
  platform::Object* recorte = platform::CreateUiObject("Recorte", raiz);
  Estirar(recorte);
  Imagen(recorte, Circulo(), fondo);
  // The disc both clips the character and stays visible as its coloured background.
  recorte->AddComponent<platform::Mask>()->SetShowMaskGraphic(true);

  auto* grafico = platform::SkeletonGraphic::Create(recorte, datos, std::move(material));
  grafico->SetRaycastTarget(false);
  platform::RectTransform& rt = platform::EnsureRectTransform(grafico->object());
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  platform::Rect medida = foto->rectTransform().rect();
  float lado = std::min(medida.width, medida.height);
  if (lado <= 1) lado = LadoSinMedida;
  // The absolute height, so limits given top first still frame the bust.
  float k = lado / std::max(std::fabs(yArriba - yAbajo), 1.f);
  rt.SetLocalScale({k, k, k});
  // Brings the bust's middle to the circle's centre. With limits 100 and 500 and a side of 200, k
  // is 0.5 and the shift is -150, cancelling the middle's 300 * 0.5.
  rt.SetAnchoredPosition({0, -(yAbajo + yArriba) / 2 * k});
  const auto& caja = datos->bounds();
  if (caja && caja->height > 1)
    rt.SetSizeDelta({caja->width, caja->height});
  else
    rt.SetSizeDelta({400, 754});
  if (platform::AnimationState* estado = grafico->animationState(); estado && !animacion.empty())
    estado->SetAnimation(animacion, true);

  // Created after the mask and outside it, so the ring is drawn over the character and is not
  // clipped.
  platform::Object* contorno = platform::CreateUiObject("Contorno", raiz);
  Estirar(contorno);
  Imagen(contorno, Anillo(), colorContorno);

  foto->SetEnabled(false);
  return grafico;
}

void AvatarSpine::Quitar(platform::Image* foto) {
  if (!foto) return;
  for (platform::Object* hijo : foto->object().children()) {
    if (hijo->name() != Nombre || hijo->destroyRequested()) continue;
    // Renamed and hidden at once, so the old avatar neither shows nor answers to Nombre while its
    // destruction is pending.
    hijo->SetName(std::string(Nombre) + "-quitado");
    hijo->SetActive(false);
    platform::Object::Destroy(hijo);
    // One is enough, because Poner removes the old avatar before adding another.
    break;
  }
  foto->SetEnabled(true);
}

}  // namespace Fenlora::UI
