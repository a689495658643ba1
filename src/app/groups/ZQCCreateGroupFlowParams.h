#pragma once

#include "app/items/ZQCIMGroupPermItem.h"

#include "platform/base/Value.h"

#include <memory>

class ZQCLBSService;

namespace ui {
class Image;
} // namespace ui

// What the create-group steps share, one object for one run of the wizard:
// a step going back sees what a later step wrote. `fields` holds the texts
// and numbers under their request names ("forumId", "groupType", "flag",
// "lat", "lng", "position", "business", "name", "intro", "portrait",
// "page_from_dim"); the create request is made of it. The rest travels
// beside it and is never sent.
struct ZQCCreateGroupFlowParams {
    std::shared_ptr<base::Dictionary> fields = base::Dictionary::create();
    std::shared_ptr<ZQCIMGroupPermItem> imGroupPermItem;
    // Started with the wizard, so the place is usually known by the
    // location step.
    std::shared_ptr<ZQCLBSService> lbsService;
    // The header picture chosen, kept while the user goes back and forth.
    std::shared_ptr<const ui::Image> imageToUpload;

    static std::shared_ptr<ZQCCreateGroupFlowParams> create() { return std::make_shared<ZQCCreateGroupFlowParams>(); }
};
