#pragma once

#include "paqi/common/PAQIAnswerQueue.h"
#include "paqi/model/PAQILoginModel.h"
#include "paqi/model/PAQIVoiceInfo.h"

#include "platform/base/Error.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Value.h"
#include "platform/net/HttpRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class PAQITOLoginModel;

// The passport's native account calls: device login, QR-code logins, the
// dynamic-password login, the login notifications, user names and user
// info, portraits and avatars, silent relogin and voiceprint login.
//
// Each call is one form POST, signed unless it says otherwise, whose answer
// reaches one of two blocks on the main loop: onCompletion for "errno" 0,
// 110000 or 140001, onError for any other, for a body that is no JSON object
// ({"errno": -100, "errmsg": "未知错误"}) and for a transport failure
// ({"errno": its code as text, "errmsg": its description}). A block not
// given is not called; answers that arrived but were not delivered yet are
// dropped by clearAllRequest().
//
// A login is made current or announced only when it is complete (uid,
// ticket and display name); what the service sends short of that is an
// error.
class PAQILoginService final : public base::SharedRoot {
public:
    using AnswerBlock = std::function<void(std::shared_ptr<base::Dictionary> answer)>;
    using VoidBlock = std::function<void()>;
    using ModelBlock = std::function<void(PAQILoginModel model)>;
    using ErrorBlock = std::function<void(base::Error error)>;
    using VoiceInfoBlock = std::function<void(PAQIVoiceInfo info)>;

    static constexpr double kTimeout = 15;
    static constexpr double kUploadTimeout = 120;
    static constexpr double kDeviceRegistrationTimeout = 10;
    static constexpr int64_t kNotJsonErrno = -100;
    static constexpr const char* kUnknownText = "未知错误";
    static constexpr const char* kContentType = "application/x-www-form-urlencoded charset=utf-8";
    static constexpr const char* kBoundary = "5YOCdOoiQx";

    static std::shared_ptr<PAQILoginService> create();

    // The frame.
    std::string certPath();
    void setCertPath(std::string path);
    void postRequestWithURL(const std::string& url, const std::shared_ptr<base::Dictionary>& params,
                            AnswerBlock onCompletion, AnswerBlock onError);
    void postRequestWithURL(const std::string& url, const std::shared_ptr<base::Dictionary>& params, bool needSignature,
                            AnswerBlock onCompletion, AnswerBlock onError);
    void postFileWithURL(const std::string& url, const base::Data& fileData, const std::string& mimeType,
                         const std::shared_ptr<base::Dictionary>& params, AnswerBlock onCompletion,
                         AnswerBlock onError);
    void clearAllRequest();
    // Answers that arrived and wait for their turn.
    size_t waitingAnswerCount() const { return waitingAnswers_.size(); }
    // Runs `block` once the login certificate is on disk (fetching it first
    // when it is not), whether or not the fetch succeeded.
    void certFilterOnCompletion(VoidBlock block);
    static std::string genSig(const base::Dictionary& params);
    static base::Data encodeDictionary(const base::Dictionary& params);
    static std::optional<std::string> trim4JSON(std::string_view text);
    static std::string trim4Uid(std::string_view text);
    static std::optional<std::string> getVoiceAESKey();

    // Device login and registration by device.
    void loginWithDeviceId(AnswerBlock onCompletion, AnswerBlock onError);
    void loginWithDeviceToken(const std::string& deviceToken, AnswerBlock onCompletion, AnswerBlock onError);
    void registerAndLoginByDevice(AnswerBlock onCompletion, AnswerBlock onError);
    void forceRegisterByDeviceWithInfo(const std::shared_ptr<base::Dictionary>& info, AnswerBlock onCompletion,
                                       AnswerBlock onError);
    void clearLoginDeviceToken();
    static bool modelFromDeviceLogin(const PAQILoginModel& model);

    // QR-code logins between the application and a PC.
    bool confirmLoginWithAppToPCWithCmd(const std::optional<std::string>& cmd, const std::optional<std::string>& sign,
                                        AnswerBlock onCompletion, AnswerBlock onError);
    void loginFromAppToPCwithLoginModel(const std::optional<PAQILoginModel>& model,
                                        const std::optional<std::string>& cmd, const std::optional<std::string>& sign,
                                        AnswerBlock onCompletion, AnswerBlock onError);
    void loginFromPCToAppWithCmd(const std::optional<std::string>& cmd, const std::optional<std::string>& sign,
                                 AnswerBlock onCompletion, AnswerBlock onError);

