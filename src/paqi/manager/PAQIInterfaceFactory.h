/*
 * Holds the request addresses as plain strings, which the constructor fills and the request code
 * reads through factory(). The fields are public and can be written, so a change to one is seen by
 * everyone who uses the shared object.
 */
#pragma once

#include "platform/base/Singleton.h"

#include <string>

// The addresses of the native account requests, fixed for the environment
// in force when the factory is first used (0 reads as online).
class PAQIInterfaceFactory : private base::Singleton<PAQIInterfaceFactory> {
public:
    // The way in to the shared object: the singleton base is private, so its sharedInstance()
    // cannot be called from outside.
    static const std::shared_ptr<PAQIInterfaceFactory>& factory() { return sharedInstance(); }
    using base::Singleton<PAQIInterfaceFactory>::resetForTesting;

    // Builds a separate set for a given environment. Here 0 is not turned into 1; only
    // makeSharedInstance does that.
    explicit PAQIInterfaceFactory(int environment);

    std::string qrCodeLoginInterface;
    std::string oauth_url;
    std::string qrcodeLoginApp2PcUrl;
    std::string qrcodeLoginPc2AppUrl;
    std::string smsGetLoginUrl;
    std::string deviceIdRegUrl;
    std::string deviceIdForceRegUrl;
    std::string deviceIdLoginUrl;
    std::string deviceIdInfoUrl;
    std::string sinaSSOLoginUrl;
    std::string dynamicPassUrl;
    std::string uploadPortraitUrl;
    std::string getPortraitUrl;
    std::string fillUnameUrl;
    std::string bindTelephoneUrl;
    // Used for the first login by user name as well as for a relogin.
    std::string reloginUrl;
    std::string dypassLoginUrl;
    std::string fillAccountDomain;
    std::string fillaccount_url;
    std::string forgetPwdUrl;
    std::string getVoiceIdUrl;
    std::string voiceLoginUrl;
    std::string voiceSignUpUrl;
    std::string getUinfoUrl;
    std::string c2bSyncLoginUrl;
    std::string getHistoricalAvatarUrl;
    std::string getHotAvatarListUrl;
    std::string setHotAvatarUrl;
    std::string updateVoiceLuckNumberUrl;
    std::string getCaptchaUrl;
    std::string applyRegCodeUrl;
    std::string phoneRegVerifyUrl;
    std::string regQuickUrl;
    std::string accountNormalizationUrl;

private:
    friend class base::Singleton<PAQIInterfaceFactory>;
    static std::shared_ptr<PAQIInterfaceFactory> makeSharedInstance();
};
