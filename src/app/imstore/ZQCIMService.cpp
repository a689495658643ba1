/*
 * Sends task configs to the IM database manager and relays their results to delegates. run() and
 * runBatch() make sure the observer is registered before they hand a task over. When the finish
 * notification arrives, taskDidFinished() applies the task's block and calls the delegate. Calls
 * that queue nothing are answered through refuse().
 */
#include "app/imstore/ZQCIMService.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/database/ZQCDBTask.h"
#include "app/imstore/ZQCIMDBManager.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/NotificationCenter.h"

ZQCIMService::ZQCIMService() = default;

std::shared_ptr<ZQCIMService> ZQCIMService::makeSharedInstance() {
    std::shared_ptr<ZQCIMService> service(new ZQCIMService());
    // Needs the shared_ptr made above, as observe() takes a weak reference to this object. It
    // precedes the lookups so that their results are heard.
    service->observe();
    service->lookUpAggregateGroupIds();
    return service;
}

void ZQCIMService::lookUpAggregateGroupIds() {
    getPrivateUserMsgGroupId({}, nullptr);
    getForumMsgGroupId({}, nullptr);
}

// Called again for each task or batch, so the flag keeps a second observer from relaying the same
// result twice.
void ZQCIMService::observe() {
    if (observing_)
        return;
    observing_ = true;
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), kZQCDBTaskDidFinisheNotification, nullptr, [this](const base::Notification& note) {
            if (auto context = note.objectAs<ZQCDBTaskResultContext>())
                taskDidFinished(*context);
        });
}

void ZQCIMService::taskDidFinished(const ZQCDBTaskResultContext& context) {
    // Stays null when the task failed, and the block still receives it, so a block must cope with
    // null input. The block runs even when no delegate is left.
    base::Value result;
    if (context.taskResult && !context.taskResult->hasError)
        result = context.taskResult->dbResult;
    if (context.handleBlock)
        result = context.handleBlock(result);
    // Every task of the IM scheduler is queued here, with a delegate of the
    // store's kind.
    auto target = std::static_pointer_cast<ZQCIMServiceDelegate>(context.delegate.lock());
    if (target)
        target->handleIMDBResult(result, context.userInfo);
}

void ZQCIMService::notifyDelegate(const Delegate& delegate, const base::Value& result, const UserInfo& userInfo) {
    if (auto target = delegate.lock())
        target->handleIMDBResult(result, userInfo);
}

void ZQCIMService::refuse(const Delegate& delegate, const UserInfo& userInfo, const char* warning, base::Value result) {
    if (warning)
        MXP_WARNING(-1, warning);
    notifyDelegate(delegate, result, userInfo);
}

void ZQCIMService::run(std::shared_ptr<ZQCDBTaskConfig> config, uint64_t priority, Delegate delegate, UserInfo userInfo,
                       Transform transform) {
    observe();
    // The pointer is erased from a Delegate, not from the caller's own class; the cast back in
    // taskDidFinished() relies on exactly that type.
    ZQCIMDBManager::sharedInstance()->executeTask(std::move(config), priority, std::weak_ptr<void>(delegate),
                                                  std::move(userInfo), std::move(transform));
}

void ZQCIMService::runBatch(std::vector<std::shared_ptr<ZQCDBTaskConfig>> configs, bool merge, uint64_t priority,
                            Delegate delegate, UserInfo userInfo, Transform transform) {
    // {a, null, b} goes out as {a, b}, and a list of nulls alone counts as empty.
    std::erase(configs, nullptr);
    if (configs.empty()) {
        // An empty batch would never answer.
        refuse(delegate, userInfo, nullptr, transform ? transform(base::Value()) : base::Value());
        return;
    }
    observe();
    ZQCIMDBManager::sharedInstance()->batchExecute(std::move(configs), std::weak_ptr<void>(delegate), priority,
                                                   std::move(userInfo), merge, std::move(transform));
}

void ZQCIMService::accountChanged() {
    ZQCIMDBManager::sharedInstance()->resetDB();
    // Follows the reset so that the id cache is refilled for the new account.
    lookUpAggregateGroupIds();
}

void ZQCIMService::deleteDbForUid(const Id& uid) {
    ZQCIMDBManager::sharedInstance()->deleteDBForUID(uid);
}

void ZQCIMService::resetForTesting() {
    // observing_ stays set, because the observer registered earlier still serves the new manager's
    // lookups.
    dbHandlerManager_ = std::make_unique<ZQCIMServiceDBHandlerManager>();
    lookUpAggregateGroupIds();
}
