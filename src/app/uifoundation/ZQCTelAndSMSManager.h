#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/ActionSheet.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

class MXPServerAPI;

// What can be done with a telephone number tapped in a post: call it, text
// it, copy it or search the web for it. A call or a sent text on a thread
// page is reported to the server with the thread's id. Main thread only.
class ZQCTelAndSMSManager : public MXPSingleton<ZQCTelAndSMSManager>, public ui::ActionSheetDelegate {
public:
    // Sheet layouts by whether the device can call and the number is a mobile one.
    static constexpr long kCallMobileTag = 201;
    static constexpr long kCallFixedTag = 202;
    static constexpr long kMobileTag = 203;
    static constexpr long kFixedTag = 204;
    static constexpr const char* kReportPath = "/c/s/clientcall";

    // "telNumber": the number as text; "phoneType": "1" for a mobile number.
    void clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& telNumberWithType,
                                  const std::shared_ptr<ui::ViewController>& inViewController);
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

    void makeACall(const std::string& number);
    void showSendingMessage(const std::string& number);
    void copyTheNumber(const std::string& number);
    void searchPhoneNumberInNuVex(const std::string& number);
    void sendCallMakingRequest();
    void sendSMSSendingRequest();

    bool isMobileTelephoneNumber() const;
    const std::shared_ptr<base::Dictionary>& telNumberWithType() const { return telNumberWithType_; }
    std::shared_ptr<ui::ViewController> rootViewController() const { return rootViewController_.lock(); }
    const std::shared_ptr<ui::ActionSheet>& actionSheet() const { return actionSheet_; }
    // The web search address for a number: the number escaped as a query
    // value, since it comes from other users' text.
    static std::string searchAddressForNumber(const std::string& number);
    // Text messages need the platform's composer, which this system lacks.
    static bool canSendText() { return false; }

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCTelAndSMSManager>;
    ZQCTelAndSMSManager() = default;

    std::optional<std::string> telNumber() const;
    void sendReport(int optype);

    std::shared_ptr<base::Dictionary> telNumberWithType_;
    std::weak_ptr<ui::ViewController> rootViewController_;
    std::shared_ptr<ui::ActionSheet> actionSheet_;
    // Reports in flight; each leaves once its call has ended.
    std::vector<std::shared_ptr<MXPServerAPI>> reports_;
};
