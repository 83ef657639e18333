// The colouring scene's controller: builds the picker (a scrolling grid of picture cards) and the
// painting screen (canvas, line art, back arrow, tool and colour panels, bottom bar, trash window)
// in code when it wakes, and runs the game: opening, sizing, closing and saving pictures, voices,
// the scroll hint, the back key, ad pauses, and the effects of the controls.
//
// Units are design units of the 1242 x 2688 overlay canvas (expand mode). Everything timed runs on
// real time and is tied to the controller's life.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colouring/controles.h"
#include "colouring/fondo_colorear.h"
#include "colouring/lienzo_pintura.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"

namespace Fenlora::Colorear {

// The game's clips; any may be missing (then it is not played).
struct Sonidos {
  platform::SharedClip musica;
  platform::SharedClip vozElegirEs, vozElegirEn, vozElegirPt;
  platform::SharedClip vozPintarEs, vozPintarEn, vozPintarPt;
  platform::SharedClip magia;
  platform::SharedClip panelAbrir, panelCerrar, elegirHerramienta, elegirColor, destellos;
  platform::SharedClip plumon, brillantina, rodillo, pincel, crayon, borrador, arcoiris;
  platform::SharedClip cubeta, deshacer, basuraAbrir, basuraTapa, papel, barrido, cancelar;
};

// Where the painting area, the canvas and the drawing go for a safe area (design units and pixels).
struct MedidasLienzo {
  float ancho = 0, alto = 0;  // painting area, units
  int W = 0, H = 0;           // canvas, pixels
  RectEntero cuadro;          // drawing rectangle, canvas pixels
  // anchoSeguro x altoSeguro: the safe area; inset: the strip under it down to the screen's bottom.
  [[nodiscard]] static MedidasLienzo Para(float anchoSeguro, float altoSeguro, float inset, int resolucion);
};

class ColorearJuego : public platform::Component {
 public:
  // ---- design constants ----
  static constexpr float Banner = 275;
  static constexpr float LadoCasa = 232;
  static constexpr platform::Vec2 EsquinaCasa{94, -304};
  static constexpr float LadoBotonArriba = 290;
  static constexpr platform::Vec2 EsquinaBotonArriba{65, -275};
  static constexpr float DebajoDelBoton = 595;
  static constexpr float ProporcionDibujo = 1.5625f;
  static constexpr float BarraAbajo = 312;
  static constexpr double SegundosPintandoParaAnuncio = 40;
  static constexpr double EsperaAnuncio = 2.2;
  static constexpr float LadoBarra = 252;
  static constexpr float PanelVisible = 322;
  static constexpr float LadoBotonVentana = 230;
  static constexpr float V = 1.3f;
  static constexpr float AlturaBolitas = 247;

  // One picture card of the picker.
  struct Tarjeta {
    platform::Ref<platform::Object> rect;
    platform::Ref<platform::RawImage> imagen;
    std::optional<platform::Texture> mini;  // owned; released when replaced
  };

  // ---- scene data (set before the component wakes; not owned) ----
  std::vector<platform::Texture> dibujos;  // line art in card order; key = texture name
  std::vector<platform::Texture> patrones;
  platform::Texture puntaSuave, puntaCrayon;
  platform::Texture puntaDura;           // only the star bursts' particle
  std::vector<platform::Sprite> piezas;  // "paintgame-" removed from the names
  std::vector<platform::Sprite> fondo;   // "coloreargame-fondo-" removed from the names
  platform::Sprite botonCasa, botonRegresar;
  Sonidos sonidos;
  platform::Color colorPaneles{1, 0.9647059f, 0.9019608f, 1};
  std::int32_t resolucion = 768;

  // ---- run-time state ----
  IndiceSprites sprites, fondoPiezas;
  std::map<std::string, platform::Sprite, std::less<>> rebanados;
  platform::Ref<platform::Object> canvas, pantallaElegir, pantallaPintar, capaVentanas;
  std::vector<Tarjeta> tarjetas;
  platform::Ref<platform::ScrollRect> scrollElegir;
  platform::Ref<LienzoPintura> lienzo;
  platform::Ref<platform::Object> areaLienzo;
  platform::Ref<platform::RawImage> contornoImagen;
  platform::Ref<platform::Object> contornoRect;
  MedidasLienzo medidas;  // of the last opening
  int dibujoAbierto = -1;
  double abiertoDesde = 0;
  platform::Ref<platform::AudioSource> musica, efectos, trazo, voz;
  bool saliendo = false;
  std::map<const platform::Object*, platform::Tween> deslizando;

  // ---- controls' state ----
  platform::Ref<platform::Object> panelHerramientas, panelColores;
  bool herramientasAbierto = false, coloresAbierto = false;
  std::vector<platform::Ref<platform::Object>> iconosHerramienta;  // tool order
  std::vector<platform::Ref<platform::Image>> capasColorHerramienta;
  platform::Ref<platform::Image> iconoHerramientaBase, iconoHerramientaColor;
  platform::Ref<platform::Image> muestraColor;
  platform::Ref<platform::RawImage> muestraPatron;
  std::vector<platform::Ref<platform::Object>> celdasColor, marcosPatron;
  platform::Ref<platform::Object> marcaColor;
  int colorElegido = -1;
  platform::Ref<platform::Object> botonDeshacer;
  platform::Ref<platform::Image> botonDeshacerImg;
  platform::Ref<platform::Object> ventanaBasura, tapaBasura;
  std::array<platform::Ref<platform::Object>, 3> bolitas;
  platform::Sprite spriteEstrella;  // made on first use; owned, released on destroy

