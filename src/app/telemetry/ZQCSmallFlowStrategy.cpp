#include "app/telemetry/ZQCSmallFlowStrategy.h"

#include "app/utils/ZQCMainBundle.h"

// The low-traffic build ships the marker file; asked afresh each time, as
// the answer is one file check.
bool ZQCSmallFlowStrategy::isGoSmallFlowStrategy() const {
    return ZQCMainBundle::pathForResource("ios_ab_test", "txt").has_value();
}
