/*
 * Runs the page of one group around a single server answer, the detail kept in groupDetailIDL_.
 * Requests go out through sendDetailRequest, handleMessage stores the answer, and reload derives
 * the role, title, rows, photo wall and bottom button from it. Notifications about edits made
 * elsewhere either ask for the detail again or change the stored one and call reload. The page can
 * be opened through a bus command or directly, and a group already on the navigation stack is
 * brought forward instead of opened twice.
 */
#include "app/groups/ZQCGroupDetailViewController.h"

#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/groups/ZQCGroupActivityTexts.h"

#include "app/groups/ZQCGroupDetailBottomButton.h"
#include "app/groups/ZQCGroupDetailCells.h"
#include "app/groups/ZQCGroupDetailCustomCell.h"
#include "app/groups/ZQCGroupDetailSettingsViewController.h"
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/request/ZQCMessageData.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/NSStringUtils.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/core/MXPLog.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

// The first of these texts is the one the settings page posts after an update and after quitting.
// Both sides keep their own constant, so a change on one side alone would stop this page from
// refreshing.
constexpr const char* kDetailUpdatedNotification = "kZQCIMGroupDetailUpdatedNotification";
constexpr const char* kNameUpdatedNotification = "ZQCIMGroupUpdateNameNotification";
constexpr const char* kIntroUpdatedNotification = "ZQCIMGroupUpdateIntroNotification";
constexpr const char* kMembersRemovedNotification = "ZQCIMDelGroupUserListNotification";
// Height of the bar at the bottom of the page. The table is shortened by it and the bar placed by
// it, so the last row does not end up behind the bar.
constexpr double kDetailBottomBarHeight = 49;
constexpr int32_t kDetailGroupChat = 1;

// The "from" word of the first detail request, by entry source.
std::optional<std::string> detailFromWord(int from) {
    switch (from) {
    case 1:
        return "usergroup";
    case 2:
        return "grouptalk";
    case 3:
        return "forumgroup_recommend";
    case 4:
        return "forumgroup_hot";
    case 5:
        return "forumgroup_official";
    // An unknown source has no word, and sendDetailRequest then leaves the "from" field out.
    default:
        return std::nullopt;
    }
}

// Gives the server's text for the user, or an empty string when the error carries no user info or
// no "usermsg".
std::string detailUserMessage(const base::Error& error) {
    if (!error.userInfo())
        return {};
    return error.userInfoValue("usermsg").stringOr("");
}

} // namespace

// Lets other areas open this page through the message bus without depending on this class. A
// message that does not carry the expected config opens nothing, and neither does one whose
// navigation controller is gone, because the weak pointer then locks to null.
void ZQCGroupDetailViewController::registerTasks(MXPMessageManager& bus) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCGroupDetailMessageDataConfig::kOpenCommand,
        [](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            if (auto config = message->dataConfig.objectAs<ZQCGroupDetailMessageDataConfig>())
                pushNavigationController(config->navigationController.lock(), config->groupDetailType, config->groupId,
                                         config->groupName, config->fromType);
            // Opening a page has no result to hand back, so the task answers with no response.
            return nullptr;
        });
    task->isSynchronized = true;
    bus.registerTaskConfig(task);
}

// Makes sure a group has at most one page opened this way on a stack. A group without a page gets
// a new one; a page further down is moved to the top; a page already on top stays as it is.
void ZQCGroupDetailViewController::pushNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                            int type, const std::optional<std::string>& groupId,
                                                            const std::optional<std::string>& groupName, int from) {
    if (!navigation)
        return;
    // Ids come from links, the scanner and messages: only a decimal one
    // names a group.
    if (!groupId || !ZQCGroupSafeValues::fitsInt32(*groupId)) {
        MXP_INFO("a group page for a group id that is not a decimal of 32 bits opens nothing");
        return;
    }
    auto screens = navigation->viewControllers();
    std::shared_ptr<ZQCGroupDetailViewController> open;
    for (const auto& screen : screens) {
        auto page = std::dynamic_pointer_cast<ZQCGroupDetailViewController>(screen);
        if (page && page->groupId() == *groupId) {
            open = page;
            break;
        }
    }
    const bool busy = navigation->isTransitioning();
    if (!open) {
        navigation->pushViewController(create(type, *groupId, groupName, from), true);
        return;
    }
    // While a transition is running the stack is left alone, since moving a page in the middle of
    // an animation could leave the controller in a mixed state.
    if (navigation->topViewController() == open || busy)
        return;
    // The page is taken out first and pushed again afterwards, because one controller must not be
    // on the stack twice. A stack of list, group page and chat becomes list, chat and group page.
    // The page keeps its loaded data.
    std::erase(screens, std::static_pointer_cast<ui::ViewController>(open));
    navigation->setViewControllers(std::move(screens), false);
    navigation->pushViewController(open, false);
}

