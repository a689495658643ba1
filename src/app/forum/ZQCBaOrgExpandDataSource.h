#pragma once

#include "app/uifoundation/ZQCTableViewDataSource.h"

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>

// The rows of a forum web tab: the spacer on top, then one row holding the
// whole page, so that the page scrolls with the list. The row is a screen
// high (less the bars) until the page has been measured, then as high as the
// page.
class ZQCBaOrgExpandDataSource : public ZQCTableViewDataSource {
public:
    static constexpr double kBarsHeight = 104;

    static std::shared_ptr<ZQCBaOrgExpandDataSource> create() { return std::make_shared<ZQCBaOrgExpandDataSource>(); }

    // The tab's scroll position, kept while another tab shows.
    ui::Point recordContentOffset;

    // The height of the page row before its page is measured.
    static double unmeasuredHeight();

    // Starts the rows over for the page at `url`; an empty address keeps the
    // rows there are.
    void bindExpandBaOrgData(const std::string& url);
    // The measured height of the page; the row keeps it from now on.
    void updateWebViewCellHeight(double height);

    const ZQCTableViewCellClass& cellClassForObject(ui::TableView& tableView, const base::Object* object) override;
};
