#pragma once

#include "app/items/ZQCBarDetailBarInfo.h"
#include "app/items/ZQCBarDetailHotThread.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>

class ZQRichTextVO;

// The forum detail reply: a forum's profile and a few of its hot threads.
class ZQCForumDetailItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<ZQCBarDetailBarInfo> barInfo;
    std::shared_ptr<base::Array> threadList;
    // The laid-out introduction, set by the screen's model.
    std::shared_ptr<ZQRichTextVO> richTestVO;

    BASE_MAPPING_RULES({
        {"barInfo", "forum_info"},
        {"threadList", "thread_list", &ZQCBarDetailHotThread::staticClassInfo},
    })
    BASE_OBJECT(ZQCForumDetailItem, ZQCIMBaseMessageItem, barInfo, threadList)
};
