#pragma once

#include "app/login/AccountDelegate.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MXPServerAPI;
class ZQCServerAPI;

// The older account requests over a bare forum-API call: each fills a plain
// record (LoginData, UnameData, CheckUnameData) and hands it to the delegate
// inside a notification object, which is never posted. It keeps one call:
// a new request drops the one still running. A call that brought no answer
// (a login included) reports no record, so its caller sees a failure rather
// than an empty success. Main thread only.
class ZQCAccountAdapter final : public base::SharedRoot {
public:
    static constexpr const char* kLoginSucceedName = "kLoginSucceedNotification";
    static constexpr const char* kRegistVerifiedName = "kRegistVerifiedNotification";
    static constexpr const char* kFillUnameSucceedName = "kFillUnameSucceedNotification";

    // The delegate is held weakly.
    static std::shared_ptr<ZQCAccountAdapter> initWithDelegate(std::weak_ptr<AccountDelegate> delegate);
    ~ZQCAccountAdapter();

    // Each answers whether its request was started.
    bool loginWithIsPhone(int64_t isPhone, const std::optional<std::string>& userName,
                          const std::optional<std::string>& password, const std::optional<std::string>& vCodeStr,
                          const std::optional<std::string>& verifyCode);
    bool loginWithNxuss(const std::optional<std::string>& text);
    bool getSms(const std::optional<std::string>& phoneNumber);
    bool regDataCheck(const std::optional<std::string>& phoneNumber, const std::optional<std::string>& userName,
                      const std::optional<std::string>& password, const std::optional<std::string>& vCode,
                      const std::optional<std::string>& vCodeMD5, const std::optional<std::string>& SMSCode);
    bool fillUname(const std::optional<std::string>& name, const std::optional<std::string>& nxuss,
                   const std::optional<std::string>& ptoken);
    bool checkUname(const std::optional<std::string>& name, const std::optional<std::string>& nxuss);
    // Kept for callers of the older interface: they do nothing.
    bool cancelRequest() { return false; }

    const std::shared_ptr<ZQCServerAPI>& serverHandler() const { return serverHandler_; }

private:
    explicit ZQCAccountAdapter(std::weak_ptr<AccountDelegate> delegate) : delegate_(std::move(delegate)) {}

    enum class Answer { kLogin, kRegister, kSms, kFill, kCheck };
    bool send(const char* path, std::shared_ptr<base::Dictionary> params, Answer answer);
    void dropCall();
    void onAnswer(Answer answer, MXPServerAPI& call);

    std::weak_ptr<AccountDelegate> delegate_;
    std::shared_ptr<ZQCServerAPI> serverHandler_;
};
