// The cards of the conversations area inside a bubble: the official forum's
// message card (media type 8) and the robot's recommended person (10).

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/cells/ZQCMainNavigation.h"
#include "app/chat/ZQCIMChatCards.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/themes/ZQCSkinImage.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"

#include <cmath>

namespace {

// The friend request a robot card opens names where it came from.
constexpr int32_t kRobotFriendApplySource = 17;
constexpr int64_t kRobotPersonalSource = 9;
// layoutRobotMsg leaves the card as it is for any other robotMsgType.
constexpr int32_t kRobotRecommendType = 21;

// The chat and the list use different pictures with different cap insets. Layout and highlighting
// both come here, so the two states of a card stretch alike.
std::shared_ptr<const ui::Image> officialCardBackground(bool inChat, bool highlighted) {
    if (inChat)
        return MXPExtension::safeResizableImageWithCapInsets(
            ZQCSkinImage::imageForKey(highlighted ? "bj_official_list_s" : "bj_official_list"), {10, 10, 10, 10});
    return MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey(highlighted ? "bg_frs_list_s" : "bg_frs_list"), {5, 9, 5, 9});
}

// The card type and the height the card starts from; type 0 for a message
// kind the card does not draw.
std::pair<int32_t, double> officialCardTypeOf(const ZQCIMMsgItem& item) {
    switch (item.officialForumMsgType) {
    case 1:
        return {1, 84};
    case 2:
        return {2, 142};
    case 7:
        // Two or more entries make the multi-entry card, type 4 from height 300. One entry, none
        // or no array at all gives type 3 from 262.
        return item.contentArr && item.contentArr->count() >= 2 ? std::pair{4, 300.0} : std::pair{3, 262.0};
    case 99:
        return {99, 30};
    default:
        return {0, 86};
    }
}

// Opens the page by sending a command that carries the configuration, so this code doesn't build
// the page itself.
void openRobotPersonalPage(const std::string& userId) {
    auto config = ZQCPersonalMessageDataConfig::buildWithNavigationController(
        ZQCMainNavigation::navigationController(), userId, kRobotPersonalSource, std::nullopt, nullptr, nullptr, true);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCPersonalMessageDataConfig::kOpenCommand, base::Value(config)));
}

} // namespace

// Reads the picture's size from the message and fits it with scaleToSize: "640,480" gives 100 by
// 75. A missing or empty entry gives a zero size, while text that can't be read gives the default
// of 100 by 60.
ui::Size ZQCGroupBubbleView::officialForumImageSize(const ZQCIMMsgItem& item) {
    const base::Value size = item.contentDic ? item.contentDic->lookup("bsize") : base::Value();
    const auto* text = size.string();
    if (!text || text->empty())
        return {};
    // "width,height"; a side that does not read as a positive number is 0,
    // which scaleToSize() shows at its default.
    auto side = [](std::string_view part) {
        const double value = base::doubleValue(part);
        return std::isfinite(value) && value > 0 ? value : 0.0;
    };
    const std::string_view sides(*text);
    // Without a comma the whole text is taken as the width and the height is 0, which leads to the
    // default size.
    const size_t comma = sides.find(',');
    return scaleToSize(side(sides.substr(0, comma)),
                       comma == std::string_view::npos ? 0.0 : side(sides.substr(comma + 1)));
}

double ZQCGroupBubbleView::officialForumPictureHeight(const ZQCIMMsgItem& item) {
    return officialForumImageSize(item).height;
}

// Swaps the common views for a background that holds the card. The widths are zero until
// layoutOfficialForumMsg runs, and setContent goes there before it touches any common view.
void ZQCGroupBubbleView::setupOfficialForumMsg() {
    removeCommonViews();
    setBackgroundColor(ui::Color::clear());
    officialForumBg_ = ui::ImageView::create();
    officialForumBg_->setFrame({0, 0, 0, 100});
    officialForumBg_->setUserInteractionEnabled(true);
    addSubview(officialForumBg_);
    officialForumItemView_ = ZQCIMChatCards::makeOfficialForumCard({0, 0, 0, 84});
    if (officialForumItemView_)
        officialForumBg_->addSubview(officialForumItemView_->cardView());
}

// Sizes the card first and then fits the background and this view to it. Does nothing unless
// setupOfficialForumMsg has made the background.
void ZQCGroupBubbleView::layoutOfficialForumMsg(const std::shared_ptr<ZQCIMMsgItem>& item) {
    contentMD5_.clear();
    if (!officialForumBg_)
        return;
    const double width = layoutWidth();
    const bool inChat = item->isInChat;
    double cardWidth = width - 30;
    double left = 15;
    // The margins are equal on both sides. For a width of 375 the card is 345 at 15 in the chat;
    // elsewhere it is 355 at 10 on wide phones and 363 at 6 on the others.
    if (!inChat) {
        const bool wide = Hardware::isIphone6OrPlus();
        cardWidth = wide ? width - 20 : width - 12;
        left = wide ? 10 : 6;
    }
    officialForumBg_->setImage(officialCardBackground(inChat, false));
    officialForumBg_->setFrame({left, 0, cardWidth, 100});
    double cardHeight = 86;
    if (officialForumItemView_) {
        auto card = officialForumItemView_->cardView();
        card->setFrame({0, 0, cardWidth, 86});
        officialForumItemView_->changeStyleIsForumChat(inChat);
        const auto [type, height] = officialCardTypeOf(*item);
        // For type 0 the card gets no data and stays at the 86 set above.
        if (type != 0) {
            card->setFrame({0, 0, cardWidth, height});
            officialForumItemView_->setDataItem(item, type);
        }
        // Read back after setDataItem, so a height the card has given itself is the one that
        // counts.
        cardHeight = card->frame().height();
    }
    const double grown = cardHeight + (inChat ? 5 : 0);
    officialForumBg_->setFrame({left, 0, cardWidth, grown});
    // The view takes the card's height but keeps its own place and width.
    setFrame({frame().x(), frame().y(), frame().width(), grown});
}

void ZQCGroupBubbleView::highlightedBubbleViewForOfficialForumCell(bool highlighted) {
    if (officialForumBg_ && contentItem_)
        officialForumBg_->setImage(officialCardBackground(contentItem_->isInChat, highlighted));
}

// Makes the card and connects its two actions. Neither callback captures this view, so the card
// doesn't keep the bubble alive. The 235 is the width bubbleSizeForRobot reports.
void ZQCGroupBubbleView::setupRobotMsg() {
    setBackgroundColor(ui::Color::clear());
    robotRecommandView_ = ZQCIMChatCards::makeRobotCard({0, 0, 235, 100});
    if (!robotRecommandView_)
        return;
    robotRecommandView_->setAddFriendBlock([](const std::string& userId, const std::string& message) {
        ZQCIMChatOpeners::openFriendApply(userId, kRobotFriendApplySource, message);
    });
    robotRecommandView_->setPersonalPageBlock(openRobotPersonalPage);
    auto card = robotRecommandView_->cardView();
    addSubview(card);
    bringSubviewToFront(card);
}

// Clears the key before the type check, so a message that isn't drawn here still can't leave an
// old key behind. The height comes from bubbleSizeForRobot through the bubble's frame.
void ZQCGroupBubbleView::layoutRobotMsg(const ZQCIMMsgItem& item, const ui::Rect& bubble) {
    contentMD5_.clear();
    if (!robotRecommandView_ || item.robotMsgType != kRobotRecommendType)
        return;
    robotRecommandView_->cardView()->setFrame({bubble.x(), bubble.y(), 235, bubble.height()});
    robotRecommandView_->setContent(item.contentDic);
}