    // Login with an SMS dynamic password.
    bool loginGetDypassWithPhoneNumber(const std::optional<std::string>& phoneNumber, AnswerBlock onCompletion,
                                       AnswerBlock onError);
    bool loginWithDypass(const std::optional<std::string>& dypass, const std::optional<std::string>& phoneNumber,
                         AnswerBlock onCompletion, AnswerBlock onError);

    // The login notifications, user names and user info.
    void loginWithLoginModel(PAQILoginModel model);
    void unsharedLoginWithLoginModel(const PAQILoginModel& model);
    void fillUnameWithLoginModel(const std::optional<PAQILoginModel>& model);
    bool logout(const std::optional<PAQILoginModel>& model);
    bool fillUname(const std::optional<std::string>& name, const std::optional<PAQILoginModel>& model,
                   AnswerBlock onCompletion, AnswerBlock onError);
    bool getUserInfo(const std::optional<std::string>& nxuss, AnswerBlock onCompletion, AnswerBlock onError);

    // Portraits, avatars and the WeChat mkey.
    bool uploadPortrait(const std::optional<base::Data>& image, const std::optional<std::string>& mimeType,
                        const std::optional<PAQILoginModel>& model, AnswerBlock onCompletion, AnswerBlock onError);
    bool getPortraitInfo(const std::optional<PAQILoginModel>& model, AnswerBlock onCompletion, AnswerBlock onError);
    void getUserHistoricalAvatarWithNxuss(const std::optional<std::string>& nxuss, int64_t count,
                                          AnswerBlock onCompletion, AnswerBlock onError);
    void getHotAvatarListWithNxuss(const std::optional<std::string>& nxuss, AnswerBlock onCompletion,
                                   AnswerBlock onError);
    void setHotAvatarWithNxuss(const std::optional<std::string>& nxuss, const std::optional<std::string>& serie,
                               uint64_t number, AnswerBlock onCompletion, AnswerBlock onError);
    void getMkeyWithWeiXinAppId(const std::optional<std::string>& appId, const std::optional<std::string>& scope,
                                const std::optional<std::string>& bindType, AnswerBlock onCompletion,
                                AnswerBlock onError);

    // Silent relogin and login by uid.
    bool reloginWithUid(const std::optional<std::string>& uid, VoidBlock onCompletion, VoidBlock error);
    void reloginWithUidSuccess(const std::optional<std::string>& uid, ModelBlock success, ErrorBlock failure);
    bool loginWithUid(const std::optional<std::string>& uid, const std::optional<std::string>& encryptedPass,
                      AnswerBlock onCompletion, AnswerBlock onError);
    bool nxRSAEncrypt(const std::optional<std::string>& text, AnswerBlock onCompletion, AnswerBlock onError);
    std::shared_ptr<base::Dictionary> readLoginActionInfoByUid(const std::optional<std::string>& uid);
    bool saveLoginActionInfo(const std::shared_ptr<base::Dictionary>& info);
    void reloginWithUsername(const std::string& username, const std::string& password, ModelBlock success,
                             ErrorBlock failure);
    void getDpassWithMobile(const std::string& mobile, AnswerBlock success, ErrorBlock failure);
    void loginWithMobile(const std::string& mobile, const std::string& dpass, ModelBlock success, ErrorBlock failure);
    std::string getUpwardSMSContentForRegister();
    void registerBySendSMS(const std::string& sms, double timeout, ModelBlock success, ErrorBlock failure);

