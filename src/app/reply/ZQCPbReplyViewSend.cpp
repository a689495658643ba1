// The reply view's send path: the checks of a send tap, the voice and
// picture uploads, the request and its answer.
#include "app/reply/ZQCPbReplyView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCPbReplyItem.h"
#include "app/items/ZQCPictureItem.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/messageconfig/ZQCPbQueryMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/reply/ZQCFloorPostQuery.h"
#include "app/reply/ZQCPbReplayModel.h"
#include "app/reply/ZQCPbReplayViewDelegate.h"
#include "app/reply/ZQCPostInputBar.h"
#include "app/reply/ZQCReplyText.h"
#include "app/request/ZQCModelErrors.h"
#include "app/services/ZQCAntiStat.h"
#include "app/services/ZQCClassName.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/ui/controls/MXPAlertView.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ViewController.h"

#include <map>

namespace {

constexpr int32_t kReplyStatType = 2;
constexpr const char* kAccountPagePath = "/mo/q/account_page";

// The kind of page that hosts the view. It decides which query message is run and whether the
// navigation buttons are touched; Other gets neither.
enum class ReplyOwner { Thread, Floor, Other };

// The page is told by an exact match of its class name, so a renamed page class would silently
// fall to Other.
ReplyOwner replyOwnerOf(const std::shared_ptr<ui::ViewController>& father) {
    if (!father)
        return ReplyOwner::Other;
    const std::string name = ZQCClassName(*father);
    if (name == "ZQCPBViewController")
        return ReplyOwner::Thread;
    if (name == "FloorViewController")
        return ReplyOwner::Floor;
    return ReplyOwner::Other;
}

// The owner's answer to "may this page post?", when it answered with the key.
std::optional<std::string> askReplyOwner(const std::shared_ptr<ui::ViewController>& father) {
    // Each kind of page has its own command and its own key in the answer, so both are picked
    // together. An Other page is not asked at all.
    const auto owner = replyOwnerOf(father);
    std::shared_ptr<MXPResponsedMessage> answer;
    const char* key = nullptr;
    if (owner == ReplyOwner::Thread) {
        auto config = ZQCPbQueryMessageDataConfig::buildWithPBViewController(father);
        answer = MXPMessageManager::sharedInstance()->runTask(std::make_shared<MXPCustomRequestMessage>(
            ZQCPbQueryMessageDataConfig::kCanPostCommand, base::Value(config)));
        key = ZQCPbQueryMessageDataConfig::kCanSendContentKey;
    } else if (owner == ReplyOwner::Floor) {
        auto query = std::make_shared<ZQCFloorPostQuery>();
        query->page = father;
        answer = MXPMessageManager::sharedInstance()->runTask(
            std::make_shared<MXPCustomRequestMessage>(ZQCFloorPostQuery::kCommand, base::Value(query)));
        key = ZQCFloorPostQuery::kCanSendKey;
    }
    // An empty result means that nobody answered: no known page, no response, or no value under
    // the key. It does not mean "no".
    if (!answer || !key)
        return std::nullopt;
    // The thread page answers in its parameter object's info, the floor page
    // with a bare dictionary.
    if (auto config = answer->dataConfig.objectAs<ZQCBaseMessageDataConfig>())
        return MXPExtension::stringAtPath(config->dataInfo, key);
    return MXPExtension::stringAtPath(answer->dataConfig.dictionary(), key);
}

std::optional<std::string> errorText(const std::optional<base::Error>& error, const char* key) {
    if (!error || !error->userInfo())
        return std::nullopt;
    // An empty text counts as missing, so that showFailureTexts() moves on to its next source
    // instead of showing a blank message.
    auto text = MXPExtension::stringAtPath(error->userInfo(), key);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

} // namespace

// Silence counts as permission. Only an empty answer or "0" refuses, so "1" passes, and so does a
// page of kind Other.
bool ZQCPbReplyView::canSendContent() {
    const auto answer = askReplyOwner(fatherViewController());
    return !answer || (!answer->empty() && *answer != "0");
}

// Acts on the thread page alone; for a floor page or no page the call does nothing. The flag
// travels as the string "1" or "0".
void ZQCPbReplyView::setPBVCNavigationButtonEnable(bool enable) {
    auto father = fatherViewController();
    if (replyOwnerOf(father) != ReplyOwner::Thread)
        return;
    auto config = ZQCPbQueryMessageDataConfig::buildWithPBViewController(
        father, base::Dictionary::create({{ZQCPbQueryMessageDataConfig::kEnableKey, enable ? "1" : "0"}}));
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPbQueryMessageDataConfig::kNavigationButtonsCommand, base::Value(config)));
}

