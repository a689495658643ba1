#include "mxp/message/MXPMessageManager.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/RunLoop.h"

#include <algorithm>
#include <utility>

namespace {

// Inserts after the last entry whose priority is at most the newcomer's, so
// the list stays in ascending order and equal priorities keep their order of
// arrival.
template <class Slots, class PriorityOf>
void insertByPriority(Slots& list, typename Slots::value_type slot, int64_t priority, PriorityOf priorityOf) {
    size_t at = list.size();
    while (at > 0 && priorityOf(*list[at - 1]) > priority)
        --at;
    list.insert(list.begin() + static_cast<ptrdiff_t>(at), std::move(slot));
}

// Takes the matching entries out of the list and marks them for walks under
// way.
template <class Slots, class Match> void removeWhere(Slots& list, Match match) {
    std::erase_if(list, [&](const auto& slot) {
        if (!match(*slot))
            return false;
        slot->removed = true;
        return true;
    });
}

template <class Rule, class Message> bool applies(const Rule& rule, const Message& request) {
    return rule.cmd == 0 || rule.cmd == request.cmd;
}

} // namespace

int64_t MXPMessageManager::genUniqueTag() {
    return ++sharedInstance()->currentTag_;
}

bool MXPMessageManager::registerTaskConfig(const std::shared_ptr<MXPMessageTaskConfig>& config) {
    if (!config)
        return false;
    if (!base::RunLoop::isMainThread()) {
        MXP_WARNING(-1, "task for %lld not registered: not on the main thread", config->cmd);
        return false;
    }
    taskConfigList_[config->cmd] = config;
    return true;
}

void MXPMessageManager::registerAll(std::span<const Registration> registrations) {
    for (Registration registration : registrations)
        registration(*this);
}

void MXPMessageManager::unregisterTaskConfig(const std::shared_ptr<MXPMessageTaskConfig>& config) {
    if (config)
        unregisterTaskConfigByCmd(config->cmd);
}

void MXPMessageManager::unregisterTaskConfigByCmd(int64_t cmd) {
    taskConfigList_.erase(cmd);
}

std::shared_ptr<MXPMessageTaskConfig> MXPMessageManager::getTaskByCmd(int64_t cmd) const {
    auto found = taskConfigList_.find(cmd);
    return found == taskConfigList_.end() ? nullptr : found->second;
}

std::shared_ptr<MXPCustomMessageClient>
MXPMessageManager::prepareClient(const std::shared_ptr<MXPRequestMessage>& message) {
    if (!message || !message->isKindOf<MXPCustomRequestMessage>())
        return nullptr;
    auto task = getTaskByCmd(message->cmd);
    if (!task) {
        MXP_WARNING(-1, "没有注册taskConfig");
        return nullptr;
    }
    RequestRuleSlots rules = customRequestRuleList_;
    for (const auto& slot : rules) {
        if (slot->removed || !applies(*slot->item, *message))
            continue;
        // A copy, so that a rule may replace its own block while it runs.
        if (auto process = slot->item->onProcess)
            process(message);
    }
    return std::make_shared<MXPCustomMessageClient>(message, std::move(task));
}

void MXPMessageManager::sendRequestMessage(const std::shared_ptr<MXPRequestMessage>& message) {
    if (auto client = prepareClient(message))
        client->run();
}

std::shared_ptr<MXPResponsedMessage> MXPMessageManager::runTask(const std::shared_ptr<MXPRequestMessage>& message) {
    auto client = prepareClient(message);
    return client ? client->runTask() : nullptr;
}

void MXPMessageManager::dispatchResponsedMessage(const std::shared_ptr<MXPResponsedMessage>& response) {
    if (!response || !response->isKindOf<MXPCustomResponsedMessage>())
        return;
    auto request = response->originalMessage;
    if (!request || !request->isKindOf<MXPCustomRequestMessage>())
        return;

    ResponseRuleSlots rules = customResponseRuleList_;
    for (const auto& slot : rules) {
        if (slot->removed || !applies(*slot->item, *request))
            continue;
        if (auto process = slot->item->onProcess)
            process(response);
    }

    ListenerSlots listeners = listenersOf(request->cmd);
    for (const auto& slot : listeners) {
        if (slot->removed)
            continue;
        // A copy, so that a listener may replace its own block while it runs.
        if (auto callback = slot->item->onCallback)
            callback(response);
    }
}

