#pragma once

#include "app/items/ErrorInfo.h"

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/AlertView.h"

#include <memory>
#include <string>

// Turns errors and messages into alerts with the application's fixed texts.
// Every alert is shown at once; its delegate is held weakly. "确定" is the
// single confirming button unless the caller names others.
class BTAlert final : public ui::AlertViewDelegate, public base::SharedRoot {
public:
    // Error domains the alerts tell apart.
    static constexpr const char* kReachabilityDomain = "ReachabilityDomin";
    static constexpr const char* kMediaPlayerDomain = "MediaPlayerErrorDomain";
    static constexpr const char* kPosixDomain = "NSPOSIXErrorDomain";

    static std::shared_ptr<BTAlert> create();

    // At most one network-error alert of this object at a time: another
    // error while it is on screen shows nothing. Errors that are not network
    // failures get an alert without a title.
    void alertWithNetworkError(const base::Error& error);
    bool isShowingNetworkError() const { return showingNetworkError_; }

    // A title chosen by the error's domain.
    static void alertWithError(const base::Error& error, std::weak_ptr<ui::AlertViewDelegate> delegate);
    // The error info's text, or a generic one without it.
    static void alertWithErrorInfo(const std::shared_ptr<ErrorInfo>& info,
                                   std::weak_ptr<ui::AlertViewDelegate> delegate);
    static void alertWithErrorInfo(const std::shared_ptr<ErrorInfo>& info, std::string cancelButtonTitle,
                                   std::weak_ptr<ui::AlertViewDelegate> delegate);
    // Through the framework's alert, whose delegate may go away while it is
    // shown.
    static void alertWithMsg(std::string text, const std::shared_ptr<ui::AlertViewDelegate>& delegate);
    // "取消" and "确定".
    static void alertChoiceWithTitleAndMsg(std::string title, std::string message,
                                           std::weak_ptr<ui::AlertViewDelegate> delegate);
    void alertWithTitleAndMsg(std::string title, std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate);
    static void alertWithTitleAndMsg(std::string title, std::string message, std::string cancelButtonTitle,
                                     std::string otherButtonTitle, std::weak_ptr<ui::AlertViewDelegate> delegate);

    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, long buttonIndex) override;

private:
    BTAlert() = default;

    bool showingNetworkError_ = false;
};