// Runs the checks first, while the inputs are still usable, so a refusal leaves the reply as it
// was. After them the order is fixed: voice upload, picture upload, then the request, with the
// steps that are not needed left out. True means that a send has started, not that it succeeded.
bool ZQCPbReplyView::zqcPostInputBarShouldSend(ZQCPostInputBar&) {
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 0) {
        ZQCProgressHUD::showErrorWithStatus(kNoNetworkText);
        return false;
    }
    if (!isReadyToSend()) {
        ZQCProgressHUD::showErrorWithStatus(kEmptyReplyText);
        return false;
    }
    // The hug picture is uploaded along with the photos and takes a place of its own, so beside a
    // full set of kMaxPhotos it would be one too many.
    if (hasHugPicture() && photoCount() == ZQCMultiImageView::kMaxPhotos) {
        MXPDelegateFree::showWithTitle("", kTooManyPicturesText, std::function<void()>());
        return false;
    }
    if (!canSendContent())
        return false;
    // From here on the inputs are locked. Every way out of the send has to reach
    // enableInputsAfterSend(), or the user is left with a dead reply box.
    inputBar_->setInputEnable(false);
    setPBVCNavigationButtonEnable(false);
    ZQCProgressHUD::show();
    if (hasVoiceClip()) {
        inputPanel_->audioRecordView()->setEnable(false);
        // This must come before the test below: it drops the result of another clip. What is left
        // belongs to this clip, so a second tap after, say, a failed picture upload does not
        // upload the voice again.
        rememberVoiceClip();
        if (voiceUploadMD5_ && !voiceUploadMD5_->empty() && voiceDurationInfo_ && !voiceDurationInfo_->empty())
            uploadVoiceFinished();
        else
            uploadVoice();
        return true;
    }
    if (photoCount() == 0 && !hasHugPicture()) {
        sendMsgHandler();
        return true;
    }
    inputPanel_->multiImageView()->disable();
    uploadImage();
    return true;
}

void ZQCPbReplyView::rememberVoiceClip() {
    // A kept upload stands for one clip only: another file or length drops it.
    std::optional<std::string> file;
    // Without a clip the pair stays at no file and length 0, the same state that onCompletion()
    // leaves behind.
    double duration = 0;
    if (hasVoiceClip()) {
        file = inputPanel_->audioRecordView()->amrFileUrl()->string();
        duration = inputPanel_->audioRecordView()->voiceDuration();
    }
    // The length is compared too, because a new recording may reuse the path: the same file at 4
    // seconds and then at 6 counts as a new clip.
    if (file != uploadedVoiceFile_ || duration != uploadedVoiceDuration_) {
        voiceUploadMD5_.reset();
        voiceDurationInfo_.reset();
        uploadedVoiceFile_ = file;
        uploadedVoiceDuration_ = duration;
    }
}

void ZQCPbReplyView::uploadVoice() {
    // The uploader is made on first use and kept for later sends. It gets a weak reference to the
    // view and reports back through the two callbacks below.
    if (!voiceUploader_) {
        voiceUploader_ = ZQCVoiceUploader::create();
        voiceUploader_->setDelegate(base::weakFrom(*this));
    }
    if (hasVoiceClip()) {
        const auto& recorder = *inputPanel_->audioRecordView();
        voiceUploader_->uploadVoiceFile(*recorder.amrFileUrl(), recorder.voiceDuration());
    }
}

void ZQCPbReplyView::zqcVoiceUploaderSucceed(ZQCVoiceUploader&, const std::string& voiceMD5,
                                             const std::string& voiceDuration) {
    // Both values are stored before going on, since sendMsgHandler() reads them from the fields.
    // They also outlive a later failure, which is what lets a retry skip this upload.
    voiceUploadMD5_ = voiceMD5;
    voiceDurationInfo_ = voiceDuration;
    uploadVoiceFinished();
}

void ZQCPbReplyView::zqcVoiceUploaderFailed(ZQCVoiceUploader&, const std::optional<base::Error>&) {
    uploadVoiceFailed();
}

