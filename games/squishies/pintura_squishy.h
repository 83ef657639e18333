// The colour fill of one paintable part of a squishy: up to three colour layers that sweep across
// the part and are handed to the paint material. Layer 0 is the base and is drawn whole; a new
// layer comes in at the far end and its edge falls to its band, and the layers split the part in
// equal bands, the oldest at the near end.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace Fenlora::BolasDeNieve {

class PinturaSquishy {
 public:
  // One colour layer.
  struct Capa {
    platform::Color color{1, 1, 1, 1};
    float orilla = 0;    // the edge now
    float meta = 0;      // the edge it moves to
    bool fuera = false;  // leaving: not visible, kept until a layer above covers it
  };

  static constexpr int Maximo = 3;          // visible layers at most
  static constexpr float Cubre = -0.5f;     // an edge at or below this covers the whole part
  static constexpr float Nada = 1.6f;       // an edge at or above this shows nothing
  static constexpr float Velocidad = 2.4f;  // edge units per second

  // A new paint: the white base only, leaving, so nothing counts as painted.
  PinturaSquishy();

  [[nodiscard]] const std::vector<Capa>& capas() const { return capas_; }
  [[nodiscard]] bool Cambio() const { return cambio_; }
  // The colours of the visible layers, bottom first.
  [[nodiscard]] std::vector<platform::Color> Colores() const;
  [[nodiscard]] bool Pintada() const;

  // Adds a colour layer; with deUna every edge jumps to its target. The colour the top visible
  // layer already has adds nothing.
  void Agregar(platform::Color color, bool deUna);
  // Moves the edges dt seconds; true when any moved.
  bool Avanzar(float dt);
  // Writes "_C0".."_C3" and "_E1".."_E3" into m and clears Cambio.
  void Aplicar(platform::Material& m);
  // "#RRGGBB" of each visible colour, bottom first, joined by ","; "" unpainted.
  [[nodiscard]] std::string Guardar() const;
  // A paint at rest rebuilt from a Guardar text; pieces that are no colour are skipped.
  [[nodiscard]] static PinturaSquishy Leer(std::string_view texto);
  [[nodiscard]] PinturaSquishy Copia() const { return Leer(Guardar()); }

 private:
  void Metas();
  std::vector<Capa> capas_;
  bool cambio_ = true;
};

}  // namespace Fenlora::BolasDeNieve
