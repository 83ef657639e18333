// The chat's conversation screen: the contact writes scripted messages from its stories, the
// child answers with stickers, and a while after the last sticker the contact writes again.
// Bubbles rise as new ones arrive and go past the top. Nothing is stored; every wait and tween
// runs on real time.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/sprite.h"
#include "platform/text/text.h"
#include "platform/ui/image.h"

namespace Fenlora::Chat {

// One scripted message. An empty Portuguese text shows the English one.
struct MensajeChat {
  std::string espanol, ingles, portugues;
  platform::Sprite icono;  // shown at the end of the text like an emoji; may be empty
  [[nodiscard]] std::string Texto() const;
};

struct HistoriaChat {
  std::vector<MensajeChat> mensajes;
};

// On a sticker button: the sticker's own sound (optional).
class SonidoSticker : public platform::Component {
 public:
  platform::SharedClip sonido;
};

// A text that ends in a small picture: two invisible letters keep room for it, and once the
// text is laid out the picture is put on that room, on the last line.
class TextoConIcono : public platform::Component {
 public:
  static constexpr std::string_view Hueco = "<alpha=#00>WW";

  platform::Ref<platform::Image> icono;  // a child of the text
  float tamano = 1.5f;                   // icon size over the letter size
  platform::Ref<platform::Text> texto;   // its own text when not set
  bool conIcono = false;
  bool porColocar = false;

  // Shows mensaje, with the room and the icon when sprite is set. The icon is placed after this
  // frame's updates even when the text did not change (the engine then raises no notice).
  void Poner(std::string_view mensaje, const platform::Sprite& sprite);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnAfterUpdate() override;

 private:
  void Colocar();
  platform::Subscription cambios_;
};

// Builds a bubble like the sample under padre (copying its look, never its listeners).
using ArmarGlobo = std::function<platform::Object*(platform::Object* padre, const platform::Object& muestra)>;

class ChatEmojis : public platform::Component {
 public:
  // ---- set on the scene ----
  platform::Ref<platform::Object> conversacion;   // bubbles' container, anchored at its bottom
  platform::Ref<platform::Object> globoRecibido;  // hidden sample; holds a TextoConIcono
  platform::Ref<platform::Object> globoEnviado;   // hidden sample; first child is the sticker
  ArmarGlobo armarRecibido, armarEnviado;         // the samples' own builders
  bool iconoEnGlobos = true;
  platform::Ref<platform::Object> menu;  // container of the sticker buttons
  platform::Ref<platform::Image> fotoPerfil;
  platform::Ref<platform::Image> fotoEnGlobo;
  platform::Ref<platform::Text> textoNombre;
  platform::Ref<platform::Object> pataNombre;  // mark right after the name
  float separacionPata = 20;
  platform::Ref<platform::Text> textoEstado;
  std::string estadoEspanol = "En línea", estadoIngles = "Online", estadoPortugues = "Online";
  float alturaUltimo = 175;
  float separacion = 305;
  float limiteArriba = 4000;
  float escala = 1, corrimiento = 0;
  platform::Ref<platform::AudioSource> audioFuente;
  platform::SharedClip sonidoRecibir;
  platform::SharedClip sonidoEnviar;
  platform::Ref<platform::AudioSource> vozFuente;  // made when missing
  float retrasoVoz = 0.35f;
  float primerMensaje = 0.6f;
  float esperaSiguienteMensaje = 1.5f;

  // ---- run-time state (read by tests) ----
  std::vector<platform::Ref<platform::Object>> mensajes;  // on screen, oldest first
  std::vector<int> porContar;
  std::vector<HistoriaChat> historias;
  int historia = -1;
  int paso = 0;
  int ultimaHistoria = -1;
  platform::SharedClip vozContacto;

  void Empezar(const platform::Sprite& foto, std::string_view nombre, std::vector<HistoriaChat> historiasContacto,
               int primera, platform::SharedClip voz);
  void Terminar();
  void Escalar(float k, float haciaLaOrilla);
  [[nodiscard]] platform::Image* FotoPerfil() const { return fotoPerfil.Get(); }

  void Responder(const platform::Sprite& sticker, const platform::SharedClip& sonido);
  // Null when there is nothing to say now.
  [[nodiscard]] const MensajeChat* SiguienteMensaje();
  [[nodiscard]] int SiguienteHistoria();
  // True while a message is pending.
  [[nodiscard]] bool Esperando() const { return siguienteMensaje_.id != 0; }

 protected:
  void OnWake() override;

 private:
  platform::Routine EsperarYRecibir(float segundos);
  void Esperar(float segundos);
  void Agregar(const platform::Object* muestra, const ArmarGlobo& armar,
               const std::function<void(platform::Object&)>& llenar, const platform::SharedClip& sonido);

  platform::RoutineHandle siguienteMensaje_;
};

}  // namespace Fenlora::Chat
