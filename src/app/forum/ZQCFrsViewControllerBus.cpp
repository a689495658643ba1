/*
 * Handles one message on the page's bus: the command that brings the user back to a forum.
 * handleListeners() registers the listeners, and the one for kReturnCommand unpacks the navigation
 * controller and the forum name from the original request. onReturnCommand() then pops to a page
 * of that forum already on the stack, or pushes a new one.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/forum/ZQCFrsBubble.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageListener.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/ui/application/NavigationController.h"

// MARK: - The bus

void ZQCFrsViewController::handleListeners() {
    addListener(ZQCFrsBubble::listener(messageTag(), frsModel_));
    addListener(std::make_shared<MXPCustomMessageListener>(
        kReturnCommand, [](const std::shared_ptr<MXPResponsedMessage>& answer) {
            auto request = answer ? answer->originalMessage : nullptr;
            auto config = request ? request->dataConfig.objectAs<ZQCBaseMessageDataConfig>() : nullptr;
            // An answer that lacks its request, the expected config or the data dictionary is
            // dropped silently.
            if (!config || !config->dataInfo)
                return;
            onReturnCommand(config->navigationController.lock(),
                            MXPExtension::stringAtPath(config->dataInfo, "forumName", ""));
        }));
}

void ZQCFrsViewController::onReturnCommand(const std::shared_ptr<ui::NavigationController>& navigation,
                                           const std::string& forum) {
    if (!navigation)
        return;
    const auto screens = navigation->viewControllers();
    // A lone screen is not searched, even if it shows this forum, so a new page is pushed.
    // Otherwise the search runs from the bottom, and the lowest match wins.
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
