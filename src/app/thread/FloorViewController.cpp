/*
 * Runs one floor page from creation to return. Two message tasks open it and answer whether it may
 * post; viewDidLoad builds the list and the reply box, and a finished load arrives in
 * onRequestFinished, which refills title, moderation, rows and reply box from the answer held by
 * the model. The model, table and reply box do not exist before viewDidLoad, which is why the
 * destructor, getIfCanPost and the leaving methods test for them. onBack and cleanBeforeReturn
 * both cancel the load, then report replies or deletions to the opener through
 * handleFloorInfoBeenUpdated.
 */
#include "app/thread/FloorViewController.h"

#include "app/thread/ZQCFloorModel.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellTopView.h"
#include "app/thread/ZQCFloorViewReplyHandlerDelegate.h"

#include "app/reply/ZQCFloorPostQuery.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/messageconfig/ZQCFloorMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/request/ZQCModelErrors.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

constexpr double kFloorPageCloseDelay = 1;
// On this error number onRequestFinished closes the page instead of filling it.
constexpr int64_t kFloorPageClosingErrno = 4;

// Empty text is refused explicitly because all_of is true for an empty range; without that test a
// link ending in "/p/" would yield an empty thread id.
bool floorPageAllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// The constructor is protected, so make_shared cannot reach it and the new object is wrapped by
// hand.
std::shared_ptr<FloorViewController> FloorViewController::create(std::optional<std::string> threadId,
                                                                 std::optional<std::string> postId,
                                                                 std::optional<std::string> subPostId,
                                                                 std::optional<std::string> replyUid) {
    return std::shared_ptr<FloorViewController>(
        new FloorViewController(std::move(threadId), std::move(postId), std::move(subPostId), std::move(replyUid)));
}

// An absent or empty reply id becomes "0", so subPostId_ starts out holding text. viewDidLoad
// takes "0" to mean that there is no reply to scroll to.
FloorViewController::FloorViewController(std::optional<std::string> threadId, std::optional<std::string> postId,
                                         std::optional<std::string> subPostId, std::optional<std::string> replyUid)
    : threadId_(std::move(threadId)), postId_(std::move(postId)),
      subPostId_(subPostId && !subPostId->empty() ? std::move(subPostId) : std::string("0")),
      replyUid_(std::move(replyUid)) {
}

// The table and the reply box are shared objects that another holder may keep longer than the
// page, so their references back to it are cleared here. A page whose view was never loaded has
// none of them.
FloorViewController::~FloorViewController() {
    if (floorModel_)
        floorModel_->cancel();
    if (theTableView_) {
        theTableView_->setDataSource({});
        theTableView_->setDelegate({});
        theTableView_->setPullingDelegate({});
    }
    if (replyView_) {
        replyView_->setIsCancleUpload(true);
        replyView_->setFatherViewController({});
        replyView_->setDelegate({});
    }
}

// The page is returned even when there is no navigation controller to push it; then the caller's
// pointer is the one that keeps it alive.
std::shared_ptr<FloorViewController> FloorViewController::pushFloorViewController(
    const std::shared_ptr<ui::NavigationController>& navigation, std::optional<std::string> threadId,
    std::optional<std::string> postId, std::optional<std::string> subPostId, std::optional<std::string> replyUid) {
    auto page = create(std::move(threadId), std::move(postId), std::move(subPostId), std::move(replyUid));
    if (navigation)
        navigation->pushViewController(page, true);
    return page;
}

void FloorViewController::registerTasks(MXPMessageManager& bus) {
    auto open = std::make_shared<MXPCustomMessageTaskConfig>(
        kOpenCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto config = message->dataConfig.objectAs<ZQCFloorMessageDataConfig>();
            if (config)
                pushFloorViewController(config->navigationController.lock(), config->threadId, config->postId,
                                        config->subPostId, config->replyUid);
            return nullptr;
        });
    auto canPost = std::make_shared<MXPCustomMessageTaskConfig>(
        kCanPostCommand, [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            auto query = message->dataConfig.objectAs<ZQCFloorPostQuery>();
            // The query holds its page weakly and the cast drops a page of another type. In both
            // cases the dictionary goes back empty, the same answer as when posting is allowed.
            auto page = query ? std::dynamic_pointer_cast<FloorViewController>(query->page.lock()) : nullptr;
            auto answer = base::Dictionary::create();
            if (page) {
                std::optional<std::string> ifpost;
                std::optional<std::string> forbidInfo;
                page->getIfCanPost(ifpost, forbidInfo);
                // No answer held yet: the page is loading it again and the
                // send waits for it.
                if (!ifpost || base::longLongValue(*ifpost) == 0) {
                    // The toast needs both a flag and a text: "0" with a text shows it, while a
                    // missing flag stops the send silently.
                    if (ifpost && forbidInfo)
                        ZQCProgressHUD::showErrorWithStatus(*forbidInfo);
                    answer->set(ZQCFloorPostQuery::kCanSendKey, "0");
                }
            }
            return std::make_shared<MXPCustomResponsedMessage>(message, base::Value(answer));
        });
    bus.registerTaskConfig(open);
    bus.registerTaskConfig(canPost);
}

void FloorViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    auto self = std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    bOffsetAnimation_ = true;
    floorDataSource_.clear();
    setTitle("");
    // The handler is installed on the page itself, so it captures the page weakly; a strong
    // capture could keep the page alive through its own button.
    std::weak_ptr<FloorViewController> weak = self;
    ZQCCategory::setBackButtonNotPressedStyle(*this, [weak] {
        if (auto page = weak.lock())
            page->onBack();
    });

    floorModel_ = ZQCFloorModel::create();
    setUpForumManagerController();
    setUpFloorRowHosts();

    const auto bounds = view()->bounds();
    theTableView_ = ZQCPullingRefreshTableView::create({0, 0, bounds.width(), bounds.height()});
    theTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight);
    theTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    theTableView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    theTableView_->setNeedHeader(false);
    theTableView_->setHeaderOnly(true);
    theTableView_->setDataSource(self);
    theTableView_->setDelegate(self);
    theTableView_->setPullingDelegate(self);
    view()->addSubview(theTableView_);

    // Replies handed over by the thread page fill the list until the first answer replaces them.
    // isDisPlayFloor stays false while this page is open, and handleFloorInfoBeenUpdated sets it
    // back to true.
    if (itemFromPb_) {
        itemFromPb_->isDisPlayFloor = false;
        for (const auto& value :
             itemFromPb_->replyFloorArray ? itemFromPb_->replyFloorArray->items() : std::vector<base::Value>{})
            if (auto reply = value.objectAs<ZQCFloorItem>())
                floorDataSource_.push_back(std::move(reply));
    }

    // The box starts with its top at the view's bottom edge, out of sight: in a view 500 high it
    // spans 500 to 559.
    replyView_ = ZQCPbReplyView::create({0, bounds.height(), bounds.width(), 59});
    replyView_->setThreadId(threadId_);
    replyView_->initInputBarWithStyleOptions(
        enabledSendVoice_ ? 0 : ZQCPbReplyView::kHideVoiceBadge | ZQCPbReplyView::kHidePictureBadge);
    replyView_->setFatherViewController(self);
    replyView_->setDelegate(self);
    replyView_->setReplayStyle(ZQCPbReplyView::kReplyFloor);
    replyView_->setReplyUid(replyUid_);
    view()->addSubview(replyView_);

    // A reply id such as "57" turns the scroll on, "0" leaves it off. The request comes last
    // because onRequestFinished uses replyView_ without testing it.
    bShouldScrollToHightlighted_ = subPostId_ && *subPostId_ != "0";
    doRequest();
}

// Needs floorModel_, so viewDidLoad must have created it. The page owns the model and the model is
// given this block, hence the weak capture: a strong one would tie the two in a cycle.
void FloorViewController::doRequest() {
    std::weak_ptr<FloorViewController> weak = std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
    floorModel_->setCompletionBlock([weak] {
        if (auto self = weak.lock())
            self->onRequestFinished();
    });
    // The floor id wins and loads from page 1; the reply id serves when there is none. Once
    // setReplyInfo has taken the floor's id from an answer, a repeated request goes the first way
    // even if the page was opened by reply id.
    if (postId_ && !postId_->empty())
        floorModel_->loadFloorDataPostId(threadId_.value_or(""), *postId_, 1);
    else if (subPostId_ && !subPostId_->empty())
        floorModel_->loadFloorData(threadId_.value_or(""), *subPostId_);
}

