// The forum account chat's navigation bar: the forum's name as title, and
// on the right the reminder-off and earpiece icons beside "吧资料".
#include "app/chat/ZQCIMForumUserChatViewController.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCWidgetCategories.h"
#include "mxp/core/MXPExtensionTextWidth.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"

namespace {

// Names this wide or wider are cut.
constexpr size_t kTitleCutWidth = 9;
constexpr size_t kTitleKeptCharacters = 8;

std::shared_ptr<ui::ImageView> barIcon(const char* key) {
    auto icon = ui::ImageView::create(ZQCSkinImage::imageForKey(key));
    const auto image = icon->image();
    icon->setFrame({0, 0, image ? image->size().width : 0, image ? image->size().height : 0});
    return icon;
}

} // namespace

std::string ZQCIMForumUserChatViewController::titleForForumName(const std::optional<std::string>& name) {
    std::string title = name.value_or("");
    if (MXPExtension::unicodeLengthOfString(title) >= kTitleCutWidth)
        title = MXPExtension::getSubStringWithLimit(kTitleKeptCharacters, title).value_or("") + "...";
    return title + "吧";
}

void ZQCIMForumUserChatViewController::layoutView() {
    ZQCIMChatViewController::layoutView();
    setupNavTitle(titleForForumName(chatObjName()));
    layoutRightBarItem();
}

void ZQCIMForumUserChatViewController::layoutRightBarItem() {
    const std::string forumId = chatInfo_ ? chatInfo_->chatObjId.value_or("") : std::string();
    std::shared_ptr<ui::ImageView> reminderOff;
    if (!ZQCNewMessageManager::getInstance()->isOfficalForumLetterReminderOpen(forumId))
        reminderOff = barIcon("icon_chat_call_not");
    std::shared_ptr<ui::ImageView> earpiece;
    if (ZQCIMSettings::sharedInstance()->isEarPhoneMode())
        earpiece = barIcon("icon_chat_tab_receiver");

    const std::weak_ptr<ZQCIMForumUserChatViewController> weak = base::weakFrom(*this);
    auto onTap = [weak](ui::Control&, const ui::Event&) {
        if (auto self = weak.lock())
            self->moreButtonClick();
    };
    if (!reminderOff && !earpiece) {
        // The navigation item's own text item.
        auto item =
            ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), kMoreTitle, ZQCNavigationItemTypeRight);
        moreButton_ = item->contentBarItem();
        if (moreButton_)
            moreButton_->addTarget(weak, onTap, ui::ControlEvent::TouchUpInside);
        return;
    }
    moreButton_ = iOS7Style::navigationButtonWith7Style();
    moreButton_->setTitle(std::string(kMoreTitle));
    moreButton_->addTarget(weak, onTap, ui::ControlEvent::TouchUpInside);

    // The icons in a row before the button, centred on its height.
    const double gap = 4;
    double width = kRightButtonWidth + gap;
    for (const auto& icon : {reminderOff, earpiece})
        if (icon)
            width += icon->frame().width() + (icon == earpiece && reminderOff ? gap : 0);
    auto container = ui::View::create({0, 9, width, kRightButtonHeight});
    container->setBackgroundColor(ui::Color::clear());
    double x = 0;
    if (reminderOff) {
        const auto size = reminderOff->frame().size;
        reminderOff->setFrame({0, (kRightButtonHeight - size.height) / 2, size.width, size.height});
        container->addSubview(reminderOff);
        x = reminderOff->frame().maxX();
    }
    if (earpiece) {
        const auto size = earpiece->frame().size;
        // Beside the reminder icon its centre is half that icon's width and
        // 4 points past its right edge.
        const double centreX = reminderOff ? x + reminderOff->frame().width() / 2 + gap : size.width / 2;
        earpiece->setFrame({centreX - size.width / 2, (kRightButtonHeight - size.height) / 2, size.width, size.height});
        container->addSubview(earpiece);
        x = earpiece->frame().maxX();
    }
    moreButton_->setFrame({x + gap, 0, kRightButtonWidth, kRightButtonHeight});
    container->addSubview(moreButton_);
    ZQCCategory::setRightBarItem(*this, container);
}
