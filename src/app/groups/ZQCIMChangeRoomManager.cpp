/*
 * Creates the single counter on first use and keeps it.
 */
#include "app/groups/ZQCIMChangeRoomManager.h"

ZQCIMChangeRoomManager& ZQCIMChangeRoomManager::sharedInstance() {
    static ZQCIMChangeRoomManager instance;
    return instance;
}
