#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/base/Value.h"
#include "platform/ui/view/Geometry.h"

#include <memory>

// The rows of a forum page's hot-thread tab: a spacer on top, the threads,
// and a filler that keeps a short list as tall as the window (150 points a
// thread).
class ZQCHotThreadDataSource : public ZQCTableViewDataSource {
public:
    static constexpr double kThreadRowEstimate = 150;

    static std::shared_ptr<ZQCHotThreadDataSource> create() { return std::make_shared<ZQCHotThreadDataSource>(); }

    // Where the forum page keeps the tab's scroll position across tab
    // switches.
    ui::Point recordContentOffset;

    // Rebuilds the one section from the model's thread list; a list that is
    // not mutable is ignored and the rows stay.
    void bindHotThreadData(const std::shared_ptr<base::Array>& threadList);
    void clearHotThreadData();
    void appendEmptyBaOrgData(double height);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
