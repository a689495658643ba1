#pragma once

#include "platform/ui/view/Geometry.h"

#include <string>
#include <vector>

class ZQCFrsModel;

// Picks the pictures a forum list is about to show, for the image
// prefetcher.
class ZQCFrsUtilty {
public:
    // Rows shown after the last visible one, and pictures per thread.
    static constexpr long kRowsAhead = 6;
    static constexpr size_t kPicturesPerThread = 3;

    // The picture addresses of the threads in the (at most six) rows after
    // the last visible index path, in order. The model's `frsList` fills the
    // table's rows from `firstListRow` on (the rows above it are the page's
    // own), so row r shows entry r - firstListRow. Stops at the first entry
    // that is not a thread; empty while thread pictures are not shown in
    // lists.
    static std::vector<std::string> prefetImageArray(const std::vector<ui::IndexPath>& visibleRows,
                                                     const ZQCFrsModel& model, long firstListRow);
};
