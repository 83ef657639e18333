// Engine-internal routine scheduling steps.
#pragma once
#include <cstddef>

namespace platform::Detail {
void BeginFrameRoutines();
void RunRoutines();
void RunEndOfFrameRoutines();
void ResetRoutines();
std::size_t RoutineCount();
}  // namespace platform::Detail
