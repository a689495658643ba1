/*
 * Offers actions for a tapped telephone number and carries out the chosen one. A tap stores the
 * number's dictionary and the page, picks a layout tag, and shows an action sheet whose buttons
 * come from that tag. The click handler turns the tag and button index back into an action,
 * reading the stored number again. Starting a call also sends a report, which needs the page to be
 * alive and to be a thread page. State belongs to the latest tap, so a new tap replaces the
 * earlier one.
 */
#include "app/uifoundation/ZQCTelAndSMSManager.h"

#include "app/request/ZQCServerAPI.h"
#include "app/services/ZQCClassName.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/uifoundation/ZQCThreadIdQuery.h"
#include "app/uifoundation/ZQCWebNavigation.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Window.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kCall = "拨打电话";
constexpr const char* kText = "发送短信";
constexpr const char* kCopy = "复制号码";
constexpr const char* kSearch = "Nuvex一下";

enum class TelAction { Call, Text, Copy, Search };

// The actions of a sheet layout, in button order.
std::vector<TelAction> actionsOfLayout(long tag) {
    // Both the button titles and the click handler read this order, so a button index means the
    // same in each. For example, index 1 is Text under kCallMobileTag but Copy under
    // kCallFixedTag.
    switch (tag) {
    case ZQCTelAndSMSManager::kCallMobileTag:
        return {TelAction::Call, TelAction::Text, TelAction::Copy, TelAction::Search};
    case ZQCTelAndSMSManager::kCallFixedTag:
        return {TelAction::Call, TelAction::Copy, TelAction::Search};
    case ZQCTelAndSMSManager::kMobileTag:
        return {TelAction::Text, TelAction::Copy, TelAction::Search};
    case ZQCTelAndSMSManager::kFixedTag:
        return {TelAction::Copy, TelAction::Search};
    default:
        return {};
    }
}

const char* titleOf(TelAction action) {
    switch (action) {
    case TelAction::Call:
        return kCall;
    case TelAction::Text:
        return kText;
    case TelAction::Copy:
        return kCopy;
    case TelAction::Search:
        return kSearch;
    }
    return "";
}

} // namespace

void ZQCTelAndSMSManager::clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& telNumberWithType,
                                                   const std::shared_ptr<ui::ViewController>& inViewController) {
    // Stored before the layout is chosen, because isMobileTelephoneNumber() reads the member.
    telNumberWithType_ = telNumberWithType;
    rootViewController_ = inViewController;
    // The empty default serves the heading alone; a click looks the number up again and stops if
    // there is none.
    std::string number = MXPExtension::stringAtPath(telNumberWithType_, "telNumber", "");
    bool canCall = Hardware::deviceFamily() == 0;
    long tag = canCall ? (isMobileTelephoneNumber() ? kCallMobileTag : kCallFixedTag)
                       : (isMobileTelephoneNumber() ? kMobileTag : kFixedTag);
    std::vector<std::string> titles;
    for (TelAction action : actionsOfLayout(tag))
        titles.emplace_back(titleOf(action));
    actionSheet_ = ui::ActionSheet::create(base::format("%@ 可能是一个号码，你可以选择", number),
                                           std::static_pointer_cast<ui::ActionSheetDelegate>(sharedInstance()), "取消",
                                           "", titles);
    actionSheet_->setTag(tag);
    // When the page's view is in no window, the key window stands in; without either, the sheet is
    // created but not shown.
    std::shared_ptr<ui::View> host = inViewController ? inViewController->view() : nullptr;
    if (!host || !host->window())
        host = ui::Application::shared().keyWindow();
    if (host)
        actionSheet_->showInView(host);
}

void ZQCTelAndSMSManager::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    auto number = telNumber();
    if (!number)
        return;
    auto actions = actionsOfLayout(sheet.tag());
    // The index must fall within the layout before it is used; kFixedTag has two actions, so only
    // 0 and 1 pass.
    if (buttonIndex < 0 || buttonIndex >= static_cast<long>(actions.size()))
        return;
    switch (actions[static_cast<size_t>(buttonIndex)]) {
    case TelAction::Call:
        makeACall(*number);
        break;
    case TelAction::Text:
        showSendingMessage(*number);
        break;
    case TelAction::Copy:
        copyTheNumber(*number);
        break;
    case TelAction::Search:
        searchPhoneNumberInNuVex(*number);
        break;
    }
}

