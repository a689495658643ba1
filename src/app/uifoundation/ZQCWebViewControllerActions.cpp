// The web page screen's page controls and page-action sheet, for a
// container that shows a toolbar (the screen itself shows none).
#include "app/uifoundation/ZQCWebViewController.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/web/WebView.h"

namespace {

// Builds toolbar items that drive the page's history, reload and stop, and runs a sheet for
// copying the address or opening it in a browser. Each item is made on first request and then
// kept, so a container gets the same object every time. The last item leads to
// actionButtonClicked(), which builds the sheet from the actions the caller allowed. The answer
// comes back through actionSheetClickedButtonAtIndex(), and pageActionSheet_ marks the time
// between the two.
constexpr const char* kCopyLinkTitle = "复制链接";
constexpr const char* kOpenInSafariTitle = "在Safari中打开";
constexpr const char* kOpenInChromeTitle = "在Chrome中打开";

std::shared_ptr<ui::BarButtonItem> historyItem(const char* imageKey) {
    auto item = ui::BarButtonItem::createWithImage(ZQCSkinImage::imageForKey(imageKey));
    item->setWidth(18);
    return item;
}

// The address in the browser's own scheme; nothing for a scheme it has none for.
std::optional<base::Url> chromeAddress(const std::string& address) {
    auto url = base::Url::parse(address);
    if (!url)
        return std::nullopt;
    std::string scheme = url->scheme();
    std::string rest = address.substr(scheme.size());
    if (scheme == "http")
        return base::Url::parse("googlechrome" + rest);
    if (scheme == "https")
        return base::Url::parse("googlechromes" + rest);
    return std::nullopt;
}

} // namespace

const std::shared_ptr<ui::BarButtonItem>& ZQCWebViewController::backBarButtonItem() {
    if (!backBarButtonItem_) {
        backBarButtonItem_ = historyItem("pre");
        // The screen owns the item and the item owns this action, so capturing a shared pointer
        // here would make a cycle; a weak handle goes along with the plain this instead. The other
        // items follow the same pattern.
        backBarButtonItem_->setAction(base::weakFrom(*this), [this](ui::BarButtonItem&) { goBack(); });
    }
    return backBarButtonItem_;
}

const std::shared_ptr<ui::BarButtonItem>& ZQCWebViewController::forwardBarButtonItem() {
    if (!forwardBarButtonItem_) {
        forwardBarButtonItem_ = historyItem("next");
        forwardBarButtonItem_->setAction(base::weakFrom(*this), [this](ui::BarButtonItem&) { goForward(); });
    }
    return forwardBarButtonItem_;
}

const std::shared_ptr<ui::BarButtonItem>& ZQCWebViewController::refreshBarButtonItem() {
    if (!refreshBarButtonItem_) {
        refreshBarButtonItem_ = ui::BarButtonItem::create("刷新");
        refreshBarButtonItem_->setAction(base::weakFrom(*this), [this](ui::BarButtonItem&) { refresh(); });
    }
    return refreshBarButtonItem_;
}

const std::shared_ptr<ui::BarButtonItem>& ZQCWebViewController::stopBarButtonItem() {
    if (!stopBarButtonItem_) {
        stopBarButtonItem_ = ui::BarButtonItem::create("停止");
        stopBarButtonItem_->setAction(base::weakFrom(*this), [this](ui::BarButtonItem&) { stop(); });
    }
    return stopBarButtonItem_;
}

const std::shared_ptr<ui::BarButtonItem>& ZQCWebViewController::actionBarButtonItem() {
    if (!actionBarButtonItem_) {
        actionBarButtonItem_ = ui::BarButtonItem::create("更多");
        actionBarButtonItem_->setAction(base::weakFrom(*this),
                                        [this](ui::BarButtonItem&) { actionButtonClicked(); });
    }
    return actionBarButtonItem_;
}

void ZQCWebViewController::actionButtonClicked() {
    // The sheet is shown in view(), so the view must be loaded first.
    if (pageActionSheet_ || !isViewLoaded())
        return;
    std::vector<std::string> titles;
    if (availableActions_ & kCopyLink)
        titles.emplace_back(kCopyLinkTitle);
    if (availableActions_ & kOpenInSafari)
        titles.emplace_back(kOpenInSafariTitle);
    // Chrome needs both the caller's permission and an installed application that answers its
    // scheme, so the entry can be missing even when the flag is set.
    auto chrome = base::Url::parse("googlechrome://");
    if ((availableActions_ & kOpenInChrome) && chrome && ui::Application::shared().canOpenURL(*chrome))
        titles.emplace_back(kOpenInChromeTitle);
    pageActionSheet_ = ui::ActionSheet::create(currentAddress(), base::weakFrom(*this), "取消", "", titles);
    pageActionSheet_->showInView(view());
}

void ZQCWebViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    // The choice is matched by title because positions shift with the allowed actions: Safari
    // comes second after the copy entry, but first when copying is not allowed.
    std::string title = sheet.buttonTitleAtIndex(buttonIndex);
    std::string address = currentAddress();
    // The user chose to leave for the browser: that choice is the
    // confirmation, and only web addresses get there.
    if (title == kOpenInSafariTitle && isWebURL(address)) {
        // Dereferencing the parse result relies on the isWebURL() check just made on the same
        // string.
        ui::Application::shared().openURL(*base::Url::parse(address));
    } else if (title == kOpenInChromeTitle) {
        if (auto url = chromeAddress(address))
            ui::Application::shared().openURL(*url);
    } else if (title == kCopyLinkTitle) {
        ui::Pasteboard::general().setString(address);
    }
    // Reached whichever title was chosen, so the next tap can open a new sheet. This may drop the
    // last reference to the sheet, so the parameter must not be used after it.
    pageActionSheet_.reset();
}
