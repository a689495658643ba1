// The login notifications, the filling of a user name and the user info of
// a ticket.

#include "paqi/service/PAQILoginService.h"

#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/log/PAQILogService.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQITOLoginModel.h"

#include "platform/base/NotificationCenter.h"

namespace {

// Announces logins, failures, filled names and logouts through the notification center, and makes
// two account calls on top of postRequestWithURL(). The announcing methods only check the model
// they are given and post; they store nothing in the service. The two calls first refuse unusable
// input by returning false, in which case neither block runs. Both then narrow the shared success
// rule to a single errno, so an answer that arrives as a completion can still end in onError.
constexpr int64_t kFilledName = 110000;

// Success carries a converted PAQITOLoginModel, while postFailure() sends the plain
// PAQILoginModel; an observer of both must expect a different type for each.
void postLogin(const char* name, const PAQILoginModel& model) {
    base::NotificationCenter::defaultCenter().post(
        name, std::make_shared<PAQITOLoginModel>(PAQIUtils::transferLoginModelFromAPIModel(model)));
}

void postFailure(const PAQILoginModel& model) {
    base::NotificationCenter::defaultCenter().post(kLoginFailNotification, std::make_shared<PAQILoginModel>(model));
}

} // namespace

// The model is taken by value, so filling in an empty ptoken leaves the caller's copy alone. A
// complete login without a ptoken therefore succeeds here, yet fails in
// unsharedLoginWithLoginModel(), which requires one.
void PAQILoginService::loginWithLoginModel(PAQILoginModel model) {
    if (!model.ptoken)
        model.ptoken = "";
    if (model.isComplete())
        postLogin(kLoginSucceedNotification, model);
    else
        postFailure(model);
}

void PAQILoginService::unsharedLoginWithLoginModel(const PAQILoginModel& model) {
    if (model.isComplete() && model.ptoken)
        postLogin(kUnsharedLoginSucceedNotification, model);
    else
        postFailure(model);
}

void PAQILoginService::fillUnameWithLoginModel(const std::optional<PAQILoginModel>& model) {
    if (model)
        base::NotificationCenter::defaultCenter().post(kFillUnameSucceedNotification,
                                                       std::make_shared<PAQILoginModel>(*model));
}

// The logout log is sent even when there is no model; only the notification depends on one.
bool PAQILoginService::logout(const std::optional<PAQILoginModel>& model) {
    PAQILogService::sharedInstance()->sendLogoutLog();
    if (!model)
        return false;
    base::NotificationCenter::defaultCenter().post(kLogOutNotification, std::make_shared<PAQILoginModel>(*model));
    return true;
}

std::shared_ptr<base::Dictionary> PAQILoginService::accountParams(const PAQILoginModel& model) {
    const auto& manager = PAQIMainManager::sharedManager();
    auto params = base::Dictionary::create();
    params->set("appid", manager->appid());
    params->set("tpl", manager->tpl());
    params->set("clientid", clientId());
    params->set("ptoken", model.ptoken);
    params->set("nxuss", model.nxuss);
    return params;
}

// An empty name passes this check, since only an absent name or model is refused. True means the
// call was handed on, not that the name was filled.
bool PAQILoginService::fillUname(const std::optional<std::string>& name, const std::optional<PAQILoginModel>& model,
                                 AnswerBlock onCompletion, AnswerBlock onError) {
    if (!name || !model)
        return false;
    auto params = accountParams(*model);
    params->set("username", *name);
    std::weak_ptr<PAQILoginService> weak = base::weakFrom(*this);
    postRequestWithURL(
        PAQIInterfaceFactory::factory()->fillUnameUrl, params,
        [weak, onCompletion, onError](std::shared_ptr<base::Dictionary> answer) {
            auto self = weak.lock();
            // The shared rule also lets 0 and 140001 through to this block; here both go to
            // onError, as only 110000 confirms the name. The same happens if the service has gone,
            // because the notification is posted through it.
            if (!self || errnoOf(answer) != kFilledName) {
                PAQILoginService::answer(onError, answer);
                return;
            }
            // Observers are notified before the caller's block runs, so whatever they do
            // synchronously is already in place when onCompletion starts.
            self->fillUnameWithLoginModel(PAQILoginModel::initWithDictionary(answer));
            PAQILoginService::answer(onCompletion, answer);
        },
        onError);
    return true;
}

bool PAQILoginService::getUserInfo(const std::optional<std::string>& nxuss, AnswerBlock onCompletion,
                                   AnswerBlock onError) {
    if (!nxuss || nxuss->empty())
        return false;
    const auto& manager = PAQIMainManager::sharedManager();
    auto params = base::Dictionary::create();
    params->set("nxuss", *nxuss);
    params->set("appid", manager->appid());
    params->set("tpl", manager->tpl());
    postRequestWithURL(
        PAQIInterfaceFactory::factory()->getUinfoUrl, params,
        [onCompletion, onError](std::shared_ptr<base::Dictionary> answer) {
            // Answers with 110000 or 140001 arrive here as completions but are passed to onError;
            // only 0 counts as user info.
            PAQILoginService::answer(errnoOf(answer) == 0 ? onCompletion : onError, answer);
        },
        onError);
    return true;
}
