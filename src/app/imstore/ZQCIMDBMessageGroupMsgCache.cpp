/*
 * Collects message and list rows per conversation, writes them as background batches and then
 * finishes the answer's handler info. Rows come in through addData() and updateLastIdInUserList();
 * saveAllCacheToDB() orders and cuts them, and saveAllToDB() issues the requests.
 * keepGroupMsgForNotify() has to come before the save, since the last request takes the info
 * along. The store gets only a weak delegate, so the cache must stay alive until the last batch
 * answers.
 */
#include "app/imstore/ZQCIMDBMessageGroupMsgCache.h"

#include "app/imstore/ZQCIMDBMessageBaseHandler.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/Hardware.h"

#include <algorithm>

namespace {

using Conversations = ZQCIMDBMessageGroupMsgCache::Conversations;
using Items = ZQCIMDBMessageGroupMsgCache::Items;

Items& cachedRowsOf(Conversations& conversations, const std::string& chatObjId) {
    // A linear search over a vector keeps the conversations in the order they first came. The
    // returned reference holds only until another conversation is added to the same list.
    auto found = std::find_if(conversations.begin(), conversations.end(),
                              [&](const auto& entry) { return entry.first == chatObjId; });
    if (found != conversations.end())
        return found->second;
    return conversations.emplace_back(chatObjId, Items{}).second;
}

} // namespace

std::shared_ptr<ZQCIMDBMessageGroupMsgCache> ZQCIMDBMessageGroupMsgCache::create() {
    return std::shared_ptr<ZQCIMDBMessageGroupMsgCache>(new ZQCIMDBMessageGroupMsgCache);
}

void ZQCIMDBMessageGroupMsgCache::addData(uint64_t cacheType, const std::string& chatObjId, uint64_t tableType,
                                          uint64_t operationType, const std::shared_ptr<base::Dictionary>& param,
                                          const std::shared_ptr<ZQCIMMsgItem>& item) {
    // The values are unsigned, so upper bounds suffice. The first one also guards the array index
    // below: the caches have three slots, and a cacheType of 3 would read past them.
    if (cacheType > Item::Forum || tableType > Item::MessageTable || operationType > Item::Delete || chatObjId.empty())
        return;
    if (tableType == Item::MessageTable && !MXPExtension::stringAtPath(param, "recordId"))
        return;
    auto row = std::make_shared<Item>();
    row->cacheType = cacheType;
    row->tableType = tableType;
    row->operType = operationType;
    row->chatObjId = chatObjId;
    row->param = param;
    row->msgItem = item;
    auto& caches = tableType == Item::MessageTable ? msgCaches_ : msgListCaches_;
    cachedRowsOf(caches[cacheType], chatObjId).push_back(std::move(row));
}

void ZQCIMDBMessageGroupMsgCache::updateLastIdInUserList(const std::shared_ptr<base::Dictionary>& lastIds) {
    if (!lastIds)
        return;
    for (const auto& [userId, value] : *lastIds) {
        const auto* position = value.string();
        if (!position || position->empty() || userId.empty())
            continue;
        // Call this after the answer's list rows were added. Otherwise the position becomes an
        // Update row of its own that stands ahead of the peer's list row.
        auto& rows = cachedRowsOf(msgListCaches_[Item::User], userId);
        if (!rows.empty()) {
            auto& last = rows.back();
            // The dictionary is shared with whoever passed it to addData(), so the position is set
            // on a copy.
            auto param = last->param ? last->param->copy() : base::Dictionary::create();
            param->set("read_last_id_in", *position);
            last->param = param;
            continue;
        }
        auto row = std::make_shared<Item>();
        row->cacheType = Item::User;
        row->tableType = Item::ListTable;
        row->operType = Item::Update;
        row->chatObjId = userId;
        row->param = base::Dictionary::create({{"read_last_id_in", *position}});
        rows.push_back(std::move(row));
    }
}

void ZQCIMDBMessageGroupMsgCache::addItem(const std::shared_ptr<Item>& item, std::vector<Items>& batches,
                                          bool dynamicExtend) {
    if (!item)
        return;
    // With dynamicExtend a full last batch makes the row start a new one; without it the row joins
    // the last batch whatever its size.
    if (!batches.empty() && (!dynamicExtend || batches.back().size() < getMsgStepInBatch())) {
        batches.back().push_back(item);
        return;
    }
    batches.push_back(Items{item});
}

