#include "platform/backend/backend.h"

#include "platform/backend/backend_factories.h"

namespace platform {

std::unique_ptr<Backend> CreateBackend(const BackendConfig& config) {
  return config.headless ? detail::CreateHeadlessBackend(config) : detail::CreateSdlBackend(config);
}

}  // namespace platform
