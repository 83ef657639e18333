#pragma once

namespace Fenlora::Vestir {

// Registers the scene "Vestir".
void Registrar();

}  // namespace Fenlora::Vestir