std::optional<std::string> ZQCTelAndSMSManager::telNumber() const {
    return MXPExtension::stringAtPath(telNumberWithType_, "telNumber");
}

bool ZQCTelAndSMSManager::isMobileTelephoneNumber() const {
    // A missing type compares unequal to "1", so the number gets a layout for fixed lines.
    return MXPExtension::stringAtPath(telNumberWithType_, "phoneType") == std::optional<std::string>("1");
}

void ZQCTelAndSMSManager::makeACall(const std::string& number) {
    // The report goes out first and does not depend on the dial address being parsed or opened.
    sendCallMakingRequest();
    std::string digits = number;
    // Spaces are dropped rather than escaped: "555 0100" becomes "5550100".
    digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
    // The number comes from post text: anything but the characters of a
    // dial string is escaped, so it cannot change the address.
    if (auto url = base::Url::parse("tel://" + base::Url::percentEncode(digits, "+*#")))
        ui::Application::shared().openURL(*url);
}

void ZQCTelAndSMSManager::showSendingMessage(const std::string& /*number*/) {
    if (!canSendText()) {
        ZQCProgressHUD::showErrorWithStatus("不支持发送短信");
        return;
    }
}

void ZQCTelAndSMSManager::copyTheNumber(const std::string& number) {
    ui::Pasteboard::general().setString(number);
}

std::string ZQCTelAndSMSManager::searchAddressForNumber(const std::string& number) {
    return ZQCWebConfig::webSearchUrl() + ZQCWebNavigation::queryComponent(number);
}

void ZQCTelAndSMSManager::searchPhoneNumberInNuVex(const std::string& number) {
    // The page is held weakly; if it has gone since the tap, no search opens.
    if (auto root = rootViewController())
        ZQCWebViewController::presentWebViewController(root, searchAddressForNumber(number));
}

void ZQCTelAndSMSManager::sendCallMakingRequest() {
    sendReport(1);
}

void ZQCTelAndSMSManager::sendSMSSendingRequest() {
    sendReport(2);
}

// The optype tells the server what was done: 1 for a call, 2 for a text message. Nothing is sent
// unless the page is alive, a number is stored and the page's class is the thread page.
void ZQCTelAndSMSManager::sendReport(int optype) {
    auto root = rootViewController();
    auto number = telNumber();
    if (!root || !number || ZQCClassName(*root) != ZQCThreadIdQuery::kThreadPageClassName)
        return;
    // A thread id that cannot be found is sent as an empty string rather than holding back the
    // report.
    auto threadId = ZQCThreadIdQuery::threadIdOf(root);
    auto params = base::Dictionary::create({{"phonenum", base::Value(*number)},
                                            {"tid", base::Value(threadId.value_or(""))},
                                            {"optype", base::Value(std::to_string(optype))}});
    auto api = ZQCServerAPI::create();
    reports_.push_back(api);
    // The answer is not read; the call only has to live until it ends.
    api->accessAPI(kReportPath, params, [](MXPServerAPI& ended) {
        // Let go of the call on the next turn, once it has left its callback.
        base::RunLoop::main().post([ended = &ended] {
            // The pointer is only compared, not followed, so the search simply finds nothing if
            // the list was emptied in the meantime.
            auto& reports = ZQCTelAndSMSManager::sharedInstance()->reports_;
            reports.erase(std::remove_if(reports.begin(), reports.end(),
                                         [ended](const auto& report) { return report.get() == ended; }),
                          reports.end());
        });
    });
}

void ZQCTelAndSMSManager::resetForTesting() {
    telNumberWithType_.reset();
    rootViewController_.reset();
    actionSheet_.reset();
    reports_.clear();
}
