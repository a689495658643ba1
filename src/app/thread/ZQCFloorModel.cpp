/*
 * Fetches the replies inside one floor a page at a time and prepares the answers as rows ready to
 * draw. A first load empties the held list, so handleParsedData keeps the next answer whole and
 * starts both page counters from it; later answers are merged according to the kind of request
 * that brought them. A page step moves its counter before the request goes out, and a failure or a
 * cancel moves it back. Times and the floor number are rewritten in place as display text, so the
 * order of the preparing steps matters.
 */
#include "app/thread/ZQCFloorModel.h"

#include "app/thread/ZQCPBCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/core/MXPExtensionRelativeTime.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/text/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace {

// Replies are laid out this much narrower than the screen (the avatar column
// and the margins of the floor page's rows).
constexpr double kFloorReplyInset = 70;
// Row heights are measured at this size, so the view that draws a reply has to use the same size
// or the text will not fit its row.
constexpr double kFloorReplyFontSize = 14;
constexpr double kFloorReplyPadding = 12;
constexpr double kFloorVoiceHeight = 34;
// A current-page reload that brings fewer replies than this was the last page.
constexpr size_t kFloorFullPage = 10;
// Room for the thread-author icon that the reply view draws after the name.
constexpr const char* kFloorOwnerIconRoom = "         ";
// Takes the place of a missing or empty forbidInfo in handleParsedData, so the page has a text to
// show.
constexpr const char* kFloorDefaultForbidInfo = "本吧目前仅限吧务团队发贴";

bool floorHasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

std::optional<std::string> floorCurrentUserId() {
    return ZQCAccountSettings::sharedSettings()->getUserUID();
}

// The author of a reply: its user record's id, else the id the reply names.
std::string floorReplyAuthorId(const ZQCFloorItem& reply) {
    if (reply.authorInfo && floorHasText(reply.authorInfo->uID))
        return *reply.authorInfo->uID;
    return reply.uIdAuthor.value_or("");
}

// Empty when the answer names no thread author. Callers must rule out empty ids before comparing,
// or two unknown people would pass for the same one.
std::string floorThreadAuthorId(const ZQCFloorListItem& answer) {
    return answer.author ? answer.author->uID.value_or("") : std::string();
}

// A missing number becomes 0, which handleParsedData and mergeReplies read as "no page given".
int32_t floorPageNumber(const std::optional<std::string>& text) {
    return text ? base::integerValue(*text) : 0;
}

std::string floorRelativeTime(const std::optional<std::string>& seconds) {
    return MXPExtension::convertDateIntervalToStringWith(base::Value(seconds.value_or("")));
}

// Entries that are not replies are dropped and a missing list gives an empty one, so the size of
// the result counts real replies.
std::vector<std::shared_ptr<ZQCFloorItem>> floorRepliesOf(const std::shared_ptr<base::Array>& list) {
    std::vector<std::shared_ptr<ZQCFloorItem>> replies;
    if (!list)
        return replies;
    for (const auto& value : *list)
        if (auto reply = value.objectAs<ZQCFloorItem>())
            replies.push_back(std::move(reply));
    return replies;
}

// The reply as the rich text lays it out: the author's name as a mention,
// room for the thread-author icon, ": ", then the reply's own elements.
base::Array floorReplyElements(const ZQCFloorItem& reply, const std::string& authorId, bool byThreadAuthor) {
    // For an author Ann who started the thread, the list is Ann as a mention, the blanks, ": " and
    // then the content. Without a name or an id the mention is left out and the rest stays in
    // order.
    base::Array elements;
    const std::optional<std::string> name = reply.authorInfo ? reply.authorInfo->uNameShow : std::nullopt;
    // A mention needs both: a nameless one draws nothing to tap, an idless
    // one opens nobody.
    if (floorHasText(name) && !authorId.empty())
        elements.add(base::Value(base::Dictionary::create({{"type", "4"}, {"text", *name}, {"uid", authorId}})));
    if (byThreadAuthor)
        elements.add(base::Value(base::Dictionary::create({{"type", "0"}, {"text", kFloorOwnerIconRoom}})));
    elements.add(base::Value(base::Dictionary::create({{"type", "7"}, {"text", ": "}})));
    if (reply.contentArray)
        for (const auto& element : *reply.contentArray)
            elements.add(element);
    return elements;
}

// Pictures count as wanted unless a notice config is present and its status is exactly 1, so
// missing settings show them.
bool floorShowsPictures() {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    return !(notice && notice->noticePicStatus == 1);
}

} // namespace

std::shared_ptr<ZQCFloorModel> ZQCFloorModel::create() {
    return std::shared_ptr<ZQCFloorModel>(new ZQCFloorModel());
}

