// The app process's allocator policy.
#pragma once

namespace Fenlora::App {

// Keeps every large block in a mapping of its own from now on (see the .cpp for why).
void FixMmapThreshold();

}  // namespace Fenlora::App