    // Voiceprint login and the login-record sync, older generation.
    bool getVoiceUidWithUserName(const std::optional<std::string>& username, bool isPhone, bool isMerge,
                                 AnswerBlock onCompletion, AnswerBlock onError);
    bool getVoiceUidWithNxuss(const std::optional<std::string>& nxuss, AnswerBlock onCompletion, AnswerBlock onError);
    bool syncLoginModelWithNxuss(const std::optional<std::string>& nxuss, const std::optional<std::string>& ptoken,
                                 const std::optional<std::string>& app, AnswerBlock onCompletion, AnswerBlock onError);
    bool signUpWithVoiceHash(const std::optional<std::string>& voiceHash, const std::optional<std::string>& authsid,
                             const std::optional<std::string>& nxuss, bool isNewUser, AnswerBlock onCompletion,
                             AnswerBlock onError);
    bool loginWithVoiceHash(const std::optional<std::string>& voiceHash, const std::optional<std::string>& encryptedId,
                            AnswerBlock onCompletion, AnswerBlock onError);
    // The newer generation.
    void getVoiceUidWithNxussSuccess(const std::optional<std::string>& nxuss, VoiceInfoBlock success,
                                     ErrorBlock failure);
    void getVoiceUidWithUserNameSuccess(const std::optional<std::string>& username, bool isPhone, bool isMerge,
                                        VoiceInfoBlock success, ErrorBlock failure);
    void getVoiceUidWithUserNameAccountType(const std::optional<std::string>& username, int64_t accountType,
                                            VoiceInfoBlock success, ErrorBlock failure);
    void signUpWithVoiceHashSuccess(const std::optional<std::string>& voiceHash,
                                    const std::optional<std::string>& authsid, const std::optional<std::string>& nxuss,
                                    bool isNewUser, ModelBlock success, ErrorBlock failure);
    void loginWithVoiceHashSuccess(const std::optional<std::string>& voiceHash,
                                   const std::optional<std::string>& encryptedId, ModelBlock success,
                                   ErrorBlock failure);
    void updateVoiceLuckNumber(int64_t luckNumber, const std::optional<std::string>& nxuss, VoidBlock success,
                               ErrorBlock failure);

    // Calls `block` (when given) with the answer.
    static void answer(const AnswerBlock& block, std::shared_ptr<base::Dictionary> answer) {
        if (block)
            block(std::move(answer));
    }
    // MD5 of the host's device identifier ("clientid"); nothing without one.
    static std::optional<std::string> clientId();
    // The answer's "errno" as its integer value (0 when absent).
    static int64_t errnoOf(const std::shared_ptr<base::Dictionary>& answer);
    static bool isSuccessCode(int64_t code) { return code == 0 || code == 110000 || code == 140001; }

private:
    PAQILoginService() = default;

    // An answer delivered on a later turn of the main loop, unless
    // clearAllRequest() came first.
    void deliver(std::function<void()> delivery);
    void sendForm(const std::string& url, const std::shared_ptr<base::Dictionary>& params, bool needSignature,
                  AnswerBlock onCompletion, AnswerBlock onError);
    // The unsigned, differently answered requests of the device login.
    using DeviceReply = std::function<void(std::optional<std::string> body)>;
    void sendDeviceForm(const std::string& url, std::string body, std::optional<double> timeout, DeviceReply reply);
    void deviceLoginSucceeded(const std::shared_ptr<base::Dictionary>& answer, const std::string& token,
                              AnswerBlock onCompletion, AnswerBlock onError);
    std::shared_ptr<base::Dictionary> reloginParams(const std::shared_ptr<base::Dictionary>& actionInfo,
                                                    const std::string& password);
    void adoptReloginAnswer(const std::shared_ptr<base::Dictionary>& answer);
    // The parameters of a call about an account: appid, tpl, clientid, and
    // the login's ptoken and ticket.
    static std::shared_ptr<base::Dictionary> accountParams(const PAQILoginModel& model);
    // Sends a form and hands its answer over: a JSON object whose errno
    // counts as success (0 alone when `onlyZeroSucceeds`) to onCompletion,
    // anything else to onError.
    void sendRequest(net::HttpRequest request, bool onlyZeroSucceeds, AnswerBlock onCompletion, AnswerBlock onError);
    std::shared_ptr<base::Dictionary> voiceParams(const std::string& url, bool withCuid, bool newerCuid);
    static PAQIVoiceInfo voiceInfoOfAnswer(const std::shared_ptr<base::Dictionary>& answer);
    // The voice answers: a complete login announced (older generation), a
    // voice identity (newer generation).
    AnswerBlock voiceLoginAnswer(AnswerBlock onCompletion, AnswerBlock onError);
    static AnswerBlock voiceInfoAnswer(VoiceInfoBlock success, ErrorBlock failure);
    void announceVoiceLogin(const PAQILoginModel& model);

    std::optional<std::string> certPath_;
    PAQIAnswerQueue waitingAnswers_;
};
