#pragma once

#include "app/cells/ZQCTableViewCell.h"

#include <memory>

namespace ui {
class WebView;
class WebViewDelegate;
} // namespace ui
class ZQCBaOrgItem;

// The row of a forum web tab that holds the whole page: a web view as high
// as the row, which starts loading the row's address when it is first
// bound and never loads a measured page again. The page's own scrolling is
// the list's. Only addresses the tab may show are loaded
// (ZQCBaOrgExpandNavigation).
class ZQCBaOrgExpandCell final : public ZQCTableViewCell {
    ZQC_TABLE_VIEW_CELL(ZQCBaOrgExpandCell)

public:
    ~ZQCBaOrgExpandCell() override;

    // A page row's measured height, or the unmeasured one.
    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object);

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    std::shared_ptr<ui::WebViewDelegate> webDelegate() const { return webDelegate_.lock(); }
    void setWebDelegate(std::weak_ptr<ui::WebViewDelegate> delegate);

    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;

protected:
    using ZQCTableViewCell::ZQCTableViewCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::WebView> webView_;
    std::weak_ptr<ui::WebViewDelegate> webDelegate_;
    // The row whose page this view loads: binding it again (a reload of the
    // list) does not start the load over.
    std::weak_ptr<ZQCBaOrgItem> loadingItem_;
};
