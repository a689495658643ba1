// The composer's send: the checks of the send button, the voice and picture
// uploads, the thread-add call and what its answer leads to.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/media/ZQCUploadErrors.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/photos/ZQCRoravaPicDisplayView.h"
#include "app/reply/ZQCPbReplayModel.h"
#include "app/request/ZQCModelErrors.h"
#include "app/request/ZQCServerAPI.h"
#include "app/sendthread/ZQCSendThreadForm.h"
#include "app/sendthread/ZQCSendThreadText.h"
#include "app/sendthread/ZQCThreadPrefixes.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/BTAlert.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/mvc/MXPServerAPIError.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

namespace {

constexpr int32_t kThreadStatType = 2;
constexpr double kToastSeconds = 1.5;
constexpr double kCloseAfter = 1.0;
// Later than kCloseAfter, so the server's notice appears 0.3 seconds after the composer has begun
// to close and is not lost with it.
constexpr double kNoticeAfter = 1.3;
constexpr double kAlertAfter = 0.5;

// The server's or the uploader's own text of an upload failure.
std::optional<std::string> clientErrorText(const std::optional<base::Error>& error) {
    if (!error || error->domain() != ZQCUploadErrors::kClientDomain || !error->userInfo())
        return std::nullopt;
    return MXPExtension::stringAtPath(error->userInfo(), MXPServerAPIError::kErrmsgKey);
}

bool isOffline() {
    return ZQCReachabilityService::sharedInstance()->netStatus() == 0;
}

} // namespace

// A view without a picture does not count: the view may exist although nothing has been chosen.
bool ZQCSendThreadViewController::hasHugPicture() const {
    return roravaView_ && roravaView_->roravaImage() != nullptr;
}

int32_t ZQCSendThreadViewController::photoCount() const {
    return multiImageView_ ? multiImageView_->numOfPhotos() : 0;
}

// True only if the clip would really go out: voice is enabled, there is no text saying why it
// cannot be sent, and a finished file exists. sendVoice relies on this check when it reads the
// file's URL without testing it.
bool ZQCSendThreadViewController::voiceClipWillSend() const {
    if (!enabledSendVoiceThread_ || (canSendVoiceThreadTips_ && !canSendVoiceThreadTips_->empty()))
        return false;
    return voiceView_ && voiceView_->voiceFileReady() && voiceView_->amrFileUrl().has_value();
}

std::string ZQCSendThreadViewController::sendText() {
    return contentView_->text();
}

void ZQCSendThreadViewController::setButtonsEnabled(bool enabled) {
    if (sendButton_)
        sendButton_->setEnabled(enabled);
    if (backButton_)
        backButton_->setEnabled(enabled);
}

// The checks run from cheap to final: too many pictures, nothing to send, no network. Each one
// tells the user what is wrong and returns false; nothing has been changed or sent by then.
bool ZQCSendThreadViewController::checkBeforeSending() {
    // The hug picture is uploaded along with the photos, so a full set of kMaxPhotos leaves no
    // room for it.
    if (hasHugPicture() && photoCount() == ZQCMultiImageView::kMaxPhotos) {
        MXPDelegateFree::showWithTitle("", kTooManyPicturesText, std::function<void()>());
        return false;
    }
    // A clip the forum would refuse is no content: it would not be sent.
    const bool nothing = titleField_->text().empty() && !ZQCSendThreadText::bodyHasText(contentView_->text()) &&
                         !voiceClipWillSend() && !hasHugPicture() && photoCount() == 0 && !xiaoYingItem_;
    if (nothing) {
        // The alert may outlive the composer, so its button block holds the title field weakly.
        std::weak_ptr<ui::TextField> title = titleField_;
        MXPDelegateFree::showWithTitle("", kNothingToSendText, [title] {
            if (auto field = title.lock())
                field->becomeFirstResponder();
        });
        return false;
    }
    if (isOffline()) {
        ZQCProgressHUD::showErrorWithStatus(kNoNetworkText);
        contentView_->becomeFirstResponder();
        return false;
    }
    return true;
}

// Entry point of a send. The title is trimmed and written back before the checks, so the check for
// content and the later call both see the same text. From here the path is voice upload, picture
// upload, then the thread-add call, each step starting the next from its answer.
void ZQCSendThreadViewController::NavigationRightButtHandler() {
    removeEmojiPanel();
    titleField_->resignFirstResponder();
    contentView_->resignFirstResponder();
    titleField_->setText(ZQCSendThreadText::trimmedTitle(titleField_->text()));
    if (!checkBeforeSending())
        return;
    showSendingView();
    beginSendThread();
}