void MXPMessageManager::addRule(const std::shared_ptr<MXPMessageRule>& rule) {
    if (auto requestRule = std::dynamic_pointer_cast<MXPCustomMessageRequestRule>(rule)) {
        int64_t priority = requestRule->priority;
        insertByPriority(customRequestRuleList_,
                         std::make_shared<Slot<std::shared_ptr<MXPMessageRequestRule>>>(std::move(requestRule)),
                         priority, [](const auto& slot) { return slot.item->priority; });
    } else if (auto responseRule = std::dynamic_pointer_cast<MXPCustomMessageResponseRule>(rule)) {
        int64_t priority = responseRule->priority;
        insertByPriority(customResponseRuleList_,
                         std::make_shared<Slot<std::shared_ptr<MXPMessageResponseRule>>>(std::move(responseRule)),
                         priority, [](const auto& slot) { return slot.item->priority; });
    }
}

void MXPMessageManager::removeRule(const std::shared_ptr<MXPMessageRule>& rule) {
    if (std::dynamic_pointer_cast<MXPCustomMessageRequestRule>(rule))
        removeWhere(customRequestRuleList_, [&](const auto& slot) { return slot.item == rule; });
    else if (std::dynamic_pointer_cast<MXPCustomMessageResponseRule>(rule))
        removeWhere(customResponseRuleList_, [&](const auto& slot) { return slot.item == rule; });
}

MXPMessageManager::ListenerSlots& MXPMessageManager::listenersOf(int64_t cmd) {
    return listenerList_[cmd];
}

bool MXPMessageManager::addListener(const std::shared_ptr<MXPMessageListener>& listener) {
    if (!listener)
        return false;
    if (!base::RunLoop::isMainThread()) {
        MXP_WARNING(-1, "listener for %lld not added: not on the main thread", listener->cmd);
        return false;
    }
    insertByPriority(listenersOf(listener->cmd), std::make_shared<Slot<std::shared_ptr<MXPMessageListener>>>(listener),
                     listener->priority, [](const auto& slot) { return slot.item->priority; });
    return true;
}

void MXPMessageManager::removeListener(const std::shared_ptr<MXPMessageListener>& listener) {
    if (!listener)
        return;
    removeWhere(listenersOf(listener->cmd), [&](const auto& slot) { return slot.item == listener; });
}

void MXPMessageManager::removeListenerByTag(int64_t tag) {
    for (auto& [cmd, list] : listenerList_) {
        removeWhere(list, [&](const auto& slot) { return slot.item->tag == tag; });
    }
}

std::vector<std::shared_ptr<MXPMessageListener>> MXPMessageManager::getListenersByCmd(int64_t cmd) {
    std::vector<std::shared_ptr<MXPMessageListener>> live;
    for (const auto& slot : listenersOf(cmd))
        live.push_back(slot->item);
    return live;
}

std::map<int64_t, std::vector<std::shared_ptr<MXPMessageListener>>> MXPMessageManager::listenerList() const {
    std::map<int64_t, std::vector<std::shared_ptr<MXPMessageListener>>> lists;
    for (const auto& [cmd, slots] : listenerList_) {
        auto& live = lists[cmd];
        for (const auto& slot : slots)
            live.push_back(slot->item);
    }
    return lists;
}

void MXPMessageManager::cancelRequestMessage(const std::shared_ptr<MXPRequestMessage>&) {
}

void MXPMessageManager::cancelRequestMessagesByCmd(int64_t) {
}

void MXPMessageManager::cancelRequestMessagesByTag(int64_t) {
}

void MXPMessageManager::cancelClient(const std::shared_ptr<MXPMessageClient>& client) {
    if (!client || !client->taskConfig)
        return;
    client->taskConfig->isCancelled = true;
    if (auto onCancel = client->taskConfig->onCancel)
        onCancel();
}

void MXPMessageManager::resetForTesting() {
    auto everything = [](const auto&) {
        return true;
    };
    for (auto& [cmd, list] : listenerList_)
        removeWhere(list, everything);
    removeWhere(customRequestRuleList_, everything);
    removeWhere(customResponseRuleList_, everything);
    listenerList_.clear();
    taskConfigList_.clear();
    // The tags handed out stay taken: an owner made before the reset may go
    // after it, and its removal by tag must not take a newer owner's
    // listeners.
}
