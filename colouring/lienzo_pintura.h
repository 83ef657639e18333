// The painting canvas on screen: a component on a raw-image element that turns one finger's
// touches into strokes of its Pintura, shows the pixels through its own texture (uploaded once per
// frame, after all of the frame's stamps) and saves and loads the picture's files.
#pragma once
#include <optional>
#include <string>

#include "colouring/pintura.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"

namespace Fenlora::Colorear {

class LienzoPintura : public platform::Component,
                      public Pintura,
                      public platform::PointerDownHandler,
                      public platform::PointerUpHandler,
                      public platform::InitializePotentialDragHandler,
                      public platform::DragHandler {
 public:
  using Requires = platform::RequiredComponents<platform::RawImage>;

  ~LienzoPintura() override;

  using Pintura::Abrir;
  using Pintura::Puntas;
  // Builds the tips from the soft and crayon tip textures (either may be empty; alpha only).
  void Puntas(const platform::Texture& suave, const platform::Texture& crayon, int lado = LadoPuntaPorDefecto);
  // Opens a picture from its line-art texture (readable pixels) and shows the canvas texture.
  void Abrir(const platform::Texture& dibujo, std::string claveDibujo, int ancho, int alto, RectEntero dondeDibujo);

  // Uploads the pixels, then saves the painting and its thumbnail (see Pintura::Guardar).
  bool Guardar();

  // The saved thumbnail of a picture as a new texture owned by the caller, or nullopt.
  [[nodiscard]] static std::optional<platform::Texture> CargarMiniatura(std::string_view claveDibujo);

  // Screen position to canvas pixel; false when the point cannot be mapped or lies more than 5 %
  // of the canvas outside it.
  [[nodiscard]] bool APixel(platform::Vec2 pantalla, platform::Vec2& p) const;
  // Copies changed pixels to the texture now (the after-update step does it when needed).
  void Subir();

  platform::Ref<platform::RawImage> imagen;
  platform::Texture textura;  // Ancho x Alto, owned; released when the component is destroyed

  void OnPointerDown(platform::PointerEventData& e) override;
  void OnPointerUp(platform::PointerEventData& e) override;
  void OnInitializePotentialDrag(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;

 protected:
  void OnWake() override;
  void OnAfterUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::Subscription pausa_, foco_;
};

}  // namespace Fenlora::Colorear
