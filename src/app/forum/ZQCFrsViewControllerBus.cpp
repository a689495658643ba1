#include "app/forum/ZQCFrsViewController.h"

#include "app/items/ZQCFrsDataListItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageListener.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationController.h"

// MARK: - The bus

void ZQCFrsViewController::handleListeners() {
    auto weak = weakSelf();
    addListener(std::make_shared<MXPCustomMessageListener>(
        kRelayCommand, [weak](const std::shared_ptr<MXPResponsedMessage>& answer) {
            auto page = weak.lock();
            auto request = answer ? answer->originalMessage : nullptr;
            auto config = request ? request->dataConfig.objectAs<ZQCBaseMessageDataConfig>() : nullptr;
            if (!page || !config || !config->dataInfo)
                return;
            // The bus's dictionaries hold no screens: the sender names the
            // page by its message tag.
            if (config->dataInfo->get("fatherViewController").int64Value() != page->messageTag())
                return;
            page->onRelayCommand(config->dataInfo);
        }));
    addListener(std::make_shared<MXPCustomMessageListener>(
        kReturnCommand, [](const std::shared_ptr<MXPResponsedMessage>& answer) {
            auto request = answer ? answer->originalMessage : nullptr;
            auto config = request ? request->dataConfig.objectAs<ZQCBaseMessageDataConfig>() : nullptr;
            if (!config || !config->dataInfo)
                return;
            onReturnCommand(config->navigationController.lock(), MXPExtension::stringAtPath(config->dataInfo, "forumName", ""));
        }));
}

void ZQCFrsViewController::onRelayCommand(const std::shared_ptr<base::Dictionary>& dataInfo) {
    const auto answer = frsModel_->frsData();
    if (!answer)
        return;
    answer->bubbleUrl = MXPExtension::stringAtPath(dataInfo, "bubbleUrl", "");
    answer->bubbleFormat = MXPExtension::stringAtPath(dataInfo, "bubbleFormat", "");
    answer->bubbleEndtime = MXPExtension::stringAtPath(dataInfo, "bubbleEndtime", "");
    (void)base::UserDefaults::standard().setObject(kBubbleExpireKey, base::Value(*answer->bubbleEndtime));
}

void ZQCFrsViewController::onReturnCommand(const std::shared_ptr<ui::NavigationController>& navigation,
                                           const std::string& forum) {
    if (!navigation)
        return;
    const auto screens = navigation->viewControllers();
    if (screens.size() > 1) {
        for (const auto& screen : screens) {
            auto page = std::dynamic_pointer_cast<ZQCFrsViewController>(screen);
            if (page && page->frsModel_->baName().value_or("") == forum) {
                navigation->popToViewController(page, true);
                return;
            }
        }
    }
    pushFrsViewController(navigation, forum);
}