// Reached after a fresh upload and also straight from the send tap when a kept upload still fits
// the clip.
void ZQCPbReplyView::uploadVoiceFinished() {
    if (photoCount() == 0 && !hasHugPicture()) {
        sendMsgHandler();
        return;
    }
    inputPanel_->multiImageView()->disable();
    uploadImage();
}

// Undoes the locks of the send tap, after success and failure alike. It unlocks every part whether
// or not this send had locked it, and skips the panel parts that do not exist.
void ZQCPbReplyView::enableInputsAfterSend() {
    if (inputPanel_ && inputPanel_->multiImageView())
        inputPanel_->multiImageView()->enable();
    if (inputPanel_ && inputPanel_->audioRecordView())
        inputPanel_->audioRecordView()->setEnable(true);
    if (inputBar_)
        inputBar_->setInputEnable(true);
    setPBVCNavigationButtonEnable(true);
}

void ZQCPbReplyView::uploadVoiceFailed() {
    ZQCProgressHUD::dismiss();
    // The network is looked at again at this point, so a connection lost during the upload is
    // named as the cause instead of a general failure.
    const bool reachable = ZQCReachabilityService::sharedInstance()->netStatus() != 0;
    ZQCProgressHUD::showErrorWithStatus(reachable ? kReplyFailedText : kNoNetworkText, kVoiceFailureToastSeconds);
    enableInputsAfterSend();
}

// No pictures are passed here. The uploader asks for their number and for each one through the
// delegate methods below.
void ZQCPbReplyView::uploadImage() {
    if (!imageUpload_) {
        imageUpload_ = ZQCImageUpload::create();
        imageUpload_->setDelegate(base::weakFrom(*this));
    }
    imageUpload_->upload();
}

// Has to agree with imageAtIndex(): three photos and a hug picture make 4, with the photos at 0 to
// 2 and the hug picture at 3.
int32_t ZQCPbReplyView::imageUploadImageNum(ZQCImageUpload&) {
    return photoCount() + (hasHugPicture() ? 1 : 0);
}

std::shared_ptr<const ui::Image> ZQCPbReplyView::imageAtIndex(ZQCImageUpload&, int32_t index) {
    if (hasHugPicture() && index == photoCount())
        return inputPanel_->roravaImageView()->roravaImage();
    return inputPanel_ && inputPanel_->multiImageView() ? inputPanel_->multiImageView()->photoAtIndex(index) : nullptr;
}

int32_t ZQCPbReplyView::picTypeAtIndex(ZQCImageUpload&, int32_t) {
    return 0;
}

void ZQCPbReplyView::imageDidUploadSuccess(ZQCImageUpload&, const ZQCImageUploadResult& result) {
    // The tags go out as picStr in the request that follows.
    upLoadPicInfo_ = result.tags;
    sendMsgHandler();
}

// Sends nothing. Photos, text and a finished voice upload all stay in place for another try.
void ZQCPbReplyView::imageDidUploadFailure(ZQCImageUpload&, const std::optional<base::Error>&) {
    ZQCProgressHUD::dismiss();
    const bool reachable = ZQCReachabilityService::sharedInstance()->netStatus() != 0;
    ZQCProgressHUD::showErrorWithStatus(reachable ? kReplyFailedText : kNoNetworkText);
    enableInputsAfterSend();
}

