/*
 * Runs the screen on which a user appends content to an existing post. The open command creates
 * it, hands over its parameters and pushes it; viewDidLoad() then rearranges the inherited send
 * screen and creates the reply model. Sending goes through checkBeforeSending() and
 * doSendThread(), and the model's completion block brings the outcome to handleModel(), which
 * shows alerts and messages and ends or resumes the editing. The post's append counts, held in
 * addPostItem_, decide both the placeholder and the message after a success.
 */
#include "app/sendthread/ZQCPBContentAppendViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPbReplyItem.h"
#include "app/messageconfig/ZQCPbAppendContentMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/photos/ZQCMultiImageView.h"
#include "app/reply/ZQCPbReplayModel.h"
#include "app/request/ZQCModelErrors.h"
#include "app/services/ZQCAntiStat.h"
#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCAudioRecordView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionDateFormatter.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/mvc/MXPServerAPIError.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"

namespace {

constexpr double kAppendToastSeconds = 2;
// Shorter than the toast's 2 seconds, so the owner's block is due before the message has had its
// full time.
constexpr double kSuccessBlockAfter = 1.0;
// The post is hidden until a person reviews it; the overlay stays, as for a
// verification code.
constexpr int64_t kReviewPendingError = 3150002;

// Keeps an absent number apart from a zero: layoutData() stops on the first but treats the second
// as "nothing appended yet".
std::optional<int64_t> appendNumber(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return base::longLongValue(*text);
}

// The text of the first post's last plain-text element.
std::string lastTextOfFirstPost(const std::shared_ptr<ZQCPBListItem>& list) {
    if (!list || !list->firstLoorItem || !list->firstLoorItem->contentArray)
        return "";
    const auto& elements = *list->firstLoorItem->contentArray;
    // Walks backwards to find the last match first. The test comes before the decrement, so with 3
    // elements i takes 2, 1 and 0, and an empty array skips the body without wrapping the unsigned
    // index.
    for (size_t i = elements.count(); i-- > 0;) {
        const auto element = elements[i].dictionary();
        if (element && MXPExtension::stringAtPath(element, "type") == "0")
            return MXPExtension::stringAtPath(element, "text").value_or("");
    }
    return "";
}

} // namespace

std::shared_ptr<ZQCPBContentAppendViewController> ZQCPBContentAppendViewController::create() {
    return std::shared_ptr<ZQCPBContentAppendViewController>(new ZQCPBContentAppendViewController());
}

ZQCPBContentAppendViewController::ZQCPBContentAppendViewController() {
    setNeedDraft(false);
}

void ZQCPBContentAppendViewController::registerTasks(MXPMessageManager& bus) {
    bus.registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto config = message->dataConfig.objectAs<ZQCPbAppendContentMessageDataConfig>();
            if (!config)
                return nullptr;
            auto screen = create();
            // The parameters must be in place before the push, since viewDidLoad() reads the post
            // and list items.
            screen->takeAppendParameters(*config);
            // The navigation controller is held weakly; if it has gone, the new screen is simply
            // dropped.
            if (auto navigation = config->navigationController.lock())
                navigation->pushViewController(screen, true);
            return nullptr;
        }));
}

void ZQCPBContentAppendViewController::takeAppendParameters(const ZQCPbAppendContentMessageDataConfig& config) {
    takeParameters(config);
    pbListItem_ = config.pbListItem;
    addPostItem_ = config.addPostItem;
    onSendThreadSuccess_ = config.onSendThreadSuccess();
    // Without a list item the forum is left unset here, and doSendThread() likewise leaves out the
    // thread and forum fields.
    if (pbListItem_)
        setFid(pbListItem_->forumId, pbListItem_->barName, config.ZQSStr);
    // Voice is allowed unless the thread's anti state says why not.
    enabledSendVoiceThread_ = true;
}

// Takes 1 to 10, so 3 reads index 2 and gives "三"; 0, 11 or a negative number gives "零" instead of
// reading outside the table.
std::string ZQCPBContentAppendViewController::convertDigit2Hanzi(int64_t number) {
    static constexpr const char* kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    if (number < 1 || number > 10)
        return "零";
    return kDigits[number - 1];
}

// Both times are Unix seconds held as text. The part about the last append appears only for a time
// above 0, so an absent or "0" value gives the creation date alone.
std::string ZQCPBContentAppendViewController::timeText(const ZQCPBAddPostItem& item) {
    constexpr std::string_view kFormat = "yyyy.MM.dd";
    const auto created = MXPExtension::stringWithDateFormat(
        base::Date::fromUnixSeconds(static_cast<double>(appendNumber(item.createTime).value_or(0))), kFormat);
    const int64_t last = appendNumber(item.lastAdditionTime).value_or(0);
    if (last > 0) {
        const auto lastText =
            MXPExtension::stringWithDateFormat(base::Date::fromUnixSeconds(static_cast<double>(last)), kFormat);
        return base::format("创建：%@，上次追加：%@", created, lastText);
    }
    return base::format("创建：%@", created);
}

