// The app process's allocator policy: one setting, made once the first frame is drawn.
#include "app/memory_policy.h"

#include <malloc.h>

namespace Fenlora::App {

// glibc raises its mmap threshold (up to 32 MB) each time a large mapped block is freed; from then
// on every image, texture and clip buffer below it comes from the heap, and its pages stay
// resident once freed (the heap only gives back its top). Fixing the threshold at glibc's own
// starting value keeps each block of 128 KB or more in a mapping of its own, returned when freed.
// Not before the first frame: the start's few large buffers reuse the heap's pages instead of
// faulting in fresh ones, which is worth a sixth of the start on the software driver.
void FixMmapThreshold() { mallopt(M_MMAP_THRESHOLD, 128 * 1024); }

}  // namespace Fenlora::App
