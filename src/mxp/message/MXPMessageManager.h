#pragma once

#include "mxp/core/MXPSingleton.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageClient.h"
#include "mxp/message/MXPMessageListener.h"
#include "mxp/message/MXPMessageRequestRule.h"
#include "mxp/message/MXPMessageResponseRule.h"
#include "mxp/message/MXPMessageRule.h"
#include "mxp/message/MXPMessageTaskConfig.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

// The in-process bus through which screens are opened and asked questions by
// command number, without their callers knowing their classes.
//
// A screen registers one task per command it serves; a sender sends an
// MXPCustomRequestMessage and the task runs at once, inside the send, on the
// sender's thread. By convention commands 3000xxx open a screen and 3001xxx
// answer a query through runTask(); the bus gives the ranges no meaning. An
// answer goes to the response rules, then to the listeners of the command,
// before runTask() returns it.
//
// Main thread only. Registering a task or adding a listener elsewhere is
// ignored (and answers false).
//
// During a send, rules and listeners are walked as they stood when the walk
// began: one added meanwhile waits for the next send, one removed meanwhile
// is not called any more.
//
// Start-up registers the screens' tasks from one list:
//
//   void registerThreadScreenTasks(MXPMessageManager& bus) {
//       bus.registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(3000001, &openThreadScreen));
//   }
//   constexpr MXPMessageManager::Registration kScreenTasks[] = {&registerThreadScreenTasks, ...};
//   MXPMessageManager::sharedInstance()->registerAll(kScreenTasks);
class MXPMessageManager : public MXPSingleton<MXPMessageManager> {
public:
    using Registration = void (*)(MXPMessageManager& bus);

    // Hands out owner tags: 1 first, then one more each time. There is one
    // bus, so this is also the instance's operation.
    static int64_t genUniqueTag();
    int64_t currentTag() const { return currentTag_; }

    // Stores the task under its cmd, replacing the one registered there.
    bool registerTaskConfig(const std::shared_ptr<MXPMessageTaskConfig>& config);
    // Runs each registration in order.
    void registerAll(std::span<const Registration> registrations);
    // Removes whatever task is registered under the config's cmd.
    void unregisterTaskConfig(const std::shared_ptr<MXPMessageTaskConfig>& config);
    void unregisterTaskConfigByCmd(int64_t cmd);
    std::shared_ptr<MXPMessageTaskConfig> getTaskByCmd(int64_t cmd) const;

    // Runs the request: the request rules that apply, then the task, then the
    // dispatch of its answer. A request that is not an
    // MXPCustomRequestMessage runs nothing; a command without a task logs a
    // warning and runs nothing, rules included.
    void sendRequestMessage(const std::shared_ptr<MXPRequestMessage>& message);
    // The same, returning the task's answer (after it has been dispatched),
    // or nullptr.
    std::shared_ptr<MXPResponsedMessage> runTask(const std::shared_ptr<MXPRequestMessage>& message);
    // Runs the response rules, then the listeners of the answered command.
    // Only an MXPCustomResponsedMessage answering an MXPCustomRequestMessage
    // is dispatched.
    void dispatchResponsedMessage(const std::shared_ptr<MXPResponsedMessage>& response);

    // Rules are kept (retained) until removed. Only MXPCustomMessageRequestRule
    // and MXPCustomMessageResponseRule are taken; anything else is ignored.
    void addRule(const std::shared_ptr<MXPMessageRule>& rule);
    void removeRule(const std::shared_ptr<MXPMessageRule>& rule);

    // The bus holds a listener until it is removed, so one made in place and
    // handed over is heard; owners remove theirs (screens by their tag when
    // they are destroyed).
    bool addListener(const std::shared_ptr<MXPMessageListener>& listener);
    // Removes the listener from the list of its (current) cmd.
    void removeListener(const std::shared_ptr<MXPMessageListener>& listener);
    // Removes every listener with that tag; 0 removes the untagged ones.
    void removeListenerByTag(int64_t tag);
    // The listeners of a command in call order. Asking creates the
    // command's (empty) list.
    std::vector<std::shared_ptr<MXPMessageListener>> getListenersByCmd(int64_t cmd);
    // Every command that has a listener list, with its listeners.
    std::map<int64_t, std::vector<std::shared_ptr<MXPMessageListener>>> listenerList() const;

    // Tasks finish inside the send, so there is never a pending request:
    // these accept the call and change nothing.
    void cancelRequestMessage(const std::shared_ptr<MXPRequestMessage>& message);
    void cancelRequestMessagesByCmd(int64_t cmd);
    void cancelRequestMessagesByTag(int64_t tag);
    // Marks the client's task config cancelled and runs its onCancel.
    void cancelClient(const std::shared_ptr<MXPMessageClient>& client);

    // Back to a fresh bus: no tasks, rules or listeners, tag counter at 0.
    void resetForTesting();

private:
    friend class MXPSingleton<MXPMessageManager>;

    // An entry of a rule or listener list. Walks go over a copy of the list;
    // removal marks the entry so that a walk under way skips it.
    template <class T> struct Slot {
        // Spelled out so that make_shared can build a slot from its item
        // with compilers that do not aggregate-initialise from parentheses.
        explicit Slot(T slotItem) : item(std::move(slotItem)) {}
        T item;
        bool removed = false;
    };
    using ListenerSlots = std::vector<std::shared_ptr<Slot<std::shared_ptr<MXPMessageListener>>>>;
    using RequestRuleSlots = std::vector<std::shared_ptr<Slot<std::shared_ptr<MXPMessageRequestRule>>>>;
    using ResponseRuleSlots = std::vector<std::shared_ptr<Slot<std::shared_ptr<MXPMessageResponseRule>>>>;

    MXPMessageManager() = default;

    // The client for a request whose task is registered, after the request
    // rules have run; nullptr when nothing is to run.
    std::shared_ptr<MXPCustomMessageClient> prepareClient(const std::shared_ptr<MXPRequestMessage>& message);
    ListenerSlots& listenersOf(int64_t cmd);

    std::unordered_map<int64_t, std::shared_ptr<MXPMessageTaskConfig>> taskConfigList_;
    std::unordered_map<int64_t, ListenerSlots> listenerList_;
    RequestRuleSlots customRequestRuleList_;
    ResponseRuleSlots customResponseRuleList_;
    int64_t currentTag_ = 0;
};
