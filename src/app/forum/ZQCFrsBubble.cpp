/*
 * Carries a chosen bubble into the forum answer and stores its expiry in the user defaults.
 * storeExpiry saves the end time an answer came with; the listener picks out the relayed response
 * meant for its page and has applyChoice overwrite the model's current answer.
 */
#include "app/forum/ZQCFrsBubble.h"

#include "app/forum/ZQCFrsModel.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/message/MXPMessageListener.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/message/MXPResponsedMessage.h"

#include "platform/base/UserDefaults.h"

namespace ZQCFrsBubble {

// A null answer or one without an end time stores "0", so an earlier expiry is not left standing.
std::string storeExpiry(const ZQCFrsDataListItem* answer) {
    std::string end = answer ? answer->bubbleEndtime.value_or("") : "";
    if (end.empty())
        end = "0";
    (void)base::UserDefaults::standard().setObject(kExpireKey, base::Value(end));
    return end;
}

void applyChoice(ZQCFrsDataListItem& answer, const std::shared_ptr<base::Dictionary>& dataInfo) {
    // A missing path yields the "" default, so all three fields hold a value afterwards and
    // bubbleEndtime can be dereferenced below.
    answer.bubbleUrl = MXPExtension::stringAtPath(dataInfo, "bubbleUrl", "");
    answer.bubbleFormat = MXPExtension::stringAtPath(dataInfo, "bubbleFormat", "");
    answer.bubbleEndtime = MXPExtension::stringAtPath(dataInfo, "bubbleEndtime", "");
    (void)base::UserDefaults::standard().setObject(kExpireKey, base::Value(*answer.bubbleEndtime));
}

// The model is held weakly, so a registered listener does not keep it alive.
std::shared_ptr<MXPMessageListener> listener(int64_t pageTag, std::weak_ptr<ZQCFrsModel> model) {
    return std::make_shared<MXPCustomMessageListener>(
        kRelayCommand, [pageTag, model = std::move(model)](const std::shared_ptr<MXPResponsedMessage>& relayed) {
            auto request = relayed ? relayed->originalMessage : nullptr;
            auto config = request ? request->dataConfig.objectAs<ZQCBaseMessageDataConfig>() : nullptr;
            // The original request carries its page's tag; a relay for another page is ignored.
            if (!config || !config->dataInfo || config->dataInfo->get("fatherViewController").int64Value() != pageTag)
                return;
            auto owner = model.lock();
            // If the model is gone or has no answer yet, the choice is dropped.
            if (auto answer = owner ? owner->frsData() : nullptr)
                applyChoice(*answer, config->dataInfo);
        });
}

} // namespace ZQCFrsBubble
