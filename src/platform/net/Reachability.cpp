#include "platform/net/Reachability.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace net {

namespace {

struct SimulatedNetwork {
    std::mutex mutex;
    NetworkStatus status = NetworkStatus::ReachableViaWiFi;
    bool connectionRequired = false;
    std::vector<std::weak_ptr<Reachability>> started;
};

SimulatedNetwork& network() {
    static SimulatedNetwork instance;
    return instance;
}

bool sameNotifier(const std::weak_ptr<const Reachability>& a, const std::weak_ptr<const Reachability>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Under the mutex. Also drops notifiers that are gone.
bool isStartedLocked(SimulatedNetwork& state, const std::weak_ptr<const Reachability>& notifier) {
    std::erase_if(state.started, [](const auto& entry) { return entry.expired(); });
    return std::any_of(state.started.begin(), state.started.end(),
                       [&](const auto& entry) { return sameNotifier(entry, notifier); });
}

} // namespace

std::shared_ptr<Reachability> Reachability::forInternetConnection() {
    return std::shared_ptr<Reachability>(new Reachability());
}

bool Reachability::startNotifier() {
    auto& state = network();
    std::lock_guard lock(state.mutex);
    if (!isStartedLocked(state, base::weakFrom(*this)))
        state.started.push_back(base::weakFrom(*this));
    return true;
}

void Reachability::stopNotifier() {
    auto& state = network();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.started, [&](const auto& entry) { return sameNotifier(entry, base::weakFrom(*this)); });
}

bool Reachability::isNotifying() const {
    auto& state = network();
    std::lock_guard lock(state.mutex);
    return isStartedLocked(state, base::weakFrom(*this));
}

NetworkStatus Reachability::currentStatus() const {
    auto& state = network();
    std::lock_guard lock(state.mutex);
    return state.status;
}

bool Reachability::connectionRequired() const {
    auto& state = network();
    std::lock_guard lock(state.mutex);
    return state.connectionRequired;
}

void Reachability::setSimulatedStatus(NetworkStatus status, bool connectionRequired) {
    auto& state = network();
    std::vector<std::weak_ptr<Reachability>> toNotify;
    {
        std::lock_guard lock(state.mutex);
        if (state.status == status && state.connectionRequired == connectionRequired)
            return;
        state.status = status;
        state.connectionRequired = connectionRequired;
        std::erase_if(state.started, [](const auto& entry) { return entry.expired(); });
        toNotify = state.started;
    }
    for (auto& weak : toNotify) {
        base::RunLoop::main().dispatch([weak = std::move(weak)] {
            // A notifier stopped or released meanwhile no longer announces.
            auto notifier = weak.lock();
            if (notifier && notifier->isNotifying())
                base::NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, notifier);
        });
    }
}

void Reachability::resetForTesting() {
    auto& state = network();
    std::lock_guard lock(state.mutex);
    state.status = NetworkStatus::ReachableViaWiFi;
    state.connectionRequired = false;
}

} // namespace net
