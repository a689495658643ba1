#pragma once

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"

#include "peer/SampleForum.h"

#include <cstdint>
#include <string>
#include <vector>

namespace threadtest {

// The post ids of a page of a sample thread as the peer serves it.
inline std::vector<std::string> samplePostIds(const peer::SampleForum& forum, int64_t threadId, int page = 1) {
    peer::SampleForum::ThreadPageAsk ask;
    ask.threadId = threadId;
    ask.pn = page;
    const auto data = forum.threadPageData(ask, "", "http://127.0.0.1/pic/");
    std::vector<std::string> ids;
    const auto root = data.dictionary();
    const auto posts = root ? root->lookup("post_list").array() : nullptr;
    for (const auto& post : posts ? posts->items() : std::vector<base::Value>{}) {
        const base::Value& id = post.dictionary()->lookup("id");
        ids.push_back(id.string() ? *id.string() : std::to_string(id.int64Value()));
    }
    return ids;
}

// The post ids a thread page holds: its first floor, then its floors in order.
inline std::vector<std::string> heldPostIds(const ZQCPBViewController& page) {
    std::vector<std::string> ids;
    const auto& list = page.pbModel()->pbListItem();
    if (list && list->firstLoorItem)
        ids.push_back(list->firstLoorItem->iPostID.value_or("?"));
    for (const auto& entry : list && list->items ? list->items->items() : std::vector<base::Value>{})
        if (auto floor = entry.objectAs<ZQCPBCellItem>())
            ids.push_back(floor->iPostID.value_or("?"));
    return ids;
}

} // namespace threadtest
