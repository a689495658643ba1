/*
 * Answers the login commands of a page with data from PAQIMainManager and its services. Each
 * handler reads its input from paramsInfo and replies through the command's callback id. Lists
 * travel as JSON text under "result", not as nested objects. A login, whether reported by the page
 * or chosen from the shared accounts, is turned into a PAQITOLoginModel, checked with isValid and
 * then handed to PAQIPageLogin::report.
 */
#include "paqi/bridge/PAQILoginPlugin.h"

#include "paqi/bridge/PAQIPageLogin.h"
#include "paqi/bridge/PAQIWebView.h"
#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQILogger.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/common/PAQIXmlDictionaryParser.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQILoginService.h"
#include "paqi/share/PAQILoginShareService.h"

#include <mutex>

namespace {

// What a page may see of a shared login: who it is, never its tickets.
constexpr const char* kPublicFields[] = {"uid", "uname", "displayname", "app", "os_type", "os_headimgurl"};

} // namespace

// Maps the names a page sends to handlers; a new command needs an entry here to be found.
const std::vector<PAQIPlugin::CommandEntry<PAQILoginPlugin>>& PAQILoginPlugin::commandTable() {
    static const std::vector<CommandEntry<PAQILoginPlugin>> table = {
        {"getAccountsInfo", &PAQILoginPlugin::getAccountsInfo},
        {"loginSucceed", &PAQILoginPlugin::loginSucceed},
        {"loginWithExistedAccount", &PAQILoginPlugin::loginWithExistedAccount},
        {"getFastLoginOptionList", &PAQILoginPlugin::getFastLoginOptionList},
        {"get_preset_phone_number", &PAQILoginPlugin::get_preset_phone_number},
        {"action_share_accounts_view_btn_clicked", &PAQILoginPlugin::action_share_accounts_view_btn_clicked},
        {"action_remove_share_account", &PAQILoginPlugin::action_remove_share_account},
    };
    return table;
}

std::shared_ptr<PAQILoginPlugin> PAQILoginPlugin::sharedPlugin() {
    static std::once_flag once;
    static std::shared_ptr<PAQILoginPlugin>* shared = nullptr;
    // The shared pointer itself lives on the heap and is not deleted here, so the plugin is not
    // torn down with other statics at exit.
    std::call_once(once, [] { shared = new std::shared_ptr<PAQILoginPlugin>(create()); });
    return *shared;
}

void PAQILoginPlugin::getAccountsInfo(const PAQIInvokeCommand& command) {
    auto shared = PAQIMainManager::sharedManager()->sharedLoginModelList();
    auto list = base::Array::create();
    for (const auto& model : shared.value_or(std::vector<PAQILoginModel>{})) {
        // Stops once kSharedLoginsShown records are in, so the page sees the first ones in the
        // manager's order.
        if (list->count() == kSharedLoginsShown)
            break;
        auto record = model.toDictionary();
        auto visible = base::Dictionary::create();
        // Copies by an allow list, so a field added to the model later stays hidden from pages
        // until it is listed in kPublicFields.
        for (const char* field : kPublicFields)
            visible->set(field, record->get(field));
        list->add(base::Value(visible));
    }
    toCallBackSuccess(
        base::Dictionary::create({{"result", PAQIJSONUtility::stringFromJSONObject(base::Value(list)).value_or("[]")}}),
        command.callBackId);
}

void PAQILoginPlugin::loginSucceed(const PAQIInvokeCommand& command) {
    // The login arrives as XML text, and its fields sit under data, then res. A missing or
    // malformed level yields an empty value instead of failing, so bad input ends up as an almost
    // empty dictionary that the isValid check has to judge.
    auto result = PAQIDictionaryAddition::stringForKey(*command.paramsInfo, "result");
    auto document = result ? PAQIXmlDictionary::dictionaryWithXMLString(*result) : nullptr;
    auto data = document ? document->get("data") : base::Value();
    auto dataFields = data.dictionary();
    auto res = dataFields ? dataFields->get("res") : base::Value();
    auto entries = res.dictionary();
    auto info = entries ? entries->copy() : base::Dictionary::create();
    // Set after the copy, so the application's own name replaces any "app" the page sent.
    info->set("app", PAQIMainManager::sharedManager()->appName());
    auto model = PAQITOLoginModel::initWithDictionary(info);
    if (model && model->isValid())
        PAQIPageLogin::report(*model, PAQIPageLogin::notificationName(), [info] {
            PAQIMainManager::sharedManager()->loginShareService()->saveLoginActionInfo(info);
        });
    else
        PAQILogger::writeLog("the page reported an incomplete login");
    toCallBackSuccess(base::Dictionary::create(), command.callBackId);
}

