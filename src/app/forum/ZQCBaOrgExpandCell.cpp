/*
 * Hosts a web view in a table row and sizes it from the bound item. setupUI() must have built the
 * view before setWebDelegate() or setObject() runs, as both use it unchecked. The delegate is held
 * weakly and may be set at any time after that.
 */
#include "app/forum/ZQCBaOrgExpandCell.h"
#include "app/forum/ZQCBaOrgExpandDataSource.h"
#include "app/forum/ZQCBaOrgExpandNavigation.h"

#include "app/items/ZQCBaOrgItem.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/web/WebView.h"

ZQCBaOrgExpandCell::~ZQCBaOrgExpandCell() {
    if (!webView_)
        return;
    // Nothing of a load still under way may reach a delegate now.
    webView_->setDelegate({});
    if (webView_->isLoading())
        webView_->stopLoading();
}

double ZQCBaOrgExpandCell::tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object) {
    if (!object || !object->isKindOf<ZQCBaOrgItem>())
        return ZQCTableViewCell::tableViewRowHeightForObject(tableView, object);
    const auto& item = static_cast<const ZQCBaOrgItem&>(*object);
    // Until the item is marked loaded, its own webHeight is ignored in favour of the common
    // starting height.
    return item.isLoaded ? item.webHeight : ZQCBaOrgExpandDataSource::unmeasuredHeight();
}

void ZQCBaOrgExpandCell::setupUI() {
    webView_ = ui::WebView::create(
        {0, 0, static_cast<double>(ZQCScreenWidth()), ZQCBaOrgExpandDataSource::unmeasuredHeight()});
    webView_->setDelegate(webDelegate_);
    contentView()->addSubview(webView_);
}

void ZQCBaOrgExpandCell::setWebDelegate(std::weak_ptr<ui::WebViewDelegate> delegate) {
    webDelegate_ = std::move(delegate);
    webView_->setDelegate(webDelegate_);
}

void ZQCBaOrgExpandCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCBaOrgItem>(object);
    if (!item)
        return;
    // The view is resized before the early return below, so a measured page that is bound again
    // still takes its new height without loading.
    auto frame = webView_->frame();
    frame.size.height = item->webHeight;
    webView_->setFrame(frame);
    if (item->isLoaded || loadingItem_.lock() == item)
        return;
    // Remembered even if the address is then refused, so binding the same item again does not try
    // it again.
    loadingItem_ = item;
    const auto url = item->requestURL.value_or("");
    if (ZQCBaOrgExpandNavigation::isTabPageAddress(url))
        webView_->loadRequest({url, {}});
}

void ZQCBaOrgExpandCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}