std::shared_ptr<ZQCGroupDetailViewController>
ZQCGroupDetailViewController::create(int type, std::string groupId, std::optional<std::string> groupName, int from) {
    // The observers are added after construction because startObserving calls self(), which needs
    // a shared_ptr that already owns the page. The constructor could not do this.
    std::shared_ptr<ZQCGroupDetailViewController> page(
        new ZQCGroupDetailViewController(type, std::move(groupId), std::move(groupName), from));
    page->startObserving();
    return page;
}

ZQCGroupDetailViewController::ZQCGroupDetailViewController(int type, std::string groupId,
                                                           std::optional<std::string> groupName, int from)
    : groupId_(std::move(groupId)), groupName_(std::move(groupName)), type_(type), detailFrom_(from),
      cells_(std::make_shared<ZQCGroupDetailCells>()) {
}

// Stops what could still call back into the page: server messages, scheduled calls and a running
// picture upload. The table and the photo wall may be held by others for longer, so their
// references to the page are cleared as well.
ZQCGroupDetailViewController::~ZQCGroupDetailViewController() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    base::RunLoop::main().cancelPerforms(this);
    if (imageUpload_)
        imageUpload_->cancel();
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
    if (photoWall_)
        photoWall_->setDelegate({});
}

// Gives an owning pointer to this page. It depends on a shared_ptr already holding the page, which
// is why the destructor uses the raw this pointer instead.
std::shared_ptr<ZQCGroupDetailViewController> ZQCGroupDetailViewController::self() {
    return std::static_pointer_cast<ZQCGroupDetailViewController>(
        base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

// Observing starts at creation and not when the page appears, so a page covered by the settings or
// another screen still takes in changes. The callbacks hold a weak pointer, so the notification
// center does not keep the page alive.
void ZQCGroupDetailViewController::startObserving() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    for (const char* name : {kDetailUpdatedNotification, kNameUpdatedNotification, kIntroUpdatedNotification,
                             kMembersRemovedNotification}) {
        center.addObserverSafely(weak, name, nullptr, [weak](const base::Notification&) {
            // These four changes are made on the server, so the stored detail is out of date and
            // has to be fetched again. The activity change below brings its own data and needs no
            // request.
            if (auto page = weak.lock())
                page->loadData();
        });
    }
    center.addObserverSafely(weak, ZQCGroupActivityTexts::kChangedNotification, nullptr,
                             [weak](const base::Notification& note) {
                                 if (auto page = weak.lock())
                                     page->handleActivityChange(note);
                             });
    center.addObserverSafely(weak, ZQCGroupDetailCustomCell::kChangedNotification, nullptr,
                             [weak](const base::Notification&) {
                                 // A cell has changed by itself, so the table is laid out again
                                 // from the data at hand. Before the view has loaded there is no
                                 // table to do this for.
                                 if (auto page = weak.lock(); page && page->tableView_)
                                     page->tableView_->reloadData();
                             });
}

// Builds the table, the bar and the button, prepares the photo wall and then sends the first
// detail request. Most content stays empty until handleMessage receives the answer and calls
// reload.
void ZQCGroupDetailViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    if (groupName_)
        setTitle(*groupName_);
    // A page opened from the scanner goes back to the root of the stack and not to the scanner
    // screen.
    if (detailFrom_ == kFromScanner)
        ZQCCategory::setBackToRootButtonNotPressedStyle(*this);
    else
        ZQCCategory::setBackButtonNotPressedStyle(*this);
    auto screenView = view();
    const auto bounds = screenView->bounds();
    const double width = static_cast<double>(getZQCWindowWidth());

    tableView_ = ui::TableView::create({0, 0, bounds.width(), bounds.height() - kDetailBottomBarHeight},
                                       ui::TableViewStyle::Plain);
    ZQCCategory::groupStyleTableView7Style(*tableView_);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleHeight | ui::Autoresizing::FlexibleTopMargin |
                                    ui::Autoresizing::FlexibleBottomMargin);
    tableView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    auto page = self();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(page));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(page));
    screenView->addSubview(tableView_);

    auto bar =
        ui::ImageView::create(ui::Rect{0, bounds.height() - kDetailBottomBarHeight, width, kDetailBottomBarHeight});
    bar->setImage(MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_brief_attention_bar_n"),
                                                                {5, 5, 5, 5}));
    bar->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    screenView->addSubview(bar);

    // The button sits inside the 49 point bar. For a view 568 high the bar starts at 519, and the
    // button runs from 524 to 564, which leaves 5 points above it and 4 below. The flexible top
    // margin keeps both at the bottom when the view's height changes.
    bottomButton_ = ZQCGroupDetailBottomButton::create({(bounds.width() - 300) / 2, bounds.height() - 4 - 40, 300, 40});
    bottomButton_->setTitleColor(ui::Color::opaqueWhite());
    bottomButton_->setTitleColor(ui::Color::opaqueWhite(), ui::ControlState::Highlighted);
    bottomButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    bottomButton_->setBackgroundImage(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey("btn_information_discuss_n_im"), {5, 5, 5, 5}));
    bottomButton_->setBackgroundImage(MXPExtension::safeResizableImageWithCapInsets(
                                          ZQCSkinImage::imageForKey("btn_information_discuss_s_im"), {5, 5, 5, 5}),
                                      ui::ControlState::Highlighted);
    bottomButton_->setImageEdgeInsets({0, 0, 0, 5});
    bottomButton_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
    std::weak_ptr<ZQCGroupDetailViewController> weak = page;
    bottomButton_->addTarget(
        [weak](ui::Control& sender, const ui::Event&) {
            if (auto screen = weak.lock())
                screen->bottomButtonClicked(sender.tag());
        },
        ui::ControlEvent::TouchUpInside);
    // Hidden until the first detail arrives, since chat, join or closed can only be chosen once
    // the user's role is known. setupBottomButton shows it again.
    bottomButton_->setHidden(true);
    screenView->addSubview(bottomButton_);

    // Starts with a height of 0; the wall is filled by the first reload.
    photoWall_ = ZQCGroupDetailPhotoWall::create({0, 0, width, 0});
    photoWall_->setDelegate(std::static_pointer_cast<ZQCGroupDetailPhotoWallDelegate>(page));
    loadDataWithFrom(detailFrom_);
}