void ZQCPBContentAppendViewController::viewDidLoad() {
    // The base runs first because layoutUI() moves and hides controls that this class doesn't
    // create itself.
    ZQCSendThreadViewController::viewDidLoad();
    layoutUI();
    layoutData();
    pbReplyModel_ = ZQCPbReplayModel::create();
    // handleModel() chooses and shows the failure message, so the model's own toast is turned off
    // to avoid a second one.
    pbReplyModel_->setShowToastOnError(false);
    std::weak_ptr<ZQCPBContentAppendViewController> weak =
        std::static_pointer_cast<ZQCPBContentAppendViewController>(base::sharedFrom(*this));
    // The screen owns the model and the model holds this block, so a strong capture would keep
    // both alive for good. If the screen has gone, the answer is ignored.
    pbReplyModel_->setCompletionBlock([weak] {
        if (auto screen = weak.lock())
            screen->handleModel();
    });
}

void ZQCPBContentAppendViewController::layoutUI() {
    titleField_->setHidden(true);
    sendButton()->setTitle("发表");
    const auto font = ui::Font::systemFont(14);
    const double lineHeight = font.lineHeight();
    const double width = view()->bounds().width();
    appendTimeLabel_ = ui::Label::create({14, 13, width - 14, lineHeight});
    appendTimeLabel_->setFont(font);
    appendTimeLabel_->setBackgroundColor(ui::Color::clear());
    appendTimeLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    view()->addSubview(appendTimeLabel_);
    // Each element is placed from the bottom of the one above, so a change of font or gap moves
    // the line and the text view too.
    appendTitleLabel_ = ui::Label::create({14, appendTimeLabel_->frame().maxY() + 8, width - 14, lineHeight});
    appendTitleLabel_->setFont(font);
    // Cutting at the head keeps the end of a long text visible, which is where the new append
    // carries on.
    appendTitleLabel_->setLineBreakMode(ui::LineBreakMode::TruncateHead);
    appendTitleLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    appendTitleLabel_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(appendTitleLabel_);
    // The line under the title now closes the append state.
    lineView_->setFrame({0, appendTitleLabel_->frame().maxY() + 8, width, 1});
    auto frame = contentView_->frame();
    const double top = lineView_->frame().maxY();
    // The height takes up the shift of the top, so the bottom edge stays put: a frame at 60 with
    // height 200 and a new top of 80 becomes 80 with height 180, still ending at 260.
    frame.size.height += frame.origin.y - top;
    frame.origin.y = top;
    contentView_->setFrame(frame);
    if (voiceView()) {
        std::weak_ptr<ZQCPBContentAppendViewController> weak =
            std::static_pointer_cast<ZQCPBContentAppendViewController>(base::sharedFrom(*this));
        // A finished clip can be the only content, so its arrival has to refresh the send button,
        // just as typing does.
        voiceView()->setFileReadyCallBack([weak](bool) {
            if (auto screen = weak.lock())
                screen->updateSendButtonStatus();
        });
    }
    updateSendButtonStatus();
}

void ZQCPBContentAppendViewController::layoutData() {
    if (!addPostItem_)
        return;
    appendTimeLabel_->setText(timeText(*addPostItem_));
    // An absent count leaves the title label and the placeholder untouched, though the time is
    // already set.
    const auto already = appendNumber(addPostItem_->alreadyCount);
    if (!already)
        return;
    if (*already > 0) {
        appendTitleLabel_->setText(addPostItem_->lastAdditionContent.value_or(""));
        // The placeholder names the append being written, not the last one: with 2 already made it
        // says "三".
        contentView_->setPlaceholder(base::format(kNthAppendText, convertDigit2Hanzi(*already + 1)));
    } else {
        appendTitleLabel_->setText(lastTextOfFirstPost(pbListItem_));
        contentView_->setPlaceholder(kFirstAppendText);
    }
}

void ZQCPBContentAppendViewController::updateSendButtonStatus() {
    const bool clipReady = voiceView() && voiceView()->voiceFileReady();
    // The text isn't trimmed here, so spaces alone enable the button; checkBeforeSending() trims
    // and turns such a post down.
    sendButton()->setEnabled(!contentView_->text().empty() || photoCount() > 0 || clipReady);
}

void ZQCPBContentAppendViewController::didChange(ui::TextView&) {
    updateSendButtonStatus();
}

// Content is checked before the network, so an empty post gets its own message even when offline.
// Only the network failure gives the text view the focus back. A true result lets the sending go
// on.
bool ZQCPBContentAppendViewController::checkBeforeSending() {
    // A clip the thread would refuse is no content.
    if (photoCount() == 0 && !voiceClipWillSend() && base::trim(contentView_->text()).empty()) {
        ZQCProgressHUD::showErrorWithStatus(kNothingToSendText);
        return false;
    }
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 0) {
        ZQCProgressHUD::showErrorWithStatus(kNoNetworkText);
        contentView_->becomeFirstResponder();
        return false;
    }
    return true;
}

