// The covered scene change, the only way the app changes scenes: a white disc grows from the
// element the child tapped until it covers the screen, a drawing (or a waving doll) and the
// caption "Cargando" show on the white while the next scene loads asynchronously, then the
// content fades, the disc shrinks away and the transition object destroys itself.
//
// The transition object comes from the template "PantallaCarga" (a builder registered with
// platform::Templates, see servicios_carga.h), which sets the fields below; everything else is
// built in code. It is kept across the scene change and catches every touch while it exists.
// Every wait and tween runs on real time.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "shell/core/diseno.h"

namespace Fenlora::UI {

class PantallaCarga : public platform::Component {
 public:
  // Template name in the store of window templates.
  static constexpr std::string_view Plantilla = "PantallaCarga";
  // Sort order of the overlay: above every screen of the app.
  static constexpr int Orden = 1000;
  // Overlays at least this many canvas units high take the tall doll layout.
  static constexpr float AltoGrande = 1800;

  // The doll's artwork, design units from its top-left corner, y downwards.
  static constexpr platform::Vec2 Completo{575, 789};
  static constexpr platform::Vec2 CuerpoPos{64, 0};
  static constexpr platform::Vec2 CuerpoTam{511, 789};
  static constexpr platform::Vec2 BrazoPos{0, 322};
  static constexpr platform::Vec2 BrazoTam{147, 178};
  static constexpr platform::Vec2 BrazoEje{141, 167};  // the shoulder, inside the arm picture

  // A transition exists: from Cambiar until its object destroyed itself after the reveal.
  [[nodiscard]] static bool Pasando();
  // A transition exists and has not begun to reveal (false from the moment the content fades out).
  [[nodiscard]] static bool Cubriendo();
  // Changes to the scene escena behind the cover, showing dibujo (none: the app record's drawing)
  // and growing the disc from the centre of desde (none: the screen's centre). Ignored while a
  // transition exists. Without the template the scene loads at once, uncovered.
  // A load that cannot start or breaks off uncovers the old scene and raises alFallar.
  static void Cambiar(std::string_view escena, platform::Sprite dibujo = {},
                      const platform::RectTransform* desde = nullptr);
  // Raised with the scene's name when a change did not happen (the load could not start or broke
  // off); the transition is already over (Pasando false), so callers can reset their flags.
  inline static platform::Event<const std::string&> alFallar;

  // The generated disc: a 512 x 512 white disc with a one-pixel soft rim, made on first use and
  // kept for the whole run (also across engine starts).
  [[nodiscard]] static const platform::Sprite& Circulo();
  // Diameter that covers an overlay of size tamano from a point c relative to its centre: the
  // distance to the farthest corner, doubled, plus 40 units.
  [[nodiscard]] static float Cubrir(platform::Vec2 c, platform::Vec2 tamano);
  // Engine start: no running transition (its object is gone). The disc is kept.
  static void Reiniciar() { activa.Reset(); }

  // ---- settings set by the template ----
  platform::Sprite estrellita;           // the small star around the drawing; none: no stars
  platform::FontAsset* letra = nullptr;  // the caption's font; null: the text renderer's default
  platform::Color tinta = Ciruela;       // caption and points
  platform::Color colorEstrellas{255 / 255.f, 200 / 255.f, 69 / 255.f, 1};  // tint of the stars
  float crecer = 0.45f;                                                     // seconds of the disc's growth
  float encoger = 0.4f;                                                     // seconds of the disc's shrinking
  float minimo = 0.9f;               // least seconds the cover stays after the load started
  platform::Sprite munecoCuerpo;     // when set, the waving doll replaces the drawing
  platform::Sprite munecoBrazo;      // the doll's arm (optional)
  platform::SharedClip sonidoCarga;  // played once when the cover is complete

 protected:
  void OnDestroy() override;

 private:
  platform::Routine Pasar(std::string escena, platform::Sprite dibujo, platform::Ref<platform::Object> desde);
  void Armar(const platform::Sprite& dibujo);
  void ArmarMuneco();
  void Animar();
  void AnimarMuneco();
  [[nodiscard]] platform::Vec2 Punto(const platform::Object* desde) const;
  [[nodiscard]] platform::Vec2 Tamano() const;
  void Detener();
  platform::Image* Img(const char* nombre, platform::Object& padre, const platform::Sprite& sprite) const;
  platform::Text* Letrero(const char* nombre, platform::Object& padre, float tamano, platform::TextAlignment alineado,
                          std::string_view texto) const;

  inline static platform::Ref<PantallaCarga> activa;
  inline static platform::Sprite circulo;

  // Parts of this transition's overlay; children of this object, gone with it.
  platform::RectTransform* lienzo = nullptr;
  platform::Image* disco = nullptr;
  platform::RectTransform* contenido = nullptr;
  platform::CanvasGroup* grupoContenido = nullptr;
  platform::Image* icono = nullptr;
  platform::Text* texto = nullptr;
  std::vector<platform::Image*> estrellas;
  platform::RectTransform* rebote = nullptr;
  platform::Image* brazo = nullptr;
  std::vector<platform::Text*> puntos;
  bool revelando = false;
  platform::Tween aparecer;  // the content's fade-in
};

}  // namespace Fenlora::UI