ZQCFloorModel::ZQCFloorModel() {
    // The class named here is the one handleParsedData casts to; the two have to change together,
    // since an item of another class is ignored there.
    setParseDataClassType(&ZQCFloorListItem::staticClassInfo());
    setAddress(std::string(kPath));
}

// The request in flight goes first, while pendingStep_ still describes it, so that its counter is
// given back properly. Clearing itemlist_ is what marks the next answer as a first one; the page
// counters keep their old values until that answer sets them.
void ZQCFloorModel::startFirstLoad(const std::string& threadId) {
    dropRequestInFlight();
    threadId_ = threadId;
    isLoadingMore_ = false;
    bHasMore_ = true;
    itemlist_.reset();
    pendingStep_ = Step::None;
}

void ZQCFloorModel::loadFloorDataPostId(const std::string& threadId, const std::string& postId, int32_t page) {
    startFirstLoad(threadId);
    postId_ = postId;
    currentPage_ = page;
    sendRequest("pid", postId, page);
}

void ZQCFloorModel::loadFloorDataSubPostId(const std::string& threadId, const std::string& subPostId, int32_t page) {
    startFirstLoad(threadId);
    subPostId_ = subPostId;
    currentPage_ = page;
    sendRequest("spid", subPostId, page);
}

void ZQCFloorModel::loadFloorData(const std::string& threadId, const std::string& subPostId) {
    startFirstLoad(threadId);
    subPostId_ = subPostId;
    isLoadingPrev_ = false;
    sendRequest("spid", subPostId, std::nullopt);
}

// Callers check hasPrev() first: from prevPage_ 1 this would ask for page 0.
void ZQCFloorModel::loadPrevPage() {
    // The base drops a load while one is in flight: the step would be lost.
    if (isLoading())
        return;
    --prevPage_;
    isLoadingPrev_ = true;
    requestType_ = kPrevPage;
    pendingStep_ = Step::Prev;
    sendPagingRequest(prevPage_);
}

void ZQCFloorModel::loadNextPage() {
    if (isLoading())
        return;
    // The counter, flag and step are set before sending, so that the outcome finds them in place.
    // With nextPage_ at 2 this asks for page 3; if that fails, undoStep() returns it to 2 and the
    // next try asks for 3 again.
    ++nextPage_;
    isLoadingMore_ = true;
    requestType_ = kNextPage;
    pendingStep_ = Step::Next;
    sendPagingRequest(nextPage_);
}

void ZQCFloorModel::reloadCurrentPage() {
    if (isLoading())
        return;
    // No counter moves here, so there is no step to give back on failure. currentPage_ follows the
    // latest answer, so after a page step this asks for the page that step brought.
    requestType_ = kCurrentPage;
    pendingStep_ = Step::None;
    sendPagingRequest(currentPage_);
}

void ZQCFloorModel::sendPagingRequest(int32_t page) {
    // The floor's post id wins over a reply's id, so once setPostId() has filled it, paging goes
    // by "pid" even when the first load went by "spid".
    if (floorHasText(postId_))
        sendRequest("pid", *postId_, page);
    else if (floorHasText(subPostId_))
        sendRequest("spid", *subPostId_, page);
    else
        send(); // the previous parameters again
}

// Builds a fresh parameter set for each request, so no id key or page number is carried over from
// the one before. Without a page, "pn" is left out altogether rather than sent as 0.
void ZQCFloorModel::sendRequest(const char* idKey, const std::string& id, std::optional<int32_t> page) {
    auto params = base::Dictionary::create();
    params->set("kz", threadId_.value_or(""));
    params->set(idKey, id);
    if (page)
        params->set("pn", base::format("%d", *page));
    const ui::Size screen = Resolutions::resolutionIphoneOnly();
    params->set("scr_w", base::format("%d", static_cast<int>(screen.width)));
    params->set("scr_h", base::format("%d", static_cast<int>(screen.height)));
    setParams(std::move(params));
    send();
}

void ZQCFloorModel::send() {
    setAddress(std::string(kPath));
    setRequestCMD(kCommand);
    loadWithLongConnection(kLongThenHttp);
}

// All three tests must hold. With 25 replies on 3 pages, nextPage_ at 2 and 20 held, there is
// more; once nextPage_ reaches 3 there is not. The max() matters because a negative total cast to
// size_t would become huge and promise replies without end.
bool ZQCFloorModel::hasMore() const {
    const size_t held = itemlist_ && itemlist_->subpostArray ? itemlist_->subpostArray->count() : 0;
    return bHasMore_ && nextPage_ != totalPage_ && held < static_cast<size_t>(std::max(totalCount_, 0));
}