// The wall's height notification is observed only while the page is on screen. It is matched by
// name alone, so with two group pages on a stack a covered one would otherwise resize its header
// for the other page's wall.
void ZQCGroupDetailViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    base::NotificationCenter::defaultCenter().addObserverSafely(
        weak, ZQCGroupDetailPhotoWall::kUpdatePhotoWallNotification, nullptr, [weak](const base::Notification& note) {
            auto page = weak.lock();
            if (page && note.userInfo())
                page->animateHeaderHeight(note.userInfo()->get("height").doubleValue(), 0);
        });
}

// Undoes the registration of viewWillAppear and takes down the progress display, so that it does
// not stay over the next screen.
void ZQCGroupDetailViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    base::NotificationCenter::defaultCenter().removeObserver(
        self(), ZQCGroupDetailPhotoWall::kUpdatePhotoWallNotification, nullptr);
    ZQCProgressHUD::dismiss();
}

// The first request of the page, which also tells the server where the user came from. Later
// refreshes go through loadData without that word, so one visit is reported once.
void ZQCGroupDetailViewController::loadDataWithFrom(int /*from*/) {
    sendDetailRequest(true);
}

void ZQCGroupDetailViewController::loadData() {
    sendDetailRequest(false);
}

void ZQCGroupDetailViewController::sendDetailRequest(bool withFrom) {
    // An id that does not fit 32 bits sends nothing. The check comes before the progress display
    // is shown, because no answer would arrive to take it down.
    if (!ZQCGroupSafeValues::fitsInt32(groupId_))
        return;
    ZQCProgressHUD::show();
    auto input = base::Dictionary::create({{"groupId", groupId_},
                                           {"smallHeight", "150"},
                                           {"smallWidth", "150"},
                                           {"bigHeight", "640"},
                                           {"bigWidth", "640"}});
    // An entry source of 2, for example, adds "grouptalk"; a source without a word adds no field.
    if (withFrom) {
        if (auto word = detailFromWord(detailFrom_))
            input->set("from", *word);
    }
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    ZQCMessageCenter::sharedInstance()->sendMessage(kDetailCommand, 0, base::Value(input), weak);
}

