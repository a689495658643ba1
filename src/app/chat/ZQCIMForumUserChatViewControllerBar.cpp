// The forum account chat's navigation bar: the forum's name as title, and
// on the right the reminder-off and earpiece icons beside "吧资料".
#include "app/chat/ZQCIMForumUserChatViewController.h"

#include "app/chat/ZQCIMChatNavigationItems.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCWidgetCategories.h"
#include "mxp/core/MXPExtensionTextWidth.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"

namespace {

// Names this wide or wider are cut.
constexpr size_t kTitleCutWidth = 9;
constexpr size_t kTitleKeptCharacters = 8;

} // namespace

// A missing name counts as empty and gives just "吧". The suffix goes on after the width test and
// the cut, so it does not count towards either: a name of width 8 stays whole, while one of width
// 9 becomes its first 8 characters, then "..." and "吧".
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

// With reminders on and the earpiece off there is no icon to show, and the text item is enough. If
// either icon is needed, a button is built by hand and placed in a shared view with the icons.
// Both forms are made anew on each layout, so moreButton_ refers to the latest one.
void ZQCIMForumUserChatViewController::layoutRightBarItem() {
    const std::string forumId = chatInfo_ ? chatInfo_->chatObjId.value_or("") : std::string();
    const bool reminderOff = !ZQCNewMessageManager::getInstance()->isOfficalForumLetterReminderOpen(forumId);
    const bool earpiece = ZQCIMSettings::sharedInstance()->isEarPhoneMode();

    // The screen holds the button and the button holds its handler, so a strong reference here
    // would keep the screen alive in a cycle.
    const std::weak_ptr<ZQCIMForumUserChatViewController> weak = base::weakFrom(*this);
    auto onTap = [weak](ui::Control&, const ui::Event&) {
        if (auto self = weak.lock())
            self->moreButtonClick();
    };
    if (!reminderOff && !earpiece) {
        // The navigation item's own text item.
        auto item =
            ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), kMoreTitle, ZQCNavigationItemTypeRight);
        // The item may come without a button, hence the check before the tap is hooked.
        moreButton_ = item->contentBarItem();
        if (moreButton_)
            moreButton_->addTarget(weak, onTap, ui::ControlEvent::TouchUpInside);
        return;
    }
    moreButton_ = iOS7Style::navigationButtonWith7Style();
    moreButton_->setTitle(std::string(kMoreTitle));
    moreButton_->addTarget(weak, onTap, ui::ControlEvent::TouchUpInside);
    ZQCCategory::setRightBarItem(
        *this, ZQCIMChatNavigationItems::rightBarView(moreButton_, reminderOff, earpiece,
                                                      {0, 0, kRightButtonWidth, kRightButtonHeight}));
}