void PAQILoginPlugin::loginWithExistedAccount(const PAQIInvokeCommand& command) {
    auto uid = PAQIDictionaryAddition::stringForKey(*command.paramsInfo, "uid");
    std::optional<PAQITOLoginModel> chosen;
    auto shared = PAQIMainManager::sharedManager()->sharedLoginModelList();
    for (const auto& model : shared.value_or(std::vector<PAQILoginModel>{})) {
        // The page supplies only a uid; the rest of the login comes from the shared list, so an
        // account that is not in it cannot be chosen. An empty uid matches nothing, and the first
        // match wins.
        if (uid && !uid->empty() && PAQILoginShareService::sameAccount(model.uid, uid)) {
            chosen = PAQIUtils::transferLoginModelFromAPIModel(model);
            break;
        }
    }
    // Covers both an unknown uid and a shared record too incomplete to log in with.
    if (!chosen || !chosen->isValid()) {
        toCallBackErrorWithCommand(command);
        return;
    }
    PAQIPageLogin::report(*chosen, kLoginSucceedNotification);
    toCallBackSuccessWithCommand(command);
}

void PAQILoginPlugin::getFastLoginOptionList(const PAQIInvokeCommand& command) {
    PAQILogger::writeLog(command.command);
    auto options = base::Array::create();
    for (const auto& option : PAQIMainManager::sharedManager()->optionList())
        options->add(option);
    toCallBackSuccess(base::Dictionary::create(
                          {{"result", PAQIJSONUtility::stringFromJSONObject(base::Value(options)).value_or("[]")}}),
                      command.callBackId);
}

void PAQILoginPlugin::get_preset_phone_number(const PAQIInvokeCommand& command) {
    PAQILogger::writeLog(command.command);
    auto number = PAQIMainManager::sharedManager()->inputPlaceholderPhoneNumber();
    // Without a preset number the page gets a success with no "result" key, not an error.
    toCallBackSuccess(number ? base::Dictionary::create({{"result", *number}}) : base::Dictionary::create(),
                      command.callBackId);
}

void PAQILoginPlugin::action_share_accounts_view_btn_clicked(const PAQIInvokeCommand& command) {
    const auto& block = PAQILoginManager::sharedManager()->switchToNativeInterfaceForLoginBlock();
    // A host that set no native login screen: the page hears of it, the
    // application keeps running.
    if (!block) {
        PAQILogger::writeLog("switchToNativeInterfaceForLoginBlock不能为空");
        toCallBackErrorWithCommand(command);
        return;
    }
    // The native screen is asked for before the page gets its answer.
    block();
    toCallBackSuccessWithCommand(command);
}

void PAQILoginPlugin::action_remove_share_account(const PAQIInvokeCommand& command) {
    auto uid = PAQIDictionaryAddition::stringForKey(*command.paramsInfo, "uid");
    if (!uid || uid->empty()) {
        toCallBackErrorWithCommand(command);
        return;
    }
    // The model carries nothing but the uid, so removal has to work from that alone. An empty uid
    // has been turned away above.
    PAQITOLoginModel model;
    model.uid = uid;
    PAQIMainManager::sharedManager()->loginShareService()->removeSharedLoginModel(model);
    toCallBackSuccessWithCommand(command);
}

void PAQILoginPlugin::cancelAllRequest() {
    // Clears the requests held by the shared main manager, not just ones started from this plugin.
    PAQIMainManager::sharedManager()->clearAllRequest();
}