// Handles the answers to the detail and update commands. changeType_ names the album change that
// is waiting for its answer, so it is read first and set back to kNoChange at the end of each path
// that handled a message.
void ZQCGroupDetailViewController::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    if (message->error) {
        ZQCProgressHUD::showErrorWithStatus(detailUserMessage(*message->error));
        // A picture the server did not take leaves the album on every error.
        if (message->messageType == kUpdateCommand && changeType_ == kAddPhoto)
            handleAlbumAnswer(false);
        const int64_t code = message->error->code();
        std::weak_ptr<ZQCGroupDetailViewController> weak = self();
        // An expired or missing login: the login screen is asked for after a short delay, if the
        // page still exists. This path returns early and so has to clear changeType_ itself.
        if (code == kLoginError) {
            changeType_ = kNoChange;
            base::RunLoop::main().performAfter(0.2, [weak] {
                if (auto page = weak.lock())
                    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kShowLoginNotification,
                                                                   page->navigationController());
            });
            return;
        }
        // The group is no longer available, so the page leaves for the root of the stack. The
        // second of delay leaves the error text readable first.
        if (code == kGoneError) {
            base::RunLoop::main().performAfter(1, [weak] {
                auto page = weak.lock();
                if (auto navigation = page ? page->navigationController() : nullptr)
                    navigation->popToRootViewController(true);
            });
        }
        changeType_ = kNoChange;
        return;
    }
    ZQCProgressHUD::dismiss();
    if (message->messageType == kDetailCommand) {
        // An answer that is not of the expected type is dropped, and the page keeps showing the
        // detail it had.
        if (auto detail = std::dynamic_pointer_cast<ZQCIMGroupDetailIDL>(message->rspItem)) {
            groupDetailIDL_ = detail;
            reload();
        }
    } else if (message->messageType == kUpdateCommand) {
        handleAlbumAnswer(true);
    }
    changeType_ = kNoChange;
}

// Brings the page in line with groupDetailIDL_, which must not be null; callers check that first.
// It runs after each detail answer, after an activity change and after a sent application, so each
// step has to stand being repeated.
void ZQCGroupDetailViewController::reload() {
    const auto& detail = groupDetailIDL_;
    const auto& group = detail->group;
    isMember_ = ZQCGroupSafeValues::flagOf(detail->isJoin);
    isManager_ = ZQCGroupSafeValues::flagOf(detail->isGroupManager);
    flag_ = group ? ZQCGroupSafeValues::integerOf(group->flag) : 0;
    // The shared settings learn whether the user belongs to this group before the rest of the page
    // is updated.
    ZQCIMSettings::sharedInstance()->setActive(groupId_, isMember_);
    // Being a manager takes precedence over being a member, and a user who is neither is a
    // visitor.
    type_ = isManager_ ? kManager : (isMember_ ? kMember : kVisitor);
    if (group && group->name)
        setTitle(*group->name);
    cells_->setGroupDetailIDL(detail, detail->member, isMember_, isManager_, self());
    if (tableView_)
        tableView_->reloadData();
    // The wall is filled only from the first detail. Later album changes move single tiles once
    // the server has accepted them, and filling it again on each reload would add the pictures a
    // second time.
    if (!photoWallLoaded_) {
        fillPhotoWall();
        photoWallLoaded_ = true;
    }
    setupBottomButton();
    showActivitiesTip();
}