void ZQCIMDBMessageGroupMsgCache::saveAllCacheToDB() {
    // Starting with one empty batch lets saveAllToDB() recognise an answer without rows by its
    // empty front batch.
    std::vector<Items> batches(1);
    for (uint64_t kind : {Item::User, Item::Forum, Item::Group}) {
        auto& lists = msgListCaches_[kind];
        for (const auto& [chatObjId, messages] : msgCaches_[kind]) {
            for (const auto& item : messages)
                addItem(item, batches, true);
            auto list = std::find_if(lists.begin(), lists.end(),
                                     [&id = chatObjId](const auto& entry) { return entry.first == id; });
            if (list == lists.end())
                continue;
            // With a step of 20, a conversation of 25 messages fills one batch with 20 and puts 5
            // in the next, where its list row becomes the sixth. After exactly 20 messages the
            // list row makes 21, and the next conversation's first row opens a new batch.
            for (const auto& item : list->second)
                addItem(item, batches, false);
            // Taken out so that the loop below, which adds the list rows of conversations without
            // messages, does not write it a second time.
            lists.erase(list);
        }
        for (const auto& [chatObjId, rows] : lists) {
            for (const auto& item : rows)
                addItem(item, batches, true);
        }
    }
    saveAllToDB(batches);
}

void ZQCIMDBMessageGroupMsgCache::saveAllToDB(std::vector<Items>& batches) {
    auto* store = ZQCIMDBMessageHandlerFactory::store().get();
    // With nothing to write or no store, no answer will come, so the info is finished right away.
    if (batches.empty() || batches.front().empty() || !store) {
        notifyNewGroupMsg(msgHandlerInfo_);
        clearKeepGroupMsg();
        return;
    }
    for (size_t index = 0; index < batches.size(); ++index) {
        const auto& items = batches[index];
        if (index + 1 < batches.size()) {
            // Earlier batches carry no delegate and no user info; their answers are not looked at.
            store->saveMsgInBackGround(items, {}, nullptr);
            continue;
        }
        auto userInfo = base::Dictionary::create({
            {ZQCIMDBMessageBaseHandler::kMethodKey, kSaveMsgInBackGround},
            {ZQCIMDBMessageBaseHandler::kParamKey, true},
        });
        userInfo->set(ZQCIMDBMessageBaseHandler::kHandlerInfoKey, msgHandlerInfo_);
        ZQCIMDBMessageBaseHandler::waitForStore(msgHandlerInfo_);
        store->saveMsgInBackGround(items, std::weak_ptr<ZQCIMServiceDelegate>(base::sharedFrom(*this)), userInfo);
    }
    // The last request's user info holds the info from here on, so the cache can let go of it.
    clearKeepGroupMsg();
}

void ZQCIMDBMessageGroupMsgCache::clear() {
    // Only the rows are dropped; a kept handler info stays until clearKeepGroupMsg().
    for (auto& kind : msgCaches_)
        kind.clear();
    for (auto& kind : msgListCaches_)
        kind.clear();
}

void ZQCIMDBMessageGroupMsgCache::notifyNewGroupMsg(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) {
    ZQCIMDBMessageBaseHandler::notifyHandleMessageFinished(info);
}

void ZQCIMDBMessageGroupMsgCache::handleIMDBResult(const base::Value& /*result*/,
                                                   const std::shared_ptr<base::Dictionary>& userInfo) {
    // The result is not examined: a failed last batch finishes the info too, since the answer
    // would otherwise be held back until a database reset.
    if (MXPExtension::stringAtPath(userInfo, ZQCIMDBMessageBaseHandler::kMethodKey) == kSaveMsgInBackGround &&
        MXPExtension::boolAtPath(userInfo, ZQCIMDBMessageBaseHandler::kParamKey))
        notifyNewGroupMsg(
            userInfo->lookup(ZQCIMDBMessageBaseHandler::kHandlerInfoKey).objectAs<ZQCIMDBMsgHandlerInfo>());
}

size_t ZQCIMDBMessageGroupMsgCache::getMsgStepInBatch() {
    // Worked out once per process. Platform types 1 to 4 take 50 without asking for the
    // performance class; for the others it decides between 50, 30 and 20.
    static const size_t step = [] {
        const uint32_t platform = Hardware::zqcPlatformType();
        if (platform >= 1 && platform <= 4)
            return size_t{50};
        switch (Hardware::performace()) {
        case Hardware::kPerformanceMedium:
            return size_t{30};
        case Hardware::kPerformanceLow:
            return size_t{20};
        default:
            return size_t{50};
        }
    }();
    return step;
}
