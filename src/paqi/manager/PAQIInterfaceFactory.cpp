/*
 * Fills in the request addresses by joining the hosts of one environment with fixed paths. The
 * shared factory takes its environment from the main manager once, when it is made, so a later
 * change there does not reach addresses already built.
 */
#include "paqi/manager/PAQIInterfaceFactory.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/manager/PAQIMainManager.h"

std::shared_ptr<PAQIInterfaceFactory> PAQIInterfaceFactory::makeSharedInstance() {
    int environment = PAQIMainManager::sharedManager()->environmentType();
    // An environment of 0 is read as 1; other values go to the host lookups as they are.
    return std::make_shared<PAQIInterfaceFactory>(environment == 0 ? 1 : environment);
}

PAQIInterfaceFactory::PAQIInterfaceFactory(int environment) {
    const std::string passport = PAQISettings::passportHost(environment);
    const std::string mobile = PAQISettings::pageHost(environment);
    const std::string openApi = PAQISettings::openApiHost(environment);
    // Asked for without an environment, unlike the three hosts above.
    const std::string portrait = PAQISettings::portraitHost();
    // Already has a query, so further parameters have to follow an & and not a question mark.
    oauth_url = passport + "/kestrel/account/startlogin?display=native";
    qrcodeLoginApp2PcUrl = passport + "/v2/paqi/qrlogin?lp=pc";
    qrcodeLoginPc2AppUrl = passport + "/v2/paqi/qrlogin?lp=app";
    smsGetLoginUrl = passport + "/v2/paqi/smsgetlogin";
    deviceIdRegUrl = openApi + "/tarnid/device/reg";
    deviceIdForceRegUrl = openApi + "/tarnid/device/forcereg";
    deviceIdLoginUrl = openApi + "/tarnid/device/login";
    deviceIdInfoUrl = openApi + "/tarnid/device/info";
    sinaSSOLoginUrl = passport + "/kestrel/account/ssologin";
    dynamicPassUrl = passport + "/v2/paqi/getdpass";
    uploadPortraitUrl = passport + "/v2/paqi/center/setportrait";
    getPortraitUrl = passport + "/v2/paqi/center/getportrait";
    fillUnameUrl = passport + "/v2/paqi/center/filluname";
    // The host alone; a caller has to add the path.
    bindTelephoneUrl = passport;
    reloginUrl = passport + "/v2/paqi/login";
    fillAccountDomain = mobile;
    fillaccount_url = mobile + "/v2/?bindingaccount&showtype=phone&device=wap&adapter=apps";
    getVoiceIdUrl = passport + "/v2/paqi/getvoiceid";
    voiceLoginUrl = passport + "/v2/paqi/voicelogin";
    voiceSignUpUrl = passport + "/v2/paqi/regvoice";
    getUinfoUrl = passport + "/v2/paqi/center/getuinfo";
    c2bSyncLoginUrl = passport + "/v2/c2b-synclogin";
    getHistoricalAvatarUrl = portrait + "/sys/history";
    getHotAvatarListUrl = portrait + "/sys/portrait/hotitemlist";
    setHotAvatarUrl = portrait + "/sys/sethotitem";
    updateVoiceLuckNumberUrl = passport + "/v2/paqi/updatevoicepassword";
    // Ends in a question mark, so the query can be appended directly.
    getCaptchaUrl = passport + "/cgi-bin/genimage?";
    applyRegCodeUrl = passport + "/v2/paqi/applyregcode";
    phoneRegVerifyUrl = passport + "/v2/paqi/phoneregverify";
    regQuickUrl = passport + "/v2/paqi/reg/quick";
    // The page of fillaccount_url with two more parameters, simplify=1 and clientfrom=native.
    accountNormalizationUrl =
        mobile + "/v2/?bindingaccount&showtype=phone&device=wap&adapter=apps&simplify=1&clientfrom=native";
}
