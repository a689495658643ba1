#pragma once

#include "app/login/ZQCAccountReqEventDelegate.h"
#include "app/login/ZQCLoginInfoEntity.h"
#include "app/login/ZQCRegInfoEntity.h"
#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The account calls that go straight to the forum API: the start-up check of
// a stored login, the user-name check and fill, the user id for the video
// kit, and the native login, SMS code and registration. Each answer reaches
// the delegate as a typed item (ZQCAccountReqEventDelegate); server errors
// arrive inside the item (errorCode, errorMessage). Every call builds its
// parameters afresh: one whose inputs are missing sends nothing and reports
// kNoAnswerEvent at once. A new call replaces one still running. The model
// shows no error toast of its own except "网络异常，请重试" for a network
// failure or an unreadable answer. Main thread only.
class ZQCAccountModel final : public ZQCBaseModel {
public:
    // The login check's answer for a ticket the service no longer accepts.
    static constexpr int64_t kTicketExpired = 1990006;
    static constexpr const char* kNetworkToast = "网络异常，请重试";
    static constexpr const char* kClientVersion = "6.8.0.1";

    static std::shared_ptr<ZQCAccountModel> create();

    // Held weakly.
    std::shared_ptr<ZQCAccountReqEventDelegate> reqEvntDelegate() const { return reqEvntDelegate_.lock(); }
    void setReqEvntDelegate(std::weak_ptr<ZQCAccountReqEventDelegate> delegate) {
        reqEvntDelegate_ = std::move(delegate);
    }

    // "/c/s/login" with "un", "passwd", "isphone" and, when given, "vcode_md5",
    // "vcode" and the push token.
    void loginWithInfo(const ZQCLoginInfoEntity& info);
    // "/c/s/login" with "nxusstoken".
    void loginWithNxuss(const std::optional<std::string>& text);
    // "/c/s/regreal" with "un", "passwd", "phonenum" and, when given,
    // "smscode", "vcode_md5" and "vcode".
    void registerWithInfo(const ZQCRegInfoEntity& info);
    // "/c/s/getsmscode" with "phonenum".
    void requestSMSCodeWithPhoneNumber(const std::optional<std::string>& phoneNumber);
    // "/c/s/detectuname" with "un" and "NXUSS".
    void checkUserNameAvailable(const std::optional<std::string>& name, const std::optional<std::string>& nxuss);
    // "/c/s/filluname" with "un" and "NXUSS"; the pass token is not sent.
    void fillUpUserName(const std::optional<std::string>& name, const std::optional<std::string>& nxuss,
                        const std::optional<std::string>& ptoken);
    // "/c/s/uidTransform"; no item: the caller reads "uid" of the call's
    // parsed answer in the completion block.
    void transformUidToOauthId(const std::optional<std::string>& uid);

    // The event a delivered item makes, by its exact class; nothing for a
    // class that is no account answer.
    static std::optional<int32_t> eventTypeOf(const std::shared_ptr<ZQCBaseItem>& item);

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;
    void onNetError() override;

private:
    ZQCAccountModel() = default;

    void send(const char* path, std::shared_ptr<base::Dictionary> params, const base::ClassInfo* resultClass);
    // Inputs were missing: nothing goes out, and the delegate hears so.
    void refuse();
    void deliver(const std::shared_ptr<ZQCBaseItem>& item);

    std::weak_ptr<ZQCAccountReqEventDelegate> reqEvntDelegate_;
};
