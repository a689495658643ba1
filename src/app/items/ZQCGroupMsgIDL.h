#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCIMGroupItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The answer of a pull of new messages (202003): one block per group. After
// mapping, every message's id is put in the client's scale, its state set
// delivered, typed text turned into post-content elements and read receipts
// into the peer's read position.
class ZQCGroupMsgIDL : public ZQCIMBaseMessageItem {
public:
    // Typed text to post-content elements; the rich-text layer above the
    // items installs its parser at start-up. Without one a text becomes one
    // text element.
    using TextParser = std::function<std::shared_ptr<base::Array>(std::string_view text)>;
    static void setTextParser(TextParser parser);

    std::shared_ptr<base::Array> groupMsg;
    std::optional<std::string> allowEggs;
    // Seconds the IM store spent storing this pull.
    double dbCost = 0;

    void handleDataAfterParse() override;
    // The extra message's first entry as elements, unless it shares a thread.
    static void parseAllInOneExtandMsgContent(ZQCIMMsgItem& message);
    // A read receipt's position, in the client's scale.
    static void parseReadMsgContent(ZQCIMMsgItem& message);

    BASE_MAPPING_RULES({
        {"groupMsg", "groupMsg", &ZQCIMGroupItem::staticClassInfo},
        {"allowEggs", "allowEggs"},
    })
    BASE_OBJECT(ZQCGroupMsgIDL, ZQCIMBaseMessageItem, groupMsg, allowEggs)
};
