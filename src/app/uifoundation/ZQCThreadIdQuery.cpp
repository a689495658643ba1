/*
 * Asks the message bus which thread a page shows. The page travels inside a query object, the
 * task's answer is returned directly, and its dictionary yields the id; no answer or no id gives
 * nothing.
 */
#include "app/uifoundation/ZQCThreadIdQuery.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

std::optional<std::string> ZQCThreadIdQuery::threadIdOf(const std::shared_ptr<ui::ViewController>& pbViewController) {
    auto query = std::make_shared<ZQCThreadIdQuery>();
    query->pbViewController = pbViewController;
    auto request = std::make_shared<MXPCustomRequestMessage>(kCommand, base::Value(query));
    auto answer = MXPMessageManager::sharedInstance()->runTask(request);
    if (!answer)
        return std::nullopt;
    return MXPExtension::stringAtPath(answer->dataConfig.dictionary(), "threadId");
}
