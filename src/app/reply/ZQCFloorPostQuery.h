#pragma once

#include "platform/base/ClassInfo.h"

#include <cstdint>
#include <memory>

namespace ui {
class ViewController;
}

// The page a reply box asks the floor page's query command about ("may this
// page post?"), carried in the query's data under "floorViewController".
// Held weakly: the query never keeps a page alive.
class ZQCFloorPostQuery : public base::Object {
public:
    static constexpr int64_t kCommand = 3001006;
    static constexpr const char* kPageKey = "floorViewController";
    // In the answer's data: "0" when the page may not post.
    static constexpr const char* kCanSendKey = "floorCanSendContent";

    std::weak_ptr<ui::ViewController> page;

    BASE_OBJECT(ZQCFloorPostQuery, base::Object)
};
