/*
 * Runs the library's part of a WeChat login. The command copies the settings from the host's
 * plugin, checks them and asks the login service for an mkey; the answer arrives later in one of
 * two callbacks. Success and failure both end in handOver, which passes the host plugin a
 * dictionary with errCode and errMsg.
 */
#include "paqi/bridge/PAQIInternalWeiXinPlugin.h"
#include "paqi/common/PAQIDictionaryAddition.h"

#include "paqi/common/PAQILogger.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/plugins/PAQIWeiXinSSOLoginPlugin.h"
#include "paqi/service/PAQILoginService.h"

namespace {

using PAQIDictionaryAddition::filled;

} // namespace

const std::vector<PAQIPlugin::CommandEntry<PAQIInternalWeiXinPlugin>>& PAQIInternalWeiXinPlugin::commandTable() {
    static const std::vector<CommandEntry<PAQIInternalWeiXinPlugin>> table = {
        {"action_social_weixin_sso", &PAQIInternalWeiXinPlugin::action_social_weixin_sso}};
    return table;
}

void PAQIInternalWeiXinPlugin::action_social_weixin_sso(const PAQIInvokeCommand& command) {
    // A missing WeChat is only logged; the request still goes ahead.
    if (!PAQIWeiXinSSOLoginPlugin::isWeiXinInstalled())
        PAQILogger::writeLog("设备上好像没有安装微信");
    // Settings are read anew for each command, so changes in the host plugin take effect. With no
    // plugin set, the stored values stay as they were.
    if (plugin_) {
        wxAppId_ = plugin_->wxAppId();
        wxScope_ = plugin_->wxScope();
        bindType_ = plugin_->bindType();
    }
    if (!filled(wxAppId_) || !filled(wxScope_) || !filled(bindType_)) {
        handleFailureWithErrorCode(3);
        return;
    }
    auto params = PAQILoginParamManager::sharedInstance();
    params->setWxAppId(wxAppId_);
    params->setWxBindType(bindType_);
    // The request may outlive this plugin; the callbacks then do nothing.
    std::weak_ptr<PAQIInternalWeiXinPlugin> weak = base::weakFrom(*this);
    PAQIMainManager::sharedManager()->loginService()->getMkeyWithWeiXinAppId(
        wxAppId_, wxScope_, bindType_,
        [weak](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            if (!self)
                return;
            const auto* mkey = answer ? answer->find("mkey") : nullptr;
            if (mkey && mkey->string()) {
                // The mkey is stored before the host is told, so it is already in place when the
                // host's handler runs.
                PAQILoginParamManager::sharedInstance()->setMkey(*mkey->string());
                self->handleSuccessWithMKey(*mkey->string());
            } else {
                // An answer without a string mkey is reported as code 1, the other callback as
                // code 2.
                self->handleFailureWithErrorCode(1);
            }
        },
        [weak](std::shared_ptr<base::Dictionary>) {
            if (auto self = weak.lock())
                self->handleFailureWithErrorCode(2);
        });
    // This tells the page that the request was started, not that an mkey was received.
    toCallBackSuccessWithCommand(command);
}

void PAQIInternalWeiXinPlugin::handOver(const std::shared_ptr<base::Dictionary>& result) {
    if (plugin_)
        plugin_->PAQIHandleWeiXinLogin(result);
    else
        PAQILogger::writeLog("no WeChat plugin to hand the result to");
}

void PAQIInternalWeiXinPlugin::handleSuccessWithMKey(const std::string& mkey) {
    handOver(base::Dictionary::create({{"errCode", 0}, {"errMsg", kMessages[0]}, {"state", mkey}}));
}

void PAQIInternalWeiXinPlugin::handleFailureWithErrorCode(uint64_t code) {
    // Code 0 means success and has its own path. The table has five entries, so 1 to 4 pass and 5
    // or more is dropped before it could index past the end.
    if (code == 0 || code >= std::size(kMessages))
        return;
    handOver(base::Dictionary::create({{"errCode", static_cast<int64_t>(code)}, {"errMsg", kMessages[code]}}));
}
