#pragma once

#include "app/cells/CellTestSupport.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/RichTextTestSupport.h"
#include "app/support/TestLogin.h"
#include "mxp/ui/Resolutions.h"

#include "platform/ui/TextEngineScope.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/view/Screen.h"

#include <memory>
#include <optional>
#include <string>

namespace zqtest {

inline constexpr const char* kBubbleMe = "1001";
inline constexpr const char* kBubblePeer = "2002";

// Chat rows on a 768-point pad of scale 2 with the fixed-metric text engine
// (CJK one em, others half an em, a line one em high), the test emoticons
// and the account 1001 logged in.
class ChatBubbleTest : public CellTest {
protected:
    ChatBubbleTest() {
        ui::Screen::setMainProfile({"pad", {768, 1024}, 2, ui::UserInterfaceIdiom::Pad});
        Resolutions::resetForTesting();
        resetZQCWindowSizeForTesting();
        resetRichTextState();
        installTestEmoticons();
    }
    ~ChatBubbleTest() override {
        resetRichTextState();
        Resolutions::resetForTesting();
    }

    // A message as the chat's display preparation leaves it: laid out,
    // styled by its sender, with its display kind.
    static std::shared_ptr<ZQCIMMsgItem> prepared(const std::string& content, const std::string& sender = kBubblePeer,
                                                  const std::string& msgType = "1",
                                                  const std::string& recordId = "100") {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->msgId = recordId;
        item->recordId = recordId;
        item->userId = sender;
        item->msgType = msgType;
        item->content = content;
        item->createTime = "1700000000";
        item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
        item->userInfo->userId = sender;
        item->userInfo->userName = "小明";
        item->userInfo->portrait = "p" + sender;
        item->userInfo->sex = "1";
        ZQCIMChatMsgUtility::setItemData(item, ZQCIMChatMsgUtility::kFromDB, 1, false);
        return item;
    }

    // A message of a display kind with its content as given, nothing
    // prepared.
    static std::shared_ptr<ZQCIMMsgItem> raw(int32_t mediaType, std::optional<std::string> content, int32_t style = 0) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->mediaType = mediaType;
        item->content = std::move(content);
        item->style = style;
        item->recordId = "100";
        item->userId = style == 1 ? kBubbleMe : kBubblePeer;
        return item;
    }

    // A laid-out text whose measurements are set by hand.
    static std::shared_ptr<ZQRichTextVO> measured(double width, double height) {
        auto vo = std::make_shared<ZQRichTextVO>();
        vo->richRealWidth = width;
        vo->richTextHight = height;
        return vo;
    }

    TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
    TestLogin login_{kBubbleMe};
};

} // namespace zqtest
