#pragma once

#include "platform/base/Singleton.h"

#include <mutex>
#include <optional>
#include <string>

// The login parameters that arrive while the program runs: the share
// strategies the passport service sends and the values of a login through
// WeChat. It also decides the share strategy in force.
class PAQILoginParamManager : public base::Singleton<PAQILoginParamManager> {
public:
    static constexpr int kShareDisabled = 0;
    static constexpr int kShareSilent = 2;
    static constexpr int kShareChoice = 3;

    std::optional<std::string> mkey() const;
    void setMkey(std::optional<std::string> mkey);
    std::optional<std::string> wxAppId() const;
    void setWxAppId(std::optional<std::string> appId);
    std::optional<std::string> wxBindType() const;
    void setWxBindType(std::optional<std::string> bindType);
    // "silent", "disabled" or "choice".
    std::optional<std::string> globalShareStrategy() const;
    void setGlobalShareStrategy(std::optional<std::string> strategy);
    std::optional<std::string> specificShareStrategy() const;
    void setSpecificShareStrategy(std::optional<std::string> strategy);

    // 0 while the manager's quick user login or sign-up is on; else this
    // product's strategy, then the global one, then the manager's
    // loginShareMode.
    int shareStrategy() const;

private:
    friend class base::Singleton<PAQILoginParamManager>;
    PAQILoginParamManager() = default;

    mutable std::mutex mutex_;
    std::optional<std::string> mkey_;
    std::optional<std::string> wxAppId_;
    std::optional<std::string> wxBindType_;
    std::optional<std::string> globalShareStrategy_;
    std::optional<std::string> specificShareStrategy_;
};
