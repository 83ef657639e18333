// The toy phone's scene controller: a keypad screen and a contacts screen under a tab bar, calls
// out to a dialled number or a contact (ring-back, busy, a character that talks in turns with
// pauses for the child), random incoming calls while the phone sits idle, and hang-up. The call
// screen covers the phone while a call lasts. Nothing is stored; every wait, timer and tween runs
// on real time.
//
// Split over three files: telefono_llamadas.cpp (calls and the call screen),
// telefono_pantallas.cpp (wiring at wake, tabs, number, contact rows) and telefono_entrantes.cpp
// (incoming calls, the answer button and the rings).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "phone/teclado_telefono.h"
#include "platform/audio/audio.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/text/text.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "shell/core/musica_del_menu.h"
#include "shell/minijuego/escena_minijuego.h"
#include "shell/ui/al_tocar.h"

namespace Fenlora::Telefono {

class TelefonoJuego : public platform::Component {
 public:
  enum class Fase { Marcando = 0, Llamando = 1, Ocupado = 2, Entrante = 3, Hablando = 4, Colgada = 5 };

  struct Contacto {
    std::string nombreEspanol, nombreIngles, nombrePortugues;
    platform::Sprite foto;
    platform::SharedClip saludo;      // first sound when it answers (optional)
    platform::SharedClip voz;         // its voice recording (optional: the general voice)
    platform::SkeletonDataRef spine;  // optional character shown instead of the photo
    bool primero = false;             // pinned at the top of the list
    std::vector<platform::SharedClip> frasesEspanol, frasesIngles, frasesPortugues;
    platform::Ref<platform::Button> boton;  // its row; none: a copy of the first row
    platform::Ref<platform::Text> textoNombre;
  };

  // Builds a copy of an original (its look and children, none of its listeners or characters)
  // under padre and returns it; the scene's builder of that original.
  using Armar = std::function<platform::Object*(platform::Object* padre, const platform::Object& original)>;

  // ---------------------------------------------------------------- set on the scene: calls
  platform::Ref<platform::CanvasGroup> pantallaLlamada;
  platform::Ref<platform::Text> textoEstado, textoNombre;
  platform::Ref<platform::Image> foto;
  platform::Sprite fotoDesconocido;
  platform::Ref<platform::Object> personaje;
  platform::Ref<TecladoTelefono> tecladoLlamada;
  platform::Ref<platform::Button> botonAudio, botonTecladoLlamada, botonColgar;
  platform::Sprite audioNormal, audioPresionado, audioCallado, audioCalladoPresionado;
  platform::Sprite tecladoBoton, tecladoBotonPresionado;
  platform::Ref<platform::Text> etiquetaAudio, etiquetaColgar, etiquetaTeclado;
  platform::Material materialSpine;
  std::string animQuieta = "idle", animHablando = "talking", animSaludo = "waing";
  float musicaEnLlamada = 0.15f;
  int vecesMarcar = 2;
  float probabilidadOcupado = 0.2f;
  platform::Vec2 turnoVoz{1.6f, 3.4f};
  platform::Vec2 turnoNino{1.6f, 3.0f};
  float duracionMaxima = 40;
  platform::Ref<platform::AudioSource> fuenteUI;       // buttons and hang-up; never muted
  platform::Ref<platform::AudioSource> fuenteLlamada;  // rings and voices; the mute button mutes it
  platform::SharedClip sonidoMarcar, voz;
  std::vector<platform::SharedClip> vocesNumeros;
  platform::SharedClip ocupado, colgar, prender, apagar, sonidoPestana;

  // ---------------------------------------------------------------- set on the scene: screens
  platform::Ref<platform::Object> pantallaTeclado, pantallaContactos;
  platform::Ref<platform::Button> pestanaContactos, pestanaTeclado;
  platform::Ref<platform::Image> iconoContactos, iconoTeclado;
  platform::Sprite contactosApagado, contactosActivo, tecladoApagado, tecladoActivo;
  platform::Ref<platform::Text> textoPestanaContactos, textoPestanaTeclado;
  platform::Color colorActivo{30 / 255.0f, 123 / 255.0f, 230 / 255.0f, 1};
  platform::Color colorApagado{74 / 255.0f, 74 / 255.0f, 74 / 255.0f, 1};
  platform::Ref<platform::Object> resaltado;
  platform::Ref<TecladoTelefono> teclado;
  platform::Ref<platform::Text> textoNumero;
  int maximoDigitos = 15;
  platform::Ref<platform::Button> botonLlamar;
  platform::Ref<BotonRepetir> botonBorrar;
  platform::Ref<platform::Text> tituloContactos;
  std::vector<Contacto> contactos;
  platform::SharedClip sonidoBorrar;
  platform::Color fondoSpine{0.8863f, 0.8314f, 1, 1};
  platform::Color contornoSpine{0.0196f, 0.0824f, 0.2078f, 1};
  float yAbajo = 480, yArriba = 850;
  Armar armarRenglon;   // a contact row like the given one
  Armar armarBoton;     // a round button like the call button
  Armar armarEtiqueta;  // a label like the given one

  // ---------------------------------------------------------------- set on the scene: incoming
  std::vector<platform::Ref<platform::Image>> anillos;
  float separacionEntrante = 250;
  platform::SharedClip timbreEntrante;
  platform::Vec2 esperaPrimera{10, 15}, esperaSegunda{20, 30}, esperaSiguientes{20, 30};
  float timbreMaximo = 20;

