#pragma once

#include "app/forumheader/ZQCFRSSideItem.h"

#include <cstdint>

// A side-panel row with an unread count badge.
class ZQCFRSSideRemindItem : public ZQCFRSSideItem {
public:
    int32_t unreadCount = 0;

    BASE_OBJECT(ZQCFRSSideRemindItem, ZQCFRSSideItem, unreadCount)
};
