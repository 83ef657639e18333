// The squeeze of one squishy's square box: a press force, a drag pull and a bounce, each a damped
// spring, turned into an offset for every vertex of the meshes registered with it. All 2D values
// are in the box's local rectangle space (origin at its centre pivot, y up, canvas units).
#pragma once
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace platform {
class RectTransform;
}

namespace Fenlora::BolasDeNieve {

class MallaSquishy;

class DeformarSquishy : public platform::Component {
 public:
  // The largest frame time one step simulates; it is split in two sub-steps.
  static constexpr float PasoMaximo = 0.033f;

  // Takes m into the squeeze: m's vertices follow this deformer from now on.
  void Registrar(MallaSquishy* m);
  // Finger down, moved, up; points in the box's local space.
  void Apretar(platform::Vec2 local);
  void Mover(platform::Vec2 local);
  void Soltar();
  // A bounce kick.
  void Rebotar(float cuanto);
  // The offset of the vertex `local` of the rectangle capa, in capa's local space.
  [[nodiscard]] platform::Vec2 Desplazamiento(const platform::RectTransform& capa, platform::Vec2 local) const;

  // Both ways between a mesh's local space and the box's, for many vertices of one mesh.
  struct Cambio {
    platform::Mat4 aCaja, deCaja;
  };
  [[nodiscard]] Cambio CambioDe(const platform::RectTransform& capa) const;
  [[nodiscard]] platform::Vec2 Desplazamiento(const Cambio& c, platform::Vec2 local) const;

  // One frame of the springs (the frame's step calls it with the scaled frame time).
  void Paso(float dt);

  // ---- state, read by tests and the game ----
  [[nodiscard]] bool Apretado() const { return apretado; }
  [[nodiscard]] bool Quieto() const { return quieto; }
  [[nodiscard]] float Tam() const { return tam; }
  [[nodiscard]] platform::Vec2 Punto() const { return punto; }
  [[nodiscard]] platform::Vec2 Jalon() const { return jalon; }
  [[nodiscard]] platform::Vec2 MetaJalon() const { return metaJalon; }
  [[nodiscard]] float Fuerza() const { return fuerza; }
  [[nodiscard]] float Golpe() const { return golpe; }
  [[nodiscard]] const std::vector<platform::Ref<MallaSquishy>>& Mallas() const { return mallas; }

 protected:
  void OnWake() override;
  void OnUpdate() override;

 private:
  void LeerTam();
  std::vector<platform::Ref<MallaSquishy>> mallas;
  platform::Vec2 punto{}, jalon{}, velJalon{}, metaJalon{};
  float fuerza = 0, velFuerza = 0, metaFuerza = 0;
  float golpe = 0, velGolpe = 0;
  float tam = 0;
  bool quieto = false;
  bool apretado = false;
};

}  // namespace Fenlora::BolasDeNieve
