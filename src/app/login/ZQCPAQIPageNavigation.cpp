/*
 * Decides how a login page moves by looking at its navigation controller: whether there is one,
 * how many pages it holds and which is on top. It keeps no state of its own; what it needs comes
 * from the page passed in or from the shared passport manager and settings. showPageBar dresses
 * the bar through colourLoginBar and switchButton, while markPassportFilesExcluded filters the
 * page host through hostFileName before using it in a path.
 */
#include "app/login/ZQCPAQIPageNavigation.h"

#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCBaseViewController.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "mxp/core/storage/MXPStorage.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIMainManager.h"

#include "platform/base/AppHome.h"
#include "platform/base/Url.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

namespace ZQCPAQIPageNavigation {

namespace {

constexpr double kSwitchButtonWidth = 34;
constexpr double kSwitchButtonHeight = 15;
constexpr double kSwitchButtonFontSize = 14;

// Compares whole parameter names, so "xtpl=1" does not count, while a "tpl" with an empty value
// does.
bool queryNamesTpl(const base::Url& url) {
    for (const auto& [name, value] : url.queryItems()) {
        if (name == "tpl")
            return true;
    }
    return false;
}

} // namespace

std::string registrationUrl(const std::string& url, const std::optional<std::string>& tpl) {
    const auto parsed = base::Url::parse(url);
    if (!parsed || queryNamesTpl(*parsed))
        return url;
    // The text is kept as written: the fragment ends it, the query comes
    // right before the fragment.
    std::string head = url;
    const auto& fragment = parsed->fragment();
    // The extra 1 drops the "#", which is not part of the fragment text; it is put back with the
    // fragment at the end.
    if (fragment)
        head.resize(head.size() - fragment->size() - 1);
    // A missing id still adds "tpl=", so running the result through this function again changes
    // nothing.
    const auto addition = "tpl=" + base::Url::percentEncode(tpl.value_or(""));
    // An address ending in a bare "?" has a query that is empty, so it needs neither a second "?"
    // nor a "&".
    if (parsed->hasQuery())
        head += (parsed->query()->empty() ? "" : "&") + addition;
    else
        head += "?" + addition;
    if (fragment)
        head += "#" + *fragment;
    return head;
}

void goBack(ui::ViewController& page) {
    auto navigation = page.navigationController();
    if (!navigation)
        return;
    // A lone page has nothing beneath it to pop to, so the whole controller goes instead.
    if (navigation->viewControllers().size() == 1)
        navigation->dismissViewController(true);
    else
        navigation->popViewController(true);
}

void switchTo(ui::ViewController& page, const std::function<bool(const ui::ViewController&)>& isOtherKind,
              const std::function<std::shared_ptr<ui::ViewController>()>& makeOther) {
    auto navigation = page.navigationController();
    if (!navigation)
        return;
    // Searches from the bottom of the stack. Reusing a page found there keeps repeated switching
    // from piling up pages: from login, registration is pushed, and switching back pops to the
    // same login page.
    for (const auto& controller : navigation->viewControllers()) {
        if (controller && isOtherKind(*controller)) {
            navigation->popToViewController(controller, true);
            return;
        }
    }
    navigation->pushViewController(makeOther(), true);
}

bool closeLoginStack(ui::ViewController& page) {
    auto navigation = page.navigationController();
    if (!navigation) {
        page.dismissViewController(true);
        return true;
    }
    // Several pages of one stack can hear the same login notification; this test lets just the top
    // one dismiss the controller.
    if (navigation->topViewController().get() != &page)
        return false;
    navigation->dismissViewController(true);
    return true;
}

std::shared_ptr<ui::Button> switchButton(const std::string& title, std::function<void()> action) {
    auto button = ui::Button::create(ui::ButtonType::Custom, ui::Rect(0, 0, kSwitchButtonWidth, kSwitchButtonHeight));
    button->setBackgroundColor(ui::Color::clear());
    button->setTitle(title);
    button->titleLabel()->setFont(ui::Font::systemFont(kSwitchButtonFontSize));
    button->setTitleColor(ZQCResColor::colorForKey("I", ZQCResColor::ColorType::LinkTip, 1, true));
    // The button owns the action, so an action that must not keep its page alive has to capture it
    // weakly. The lambda accepts and ignores whatever arguments the control event passes.
    button->addTarget([action = std::move(action)](auto&&...) { action(); }, ui::ControlEvent::TouchUpInside);
    return button;
}

std::optional<std::string> hostFileName(const std::string& host) {
    // The NUL check is separate because the "/\\" literal ends at its own terminator and cannot
    // list that character.
    if (host.empty() || host == "." || host == ".." || host.find_first_of("/\\") != std::string::npos ||
        host.find('\0') != std::string::npos)
        return std::nullopt;
    return host;
}

void markPassportFilesExcluded() {
    const auto documents = base::AppHome::current()->documents();
    std::vector<std::string> names = {"op", "uid.dat"};
    const auto environment = PAQIMainManager::sharedManager()->environmentType();
    // If the address does not parse or its host is refused, "op" and "uid.dat" are still marked.
    if (const auto page = base::Url::parse(PAQISettings::pageHost(environment))) {
        if (auto name = hostFileName(page->host()))
            names.insert(names.begin(), *name);
    }
    for (const auto& name : names)
        MXPStorage::addSkipBackupAttributeToItemAtURL((documents / name).string());
}

} // namespace ZQCPAQIPageNavigation

namespace ZQCPAQIPageNavigation {

// Meant for each appearance, as the bar belongs to the navigation controller and is shared by its
// pages. Setting the top to 0 undoes the downward shift a page gave its web view on loading.
void showPageBar(ui::ViewController& page, ui::View* webView, const std::string& title, const std::string& switchTitle,
                 std::function<void()> back, std::function<void()> switchPages) {
    colourLoginBar(page);
    if (webView)
        FMExtension::setTop(*webView, 0);
    // The application's title look (white on the bar) is the base screen's;
    // the platform's plain title would be drawn in the bar's default black.
    if (auto* screen = dynamic_cast<ZQCBaseViewController*>(&page))
        screen->setTitle(title);
    else
        page.setTitle(title);
    if (auto navigation = page.navigationController())
        navigation->setNavigationBarHidden(false);
    ZQCCategory::setBackButtonNotPressedStyle(page, std::move(back));
    ZQCCategory::setRightBarItem(page, switchButton(switchTitle, std::move(switchPages)));
}

void colourLoginBar(ui::ViewController& page) {
    if (auto navigation = page.navigationController())
        navigation->navigationBar()->setBackgroundColor(ZQCResColor::linkTipColorForKey("A"));
}

} // namespace ZQCPAQIPageNavigation
