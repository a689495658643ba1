#include "app/telemetry/ZQCSmallFlowStrategy.h"

bool ZQCSmallFlowStrategy::isGoSmallFlowStrategy() const { return false; }
