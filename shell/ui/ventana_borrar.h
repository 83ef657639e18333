// The confirmation shown before something a child made is thrown away: a dimmed backdrop over
// the whole screen, a window with a waste bin whose lid opens and whose paper balls bob, and
// Cancel and Accept buttons. At most one is open at a time.
#pragma once
#include <array>
#include <functional>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"

namespace Fenlora::UI {

class VentanaBorrar : public platform::Component {
 public:
  static constexpr std::string_view Carpeta = "ventana-borrar/";
  // Scale of the window's drawing: its positions and sizes are base values times this.
  static constexpr float V = 1.3f;
  static constexpr float LadoBoton = 230;
  static constexpr float DuracionAparecer = 0.2f;
  static constexpr float EsperaTapa = 0.15f;
  // Game seconds the closed dialog lives on so its sounds can finish.
  static constexpr float VidaAlCerrar = 1.2f;

  // Opens the dialog over the screen holding `cualquiera` and runs `borrar` on Accept. Ignored
  // while one is open. Without an element, or one under no canvas, it logs an error and runs
  // nothing: a deletion the child never confirmed must not happen.
  static void Abrir(platform::Transform* cualquiera, std::function<void()> borrar);
  // Closes an open dialog as if cancelled (with the cancel sound); false when none is open.
  static bool CerrarAbierta();
  [[nodiscard]] static bool Abierta() { return abierta.isAlive(); }
  // The delete icon for the games' delete buttons; loaded on first use (tried again while missing).
  [[nodiscard]] static platform::Sprite Icono();
  // Engine start: no dialog open, no icon remembered.
  static void Reiniciar();
  // The open dialog, or null.
  [[nodiscard]] static VentanaBorrar* Actual() { return abierta.Get(); }

  [[nodiscard]] platform::Object* caja() const { return caja_.Get(); }
  [[nodiscard]] platform::Object* tapa() const { return tapa_.Get(); }
  [[nodiscard]] platform::Object* bolita(int c) const { return bolitas_[static_cast<std::size_t>(c)].Get(); }
  [[nodiscard]] bool cerrando() const { return cerrando_; }

 protected:
  void OnDestroy() override;

 private:
  void Armar(platform::Canvas& raiz);
  void Confirmar();
  void Cerrar(bool conSonido);
  void Sonar(std::string_view nombre, float volumen);
  platform::Routine Aparecer();
  platform::Routine AnimarBote();

  inline static platform::Ref<VentanaBorrar> abierta;
  inline static platform::Sprite icono;

  std::function<void()> alBorrar_;
  platform::Ref<platform::Object> caja_;
  platform::Ref<platform::Object> tapa_;
  std::array<platform::Ref<platform::Object>, 3> bolitas_;
  platform::Ref<platform::Image> fondo_;
  platform::Ref<platform::AudioSource> fuente_;
  bool cerrando_ = false;
};

}  // namespace Fenlora::UI