void ZQCSendThreadViewController::showSendingView() {
    sendingLabel_->setText(kSendingText);
    sendingWin_->setHidden(false);
    if (auto parent = sendingWin_->superview())
        parent->bringSubviewToFront(sendingWin_);
    // A send that succeeded leaves this button disabled, so it is switched on again for each new
    // one. Send and back stay off until the send ends.
    sendingCancelButton_->setEnabled(true);
    setButtonsEnabled(false);
    sendingIndicator_->startAnimating();
}

void ZQCSendThreadViewController::setupSendingView() {
    // A dimmed screen over a bar along the bottom with the status and "取消".
    constexpr double kBarHeight = 43;
    const auto bounds = view()->bounds();
    const double width = bounds.width();
    const double height = bounds.height();
    sendingWin_ = ui::View::create(bounds);
    sendingWin_->setBackgroundColor(ui::Color::clear());
    sendingWin_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    auto dim = ui::View::create({0, 0, width, height - kBarHeight});
    dim->setBackgroundColor(ui::Color::hex(0x000000, 0.6));
    dim->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    sendingWin_->addSubview(dim);
    auto bar = ui::View::create({0, height - kBarHeight, width, kBarHeight});
    bar->setBackgroundColor(ui::Color::hex(0x222222, 0.9));
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
    sendingWin_->addSubview(bar);
    sendingCancelButton_ = ui::Button::create(ui::ButtonType::Custom, {8, 1.5, 80, 40});
    sendingCancelButton_->setBackgroundColor(ui::Color::clear());
    sendingCancelButton_->setTitle(std::string("取消"));
    sendingCancelButton_->setTitle(std::string("取消"), ui::ControlState::Highlighted);
    sendingCancelButton_->setTitleColor(ui::Color::hex(0xffffff));
    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    sendingCancelButton_->addTarget(
        self,
        [weak = std::weak_ptr(self)](ui::Control&, const ui::Event&) {
            if (auto composer = weak.lock())
                composer->cancelButt();
        },
        ui::ControlEvent::TouchUpInside);
    bar->addSubview(sendingCancelButton_);
    // Positions are given for the whole view and turned into the bar's own by subtracting its top.
    // The bar starts at height - 43, so the label lies at 43 - 33 = 10 and the indicator below at
    // 43 - 31 = 12, whatever the height. For a width of 320 the label's x is (320 - 88) / 2 = 116.
    sendingLabel_ = ui::Label::create({(width - 88) / 2, height - 33 - bar->frame().y(), 88, 22});
    sendingLabel_->setFont(ui::Font::systemFont(14));
    sendingLabel_->setBackgroundColor(ui::Color::clear());
    sendingLabel_->setTextColor(ui::Color::hex(0xffffff));
    sendingLabel_->setText(kSendingText);
    bar->addSubview(sendingLabel_);
    sendingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::White);
    sendingIndicator_->setFrame({280, height - 31 - bar->frame().y(), 20, 20});
    sendingIndicator_->setHidesWhenStopped(true);
    bar->addSubview(sendingIndicator_);
    sendingWin_->setHidden(true);
    view()->addSubview(sendingWin_);
}

void ZQCSendThreadViewController::beginSendThread() {
    if (voiceClipWillSend()) {
        sendVoice();
        return;
    }
    // Without a clip the send goes on as after one.
    sendVoiceFinished();
}

// Call only after voiceClipWillSend has said yes, because the file's URL is read unchecked. The
// uploader is made once and used again for later attempts.
void ZQCSendThreadViewController::sendVoice() {
    if (!voiceUploader_) {
        voiceUploader_ = ZQCVoiceUploader::create();
        voiceUploader_->setDelegate(std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this)));
    }
    voiceUploader_->uploadVoiceFile(*voiceView_->amrFileUrl(), voiceView_->voiceDuration());
}

// Stores the server's answer twice: in the fields the thread call reads, and in the backups. If
// the thread call fails and a later upload of the clip fails too, sendVoiceFailed can go on with
// the backup values.
void ZQCSendThreadViewController::zqcVoiceUploaderSucceed(ZQCVoiceUploader& uploader, const std::string& voiceMD5,
                                                          const std::string& duration) {
    // Only the composer's own uploader may move the send forward; an answer from another one is
    // ignored.
    if (&uploader != voiceUploader_.get())
        return;
    voiceFileDuration_ = duration;
    voiceMD5FromServer_ = voiceMD5;
    voiceHasUploaded_ = true;
    voiceUploadedMD5Backup_ = voiceMD5;
    voiceDurationBackup_ = duration;
    voiceView_->setVoiceHasUploaded(true);
    voiceView_->setVoiceUploadedMD5(voiceMD5);
    sendVoiceFinished();
}

