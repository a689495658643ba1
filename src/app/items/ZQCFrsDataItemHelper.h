#pragma once

#include "app/items/ZQCFrsDataItem.h"

#include <string>

// How a thread is pinned: the forum page sorts pinned threads into its top
// list, the manager menu offers pinning or unpinning, the cell picks its icon.
class ZQCFrsDataItemHelper {
public:
    // Pinned by the managers or by a paying member.
    static bool isTop(const ZQCFrsDataItem& thread);
    // 2 member pin (which wins), 1 manager pin, 0 none.
    static int topType(const ZQCFrsDataItem& thread);
    // The pin icon drawn before the title.
    static std::string iconName(int topType);
};
