// The two backend implementations, each in its own folder; CreateBackend picks one.
#pragma once
#include <memory>

#include "platform/backend/backend.h"

namespace platform::Detail {
std::unique_ptr<Backend> CreateHeadlessBackend(const BackendConfig& config);
std::unique_ptr<Backend> CreateSdlBackend(const BackendConfig& config);
}  // namespace platform::Detail