void ZQCSendThreadViewController::zqcVoiceUploaderFailed(ZQCVoiceUploader& uploader,
                                                         const std::optional<base::Error>& error) {
    if (&uploader != voiceUploader_.get())
        return;
    // Being offline is named first, then the uploader's own text. The general message appears only
    // if the clip was never uploaded, since otherwise the send can still go on.
    if (isOffline())
        ZQCProgressHUD::showErrorWithStatus(kNoNetworkText, kToastSeconds);
    else if (const auto text = clientErrorText(error))
        ZQCProgressHUD::showErrorWithStatus(*text);
    else if (!voiceHasUploaded_)
        ZQCProgressHUD::showErrorWithStatus(kVoiceFailedText, kToastSeconds);
    voiceFileDuration_.reset();
    voiceMD5FromServer_.reset();
    sendVoiceFailed();
}

// The step after the voice, reached with a new upload, with the backup of an earlier one, or
// without a clip. Photos are locked while they upload; failSendThread and cancelButt unlock them.
void ZQCSendThreadViewController::sendVoiceFinished() {
    if (photoCount() > 0 || hasHugPicture()) {
        multiImageView_->disable();
        uploadImage();
        return;
    }
    doSendThread();
}

// Despite the name this does not always end the send. With an earlier upload whose MD5 and
// duration are both still there, it puts them back and continues with the pictures.
void ZQCSendThreadViewController::sendVoiceFailed() {
    const bool kept = voiceUploadedMD5Backup_ && !voiceUploadedMD5Backup_->empty() && voiceDurationBackup_ &&
                      !voiceDurationBackup_->empty();
    if (voiceHasUploaded_ && kept) {
        voiceMD5FromServer_ = voiceUploadedMD5Backup_;
        voiceFileDuration_ = voiceDurationBackup_;
        sendVoiceFinished();
        return;
    }
    failSendThread();
}

void ZQCSendThreadViewController::uploadImage() {
    if (!imageUpload_) {
        imageUpload_ = ZQCImageUpload::create();
        imageUpload_->setDelegate(std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this)));
    }
    imageUpload_->upload();
}

// The count and imageAtIndex must agree. With 3 photos and a hug picture the count is 4: indexes 0
// to 2 are the photos and 3 is the hug picture.
int32_t ZQCSendThreadViewController::imageUploadImageNum(ZQCImageUpload&) {
    return photoCount() + (hasHugPicture() ? 1 : 0);
}

std::shared_ptr<const ui::Image> ZQCSendThreadViewController::imageAtIndex(ZQCImageUpload&, int32_t index) {
    // The hug picture goes last.
    if (index == photoCount())
        return hasHugPicture() ? roravaView_->roravaImage() : nullptr;
    return multiImageView_->photoAtIndex(index);
}

void ZQCSendThreadViewController::imageDidUploadSuccess(ZQCImageUpload& upload, const ZQCImageUploadResult& result) {
    if (&upload != imageUpload_.get())
        return;
    // Assigned, not appended, so a second attempt replaces the tags of the first and the pictures
    // do not show up twice in the body.
    picParam_ = result.tags;
    doSendThread();
}

void ZQCSendThreadViewController::imageDidUploadFailure(ZQCImageUpload& upload,
                                                        const std::optional<base::Error>& error) {
    if (&upload != imageUpload_.get())
        return;
    // Here the uploader's own text comes before the offline message, the other way round from the
    // voice upload.
    if (const auto text = clientErrorText(error))
        ZQCProgressHUD::showErrorWithStatus(*text);
    else if (isOffline())
        ZQCProgressHUD::showErrorWithStatus(kNoNetworkText);
    else
        ZQCProgressHUD::showErrorWithStatus(kPictureFailedText);
    failSendThread();
}

