/*
 * Tests an address against a fixed list of schemes and, when it passes, shows a confirming alert
 * whose callback opens it. The answer true means that the alert was shown, not that anything was
 * opened.
 */
#include "app/uifoundation/ZQCOutsideOpener.h"

#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"

#include <algorithm>
#include <array>
#include <string>

namespace ZQCOutsideOpener {

namespace {

constexpr std::array<std::string_view, 5> kAllowedSchemes{"http", "https", "tel", "mailto", "sms"};

} // namespace

bool isAllowedOutsideURL(std::string_view address) {
    auto url = base::Url::parse(address);
    if (!url || url->isRelative())
        return false;
    std::string scheme = base::lowercase(url->scheme());
    return std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) != kAllowedSchemes.end();
}

bool openAfterConfirmation(std::string_view address) {
    if (!isAllowedOutsideURL(address))
        return false;
    // The check above has parsed this same address, so the result can be dereferenced.
    auto url = *base::Url::parse(address);
    MXPDelegateFree::showWithTitle("提示", "即将离开Zequa，打开" + url.absoluteString(), "取消", "打开", "",
                                   [url](ui::AlertView& alert, int64_t index) {
                                       if (index != alert.cancelButtonIndex())
                                           ui::Application::shared().openURL(url);
                                   });
    return true;
}

} // namespace ZQCOutsideOpener