  // ---------------------------------------------------------------- run-time state (read by tests)
  Fase fase = Fase::Marcando;
  std::string numero;
  std::string tonos;  // the in-call keypad's last keys, at most 18
  std::string nombreLlamada;
  const Contacto* llamando = nullptr;  // none for a dialled number
  bool silenciado = false, tecladoAbierto = false;
  bool saliendo = false;
  double hablandoDesde = -1;  // real time of the answer; -1: no timer
  int segundosMostrados = -1;
  float tonoVoz = 1;
  platform::SharedClip vozLlamada;
  const std::vector<platform::SharedClip>* frasesLlamada = nullptr;    // none: talk with vozLlamada
  const std::vector<platform::SharedClip>* frasesRevueltas = nullptr;  // the array the bag was made for
  std::vector<int> bolsaFrases;
  int ultimaFrase = -1;
  platform::RoutineHandle llamada, puntos;
  platform::Tween hablando, latido, latidoAnillos;
  platform::Ref<platform::SkeletonGraphic> spineLlamada;
  platform::Ref<Main::MusicaDelMenu> musica;
  platform::Ref<EscenaMinijuego> escena;
  float esperaEntrante = 0;
  int entrantesRecibidas = 0;
  int ultimoEntrante = -1;
  platform::SharedClip saludoEntrante;
  platform::Ref<platform::Button> botonContestar;
  platform::Ref<platform::Text> etiquetaContestar;
  platform::Vec2 lugarColgar, lugarEtiquetaColgar;
  std::vector<platform::Texture> texturasHechas;  // made in code: they go with the controller
  std::vector<platform::Sprite> spritesHechos;

  // ---------------------------------------------------------------- calls
  void LlamarNumero();
  void LlamarContacto(int indice);
  void Empezar(std::string_view nombre, const platform::Sprite& cara, platform::SharedClip saludo,
               platform::SharedClip vozDeQuien, bool puedeDarOcupado);
  void AbrirLlamada(std::string_view nombre, const platform::Sprite& cara, platform::SharedClip vozDeQuien);
  void Terminar(bool tono);
  void Terminar(bool tono, std::string_view aviso);
  void CambiarAudio();
  void CambiarTecladoLlamada();
  void TeclearEnLlamada(std::string_view valor);
  bool Atras();
  void AlSalir();
  [[nodiscard]] bool EnLlamada() const { return fase >= Fase::Llamando && fase <= Fase::Hablando; }

  [[nodiscard]] static const std::vector<platform::SharedClip>* Frases(const Contacto* contacto);
  [[nodiscard]] static bool Hay(const std::vector<platform::SharedClip>& clips);
  [[nodiscard]] platform::SharedClip SiguienteFrase();
  [[nodiscard]] static float TonoDeVoz(std::string_view nombre);
  // The status line of the dots routine after n visible dots.
  [[nodiscard]] static std::string TextoPuntos(std::string_view texto, int n);
  // "mm:ss" of whole seconds.
  [[nodiscard]] static std::string TextoTiempo(int segundos);

  void PintarPersonaje(const Contacto* contacto, const platform::Sprite& cara);
  platform::SkeletonGraphic* CrearSpine(const platform::SkeletonDataRef& datos, platform::Object* padre, float alto);
  void Animar(std::string_view animacion, bool repetir);
  void DejarDeHablar();
  void PintarAudio();
  void PintarTecladoLlamada();
  void PintarTiempo();
  void Sonar(const platform::SharedClip& clip);
  static UI::AlTocar& Toque(platform::Component& componente);
  static platform::Routine Esperar(double segundos);
  void PararPuntos();

  // ---------------------------------------------------------------- screens
  void MostrarContactos(bool valor, bool conSonido);
  void Teclear(std::string_view valor);
  void Borrar();
  void PintarNumero();
  void ArmarScroll();
  void ArmarRenglon(Contacto& contacto);
  [[nodiscard]] static std::string Nombre(const Contacto& contacto);
  [[nodiscard]] static std::string NombreRenglon(std::string_view ingles);
  static void AjustarNombre(platform::Text* texto);
  [[nodiscard]] static platform::Image* FotoDelRenglon(const Contacto& contacto);
  void PonerSpineEnRenglon(Contacto& contacto);
  void OrdenarContactos();

  // ---------------------------------------------------------------- incoming calls
  void ProgramarEntrante();
  void Recibir();
  void Contestar();
  void PintarEntrante(bool entrante);
  void PintarAnillos(bool entrante);
  void ArmarAnillos();
  // A white ring on a tam x tam texture, grosor of tam thick; the sprite is kept in spritesHechos.
  platform::Sprite Anillo(int tam, float grosor);
  // The ring's pixels alone (rows bottom first), as Anillo draws them.
  [[nodiscard]] static std::vector<platform::Color32> PixelesAnillo(int tam, float grosor);
  void ArmarBotonContestar();

 protected:
  void OnWake() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  platform::Routine Llamada(platform::SharedClip saludo, bool puedeDarOcupado);
  platform::Routine Contestada(platform::SharedClip saludo);
  platform::Routine Hablar(float segundos);
  platform::Routine DecirFrase(platform::SharedClip frase);
  platform::Routine Puntos(std::string texto);
  platform::Routine Timbrar();
  platform::Routine Cerrar();
  void Punzar(float cuanto, float segundos, int vibrato, float elasticidad);
  void Bambolear();
  void PararLlamada();
  void EmpezarPuntos(std::string texto);

  platform::Subscription alSalir_;
  platform::RoutineHandle cierre_;
  std::vector<platform::Subscription> suscripciones_;
};

}  // namespace Fenlora::Telefono