// Last step of the send. Gathers body, title, forum, voice and hug text from the current fields
// and starts the call; the answer arrives in handleServerAPI.
void ZQCSendThreadViewController::doSendThread() {
    ZQSStr_ = ZQCAccountSettings::sharedSettings()->getUserZQS().value_or("");
    // One thread-add call per composer: the last one's answer goes nowhere.
    if (auto previous = std::move(sendThreadAPI_))
        previous->cancel();
    sendThreadAPI_ = ZQCServerAPI::create();

    ZQCSendThreadContent content;
    content.content = sendText();
    if (xiaoYingItem_) {
        ZQCNewStatisticLogService::sharedInstance()->logStat("c10063", kThreadStatType);
        content.content += ZQCXiaoYingManager::contentWithItem(xiaoYingItem_).value_or("");
    }
    // The body is put together in a fixed order: the typed text, the video's content if there is
    // one, then the tags of the uploaded pictures.
    content.content += picParam_;
    content.title = titleField_->text();
    // The chosen prefix is joined only to the title that is sent; the title field keeps the user's
    // text, so a retry does not add the prefix twice.
    if (isHasPrefix_ && !prefixArray_.empty())
        content.title = ZQCThreadPrefixes::joinedTitle(prefixArray_, prefixIndex_, content.title);
    content.fid = fID_;
    content.forumName = fName_;
    content.zqs = ZQSStr_;
    content.voiceMD5 = voiceMD5FromServer_;
    content.voiceDuration = voiceFileDuration_;
    if (hasHugPicture())
        content.hugText = roravaView_->roravaString();

    std::weak_ptr<ZQCSendThreadViewController> weak =
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    sendThreadAPI_->accessAPI(ZQCSendThreadForm::kPath,
                              ZQCSendThreadForm::build(content, ZQCPbReplayModel::currentPlace()), nullptr,
                              [weak](MXPServerAPI& api) {
                                  if (auto composer = weak.lock())
                                      composer->handleServerAPI(api);
                              });
}

// Sorts the answer into cancelled, failed and done. A cancelled call ends the send silently, a
// failed one shows an alert except for certain numbers, and every remaining state is treated as
// success.
void ZQCSendThreadViewController::handleServerAPI(MXPServerAPI& api) {
    // Only the current call's answer counts.
    if (&api != sendThreadAPI_.get())
        return;
    switch (api.state()) {
    case MXPServerAPI::kCancelled:
        failSendThread();
        contentView_->becomeFirstResponder();
        return;
    case MXPServerAPI::kFailed: {
        const auto& error = api.error();
        // Anything but a server error means no usable answer came back, so the user gets the
        // network message instead of an error number.
        if (!error || error->code() != MXPServerAPIError::kServerError) {
            failSendThread();
            contentView_->becomeFirstResponder();
            base::RunLoop::main().performAfter(kAlertAfter, [] { BTAlert::alertWithMsg(kNoNetworkText, nullptr); });
            return;
        }
        const int64_t number = errorNumberOf(error).value_or(0);
        // The verification-code screens take these over with this very call.
        if (number == 5 || number == 6)
            return;
        failSendThread();
        contentView_->becomeFirstResponder();
        // With this number the send ends without an alert from here.
        if (number == 1)
            return;
        // The general text stands unless the server sent its own. It is copied into the delayed
        // block, which runs after the call and its error may be gone.
        std::string message = kUnknownErrorText;
        if (error->userInfo()) {
            if (auto text = MXPExtension::stringAtPath(error->userInfo(), MXPServerAPIError::kErrmsgKey))
                message = *text;
        }
        base::RunLoop::main().performAfter(kAlertAfter, [message] { BTAlert::alertWithMsg(message, nullptr); });
        return;
    }
    default:
        sendSucceed(api, true);
    }
}