// The common end of the voice, picture and text-only paths. It gathers the stored upload results
// and the box's text into one content object and picks the request by replayStyle_; the answer
// comes back in onCompletion().
void ZQCPbReplyView::sendMsgHandler() {
    auto father = fatherViewController();
    const auto owner = replyOwnerOf(father);
    if (owner == ReplyOwner::Thread)
        ZQCNewStatisticLogService::sharedInstance()->logStat("pb_reply_click", kReplyStatType);
    // The page may have closed to posts during the uploads: the box comes
    // back with its content instead of waiting for an answer that never comes.
    if (owner != ReplyOwner::Other && askReplyOwner(father)) {
        ZQCProgressHUD::dismiss();
        enableInputsAfterSend();
        return;
    }
    ZQCPbReplyContent content;
    content.threadId = threadId_;
    content.barName = barName_;
    content.barId = forumId_;
    content.picStr = upLoadPicInfo_;
    content.reply = replyNumStr_;
    content.zqs = ZQCAccountSettings::sharedSettings()->getUserZQS();
    content.voiceMD5 = voiceUploadMD5_;
    content.voiceDuration = voiceDurationInfo_;
    if (replayStyle_ == kReplyFloor) {
        // The limited text is written back to the box first and then read from it, so the box
        // shows what is sent and onCompletion() later hands the same text to the delegate.
        if (const auto limited = ZQCReplyText::limitedFloorText(inputBar_->contentString()))
            inputBar_->setContent(*limited);
        content.floorNum = "0";
        content.content = inputBar_->contentString();
        content.quote = postId_;
        content.repost = repostID_;
        // Floor replies leave here, so neither the video text nor the hug tail below applies to
        // them.
        pbReplayModel_->postPBContentAndFloor(content);
        return;
    }
    // No request exists for other styles, so the spinner and the locks are taken back here; no
    // completion would do it.
    if (replayStyle_ != kReplyThread) {
        ZQCProgressHUD::dismiss();
        enableInputsAfterSend();
        return;
    }
    std::string text = inputBar_->contentString();
    // The video text is added to the copy that is sent, not to the box, so a failed send and its
    // retry do not add it twice.
    if (inputPanel_ && inputPanel_->xiaoYingInfo() && inputPanel_->xiaoYingPictureItem()) {
        const auto video = ZQCXiaoYingManager::contentWithInfo(inputPanel_->xiaoYingInfo(),
                                                               inputPanel_->xiaoYingPictureItem()->pid.value_or(""));
        if (video && !video->empty())
            text += *video;
    }
    content.content = text;
    const auto hugText = hasHugPicture() ? inputPanel_->roravaImageView()->roravaString() : std::nullopt;
    // A hug picture without a text of its own goes out as an ordinary reply; the tail request is
    // kept for one that has a text.
    if (hugText && !hugText->empty()) {
        content.tailType = "1";
        content.tailContent = hugText;
        pbReplayModel_->postPBContentAndFloorWithTail(content);
    } else {
        pbReplayModel_->postPBContentAndFloor(content);
    }
}

void ZQCPbReplyView::showFailureTexts(const std::optional<base::Error>& error) {
    // The muted case comes first because it needs an alert with a button, not a toast.
    // kMutedByStarterCode must stay a decimal number, as std::stoll throws on anything else.
    if (errorNumberOf(error) == std::stoll(kMutedByStarterCode)) {
        auto alert = MXPAlertView::create("", errorText(error, "usermsg").value_or(kMutedByStarterText), nullptr,
                                          kMutedByStarterButton);
        alert->show();
        return;
    }
    // "usermsg" wins over "errmsg", and at most one is shown. With neither present the user sees
    // no text from here.
    if (const auto text = errorText(error, "usermsg")) {
        ZQCProgressHUD::showErrorWithStatus(*text);
        return;
    }
    if (const auto text = errorText(error, "errmsg"))
        ZQCProgressHUD::showErrorWithStatus(*text);
}

