#pragma once

#include <cstdint>

// Benchmarks that report allocations link AllocationCount.cpp, which
// replaces the global operator new with one that counts.
namespace benchsupport {

// Allocations made through operator new since the program started.
int64_t allocationCount();

} // namespace benchsupport
