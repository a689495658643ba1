/*
 * Decides whether the user may create a group and on which screen the wizard begins. A bus message
 * or a direct call ends in startCreatingGroup(), which checks the login and the rights in the
 * start item, fills one ZQCCreateGroupFlowParams and passes it to pushNextStep(). That function
 * builds the screen for a step number and gives it the params and the finish callback, so what one
 * step stores is there for the next. The class holds no state; everything travels in those
 * arguments.
 */
#include "app/groups/ZQCCreateGroupFlowController.h"

#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"
#include "app/groups/ZQCGroupIntroduceViewController.h"
#include "app/groups/ZQCGroupLocationIntroViewController.h"
#include "app/groups/ZQCGroupLocationSetViewController.h"
#include "app/groups/ZQCGroupNameSetViewController.h"
#include "app/groups/ZQCGroupTypeSelectViewController.h"
#include "app/groups/ZQCGroupUploadHeaderViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/messageconfig/ZQCCreateGroupMessageDataConfig.h"
#include "app/services/ZQCLBSService.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/application/NavigationController.h"

namespace {

constexpr int32_t kPlainStatType = 2;

// A flag that is absent counts as off, so a right the server did not mention is refused.
bool flagOn(const std::optional<std::string>& text) {
    return text && base::boolValue(*text);
}

void showTip(const std::optional<std::string>& tip) {
    ZQCProgressHUD::showErrorWithStatus(tip.value_or(""));
}

} // namespace

void ZQCCreateGroupFlowController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCCreateGroupMessageDataConfig::kOpenCommand,
        [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            // A config of another type is ignored. The navigation controller is held weakly by the
            // message and may be gone by now, in which case pushNextStep() pushes nothing.
            if (auto config = message->dataConfig.objectAs<ZQCCreateGroupMessageDataConfig>())
                startCreatingGroup(config->startItem, config->navigationController.lock());
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

void ZQCCreateGroupFlowController::startCreatingGroup(const std::shared_ptr<ZQCCreateGroupFlowStartItem>& startItem,
                                                      const std::shared_ptr<ui::NavigationController>& navigation) {
    startCreatingGroup(startItem, navigation, {});
}

void ZQCCreateGroupFlowController::startCreatingGroup(const std::shared_ptr<ZQCCreateGroupFlowStartItem>& startItem,
                                                      const std::shared_ptr<ui::NavigationController>& navigation,
                                                      std::function<void()> finish) {
    // The checks run from here down, and each one that fails returns before the location query
    // starts or a screen is pushed. Past the login check, a refusal also shows an error text.
    if (!ZQCAccountSettings::checkLoginWithNaviController(navigation, true, true))
        return;
    auto params = ZQCCreateGroupFlowParams::create();
    if (!startItem) {
        ZQCProgressHUD::showErrorWithStatus(kServerErrorText);
        return;
    }
    const auto& perm = startItem->imGroupPermItem;
    if (!perm) {
        ZQCProgressHUD::showErrorWithStatus(kServerErrorText);
        return;
    }
    auto& fields = *params->fields;
    int firstStep = kStepLocationIntro;
    if (startItem->forumID) {
        fields.set("forumId", *startItem->forumID);
        params->imGroupPermItem = perm;
        // An owner gets no groupType here, because the type choice comes first. Another member
        // with canCreateNormalGroup on gets groupType 3 and starts at step 1; with it off, only
        // the tip appears.
        if (flagOn(perm->isForumOwner)) {
            // The type choice disables what the owner may not create.
            startLBSService(*params);
            firstStep = kStepTypeSelect;
        } else {
            if (!flagOn(perm->canCreateNormalGroup)) {
                showTip(perm->createNormalGroupTip);
                return;
            }
            startLBSService(*params);
            fields.set("groupType", int64_t{kGroupTypeForum});
        }
    } else {
        // Without a forum id the group is personal: another right and tip apply, groupType becomes
        // 2 and the wizard starts at step 1.
        if (!flagOn(perm->canCreatePersonalGroup)) {
            showTip(perm->createPersonalGroupTip);
            return;
        }
        startLBSService(*params);
        params->imGroupPermItem = perm;
        fields.set("groupType", int64_t{kGroupTypePersonal});
    }
    // An unknown entrance leaves the key out altogether instead of storing an empty text.
    if (startItem->fromEntrance)
        fields.set("page_from_dim", *startItem->fromEntrance);
    else
        fields.remove("page_from_dim");
    pushNextStep(firstStep, params, navigation, std::move(finish));
}

// Called before the first push, so the query is under way while the user is still on the opening
// screen. The params own the service and keep it alive for the later steps; a second call replaces
// it.
void ZQCCreateGroupFlowController::startLBSService(ZQCCreateGroupFlowParams& params) {
    auto service = ZQCLBSService::create();
    service->queryCurrentPlaceInfo();
    params.lbsService = std::move(service);
}

void ZQCCreateGroupFlowController::pushNextStep(int step, const std::shared_ptr<ZQCCreateGroupFlowParams>& params,
                                                const std::shared_ptr<ui::NavigationController>& navigation,
                                                std::function<void()> finish) {
    auto screen = createGroupFlowViewController(step);
    // An unknown step or a missing navigation controller leaves the user on the current screen,
    // and `finish` is dropped without being run.
    if (!screen || !navigation)
        return;
    // Both are set before the push, since showing the screen loads its view and the step's own
    // code may then need them.
    screen->setParamDic(params);
    screen->setFinishFlowBlock(std::move(finish));
    navigation->pushViewController(screen, true);
}

std::shared_ptr<ZQCCreateGroupFlowBaseViewController>
ZQCCreateGroupFlowController::createGroupFlowViewController(int step) {
    auto log = [](const char* key) {
        ZQCNewStatisticLogService::sharedInstance()->logStat(key, kPlainStatType);
    };
    // The numbers are identifiers, not the order of the screens: step 5 is shown before step 2.
    // Each call builds a new screen, and the name and introduction steps are logged as they are
    // built, so call this only for a screen about to be shown.
    switch (step) {
    case kStepTypeSelect:
        return ZQCGroupTypeSelectViewController::create();
    case kStepLocationIntro:
        return ZQCGroupLocationIntroViewController::create();
    case kStepLocationSet:
        return ZQCGroupLocationSetViewController::create();
    case kStepNameSet:
        log("create_g_name");
        return ZQCGroupNameSetViewController::create();
    case kStepIntroduce:
        log("create_g_intro");
        return ZQCGroupIntroduceViewController::create();
    case kStepUploadHeader:
        return ZQCGroupUploadHeaderViewController::create();
    default:
        return nullptr;
    }
}