// Chooses what the bottom button offers: members get the chat, others get joining or a note that
// applications are closed. It also puts the settings item in the navigation bar for members and
// managers.
void ZQCGroupDetailViewController::setupBottomButton() {
    if (!bottomButton_)
        return;
    bottomButton_->setHidden(false);
    // The same button is used again after each reload, so title image, tag and mask of the
    // previous state are cleared first. A visitor who has just become a member would otherwise
    // keep the join mask.
    bottomButton_->setTag(0);
    bottomButton_->setImage(nullptr);
    bottomButton_->setImage(nullptr, ui::ControlState::Highlighted);
    bottomButton_->hideMask();
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    // Captures by reference because it runs only within this method. The click handler inside it
    // lives longer and therefore copies the weak pointer, and it reads role, flag and group at the
    // moment of the tap, so it passes on the latest values.
    const auto settingsItem = [&] {
        auto item = ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "设置", 3);
        item->contentBarItem()->addTarget(
            [weak](ui::Control&, const ui::Event&) {
                auto page = weak.lock();
                if (!page)
                    return;
                const auto& group = page->groupDetailIDL_ ? page->groupDetailIDL_->group : nullptr;
                ZQCGroupDetailSettingsViewController::pushNavigationController(
                    page->navigationController(), page->groupId_, page->isManager_,
                    group ? group->nickName : std::nullopt, page->flag_, group ? group->forumId : std::nullopt);
            },
            ui::ControlEvent::TouchUpInside);
    };
    if (isMember_) {
        bottomButton_->setImage(ZQCSkinImage::imageForKey("icon_brief_jinba_im"));
        bottomButton_->setTitle(std::string("进入聊天"));
        bottomButton_->setTag(kChatTag);
        settingsItem();
        return;
    }
    // Bit 2 of the flag closes the group to applications, the same bit the settings page switches.
    // The button then keeps tag 0, as only the chat and join branches assign one.
    if (flag_ & 2) {
        bottomButton_->setTitle(std::string("本群暂不接受加入申请"));
    } else {
        bottomButton_->setImage(ZQCSkinImage::imageForKey("icon_brief_attention_im"));
        bottomButton_->setImage(ZQCSkinImage::imageForKey("icon_brief_attention_im"), ui::ControlState::Highlighted);
        bottomButton_->setTitle(std::string("我要加入"));
        bottomButton_->setTag(kJoinTag);
        // The mask marks a group that cannot be applied to at the moment. The tag stays the join
        // tag, and bottomButtonClicked makes the same check before it opens anything.
        if (!ZQCIMSettings::sharedInstance()->canApply(groupId_))
            bottomButton_->showMask();
    }
    if (isManager_)
        settingsItem();
    else
        ZQCCategory::setRightBarItem(*this, nullptr);
}

// Shows managers a hint about group activities for three seconds. The pointer to the tip blocks a
// second one when reload runs during that time, and the stored default blocks it on later visits.
void ZQCGroupDetailViewController::showActivitiesTip() {
    if (!isManager_ || groupActivitiesTip_ || !tableView_)
        return;
    const auto shown = base::UserDefaults::standard().string(kTipDefaultsKey);
    if (shown && NSStringUtils::textBoolValue(*shown))
        return;
    const double width = static_cast<double>(getZQCWindowWidth());
    const size_t photos = groupDetailIDL_->photo ? groupDetailIDL_->photo->count() : 0;
    // Places the tip below the photo wall. Managers also have an add tile, so four photos make
    // five tiles and a second row of four, and the tip moves down to 240. With three photos or
    // fewer it sits at half the width, for example 160 on a 320 point screen.
    groupActivitiesTip_ = ui::ImageView::create(ui::Rect{18, photos > 3 ? 240 : width / 2, 246, 54});
    groupActivitiesTip_->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_toast"), {20, 35, 10, 3}));
    groupActivitiesTip_->setUserInteractionEnabled(true);
    auto text = ui::Label::create({8, 5, 230, 45});
    text->setNumberOfLines(2);
    text->setFont(ui::Font::systemFont(14));
    text->setBackgroundColor(ui::Color::clear());
    text->setText("群主可发起线下活动、创建群组日历小伙伴们的日程表排起来吧~");
    groupActivitiesTip_->addSubview(text);
    tableView_->addSubview(groupActivitiesTip_);
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    base::RunLoop::main().performAfter(3, [weak] {
        auto page = weak.lock();
        if (!page || !page->groupActivitiesTip_)
            return;
        page->groupActivitiesTip_->removeFromSuperview();
        page->groupActivitiesTip_.reset();
        // The tip counts as seen only after its full three seconds. If the page is destroyed
        // sooner nothing is stored, and the tip is shown again next time.
        auto& defaults = base::UserDefaults::standard();
        (void)defaults.setObject(kTipDefaultsKey, base::Value("1"));
        defaults.synchronize();
    });
}

// Acts by the tag that setupBottomButton assigned. Joining passes three checks in order: the user
// is logged in, the group can be applied to now, and the user may still join another group.
void ZQCGroupDetailViewController::bottomButtonClicked(long tag) {
    if (tag == kChatTag) {
        openGroupChat();
        return;
    }
    if (tag != kJoinTag)
        return;
    if (!ZQCAccountSettings::checkLoginWithNaviController(navigationController(), true, true))
        return;
    if (!ZQCIMSettings::sharedInstance()->canApply(groupId_))
        return;
    // canJoinGroupNum is the number of groups the user can still join. The lines below read
    // groupDetailIDL_ without another null check, so a missing detail has to end here, which needs
    // a missing number to count as less than 1.
    if (ZQCGroupSafeValues::integerOf(groupDetailIDL_ ? groupDetailIDL_->canJoinGroupNum : std::nullopt) < 1) {
        ZQCProgressHUD::showAttentionWithStatus("你的加群总数已达上限");
        return;
    }
    const auto joined = groupDetailIDL_->joinGroupNum;
    // The limit shown on the application page is the sum of groups joined and groups still open.
    // With 3 joined and 7 left it is "10".
    const long total =
        ZQCGroupSafeValues::integerOf(joined) + ZQCGroupSafeValues::integerOf(groupDetailIDL_->canJoinGroupNum);
    ZQCGroupApplyViewController::pushNavigationController(navigationController(), groupId_, joined,
                                                          std::to_string(total),
                                                          std::weak_ptr<ZQCGroupApplyViewControllerDelegate>(self()));
}