// The author's id is known to be non-empty by the comparison, so a signed-out user, who has no id,
// never matches.
bool ZQCFloorModel::isFloorAuther() const {
    if (!itemlist_ || !itemlist_->author || !floorHasText(itemlist_->author->uID))
        return false;
    return itemlist_->author->uID == floorCurrentUserId();
}

void ZQCFloorModel::onNetError() {
    undoStep();
}

void ZQCFloorModel::cancel() {
    // Runs whether or not a page step is pending: without one it just lowers the loading flags.
    undoStep();
    ZQCBaseModel::cancel();
}

void ZQCFloorModel::dropRequestInFlight() {
    if (!isLoading())
        return;
    // The page keeps hearing this model: only the older request goes, and
    // its answer can never be merged into the new list.
    auto block = completionBlock();
    cancel();
    setCompletionBlock(std::move(block));
}

void ZQCFloorModel::undoStep() {
    if (pendingStep_ == Step::Prev)
        ++prevPage_;
    else if (pendingStep_ == Step::Next)
        --nextPage_;
    // Cleared so that a cancel after a failure cannot give the same step back twice.
    pendingStep_ = Step::None;
    isLoadingPrev_ = false;
    isLoadingMore_ = false;
}

void ZQCFloorModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto answer = std::dynamic_pointer_cast<ZQCFloorListItem>(item);
    if (!answer)
        return;
    // These come from every floor answer, merged ones included, so the totals that hasMore() reads
    // stay current. An answer without a page number counts as page 1.
    pageSize_ = floorPageNumber(answer->page_size);
    currentPage_ = floorPageNumber(answer->current_page);
    if (currentPage_ == 0)
        currentPage_ = 1;
    totalCount_ = floorPageNumber(answer->total_count);
    totalPage_ = floorPageNumber(answer->total_page);

    // Both steps read the raw answer. prepareFloor has to run before layOutFirstFloor, which
    // replaces the floor's raw time and number with display text.
    prepareReplies(*answer);
    prepareFloor(*answer);
    if (!floorHasText(answer->forbidInfo))
        answer->forbidInfo = kFloorDefaultForbidInfo;

    if (!itemlist_) {
        itemlist_ = answer;
        layOutFirstFloor(*answer);
        // Both ends start at the page that came: after an answer for page 4, the next step asks
        // for 5 and the previous one for 3.
        prevPage_ = nextPage_ = currentPage_;
    } else {
        mergeReplies(*answer);
    }
    // The moved counter now stands for a page that is held, so a later cancel must not take it
    // back.
    pendingStep_ = Step::None;
    isLoadingMore_ = false;
    isLoadingPrev_ = false;
}

void ZQCFloorModel::prepareReplies(const ZQCFloorListItem& answer) const {
    // A screen 320 wide leaves 250 for the text.
    const double width = static_cast<double>(getZQCScreenWidth()) - kFloorReplyInset;
    const std::string threadAuthor = floorThreadAuthorId(answer);
    const auto me = floorCurrentUserId();
    auto& parser = *ZQRichTextDataParser::sharedZQRichTextDataParser();
    for (const auto& reply : floorRepliesOf(answer.subpostArray)) {
        // The raw seconds are overwritten by the text made from them, so a reply must pass through
        // here once only.
        reply->iReplayTime = floorRelativeTime(reply->iReplayTime);
        const std::string authorId = floorReplyAuthorId(*reply);
        reply->isFloorOwner = !authorId.empty() && authorId == threadAuthor;
        reply->iRichTextVO =
            parser.richTextVOWithArray(floorReplyElements(*reply, authorId, reply->isFloorOwner), width,
                                       std::numeric_limits<double>::max(), kFloorVoiceHeight, false);
        // The height is taken from the layout just built, so that has to exist first. A text 40
        // high gives a row of 52.
        reply->cellHeight = parser.richTextHightWithVO(*reply->iRichTextVO, ui::Font::systemFont(kFloorReplyFontSize)) +
                            kFloorReplyPadding;
        reply->isCurrentUserAuthor = floorHasText(me) && authorId == *me;
    }
}

