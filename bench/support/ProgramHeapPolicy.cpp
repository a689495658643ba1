// Linked into every benchmark: the paths are timed under the program's heap
// policy, set before main as the program sets it at its start.
#include "platform/base/HeapPolicy.h"

namespace {

[[maybe_unused]] const bool kProgramHeapPolicySet = [] {
    base::applyProgramHeapPolicy();
    return true;
}();

} // namespace
