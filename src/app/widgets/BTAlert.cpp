/*
 * Picks a title from an error, an error info or the caller's text and puts up an alert with it.
 * Most paths meet in one local helper, which creates the platform alert and shows it; plain
 * messages go through the framework's alert instead. The network-error path alone keeps state: a
 * flag raised when its alert is shown and lowered by the dismissal callback, for which the object
 * makes itself the alert's delegate.
 */
#include "app/widgets/BTAlert.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/net/HttpError.h"
#include "platform/ui/web/WebLoader.h"

#include <string_view>

namespace {

constexpr const char* kConfirm = "确定";
constexpr const char* kCancel = "取消";
constexpr const char* kNetworkErrorTitle = "你的网络不通呢，请稍候重试！";
constexpr const char* kUnknownErrorInfoTitle = "哎呀，未知问题,我们会很快改进^_^。";

// Decides by the domain alone; the error's code plays no part. It serves both the title choice and
// the network-error alert.
bool isNetworkError(const base::Error& error) {
    std::string_view domain = error.domain();
    return domain == net::HttpError::kDomain || domain == ui::WebLoader::kUrlErrorDomain ||
           domain == BTAlert::kReachabilityDomain;
}

std::string titleForError(const base::Error& error) {
    // The first matching domain wins, and an error from an unlisted domain falls through to the
    // general apology at the end.
    if (error.domain() == BTAlert::kMediaPlayerDomain)
        return "该视频目前暂时无法播放。";
    if (isNetworkError(error))
        return kNetworkErrorTitle;
    if (error.domain() == BTAlert::kPosixDomain)
        return "我要崩溃了！把我关掉重新打开吧！";
    return "哎呀，程序有点小问题，我们会很快改进^_^。";
}

std::string titleForErrorInfo(const std::shared_ptr<ErrorInfo>& info) {
    // Only a missing text falls back to the generic one; an errorContent that is present but empty
    // is shown as an empty title.
    return info && info->errorContent ? *info->errorContent : kUnknownErrorInfoTitle;
}

// Leaving out the last argument gives an alert with the cancel button alone.
void show(std::string title, std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
          std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles = {}) {
    ui::AlertView::create(std::move(title), std::move(message), std::move(delegate), std::move(cancelButtonTitle),
                          std::move(otherButtonTitles))
        ->show();
}

} // namespace

std::shared_ptr<BTAlert> BTAlert::create() {
    // The constructor is private, so objects come into being only here and under shared ownership,
    // which the weak reference handed out as the alert's delegate builds on.
    return std::shared_ptr<BTAlert>(new BTAlert());
}

void BTAlert::alertWithNetworkError(const base::Error& error) {
    if (showingNetworkError_)
        return;
    // Raised before the alert goes up, so a second error arriving from then on is dropped, not
    // queued.
    showingNetworkError_ = true;
    // This object must be the delegate: its dismissal callback is what lowers the flag, and
    // without it no further network error would be shown.
    show(isNetworkError(error) ? kNetworkErrorTitle : "", "", base::weakFrom(*this), kConfirm);
}

void BTAlert::alertWithError(const base::Error& error, std::weak_ptr<ui::AlertViewDelegate> delegate) {
    show(titleForError(error), "", std::move(delegate), kConfirm);
}

void BTAlert::alertWithErrorInfo(const std::shared_ptr<ErrorInfo>& info,
                                 std::weak_ptr<ui::AlertViewDelegate> delegate) {
    alertWithErrorInfo(info, kConfirm, std::move(delegate));
}

void BTAlert::alertWithErrorInfo(const std::shared_ptr<ErrorInfo>& info, std::string cancelButtonTitle,
                                 std::weak_ptr<ui::AlertViewDelegate> delegate) {
    show(titleForErrorInfo(info), "", std::move(delegate), std::move(cancelButtonTitle));
}

void BTAlert::alertWithMsg(std::string text, const std::shared_ptr<ui::AlertViewDelegate>& delegate) {
    MXPAlertView::create(std::move(text), "", delegate, kConfirm)->show();
}

void BTAlert::alertChoiceWithTitleAndMsg(std::string title, std::string message,
                                         std::weak_ptr<ui::AlertViewDelegate> delegate) {
    // "取消" takes the cancel button's place and "确定" is the one other button, so a delegate can
    // tell the answers apart by index.
    show(std::move(title), std::move(message), std::move(delegate), kCancel, {kConfirm});
}

void BTAlert::alertWithTitleAndMsg(std::string title, std::string message,
                                   std::weak_ptr<ui::AlertViewDelegate> delegate) {
    show(std::move(title), std::move(message), std::move(delegate), kConfirm);
}

void BTAlert::alertWithTitleAndMsg(std::string title, std::string message, std::string cancelButtonTitle,
                                   std::string otherButtonTitle, std::weak_ptr<ui::AlertViewDelegate> delegate) {
    show(std::move(title), std::move(message), std::move(delegate), std::move(cancelButtonTitle),
         {std::move(otherButtonTitle)});
}

// Neither the alert nor the button is looked at. Dismissing another alert that was given this
// object as its delegate lowers the flag too.
void BTAlert::alertViewDidDismissWithButtonIndex(ui::AlertView&, long) {
    showingNetworkError_ = false;
}
