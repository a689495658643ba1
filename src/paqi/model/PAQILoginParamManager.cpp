/*
 * Holds login parameters behind one mutex and works out the share strategy from them and from the
 * main manager's switches. The getters return copies made under the lock, so a caller's value does
 * not change when a setter runs later.
 */
#include "paqi/model/PAQILoginParamManager.h"

#include "paqi/manager/PAQIMainManager.h"

namespace {

// The match is exact and case-sensitive. An unknown word counts like a missing one, which lets the
// next source in shareStrategy decide.
std::optional<int> strategyOfWord(const std::optional<std::string>& word) {
    if (!word)
        return std::nullopt;
    if (*word == "silent")
        return PAQILoginParamManager::kShareSilent;
    if (*word == "disabled")
        return PAQILoginParamManager::kShareDisabled;
    if (*word == "choice")
        return PAQILoginParamManager::kShareChoice;
    return std::nullopt;
}

} // namespace

std::optional<std::string> PAQILoginParamManager::mkey() const {
    std::lock_guard lock(mutex_);
    return mkey_;
}

void PAQILoginParamManager::setMkey(std::optional<std::string> mkey) {
    std::lock_guard lock(mutex_);
    mkey_ = std::move(mkey);
}

std::optional<std::string> PAQILoginParamManager::wxAppId() const {
    std::lock_guard lock(mutex_);
    return wxAppId_;
}

void PAQILoginParamManager::setWxAppId(std::optional<std::string> appId) {
    std::lock_guard lock(mutex_);
    wxAppId_ = std::move(appId);
}

std::optional<std::string> PAQILoginParamManager::wxBindType() const {
    std::lock_guard lock(mutex_);
    return wxBindType_;
}

void PAQILoginParamManager::setWxBindType(std::optional<std::string> bindType) {
    std::lock_guard lock(mutex_);
    wxBindType_ = std::move(bindType);
}

std::optional<std::string> PAQILoginParamManager::globalShareStrategy() const {
    std::lock_guard lock(mutex_);
    return globalShareStrategy_;
}

void PAQILoginParamManager::setGlobalShareStrategy(std::optional<std::string> strategy) {
    std::lock_guard lock(mutex_);
    globalShareStrategy_ = std::move(strategy);
}

std::optional<std::string> PAQILoginParamManager::specificShareStrategy() const {
    std::lock_guard lock(mutex_);
    return specificShareStrategy_;
}

void PAQILoginParamManager::setSpecificShareStrategy(std::optional<std::string> strategy) {
    std::lock_guard lock(mutex_);
    specificShareStrategy_ = std::move(strategy);
}

// Reads the words through their locking getters and must not hold mutex_ itself, because a
// std::mutex cannot be locked twice by the same thread. With an unknown specific word and a global
// "choice" the result is 3; if neither word is known, loginShareMode is returned unchanged.
int PAQILoginParamManager::shareStrategy() const {
    const auto& manager = PAQIMainManager::sharedManager();
    if (manager->quickUserLogin() || manager->quickUserSignUp())
        return kShareDisabled;
    if (auto specific = strategyOfWord(specificShareStrategy()))
        return *specific;
    if (auto global = strategyOfWord(globalShareStrategy()))
        return *global;
    return manager->loginShareMode();
}