// Both outputs are written on every path, so a caller's old values do not survive. Asking is not
// free of effects: with a model but no answer it starts a load, and before viewDidLoad it only
// reports nothing.
void FloorViewController::getIfCanPost(std::optional<std::string>& ifpost, std::optional<std::string>& forbidInfo) {
    const auto& answer = floorModel_ ? floorModel_->itemlist() : nullptr;
    if (!answer) {
        ifpost.reset();
        forbidInfo.reset();
        if (floorModel_)
            doRequest();
        return;
    }
    ifpost = answer->ifpost;
    forbidInfo = answer->forbidInfo;
}

void FloorViewController::onRequestFinished() {
    if (errorNumberOf(floorModel_->error()) == kFloorPageClosingErrno) {
        // The server has said why (its toast); the floor is gone.
        std::weak_ptr<ui::NavigationController> navigation = navigationController();
        // Only the navigation controller is captured, and weakly, so the delayed pop keeps neither
        // it nor this page alive and does nothing once the stack is gone. The early return leaves
        // title and rows as they were.
        base::RunLoop::main().performAfter(kFloorPageCloseDelay, [navigation] {
            if (auto stack = navigation.lock())
                stack->popViewController(true);
        });
        return;
    }
    replyView_->setReplayStyle(ZQCPbReplyView::kReplyFloor);
    // The answer's floor number is shown as it comes, and a floor without one gives an empty
    // title. The fallback adds the suffix itself: "12" becomes "12楼".
    if (auto floor = heldFloor())
        setTitle(floor->iFloorNum.value_or(""));
    else if (itemFromPb_ && itemFromPb_->iFloorNum)
        // The thread page keeps the bare number.
        setTitle(*itemFromPb_->iFloorNum + "楼");
    setForumManager();
    // The rows are rebuilt from the whole held list, not appended to, so the handed-over replies
    // or a repeated load are not shown twice. Values that are not floor items are skipped.
    floorDataSource_.clear();
    if (const auto& answer = floorModel_->itemlist(); answer && answer->subpostArray)
        for (const auto& value : *answer->subpostArray)
            if (auto reply = value.objectAs<ZQCFloorItem>())
                floorDataSource_.push_back(std::move(reply));
    reloadData();
    // Must run before setReplyContent below, because it may replace postId_ with the floor id from
    // the answer. A page opened by reply id alone would otherwise pass the box no floor id.
    setReplyInfo();
    std::optional<std::string> text;
    // The name is used once: for "abc" the first answer prefills "回复 abc ：", and later answers
    // pass no text unless a name is set again.
    if (atUserName_) {
        text = "回复 " + *atUserName_ + " ：";
        atUserName_.reset();
    }
    replyView_->setReplyContent(text, replyUid_, postId_, subPostId_, false);
}

// Null when there is no model, no answer, or an answer without a floor, so callers need to test
// just this one pointer.
std::shared_ptr<ZQCPBCellItem> FloorViewController::heldFloor() const {
    const auto& answer = floorModel_ ? floorModel_->itemlist() : nullptr;
    return answer ? answer->pbItem : nullptr;
}

// With no answer held, the bar name, forum id, reply count and zqs in the box are reset to nothing
// rather than kept from before.
void FloorViewController::setReplyInfo() {
    const auto& answer = floorModel_->itemlist();
    const auto floor = heldFloor();
    replyView_->setBarName(answer ? answer->barName : std::nullopt);
    replyView_->setForumId(answer ? answer->forumId : std::nullopt);
    replyView_->setReplyNumStr(floor ? floor->iReplayNum : std::nullopt);
    replyView_->setZqs(answer ? answer->zqs : std::nullopt);
    replyView_->setReplayStyle(ZQCPbReplyView::kReplyFloor);
    // The id the server gives for the floor replaces the opener's in the page, the model and the
    // box together, so that later loads and replies name the same floor. An empty id leaves all
    // three alone.
    if (floor && floor->iPostID && !floor->iPostID->empty()) {
        postId_ = floor->iPostID;
        floorModel_->setPostId(postId_);
        replyView_->setPostId(postId_);
    }
    // Once an answer is held, its voice flag replaces the opener's, even if it is missing, which
    // counts as not allowed. The forum exception is applied on top, so a true flag does not
    // override it.
    const auto voice = answer ? answer->enabledSendVoice : enabledSendVoice_;
    const bool voiceAllowed =
        voice && voice->boolValue() && !(answer && answer->forumId && *answer->forumId == kNoVoiceForumId);
    replyView_->layoutInputBarWithStyleOptions(voiceAllowed ? 0 : ZQCPbReplyView::kHideVoiceBadge,
                                               answer ? answer->disabledSendVoiceTips : std::nullopt);
}