// Runs the clean-up and the announcements after a post. With ownCall false, the success toast and
// the notice with the new thread's ids are left out; drafts, counters, voice backups and the
// delayed close are handled in both cases.
void ZQCSendThreadViewController::sendSucceed(MXPServerAPI& api, bool ownCall) {
    if (hasHugPicture()) {
        ZQCNewStatisticLogService::sharedInstance()->logStat("bb_post", kThreadStatType);
        ZQCRoravaPicDisplayView::addRoravaSendCount();
    }
    // Tags, draft and, further down, the voice backups and the video are cleared so that a later
    // send cannot attach them again.
    picParam_.clear();
    deleteDraftData();
    sendingLabel_->setText(kSentText);
    base::NotificationCenter::defaultCenter().post(kSendMessageNotice);
    // The post can no longer be taken back, so cancelling is switched off for the second in which
    // the sent message is shown.
    sendingCancelButton_->setEnabled(false);
    std::weak_ptr<ZQCSendThreadViewController> weak =
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    base::RunLoop::main().performAfter(kCloseAfter, [weak] {
        if (auto composer = weak.lock())
            composer->hideSendingWinHandler();
    });
    const auto answer = api.parsedData().dictionary();
    if (answer) {
        if (auto notice = MXPExtension::stringAtPath(answer, "error_msg"); notice && !notice->empty()) {
            base::RunLoop::main().performAfter(kNoticeAfter,
                                               [text = *notice] { ZQCProgressHUD::showErrorWithStatus(text); });
        }
    }
    if (ownCall) {
        auto info = base::Dictionary::create();
        // Only texts the server really sent are set; a missing key stays missing, so the toast can
        // tell the two apart.
        for (const char* key : {"msg", "pre_msg", "color_msg"}) {
            if (answer) {
                if (auto text = MXPExtension::stringAtPath(answer, key))
                    info->set(key, *text);
            }
        }
        ZQCProgressHUD::showSendThreadSuccessToastWithUserEnable(true, base::Value(info));
    }
    base::NotificationCenter::defaultCenter().post(kSendReplayFinishNotification);
    if (ownCall) {
        auto posted = base::Dictionary::create();
        // These three keys are always set. A value that is missing becomes an empty string, so
        // observers need not test for the key.
        posted->set("tid", answer ? MXPExtension::stringAtPath(answer, "tid").value_or("") : "");
        posted->set("pid", answer ? MXPExtension::stringAtPath(answer, "pid").value_or("") : "");
        posted->set("fid", fID_.value_or(""));
        base::NotificationCenter::defaultCenter().post(kSendThreadSucceedNotification, posted);
    }
    onXiaoYinSendSuccess(api);
    voiceHasUploaded_ = false;
    voiceUploadedMD5Backup_.reset();
    voiceDurationBackup_.reset();
    clearXiaoYing();
}

void ZQCSendThreadViewController::hideSendingWinHandler() {
    sendingWin_->setHidden(true);
    setButtonsEnabled(true);
    // Set before the pop, so whatever runs as the screen goes away already sees the thread as
    // posted.
    posted_ = true;
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

// The common end of every failed send: it gives the controls back and stops whatever step was
// running. Text, pictures and voice backups stay, so the user can try again. It is also the place
// that tells observers the send is over.
void ZQCSendThreadViewController::failSendThread() {
    sendingIndicator_->stopAnimating();
    sendingWin_->setHidden(true);
    setButtonsEnabled(true);
    if (multiImageView_)
        multiImageView_->enable();
    if (voiceUploader_)
        voiceUploader_->cancelUploading();
    if (imageUpload_)
        imageUpload_->cancel();
    // Detached first: its cancelled answer must not run this again.
    if (auto call = std::move(sendThreadAPI_))
        call->cancel();
    base::NotificationCenter::defaultCenter().post(kSendReplayFinishNotification);
}

// Cancelling works at each stage. During an upload there is no call yet, so stopping the uploaders
// is enough and the method returns early. With a call, the rest of the clean-up is left to
// failSendThread.
void ZQCSendThreadViewController::cancelButt() {
    sendingWin_->setHidden(true);
    setButtonsEnabled(true);
    if (multiImageView_)
        multiImageView_->enable();
    if (voiceUploader_)
        voiceUploader_->cancelUploading();
    if (imageUpload_)
        imageUpload_->cancel();
    contentView_->becomeFirstResponder();
    // A running call answers as cancelled, which runs the failure routine
    // once; the copy keeps it alive while that routine lets go of it.
    auto call = sendThreadAPI_;
    if (!call)
        return;
    call->cancel();
    // If the cancelled answer came during cancel(), failSendThread has already emptied
    // sendThreadAPI_ and the two differ, so it does not run again. If they are still equal, no
    // answer has come.
    if (sendThreadAPI_ == call) {
        // Still waiting for its start, the call would run on: let go of it
        // here, which ends it, and end the send as the answer would have.
        sendThreadAPI_.reset();
        failSendThread();
    }
}

// Frees the screen without ending the send: the sending view is hidden and the buttons work again,
// but in contrast to failSendThread no upload or call is cancelled and sendThreadAPI_ is kept.
void ZQCSendThreadViewController::setBackRightButtonEnabled() {
    vcodeShowedUp_ = true;
    removeEmojiPanel();
    titleField_->resignFirstResponder();
    contentView_->resignFirstResponder();
    sendingWin_->setHidden(true);
    setButtonsEnabled(true);
}
