#pragma once

namespace Fenlora::BolasDeNieve {

// Registers the scene "BolasDeNieve".
void Registrar();

}  // namespace Fenlora::BolasDeNieve
