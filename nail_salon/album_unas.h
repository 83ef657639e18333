// The album screen: the nine newest nail photos as cards in a 3 x 3 grid of a vertical scroll
// view, a card for a new hand and empty cards after them; a card opens its photo large inside a
// frame, where it can be deleted through the shared delete dialog.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/text/font.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"

namespace Fenlora::Unas {

class AlbumUnas : public platform::Component {
 public:
  static constexpr float Ancho = 340, Alto = 400, Hueco = 24;  // card size and the gap between cards
  static constexpr float Marco = 1.85f;                        // frame canvas to viewer units
  static constexpr platform::Vec2 LienzoMarco{601, 857};       // the frame's canvas, centre at (0, 0)
  static constexpr platform::Vec2 TituloPorDefecto{0, 880};

  // One photo card, reused from listing to listing.
  struct Carta {
    platform::Ref<platform::Object> raiz;
    platform::Ref<platform::RawImage> mini;
    platform::Texture textura;  // the loaded thumbnail, owned by the card
    std::string ruta;           // the photo's path; empty while the card is unused
  };

  // Set with the scene (the builder below does it).
  std::function<void()> actividad;  // the salon's Actividad
  std::function<void()> nuevaMano;  // the salon's NuevaMano
  platform::Ref<platform::ScrollRect> desliza;
  platform::Ref<platform::Object> lista;  // the scroll view's content
  platform::Ref<platform::Object> visor;
  platform::Ref<platform::RawImage> visorFoto;
  platform::Ref<platform::Image> visorBorrar;
  platform::Ref<platform::Object> visorConfirmar;
  platform::Ref<platform::Button> visorCerrar;
  platform::FontAsset* letra = nullptr;
  platform::Sprite marco;
  platform::Vec2 huecoPos{}, huecoTam{};

  std::vector<Carta> cartas;
  std::vector<platform::Ref<platform::Object>> extras;
  platform::Texture grande;  // the full photo open in the viewer
  std::string verRuta;
  platform::Ref<platform::Object> titulo;
  platform::Ref<platform::Object> botonCerrar;

  // Lists the album again (cards reused, extras rebuilt) and jumps to the top.
  void Abrir();
  // Leaving the album: closes the viewer and releases the thumbnails.
  void Cerrar();
  // False when the viewer was not open.
  bool CerrarVisor();
  // Opens card k's photo in the viewer (nothing for an unused card or an unreadable photo).
  void Ver(int k);
  // Asks the delete dialog to delete the open photo.
  void PedirBorrar();
  // The dialog's confirmed action: deletes the open photo and lists again.
  void Borrar();
  void Reiniciar() {}

  [[nodiscard]] bool VisorAbierto() const;
  // The anchored position of slot i (0..8) in the list, from its top centre.
  [[nodiscard]] static platform::Vec2 Lugar(int i);

 protected:
  void OnWake() override;
  void OnDestroy() override;

 private:
  void Actividad();
  void Soltar(Carta& c);
  void NuevaCarta();
  platform::Object* TarjetaNueva(int slot);
  platform::Object* Vacia(int slot);
  void Entrar(platform::RectTransform& r, int i);
  void Titulo(platform::Vec2 posicion);
};

// Builds the album screen under parent (its own stretched panel): the scroll view with its list,
// the viewer with its photo and delete button, and the component over them. Hidden until shown.
AlbumUnas* ConstruirAlbum(platform::Object* padre, platform::FontAsset* letra, platform::Sprite marco,
                          platform::Vec2 huecoPos, platform::Vec2 huecoTam);

}  // namespace Fenlora::Unas