// Handles every answer, good or bad. The first half reports problems and unlocks the inputs; the
// second half runs on success alone and clears the reply.
void ZQCPbReplyView::onCompletion(ZQCPbReplayModel& model) {
    ZQCProgressHUD::dismiss();
    const auto& item = model.pbReplyItem();
    auto& anti = antiStat();
    // Must be replaced before the questions below, which would otherwise be judged by the previous
    // answer. An answer without an item sets it to null.
    anti.antiStatItem = item ? item->antiStat : nullptr;
    auto self = std::static_pointer_cast<ZQCPbReplyView>(sharedView());
    // The block alert takes the place of the failure text, so the user does not get two messages
    // for one answer.
    if (anti.isSystemBlocked()) {
        anti.invokeAlertViewWithViewController(self, anti.hasChance() ? ZQCAntiStat::kBlockedWithChance
                                                                      : ZQCAntiStat::kBlockedWithoutChance);
    } else if (model.error() && model.error()->code() != 0) {
        showFailureTexts(model.error());
    }
    enableInputsAfterSend();
    const auto& api = model.serverApi();
    // A failed send stops here with text, pictures and uploads untouched, ready for another tap.
    if (!api || api->state() != MXPServerAPI::kSucceeded || api->error() || model.error())
        return;

    if (hasHugPicture()) {
        ZQCNewStatisticLogService::sharedInstance()->logStat("bb_post", kReplyStatType);
        ZQCRoravaPicDisplayView::addRoravaSendCount();
    }
    anti.invokeVCodeAlertAfterPost(self);

    // Copied now because the box is emptied near the end, while the delegate still needs the text
    // for a floor reply.
    const std::string sentText = inputBar_->contentString();
    if (inputPanel_) {
        if (const auto& pictures = inputPanel_->multiImageView())
            pictures->removePhotos();
        if (const auto& recorder = inputPanel_->audioRecordView()) {
            recorder->stopRecordingAndPlaying();
            recorder->removeRecordInfo();
        }
        if (const auto& hug = inputPanel_->roravaImageView())
            hug->removePhotos();
        // Must run before the video info is reset on the next line: it returns early without that
        // info and the report would be lost.
        onXiaoYingReplySuccess();
        inputPanel_->setXiaoYingInfo(std::nullopt);
        inputPanel_->setXiaoYingPictureItem(nullptr);
        if (inputPanel_->dotImageForXiaoYing())
            inputPanel_->dotImageForXiaoYing()->setHidden(true);
    }
    inputBar_->dotImageForXiaoYing()->setHidden(true);
    voiceReadyIconView_->setAlpha(0);
    // The upload results belong to the reply just sent. Left in place they would be attached to
    // the next one.
    upLoadPicInfo_.reset();
    voiceUploadMD5_.reset();
    voiceDurationInfo_.reset();
    uploadedVoiceFile_.reset();
    uploadedVoiceDuration_ = 0;

    if (auto owner = delegate()) {
        if (replayStyle_ == kReplyThread)
            owner->onReplyThreadSuccess();
        else if (replayStyle_ == kReplyFloor)
            owner->onReplyFloorSuccess(*this, sentText);
    }
    // A floor reply gets no toast from here; its delegate has been told above.
    if (replayStyle_ != kReplyFloor) {
        auto info = base::Dictionary::create();
        const auto msg = item ? item->msg : std::nullopt;
        // A missing or empty server message falls back to the fixed text, while the two extra
        // messages are passed on only if present.
        info->set("msg", msg && !msg->empty() ? *msg : std::string(kReplySucceededText));
        if (item && item->pre_msg)
            info->set("pre_msg", *item->pre_msg);
        if (item && item->color_msg)
            info->set("color_msg", *item->color_msg);
        ZQCProgressHUD::showSendThreadSuccessToastWithUserEnable(true, base::Value(info));
    }
    inputBar_->growingTextView()->setText("");
    cancelKeyBoard(false);
    base::NotificationCenter::defaultCenter().post(kSendReplayFinishNotification);
}

void ZQCPbReplyView::onXiaoYingReplySuccess() {
    if (!inputPanel_ || !inputPanel_->xiaoYingInfo())
        return;
    auto& manager = *ZQCXiaoYingManager::sharedInstance();
    const std::shared_ptr<ZQCPbReplyItem> item = pbReplayModel_ ? pbReplayModel_->pbReplyItem() : nullptr;
    std::map<std::string, std::string> report;
    // Missing values are left out of the report instead of being sent as empty strings.
    auto put = [&report](const char* key, const std::optional<std::string>& value) {
        if (value)
            report.emplace(key, *value);
    };
    put("TID", item ? item->tid : std::nullopt);
    put("PID", item ? item->pid : std::nullopt);
    put("FID", forumId_);
    put("UID", manager.oauthId());
    put("BarName", barName_);
    put("H5", inputPanel_->xiaoYingInfo()->videoPageURL);
    manager.reportEvent(kVideoReplyEvent, report);
}

void ZQCPbReplyView::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    const long tag = alert.tag();
    // Button 1 opens the account page for tags 0 and 1; button 0 saves the state for tags 1 and 2.
    // So tag 0 with button 0, or tag 2 with button 1, does nothing.
    const bool accountPage = (tag == 0 || tag == 1) && buttonIndex == 1;
    if (accountPage) {
        auto father = fatherViewController();
        if (auto navigation = father ? father->navigationController() : nullptr)
            ZQCWebViewController::pushWebViewController(navigation,
                                                        "https://" + ZQCWebConfig::webHost() + kAccountPagePath, false);
        return;
    }
    if ((tag == 1 || tag == 2) && buttonIndex == 0)
        antiStat().saveNoVCodeAlertState();
}
