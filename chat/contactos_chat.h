// The chat's contact list, like a messaging app's: pinned contacts first, the others shuffled
// each time the list shows, previews of a message, badges on a few rows; a row opens the
// conversation. Also the screen pieces of the chat: the short-screen layout, a random attention
// shake and the scroll hint at start.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "chat/chat_emojis.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/events.h"
#include "platform/ui/scroll_rect.h"

namespace Fenlora::Chat {

// Builds a row like the given one under padre (its look and children, never its listeners).
using ArmarFila = std::function<platform::Object*(platform::Object* padre, const platform::Object& fila)>;

class ContactosChat : public platform::Component {
 public:
  struct Contacto {
    std::string nombreEspanol, nombreIngles, nombrePortugues;
    platform::Ref<platform::Button> boton;  // none: built like the first row
    platform::Ref<platform::Image> foto;
    platform::Ref<platform::Text> textoNombre, textoMensaje;
    std::vector<HistoriaChat> historias;
    platform::SharedClip sonido;
    platform::Sprite imagen;          // photo of a row built by copying
    platform::SkeletonDataRef spine;  // optional character in the photo
    bool primero = false;             // pinned at the top, in array order
    platform::Ref<platform::Image> aviso;
  };

  // ---- set on the scene ----
  std::vector<Contacto> contactos;
  ArmarFila armarFila;
  platform::Material materialSpine;
  platform::Color fondoSpine{0.8863f, 0.8314f, 1, 1};
  platform::Color contornoSpine{0.0196f, 0.0824f, 0.2078f, 1};
  platform::Vec2 bustoSpine{480, 850};
  std::string animacionSpine = "idle";
  bool iconoEnLista = true;
  std::vector<int> filasConAviso{0, 1, 3};
  std::vector<platform::Sprite> avisos;
  std::vector<platform::Vec2> medidasAviso;
  platform::Ref<platform::Text> titulo;
  std::string tituloEspanol = "Chats", tituloIngles = "Chats", tituloPortugues = "Conversas";
  platform::Ref<platform::Text> textoBuscador;
  std::string buscadorEspanol = "Buscar...", buscadorIngles = "Search...", buscadorPortugues = "Pesquisar...";
  platform::Ref<platform::Object> pantallaChat;
  platform::Ref<ChatEmojis> chat;
  platform::Ref<platform::Button> botonCasa;
  platform::Ref<platform::Button> botonRegresar;

  // ---- run-time state ----
  std::vector<int> mostradas;  // per contact, the story its preview shows
  std::vector<int> orden;      // contact indices in list order, as last shuffled
  [[nodiscard]] static int PrimeroAnterior() { return primeroAnterior; }
  // Engine start: no previous first contact.
  static void Reiniciar() { primeroAnterior = -1; }

  bool Atras();
  void Regresar();
  void AbrirChat(int indice);
  void Revolver();
  void PonerAvisos(const std::vector<int>& orden);
  void ArmarRenglon(Contacto& contacto);
  platform::SkeletonGraphic* PonerSpine(platform::Image* foto, const platform::SkeletonDataRef& datos) const;
  // "contacto-" and the English name in lower case, blanks as "-".
  [[nodiscard]] static std::string NombreFila(std::string_view ingles);
  template <typename T>
  [[nodiscard]] static T* Hijo(const platform::Object* fila, std::string_view nombre) {
    platform::Object* o = fila ? fila->FindChild(nombre) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
  }

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  inline static int primeroAnterior = -1;
};

// Fits the conversation to short screens: a lower sticker menu and smaller bubbles.
class AcomodarChat : public platform::Component {
 public:
  static constexpr float PantallaCorta = 1500, MenuNormal = 500, MenuCorto = 250, Linea = 12, GlobosCortos = 0.8f,
                         CorrimientoCorto = 20;

  platform::Ref<platform::Object> menuStickers, areaChat, lineaAbajo;
  platform::Ref<ChatEmojis> chat;
  float altoVisto = -1;

  [[nodiscard]] static bool EsCorta(float altoPantalla) { return altoPantalla < PantallaCorta; }
  void Acomodar(float altoPantalla);
  void Conectar(platform::Object* menu, platform::Object* area, platform::Object* linea, ChatEmojis* conversacion);

 protected:
  void OnEnable() override { altoVisto = -1; }
  void OnAfterUpdate() override;
};

// A random wiggle that draws the eye now and then.
class SacudidaAleatoria : public platform::Component {
 public:
  platform::Vec2 espera{2, 5};
  float angulo = 18;
  float crecer = 0.12f;
  float duracion = 0.5f;

  [[nodiscard]] double Siguiente() const { return siguiente_; }

 protected:
  void OnWake() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  void Parar();
  platform::Vec3 escala_{1, 1, 1};
  double siguiente_ = 0;
  platform::Sequence sacudida_;
};

// Shows once that the list scrolls: down to the bottom and back, stopped for good by a drag.
class RecorridoInicial : public platform::Component, public platform::BeginDragHandler {
 public:
  float espera = 0.8f;
  float duracionBajada = 0.5f;
  float pausa = 0.15f;
  float duracionSubida = 0.35f;

  void OnBeginDrag(platform::PointerEventData& e) override;
  [[nodiscard]] bool Recorriendo() const { return recorrido_.IsActive(); }

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  platform::Sequence recorrido_;
};

}  // namespace Fenlora::Chat
