#pragma once

namespace base {

// The process heap's policy for the program, set once at its start before
// other threads run (the benchmarks that time its paths set it too):
//
// - Blocks of 128 KiB and more are mapped on their own and returned to the
//   system when freed. By default glibc raises that threshold to the largest
//   block freed, so after the first frame the screen's pictures (megabytes
//   each, living for one frame) would come from the heap, and what they left
//   at its top would stay resident.
// - Up to 1 MiB free at the heap's top is kept rather than given back to the
//   system at once, so a block just under the threshold, freed and asked for
//   again (a stored value loaded, a reply read), does not fault its pages in
//   anew each time.
// - Small freed blocks are not parked in glibc's fast bins. Each reply read
//   frees thousands of small blocks; parked there, they were all gathered up
//   in one sweep at the next request of 1 KiB or more (a page's list of
//   floors), which on a page read after other work cost more than twice the
//   read itself and walked memory long gone cold. Without the fast bins each
//   block joins its neighbours when freed, and the per-thread cache still
//   serves the common sizes first.
void applyProgramHeapPolicy();

} // namespace base