void ZQCFloorModel::prepareFloor(ZQCFloorListItem& answer) const {
    auto& floor = answer.pbItem;
    if (!floor)
        return;
    // A missing or "0" author id is filled from the user record before isFloorOwner is worked out
    // below, which would otherwise miss the thread's author.
    if ((!floor->uIdAuthor || *floor->uIdAuthor == "0") && floor->authorInfo)
        floor->uIdAuthor = floor->authorInfo->uID;
    const std::string threadAuthor = floorThreadAuthorId(answer);
    const auto me = floorCurrentUserId();
    floor->currentUsrIsFloorOwner = floorHasText(me) && threadAuthor == *me;
    floor->isDisPlayFloor = false;
    floor->isFloorOwner = !threadAuthor.empty() && floor->uIdAuthor == threadAuthor;

    auto top = std::make_shared<ZQCPBTopViewItem>();
    if (const auto& author = floor->authorInfo) {
        top->profile = author->uPortrait;
        top->zshowIcon = author->zshowIcon;
        top->nameShow = author->uNameShow;
        top->iUserLevel = author->uLevel;
        top->isManager = author->isManager;
        top->managerType = author->managerType;
        top->iUserGender = author->gender;
        top->userMedals = author->userIconInfoArray;
    }
    // Converts the raw time on its own, and the floor number below is copied without its suffix,
    // because layOutFirstFloor has not yet changed either field.
    top->time = floorRelativeTime(floor->iTime);
    top->forumOwnerType = floor->forumOwnerType;
    top->currentUsrIsFloorOwner = floor->currentUsrIsFloorOwner;
    top->isFloorOwner = floor->isFloorOwner;
    top->isCurrentUserAuthor = floor->isCurrentUserAuthor;
    top->iFloorNum = floor->iFloorNum;
    floor->topViewItem = std::move(top);
}

void ZQCFloorModel::layOutFirstFloor(ZQCFloorListItem& answer) const {
    auto& floor = answer.pbItem;
    if (!floor)
        return;
    floor->iTime = floorRelativeTime(floor->iTime);
    floor->iFloorNum = base::format("%@楼", floor->iFloorNum.value_or(""));
    double width = static_cast<double>(getZQCScreenWidth()) - kFloorReplyInset;
    if (floor->isHavingBubbleImg()) {
        // The bubble's side insets come off the text width and the rest is rounded down: 250 less
        // 10 and 12.5 gives 227.
        const ui::EdgeInsets insets = floor->getBubbleImg();
        width = std::floor(width - insets.left - insets.right);
    }
    auto& parser = *ZQRichTextDataParser::sharedZQRichTextDataParser();
    floor->iRichTextVO =
        parser.richTextVOWithArray(floor->contentArray ? *floor->contentArray : base::Array(), width,
                                   std::numeric_limits<double>::max(), kFloorVoiceHeight, floorShowsPictures());
    parser.richTextHightWithVO(*floor->iRichTextVO, ui::Font::systemFont(ZQCPBCell::contentFontSize()));
    // The laid-out text replaces the raw elements from here on; laying this floor out a second
    // time would find nothing.
    floor->contentArray.reset();
}

void ZQCFloorModel::mergeReplies(const ZQCFloorListItem& answer) {
    const auto incoming = floorRepliesOf(answer.subpostArray);
    // An empty answer keeps hasMore() false, whatever the totals say, until a new first load or a
    // reload that brings a full page.
    if (incoming.empty())
        bHasMore_ = false;
    if (!itemlist_->subpostArray)
        itemlist_->subpostArray = base::Array::create();
    auto& held = *itemlist_->subpostArray;
    switch (requestType_) {
    case kNextPage:
        for (const auto& reply : incoming)
            held.add(base::Value(reply));
        break;
    case kPrevPage:
        // The growing index keeps the page's own order: a and b put before c give a, b, c, while
        // inserting at 0 each time would give b, a, c.
        for (size_t i = 0; i < incoming.size(); ++i)
            held.insert(i, base::Value(incoming[i]));
        break;
    default: {
        bHasMore_ = incoming.size() >= kFloorFullPage;
        // handleParsedData has just set currentPage_ from this same answer, so this stops answers
        // without a page number, for which currentPage_ became 1.
        const int32_t answerPage = floorPageNumber(answer.current_page);
        if (answerPage == 0 || currentPage_ != answerPage)
            break;
        std::unordered_set<std::string> heldIds;
        for (const auto& reply : floorRepliesOf(itemlist_->subpostArray))
            heldIds.insert(reply->iFloorId.value_or(""));
        // Skips the leading replies that are already held and adds the rest. With 11 to 14 held
        // and 11 to 16 arriving, first stops at 4 and 15 and 16 are added. After the first new
        // reply no further ids are checked, so this relies on new replies coming last.
        size_t first = 0;
        while (first < incoming.size() && heldIds.count(incoming[first]->iFloorId.value_or("")))
            ++first;
        for (size_t i = first; i < incoming.size(); ++i)
            held.add(base::Value(incoming[i]));
        break;
    }
    }
}
