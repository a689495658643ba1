#include "app/items/ZQCFrsBarInfo.h"

void ZQCFrsBarInfo::handleDataAfterParse() {
    if (!isBlueV && forumButtonBlueV)
        isBlueV = forumButtonBlueV;
}
