// Engine-internal routine scheduling steps.
#pragma once
#include <cstddef>

namespace platform::detail {
void BeginFrameRoutines();
void RunRoutines();
void RunEndOfFrameRoutines();
void ResetRoutines();
std::size_t RoutineCount();
}  // namespace platform::detail