// Gathers the append into one request. The thread and forum come from the list item and the quoted
// post from addPostItem_, each left out if its item is absent. The session value is read from the
// settings at each send, not taken from the time of opening.
void ZQCPBContentAppendViewController::doSendThread() {
    ZQSStr_ = ZQCAccountSettings::sharedSettings()->getUserZQS().value_or("");
    ZQCPbReplyContent content;
    if (pbListItem_) {
        content.threadId = pbListItem_->threadId;
        content.barName = pbListItem_->barName;
        content.barId = pbListItem_->forumId;
        content.reply = pbListItem_->iReplayNum;
    }
    content.content = contentView_->text();
    content.picStr = picParam_;
    if (addPostItem_)
        content.quote = addPostItem_->postID;
    content.zqs = ZQSStr_;
    content.voiceMD5 = voiceMD5FromServer_.value_or("");
    content.voiceDuration = voiceFileDuration_.value_or("");
    // Made in place: assigning the literal trips a false -Wrestrict in GCC 12.
    content.isAddition.emplace("1");
    pbReplyModel_->postPBContentAndFloorIsAddition(content);
}

// Created on first use and then kept, so the alert callback works on the same object that raised
// the alert.
ZQCAntiStat& ZQCPBContentAppendViewController::antiStat() {
    if (!antiStat_)
        antiStat_ = std::make_shared<ZQCAntiStat>();
    return *antiStat_;
}

void ZQCPBContentAppendViewController::showRestrictionAlerts(bool succeeded) {
    auto& anti = antiStat();
    const auto& item = pbReplyModel_->pbReplyItem();
    // Replaced on each answer, with null when there is no reply item, so the state of an earlier
    // answer can't raise an alert again.
    anti.antiStatItem = item ? item->antiStat : nullptr;
    auto self = std::static_pointer_cast<ui::AlertViewDelegate>(
        std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this)));
    // The block alert may follow a failed send as well; the verification-code step below comes
    // only after a success.
    if (anti.isSystemBlocked())
        anti.invokeAlertViewWithViewController(self, anti.hasChance() ? ZQCAntiStat::kBlockedWithChance
                                                                      : ZQCAntiStat::kBlockedWithoutChance);
    if (!succeeded)
        return;
    anti.invokeVCodeAlertAfterPost(self);
}

void ZQCPBContentAppendViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) {
    // The block alert is tag 0; the verification-code alerts are 1 (with a
    // way back) and 2 (without).
    const long tag = alert.tag();
    // Button 1 opens the account page for tags 0 and 1. Button 0 stores the "no alert" state for
    // tags 1 and 2. Other pairs, such as tag 0 with button 0, do nothing.
    if ((tag == 0 || tag == 1) && buttonIndex == 1) {
        pushAccountPage();
        return;
    }
    if ((tag == 1 || tag == 2) && buttonIndex == 0)
        antiStat().saveNoVCodeAlertState();
}

void ZQCPBContentAppendViewController::handleModel() {
    const auto& api = pbReplyModel_->serverApi();
    if (!api)
        return;
    // Runs before the switch because some failures return early below and would otherwise skip the
    // block alert. A success state that carries an error doesn't count as a success here.
    showRestrictionAlerts(api->state() == MXPServerAPI::kSucceeded && !api->error());
    switch (api->state()) {
    case MXPServerAPI::kSucceeded: {
        const int64_t already = appendNumber(addPostItem_ ? addPostItem_->alreadyCount : std::nullopt).value_or(0);
        const int64_t total = appendNumber(addPostItem_ ? addPostItem_->totalCount : std::nullopt).value_or(0);
        // The counts date from before this send, hence the extra 1: with 2 of 5 used, 5 - 2 - 1 =
        // 2 appends are left. At 5 of 5 the limit message is shown instead.
        if (already < total)
            ZQCProgressHUD::showSuccessWithStatus(base::format(kAppendLeftText, total - already - 1),
                                                  kAppendToastSeconds);
        else
            ZQCProgressHUD::showErrorWithStatus(kAppendLimitText, kAppendToastSeconds);
        sendSucceed(*api, false);
        if (onSendThreadSuccess_) {
            // The block is captured by copy and the screen isn't, so the owner is still told if
            // the screen is gone a second later.
            base::RunLoop::main().performAfter(kSuccessBlockAfter,
                                               [block = onSendThreadSuccess_] { block(base::Value()); });
        }
        return;
    }
    case MXPServerAPI::kFailed: {
        const auto& error = api->error();
        if (error && error->code() == MXPServerAPIError::kServerError) {
            const int64_t errorNumber = errorNumberOf(error).value_or(0);
            // These codes return before failSendThread(), so the sending state isn't undone and no
            // error toast appears.
            if (errorNumber == 5 || errorNumber == 6 || errorNumber == kReviewPendingError)
                return;
        }
        failSendThread();
        contentView_->becomeFirstResponder();
        // An error held by the model has its own message; without one, the failure is reported as
        // a lost network.
        if (pbReplyModel_->error())
            pbReplyModel_->showErrorProgress();
        else
            ZQCProgressHUD::showErrorWithStatus(kNoNetworkText);
        return;
    }
    // A cancelled send restores the editing like a failure, but without a message.
    case MXPServerAPI::kCancelled:
        failSendThread();
        contentView_->becomeFirstResponder();
        return;
    default:
        return;
    }
}