// The group's data has not changed, so no request is needed. The reload makes setupBottomButton
// ask canApply again and show the mask if it now refuses.
void ZQCGroupDetailViewController::onApplySent() {
    if (groupDetailIDL_)
        reload();
}

void ZQCGroupDetailViewController::openGroupChat() {
    // The chat needs the group's id and name from the detail, so before the first answer a call
    // does nothing.
    const auto& group = groupDetailIDL_ ? groupDetailIDL_->group : nullptr;
    if (!group)
        return;
    // The chat screens stand above this area: the bus opens the chat.
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCIMChatMessageDataConfig::kOpenCommand, base::Value(ZQCIMChatMessageDataConfig::buildWithNavigationController(
                                                      navigationController(), kDetailGroupChat, group->groupId,
                                                      group->name, std::nullopt, base::Value(), 1, 0))));
}

// Writes the new place into the stored detail at once and sends it to the server. The later detail
// answer replaces groupDetailIDL_, so the server's values win in the end.
void ZQCGroupDetailViewController::savePlace(const std::optional<std::string>& place,
                                             const std::optional<std::string>& business, bool hidePlace) {
    const auto& group = groupDetailIDL_ ? groupDetailIDL_->group : nullptr;
    if (group) {
        group->position = place;
        group->business = business;
        group->isHidePosition = hidePlace ? "1" : "0";
    }
    // Keeps bit 2, the closed applications, and sets bit 1 when the place is hidden. A flag of 2
    // with a hidden place sends 3, and a flag of 3 with a shown place sends 2. The settings page
    // does the reverse and keeps bit 1.
    auto input = base::Dictionary::create({{"groupId", groupId_}, {"flag", (flag_ & 2) | (hidePlace ? 1 : 0)}});
    // A missing place or business is left out of the request instead of being sent as an empty
    // string.
    if (place)
        input->set("position", *place);
    if (business)
        input->set("business", *business);
    std::weak_ptr<ZQCGroupDetailViewController> weak = self();
    ZQCMessageCenter::sharedInstance()->sendMessage(kUpdateCommand, kUpdateModelID, base::Value(input), weak);
    // Asks for the detail again shortly after the update was sent; the weak pointer drops the call
    // if the page is gone by then.
    base::RunLoop::main().performAfter(0.3, [weak] {
        if (auto page = weak.lock())
            page->loadData();
    });
}

// Applies an activity change made on another screen to the stored detail, without asking the
// server. Nothing happens before the first detail has arrived, since there is nothing to change
// yet.
void ZQCGroupDetailViewController::handleActivityChange(const base::Notification& notification) {
    auto change = notification.objectAs<ZQCCreateActivitiesItem>();
    if (!change || !groupDetailIDL_)
        return;
    // Another group's page may be open below or above this one: only a
    // change of this group, and an edit or deletion of the activity this
    // page shows, applies here.
    if (change->groupId != groupId_)
        return;
    // A reference into the stored detail, so that resetting or assigning it changes what reload
    // reads.
    auto& current = groupDetailIDL_->groupActivities;
    // A created activity is taken in whatever was shown before. For a page showing activity 5, an
    // edit or deletion of activity 7 is ignored.
    if (change->operateType != ZQCGroupActivityTexts::kCreated &&
        (!current || current->activityId != change->activityId))
        return;
    if (change->operateType == ZQCGroupActivityTexts::kDeleted) {
        current.reset();
    } else {
        // A fresh item replaces the old one instead of changing it in place, so code that still
        // holds the previous item does not see it change. Only the id and the title are carried
        // over.
        auto activity = std::make_shared<ZQCIMGroupActivitiesItem>();
        activity->activityId = change->activityId;
        activity->activityTitle = change->gActivityTitle;
        current = activity;
    }
    reload();
}