// Returns nothing for a link that is not a thread of the web host, and clickUrlWithUrl then opens
// it as a web page. The whole host is compared without regard to case, so a subdomain does not
// match.
std::optional<std::string> FloorViewController::threadIdOfLink(const std::string& url, const std::string& webHost) {
    if (webHost.empty())
        return std::nullopt;
    const auto parsed = base::Url::parse(url);
    if (!parsed || base::lowercase(parsed->host()) != base::lowercase(webHost))
        return std::nullopt;
    const std::string path = parsed->path();
    constexpr std::string_view kThreadPath = "/p/";
    // "/p/123/45" gives "123". "/p/12a" fails the digit test and, its path not being "/f", ends
    // with nothing.
    if (path.rfind(kThreadPath, 0) == 0) {
        std::string digits = path.substr(kThreadPath.size());
        if (const auto slash = digits.find('/'); slash != std::string::npos)
            digits.resize(slash);
        if (floorPageAllDigits(digits))
            return digits;
    }
    if (parsed->scheme() == "http" && path == "/f") {
        // A "kz" value that is not all digits is passed over, so a later one in the same query can
        // still match.
        for (const auto& [name, value] : parsed->queryItems())
            if (name == "kz" && floorPageAllDigits(value))
                return value;
    }
    return std::nullopt;
}

void FloorViewController::clickUrlWithUrl(const std::optional<std::string>& url) {
    if (!url)
        return;
    if (auto thread = threadIdOfLink(*url, ZQCWebConfig::webHost())) {
        sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCPbMessageDataConfig::kOpenCommand, base::Value(ZQCPbMessageDataConfig::buildWithNavigationController(
                                                      navigationController(), *thread, std::nullopt))));
        return;
    }
    ZQCWebViewController::pushWebViewController(navigationController(), *url);
}

// If the thread page behind this one is still alive, the message carries no post id; otherwise it
// names this floor's post.
void FloorViewController::openWholeThread() {
    dismissFloorRowMenu();
    const bool hasThreadPage = pbViewController_.lock() != nullptr;
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPbMessageDataConfig::kOpenCommand,
        base::Value(ZQCPbMessageDataConfig::buildWithNavigationController(navigationController(), threadId_,
                                                                          hasThreadPage ? std::nullopt : postId_))));
}

// The flags are cleared only after a delegate has taken the report. Leaving through both onBack
// and cleanBeforeReturn therefore reports once, and without a willing delegate the flags stay set.
void FloorViewController::handleFloorInfoBeenUpdated() {
    if (replyed_ || deletedFloor_) {
        auto delegate = replyHandlerDelegate_.lock();
        if (delegate && delegate->answersReturnFromFloor()) {
            delegate->returnFromFloorAfterReplyedOrDeleted(floorModel_ ? floorModel_->itemlist() : nullptr, postId_);
            replyed_ = false;
            deletedFloor_ = false;
        }
    }
    if (itemFromPb_)
        itemFromPb_->isDisPlayFloor = true;
}

void FloorViewController::cleanBeforeReturn() {
    ZQCSlideBackViewController::cleanBeforeReturn();
    if (floorModel_)
        floorModel_->cancel();
    ZQCProgressHUD::dismiss();
    handleFloorInfoBeenUpdated();
}

// Takes the same steps as cleanBeforeReturn, apart from the base class call, and then pops. The
// report runs first, while the page is still on the stack.
void FloorViewController::onBack() {
    if (floorModel_)
        floorModel_->cancel();
    ZQCProgressHUD::dismiss();
    handleFloorInfoBeenUpdated();
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void FloorViewController::startSliderWithIOS7Gesture() {
    dismissFloorRowMenu();
}

// pbCell_ is null until the floor row has been shown, and a panel that is already closed is left
// alone, so this can be called at any time.
void FloorViewController::dismissFloorRowMenu() {
    if (pbCell_ && pbCell_->topCellView() && pbCell_->topCellView()->btnExpanded())
        pbCell_->topCellView()->dismissFavoriteAndCommentView(true);
}
