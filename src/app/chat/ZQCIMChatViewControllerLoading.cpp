// How the conversation screen fills its table from the chat message
// manager: first pages, older pages, new messages and send answers.
#include "app/chat/ZQCIMChatViewController.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgError.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCVoiceFiles.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <charconv>

namespace {

// A silent refusal of a send.
constexpr int64_t kChatSilentSendError = 3160008;

// Parses the leading decimal digits of an id. A missing, empty or non-numeric text gives 0, "12ab"
// gives 12 and "-1" gives -1. from_chars leaves the value alone on overflow, so an id too large
// for 64 bits also counts as 0.
int64_t chatIdValue(const std::optional<std::string>& text) {
    int64_t value = 0;
    if (text)
        std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

// A key that is missing or holds no value gives the fallback, so each caller decides what silence
// means: a page result without "resultStatus" counts as failed, while doneLoadingTableViewData
// takes a missing "animated" as true.
bool chatFlag(const base::Dictionary& info, std::string_view key, bool otherwise = false) {
    const base::Value* value = info.find(key);
    return value && value->hasValue() ? value->boolValue() : otherwise;
}

} // namespace

// messageID_ can only rise here. The ids are compared as numbers, since as text "99" would sort
// after "100" and the newer id would be turned down.
void ZQCIMChatViewController::adoptMessageId(const std::optional<std::string>& msgId) {
    if (!msgId || chatIdValue(msgId) <= chatIdValue(messageID_))
        return;
    messageID_ = *msgId;
    // loadRecordId builds local ids as messageID_ plus this counter, so a new base starts the
    // counter over: after 105 is adopted the next local id is 106.
    growingCount_ = 1;
}

// Choosing the load.

void ZQCIMChatViewController::loadChatMsgs() {
    if (!chatModelManager_)
        return;
    // Four or more messages already in the list are enough to show without asking the manager to
    // load; with three or fewer the manager is asked, unless needLoadFromCache_ is set.
    if (messageListCount() > 3 || needLoadFromCache_)
        loadChatMsgsFromCache();
    else
        chatModelManager_->loadChatMsgs(chatInfo_, loadFromStorageStep_);
}

void ZQCIMChatViewController::loadChatMsgsFromCache() {
    bool force = false;
    // With an unchanged row count handleAfterChatMessage would return at once, so this case has to
    // find out whether a row changed in place. Example: messageID_ is 100 and the last own message
    // has recordId 101 but msgId 105, so the reload is forced and 105 is adopted.
    if (static_cast<int64_t>(messageListCount()) == count_) {
        auto last = chatModelManager_->lastMsgIdItem();
        // An own message the server has numbered since the last look.
        if (ZQCIMChatMsgUtility::isValidMySendItem(last) && last->recordId != last->msgId)
            force = chatIdValue(messageID_) < chatIdValue(last->msgId);
    }
    // The rows counted so far have been handled. With count_ 20 and 23 messages in the list, the
    // time label pass covers rows 20 to 22.
    saveStartIndex_ = count_;
    handleAfterChatMessage(force, false);
}

// The object names both the chat and the kind of change. Changes of another chat are dropped here,
// so the handlers below can take it that the data belongs to chatInfo_.
void ZQCIMChatViewController::handleMsgChangedNotification(const base::Notification& notification) {
    auto object = notification.objectAs<base::Dictionary>();
    if (!object)
        return;
    const std::string* key = object->lookup(ZQCIMChatModelManager::kInfoKey).string();
    auto chat = ZQCIMChatInfo::chatInfo(object.get());
    if (!key || !chatInfo_ || !chatInfo_->isEqualToChatInfo(chat))
        return;
    if (*key == "newMsgNotifyInfo") {
        handleIMChatMessageGetNotification(*object);
        handleAfterLoadMsg();
    } else if (*key == "loadMsgsInfo") {
        handleDigestMessage();
        handleLoadMsgs(*object);
        handleAfterLoadMsg();
    } else if (*key == "loadMoreMsgsInfo") {
        handleLoadMoreMsgs(*object);
    } else if (*key == "imageURL") {
        handleLoadImageURLArray(*object);
    } else if (*key == "ackInfo") {
        handleAckMsg(*object);
    }
}

// Pages.

void ZQCIMChatViewController::scheduleDoneLoading(std::shared_ptr<base::Dictionary> options) {
    // Posted rather than called, so it runs after the current handler has finished its own
    // updates, count_ among them. The weak reference lets the screen go away in between, and then
    // nothing happens.
    base::RunLoop::main().post([weak = base::weakFrom(*this), options = std::move(options)] {
        if (auto self = weak.lock())
            self->doneLoadingTableViewData(*options);
    });
}

void ZQCIMChatViewController::handleLoadMsgs(const base::Dictionary& info) {
    if (!chatFlag(info, "resultStatus")) {
        // A failed first page leaves the rows as they are: with "animated" true,
        // doneLoadingTableViewData finishes the header and returns before it reloads or moves the
        // table.
        scrollToPosition_ = tableView()->contentSize().height;
        scheduleDoneLoading(base::Dictionary::create({{"animated", true}}));
        return;
    }
    if (chatFlag(info, "quitGroup"))
        hideInputBar();
    if (const std::string* msgId = info.lookup("msgId").string())
        adoptMessageId(*msgId);
    // The old count is kept to tell whether the page brought anything. An equal count skips both
    // the reload and the jump to the bottom, so the reader's position is left alone.
    const int64_t previous = count_;
    count_ = static_cast<int64_t>(messageListCount());
    if (count_ > 0) {
        if (previous != count_) {
            tableView()->reloadData();
            scrollToBottomAnimated(false);
        }
        return;
    }
    scrollToPosition_ = 0;
    // For an empty list "animated" is true if it was empty before, and the table is not reloaded.
    // If there were 5 rows and now none, it is false and the reload clears them.
    scheduleDoneLoading(base::Dictionary::create({{"animated", previous == count_}}));
}

void ZQCIMChatViewController::handleLoadMoreMsgs(const base::Dictionary& info) {
    if (!chatFlag(info, "resultStatus")) {
        // A failed page still ends the header's spinner.
        doneLoadingTableViewData(*base::Dictionary::create({{"animated", true}}));
        return;
    }
    if (info.get("loadMoreCount").int64Value() > 0) {
        // The height is taken before the older rows reach the table; doneLoadingTableViewData
        // subtracts it from the new height to find where the old first row went.
        const double height = tableView()->contentSize().height;
        scrollToPosition_ = height < 1 ? 0 : height;
    }
    const auto listCount = static_cast<int64_t>(messageListCount());
    // "animated" stands for "no rows were added" and makes doneLoadingTableViewData skip the
    // reload. It must be worked out before count_ is updated below, or the two counts would match
    // every time.
    auto options = base::Dictionary::create({{"animated", count_ == listCount}});
    if (isPartialReloadDataInLoadMore_)
        options->set("isPartialReloadDataInLoadMore", true);
    scheduleDoneLoading(options);
    count_ = listCount;
}

// Ends a page load for both success and failure: clears reloading_, finishes the header and, if
// rows were added, reloads the table and restores the reader's place.
void ZQCIMChatViewController::doneLoadingTableViewData(const base::Dictionary& options) {
    reloading_ = false;
    const bool animated = chatFlag(options, "animated", true);
    const bool partial = chatFlag(options, "isPartialReloadDataInLoadMore");
    refreshHeaderView_->zqRefreshScrollViewDataSourceDidFinishedLoading(*tableView(), animated);
    if (animated)
        return;
    if (partial)
        forbidVisibleCellsRefresh();
    auto& table = *tableView();
    table.reloadData();
    // Must be read after the reload, when the older rows are included. If the content was 1000
    // high and is now 1600, the offset becomes 600 less kPageTopGap, which keeps the former first
    // row near the top.
    const double contentHeight = table.contentSize().height;
    // Content that fits the frame has nothing to scroll, so no offset is set.
    if (contentHeight <= table.frame().height() || messageListCount() == 0)
        return;
    // The message first before the page stands just below the top.
    table.setContentOffset({table.contentOffset().x, contentHeight - scrollToPosition_ - kPageTopGap}, false);
}

// Asks for the page before the first message in the list. An empty list has no such id and sends
// "-1" instead.
void ZQCIMChatViewController::requestHistoryData() {
    saveStartIndex_ = static_cast<int64_t>(messageListCount());
    auto list = messageList();
    std::optional<std::string> first = std::string("-1");
    if (list && !list->empty())
        first = list->front()->recordId;
    chatModelManager_->loadMoreChatMsgs(first, loadFromStorageStep_);
}

// Loads only while reloading_ is set. It is called when the table stops moving, so the request
// goes out after the scroll has settled, and doneLoadingTableViewData later clears the flag.
void ZQCIMChatViewController::reloadTableViewDataSource() {
    if (reloading_)
        requestHistoryData();
}

void ZQCIMChatViewController::zqRefreshTableHeaderDidTriggerRefresh(ZQCIMRefreshTableHeaderView&) {
    startTableViewDataSource();
}

bool ZQCIMChatViewController::zqRefreshTableHeaderDataSourceIsLoading(ZQCIMRefreshTableHeaderView&) {
    return reloading_;
}

void ZQCIMChatViewController::didScroll(ui::ScrollView& scrollView) {
    refreshHeaderView_->zqRefreshScrollViewDidScroll(scrollView);
    // The end is in view when what lies below the offset fits the frame: content 1000, offset 600
    // and frame 400 leave 400, which just fits, and the new message label is removed.
    const bool endInView =
        scrollView.contentSize().height - scrollView.contentOffset().y <= scrollView.frame().height();
    if (endInView && messageMetionLabel_ && messageMetionLabel_->superview())
        removeMetionLabel();
}

void ZQCIMChatViewController::didEndDragging(ui::ScrollView& scrollView, bool) {
    refreshHeaderView_->zqRefreshScrollViewDidEndDragging(scrollView);
}

void ZQCIMChatViewController::didEndDecelerating(ui::ScrollView&) {
    reloadTableViewDataSource();
}

// New messages and answers.

void ZQCIMChatViewController::handleIMChatMessageGetNotification(const base::Dictionary& info) {
    // The notification says where the new rows begin; handleAfterChatMessage starts its time label
    // pass from this index, so it has to be set first.
    saveStartIndex_ = info.get("saveStartIndex").int64Value();
    if (messageListCount() > 0)
        handleAfterChatMessage(true, true);
    else
        tableView()->reloadData();
    base::NotificationCenter::defaultCenter().post(kGroupChatUnReadChangedNotification);
    unReadCount_ = 1;
    showEggs(false);
}

// Brings the table up to date after the list has grown. count_ is what was last shown;
// saveStartIndex_ is the first row to work on and must be set by the caller beforehand.
void ZQCIMChatViewController::handleAfterChatMessage(bool force, bool canScrollToBottom) {
    ui::MenuController::shared().setMenuVisible(false, false);
    auto& table = *tableView();
    auto list = messageList();
    const auto n = static_cast<int64_t>(list ? list->size() : 0);
    // The same number of rows means nothing was added. A forced call still reloads, because a
    // message may have changed in place, for instance by getting its server id.
    if (n == count_) {
        if (!force)
            return;
        table.reloadData();
        adoptMessageId(chatModelManager_->lastMsgId());
        return;
    }
    // The index was saved earlier and the list may have shrunk since. An index of 25 with 20
    // messages becomes 20, so the loop below does not run past the end.
    const int64_t start = std::clamp<int64_t>(saveStartIndex_, 0, n);
    for (int64_t row = start; row < n; ++row) {
        const auto index = static_cast<size_t>(row);
        // The time label depends on the message before, so the first new row is compared with the
        // last old one. Row 0 has no predecessor and passes null.
        ZQCIMChatMsgUtility::canDisplayTimeLabel((*list)[index], index > 0 ? (*list)[index - 1] : nullptr);
    }
    if (chatInfo_ && chatInfo_->chatType == ZQCIMChatInfo::kChatGroup &&
        !ZQCIMSettings::sharedInstance()->isActive(chatInfo_->chatObjId.value_or("")))
        hideInputBar();
    // Measured before the reload, so that the test below asks whether the reader was at the end
    // before the new rows came in.
    const double contentHeight = table.contentSize().height;
    const double offsetY = table.contentOffset().y;
    const double tableHeight = table.frame().height();
    if (start < n)
        table.reloadData();
    // Two points of slack: with content 1000 and frame 400, an offset of 598 still counts as the
    // end, while 597 leaves 401 and does not.
    const double distance = contentHeight - offsetY - 2;
    if (canScrollToBottom && (distance <= tableHeight || keyboardActivate())) {
        if (!isScrollToBottomming())
            scrollToBottomAnimated(true);
    } else if (table.contentOffset().y + table.frame().height() < table.contentSize().height) {
        showNewMessageMetionLabel();
    }
    // Updated last, since the comparison at the top needs the old count.
    count_ = n;
    adoptMessageId(chatModelManager_->lastMsgId());
}

// Handles the answer to a send. A failed answer also goes on to adopt the id, save the item and
// redraw its row; it differs in the message shown and in keeping the voice clip.
void ZQCIMChatViewController::handleAckMsg(const base::Dictionary& info) {
    auto error = info.lookup("error").objectAs<ZQCIMChatMsgError>();
    const bool failed = error && error->error;
    if (failed) {
        if (error->error->code() != kChatSilentSendError) {
            const auto& details = error->error->userInfo();
            if (const std::string* text = details ? details->lookup("usermsg").string() : nullptr)
                ZQCProgressHUD::showErrorWithStatus(*text);
        }
    } else {
        unReadCount_ = 1;
        showEggs(true);
    }
    if (const std::string* lastMsgId = info.lookup("lastMsgId").string())
        adoptMessageId(*lastMsgId);
    if (auto item = info.lookup("item").objectAs<ZQCIMMsgItem>()) {
        // The answer's state is the row's last word: the message's own save
        // may still wait behind the store's write of the answer.
        chatModelManager()->saveItem(item, chatInfo_);
        if (auto list = messageList()) {
            for (size_t row = 0; row < list->size(); ++row) {
                // The answer may carry another object for the same message, so the record id is
                // compared too. It must be present, because two absent ids would compare as equal.
                if ((*list)[row] == item || ((*list)[row]->recordId && (*list)[row]->recordId == item->recordId)) {
                    refreshRow((*list)[row], static_cast<long>(row));
                    break;
                }
            }
        }
        // Done on success only: resendFailedItem looks the clip up by this same "uuuid" and gives
        // up if the file is gone.
        if (!failed && item->mediaType == ZQCIMMsgItem::kMediaVoice && item->content) {
            // The clip went up: its local copy is no longer needed.
            auto first = ZQCIMChatMsgUtility::convertContent2Dic(item->content);
            const std::string* name = first ? first->lookup("uuuid").string() : nullptr;
            if (name)
                ZQCVoiceFiles::removeAmrFileByName(*name, getUploadNameSpaceId());
        }
    }
    if (chatFlag(info, "needReload"))
        tableView()->reloadData();
}
