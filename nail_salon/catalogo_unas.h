// The salon's catalogue: every salon picture and colour, reachable while it lives. When it wakes
// it hands the brush its gradient colours and its glitter picture.
#pragma once
#include <vector>

#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace Fenlora::Unas {

class CatalogoUnas : public platform::Component {
 public:
  // Editor data, set before it wakes.
  std::vector<platform::Sprite> manchas, espumas, burbujas, gotas, cremas, destellos;
  platform::Sprite polvito, pedacito;
  std::vector<platform::Sprite> stickers, gemas, sellos;
  platform::Sprite brillos;
  std::vector<platform::Color> barnices, coloresBrillos, auroras;

  [[nodiscard]] static CatalogoUnas* Actual() { return actual.Get(); }

  // Sticker i, then gem i - number of stickers; none outside.
  [[nodiscard]] platform::Sprite Pegote(int i) const;
  // A piece's width as a fraction of the nail mask's width: 0.6 for a sticker, 0.42 otherwise.
  [[nodiscard]] float AnchoPegote(int i) const;
  [[nodiscard]] int Stickers() const { return static_cast<int>(stickers.size()); }

 protected:
  void OnWake() override;
  void OnDestroy() override;

 private:
  inline static platform::Ref<CatalogoUnas> actual;
};

}  // namespace Fenlora::Unas