  // ---- flow ----
  // The scene's back handler: true when the key was used inside the game.
  bool Atras();
  // The home button: leaves the scene (once).
  void Casa();
  void TocarTarjeta(int i);
  void AbrirDibujo(int i);
  void CerrarDibujo();
  void AjustarLienzo();
  // Canvas units the top controls move down so that none lies under the ad banner (0 when the
  // design's room is enough).
  [[nodiscard]] float BajoBanner();
  void BajarDelBanner(float bajo);
  float bajoBanner = 0;
  void RefrescarTarjeta(int i);
  void MostrarElegir(bool elegir);
  // The picture's key: its texture's name, "dibujo" when there is none.
  [[nodiscard]] static std::string ClaveDibujo(const platform::Texture& t);
  // The name without prefijo (ignoring case) when it starts with it.
  [[nodiscard]] static std::string SinPrefijo(std::string_view nombre, std::string_view prefijo);

  // ---- sounds ----
  // Plays clip on the effects source at volumen, after retraso seconds of real time when > 0.
  void Sonar(const platform::SharedClip& clip, float retraso = 0, float volumen = 1);
  // The prompt of the current language (English when that clip is missing), after espera seconds.
  void Voz(const platform::SharedClip& es, const platform::SharedClip& en, const platform::SharedClip& pt,
           float espera);
  void Hablar(const platform::SharedClip& clip, float espera);

  // ---- element builders ----
  static platform::Object* Nuevo(std::string nombre, platform::Object* padre);
  static platform::Object* Lleno(std::string nombre, platform::Object* padre);
  static void Estirar(platform::RectTransform& r);
  static platform::Object* Seguro(platform::Object* padre);
  static platform::Image* Img(std::string nombre, platform::Object* padre, const platform::Sprite& sprite);
  // A copy of the piece with these borders (pixels), cached by name; none when the piece is missing.
  platform::Sprite Rebanado(std::string_view nombre, float izq, float abajo, float der, float arriba);
  [[nodiscard]] platform::Sprite Pieza(std::string_view nombre) const;
  static void Proporcion(platform::RectTransform& r, float xMin, float yMin, float xMax, float yMax);
  static void Centrar(platform::RectTransform& r, float x, float y);
  platform::Button* Boton(std::string nombre, platform::Object* padre, const platform::Sprite& sprite,
                          platform::Vec2 ancla, platform::Vec2 posicion, float lado, std::function<void()> alTocar);
  // Squash to 0.88 and back over 0.22 s of real time, from scale 1.
  static void Rebote(platform::RectTransform& r);

  // ---- controls ----
  void ElegirHerramienta(Herramienta h, bool conSonido);
  void ElegirColor(int i, bool conSonido);
  void ElegirPatron(int i, bool conSonido);
  void AlternarHerramientas();
  void AlternarColores();
  void CerrarPaneles(bool conSonido);
  void AcomodarPanelColores(float anchoPantalla);
  void RefrescarDeshacer();
  void Deshacer();
  [[nodiscard]] bool VentanaAbierta() const;
  void AbrirBasura();
  void CerrarBasura(bool conSonido);
  void ConfirmarBasura();
  void AlTrazar(bool empieza);
  void AlRellenar(platform::Vec2 pantalla);
  // Ten particles fly from the element's centre; nothing without the particle texture.
  void Estrellitas(const platform::Object& alrededor);
  void EstrellitasEn(platform::Vec2 enRaiz);
  // Fourteen stars sparkle over the card for duracion seconds.
  void EstrellasTarjeta(Tarjeta& tarjeta, float duracion);
  // Pulses of a sparkle living vida seconds: (vida - 0.45) / 0.18 rounded (halves to even), at
  // least 1, made odd so that the pulse ends on the small scale.
  [[nodiscard]] static int PulsosEstrella(float vida);
  // The canvas root's local point (centred coordinates) of a screen point.
  [[nodiscard]] platform::Vec2 PantallaARaiz(platform::Vec2 pantalla) const;

 protected:
  void OnWake() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void ConstruirCanvas();
  void ConstruirElegir();
  void CrearTarjeta(int i);
  void ConstruirPintar();
  void ConstruirPanelHerramientas();
  void ConstruirPanelColores();
  void ConstruirBarra();
  void ConstruirVentanas();
  void AbrirPanel(bool herramientas);
  void Deslizar(platform::Object* panel, float y, float segundos);
  void AnimarBote();
  void MostrarIconoHerramienta(platform::Image* icono, const platform::Sprite& s);
  void TenirCapas(platform::Color c);
  const platform::PixelBuffer* PixelesPatron(int i);
  platform::Routine InvitarADeslizar();
  platform::Routine MoverBote();

  platform::Subscription subTrazar_, subRellenar_, subDeshacer_, subPausa_, subFallo_;
  std::map<int, platform::PixelBuffer> pixelesPatron_;
  platform::RoutineHandle bote_;
  double boteDesde_ = 0;
};

}  // namespace Fenlora::Colorear
