/*
 * Joins the good area's page to a ZQCFrsModel in both directions. Requests go down to the model,
 * directly or through ZQCFrsManagerHelpers and ZQCFrsPageActions, which work on that same model;
 * the model's callbacks come back up through the adapter to the page's delegate. A manager answer
 * is checked first, then applied to the thread found by its id, then confirmed with a toast.
 */
#include "app/forum/ZQCFrsGoodAreaModelAdapter.h"

#include "app/forum/ZQCFrsManagerHelpers.h"
#include "app/forum/ZQCFrsPageActions.h"

#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/services/ZQCForumManagerSettings.h"

#include "platform/base/Notification.h"

// The model takes a pointer to the adapter as its delegate, so the wiring waits until a shared_ptr
// owns the adapter and cannot move into the constructor.
std::shared_ptr<ZQCFrsGoodAreaModelAdapter> ZQCFrsGoodAreaModelAdapter::create() {
    auto adapter = std::shared_ptr<ZQCFrsGoodAreaModelAdapter>(new ZQCFrsGoodAreaModelAdapter());
    adapter->model_ = ZQCFrsModel::create();
    adapter->model_->setDelegate(std::static_pointer_cast<FrsDataModelDelegate>(adapter));
    return adapter;
}

void ZQCFrsGoodAreaModelAdapter::install() {
    ZQCFrsGoodAreaModel::setMaker([]() -> std::shared_ptr<ZQCFrsGoodAreaModel> { return create(); });
}

void ZQCFrsGoodAreaModelAdapter::getGoodWithCid(const std::optional<std::string>& cid,
                                                const std::optional<std::string>& name) {
    model_->getGoodWithCid(cid, name);
}

std::pair<std::shared_ptr<ZQCFrsDataItem>, int64_t>
ZQCFrsGoodAreaModelAdapter::threadWithId(const std::string& id) const {
    return ZQCFrsManagerHelpers::threadWithId(*model_, id);
}

std::vector<std::string> ZQCFrsGoodAreaModelAdapter::managerSheetTitles(const ZQCFrsDataItem& thread) const {
    return ZQCFrsManagerHelpers::managerSheetTitles(*model_, thread);
}

long ZQCFrsGoodAreaModelAdapter::sheetAction(const ZQCFrsDataItem& thread, long buttonIndex) const {
    return ZQCFrsManagerHelpers::sheetAction(thread, buttonIndex);
}

// Before an answer has come, or when it has no forum record, the helper gets null and returns an
// empty array, so callers never receive null.
std::shared_ptr<base::Array> ZQCFrsGoodAreaModelAdapter::goodClassCopies() const {
    const auto answer = model_->frsData();
    return ZQCFrsManagerHelpers::goodClassCopies(answer && answer->barInfo ? answer->barInfo->good_classify
                                                                             : nullptr);
}

// Gives nothing for a failed command, whose error toast the helper has already queued. Otherwise
// the outcome holds true for pinning and unpinning, and false for the other kinds.
std::optional<ZQCFrsGoodAreaModel::ManagerOutcome>
ZQCFrsGoodAreaModelAdapter::applyManagerAnswer(const base::Notification& answer, const std::string& threadId) {
    if (!ZQCFrsManagerHelpers::managerAnswerSucceeded(answer))
        return std::nullopt;
    const std::string& kind = answer.name();
    // Pinning must be caught before the shared helper, which would call the model's refresh() for
    // it. Here only the thread's own mark changes; a thread that has left the list is skipped, yet
    // the success toast still shows.
    if (kind == ZQCForumManagerSettings::kCommitTop || kind == ZQCForumManagerSettings::kUnCommitTop) {
        const bool set = kind == ZQCForumManagerSettings::kCommitTop;
        // The good area asks its class again rather than the forum's page.
        if (auto thread = threadWithId(threadId).first)
            thread->tIsTop = base::Number(set ? 1 : 0);
        ZQCFrsManagerHelpers::showManagerSuccess(set ? "置顶" : "取消置顶");
        return ManagerOutcome{true};
    }
    // Only kinds other than pinning get here, so the helper rebuilds the model's rows. With false
    // for namesBans, a ban is confirmed as "操作成功".
    const auto outcome = ZQCFrsManagerHelpers::applyManagerAnswer(*model_, threadId, kind, false);
    ZQCFrsManagerHelpers::showManagerSuccess(outcome.verb);
    return ManagerOutcome{false};
}

// The actions object lives for this one call; it is given the adapter's model, so it works on the
// same data as the list.
bool ZQCFrsGoodAreaModelAdapter::openThread(ZQCBaseViewController& page, const ZQCFrsDataItem& thread) {
    return ZQCFrsPageActions(page, model_).frsCellClick(thread);
}

bool ZQCFrsGoodAreaModelAdapter::openPromotion(ZQCBaseViewController& page,
                                               const std::shared_ptr<ZQCPromotionItem>& promotion, int32_t adLogType) {
    return ZQCFrsPageActions(page, model_).openPromotionUrl(promotion, adLogType);
}

void ZQCFrsGoodAreaModelAdapter::loadImagesAfterScrolling(ui::TableView& list,
                                                          std::shared_ptr<ZQCImagePrefetch>& prefetch) {
    ZQCFrsPageActions::loadImagesAfterScrolling(list, *model_, 0, prefetch);
}

void ZQCFrsGoodAreaModelAdapter::baManagerDataCome(const base::Notification& event) {
    if (auto delegate = delegate_.lock())
        delegate->baManagerDataCome(event);
}

// An update that arrives after the page has gone is dropped.
void ZQCFrsGoodAreaModelAdapter::frsDataHasUpdated() {
    if (auto delegate = delegate_.lock())
        delegate->frsDataHasUpdated();
}
