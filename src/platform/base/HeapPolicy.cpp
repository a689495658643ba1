/*
 * Tunes glibc's malloc through three mallopt calls; setting either threshold by hand also ends its
 * automatic adjustment.
 */
#include "platform/base/HeapPolicy.h"

#include <malloc.h>

namespace base {

namespace {

constexpr int kMappedBlockThreshold = 128 * 1024;
constexpr int kKeptTopOfHeap = 1024 * 1024;

} // namespace

void applyProgramHeapPolicy() {
    mallopt(M_MMAP_THRESHOLD, kMappedBlockThreshold);
    mallopt(M_TRIM_THRESHOLD, kKeptTopOfHeap);
    mallopt(M_MXFAST, 0);
}

} // namespace base
