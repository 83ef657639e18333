// The nail view (VistaUna) shown on the hand, the tray, the painting screen and the photo: a
// nail-shaped masked area with the design's painted layer, its stamp and its piece images, an
// overlay above them, the long-nail overlay and an invisible tap target. With it come the touch
// relays of the salon: PegoteVista on each piece image, ZonaFrotar (press and rub on an area) and
// ToqueUna (a tap on an element).
#pragma once
#include <functional>
#include <vector>

#include "nail_salon/diseno_una.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/events.h"
#include "platform/ui/image.h"

namespace Fenlora::Unas {

class VistaUna : public platform::Component {
 public:
  // Editor parts, set before it wakes.
  platform::Ref<platform::Image> mascara;  // the nail-shaped mask (its image shows the bare nail)
  platform::Ref<platform::RawImage> pintura;
  platform::Ref<platform::Image> sello;
  platform::Ref<platform::Object> pegotes;  // container of the piece images
  platform::Ref<platform::Image> encima;
  platform::Ref<platform::Image> larga;
  platform::Ref<platform::Image> toque;  // invisible tap target
  bool interactiva = false;              // pieces answer touches (the painting screen's nail)

  platform::Event<> alTocar;
  platform::Event<int> alTocarPegote;
  platform::Event<int, int, platform::PointerEventData&> alArrastrarPegote;

  // Shows nuevo (listening to it instead of the old design) and repaints.
  void Iniciar(Diseno nuevo);
  void Refrescar();
  void PonerToque(bool si);
  void PonerLarga(bool si);
  platform::Image* NuevoPegote(int k);
  void PegoteDe(int lugar, int fase, platform::PointerEventData& e);

  [[nodiscard]] const Diseno& DisenoMostrado() const { return diseno_; }
  [[nodiscard]] platform::Image* Mascara() const { return mascara.Get(); }
  [[nodiscard]] platform::Image* Encima() const { return encima.Get(); }
  [[nodiscard]] platform::Image* Larga() const { return larga.Get(); }
  [[nodiscard]] platform::RectTransform* Raiz() const { return platform::RectOf(&object()); }
  [[nodiscard]] const std::vector<platform::Ref<platform::Image>>& Imagenes() const { return imagenes_; }

 protected:
  void OnWake() override;
  void OnDestroy() override;

 private:
  Diseno diseno_;
  platform::Subscription escucha_;
  std::vector<platform::Ref<platform::Image>> imagenes_;
};

// On each piece image: press, and drag begin, move and end, to its view with the image's index.
class PegoteVista : public platform::Component,
                    public platform::PointerDownHandler,
                    public platform::InitializePotentialDragHandler,
                    public platform::BeginDragHandler,
                    public platform::DragHandler,
                    public platform::EndDragHandler {
 public:
  platform::Ref<VistaUna> vista;
  std::function<int()> lugar;

  void OnPointerDown(platform::PointerEventData& e) override { Pasar(-1, e); }
  void OnInitializePotentialDrag(platform::PointerEventData& e) override { e.useDragThreshold = false; }
  void OnBeginDrag(platform::PointerEventData& e) override { Pasar(0, e); }
  void OnDrag(platform::PointerEventData& e) override { Pasar(1, e); }
  void OnEndDrag(platform::PointerEventData& e) override { Pasar(2, e); }

 private:
  void Pasar(int fase, platform::PointerEventData& e);
};

// An area that reports its press and every drag move; it takes drags but does nothing when one
// begins. The release is reported too, so a stroke knows when its finger lifted.
class ZonaFrotar : public platform::Component,
                   public platform::PointerDownHandler,
                   public platform::PointerUpHandler,
                   public platform::InitializePotentialDragHandler,
                   public platform::BeginDragHandler,
                   public platform::DragHandler {
 public:
  platform::Event<platform::PointerEventData&> alTocar, alFrotar, alSoltar;

  void OnPointerDown(platform::PointerEventData& e) override { alTocar.Raise(e); }
  void OnPointerUp(platform::PointerEventData& e) override { alSoltar.Raise(e); }
  void OnInitializePotentialDrag(platform::PointerEventData& e) override { e.useDragThreshold = false; }
  void OnBeginDrag(platform::PointerEventData&) override {}
  void OnDrag(platform::PointerEventData& e) override { alFrotar.Raise(e); }
};

// A tap (click) on an element.
class ToqueUna : public platform::Component, public platform::PointerClickHandler {
 public:
  platform::Event<> alTocar;
  void OnPointerClick(platform::PointerEventData&) override { alTocar.Raise(); }
};

}  // namespace Fenlora::Unas
