#include "app/shell/ZQCStartup.h"

#include "app/cells/ZQCCellPhotoBrowsers.h"
#include "app/cells/ZQCCellWebPages.h"
#include "app/cells/ZQCChatTextParser.h"
#include "app/chat/ZQCBigEmojiViewController.h"
#include "app/chat/ZQCEmojiDetailViewController.h"
#include "app/chat/ZQCIMChatCards.h"
#include "app/chat/ZQCIMChatController.h"
#include "app/chat/ZQCIMChatOpeners.h"
#include "app/conversations/ZQCOfficialForumItemView.h"
#include "app/conversations/ZQCRobotRecommandView.h"
#include "app/composer/ZQCAccusationViewController.h"
#include "app/composer/ZQCFontDownloadViewController.h"
#include "app/database/ZQCDBService.h"
#include "app/forum/ZQCBaOrgViewController.h"
#include "app/forum/ZQCFrsPageActions.h"
#include "app/forum/ZQCTopEmptyCell.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forum/ZQCFrsGoodAreaModelAdapter.h"
#include "app/forumheader/ZQCFrsSpacerCells.h"
#include "app/forumheader/ZQCSideViewController.h"
#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGActivitiesDetailViewController.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupInviteItem.h"
#include "app/groups/ZQCGroupInviteView.h"
#include "app/groups/ZQCIMRoomChatViewController.h"
#include "app/groups/ZQCUserGroupListViewController.h"
#include "app/thread/FloorViewController.h"
#include "app/thread/ZQCManagerViewController.h"
#include "app/photos/ZQCPhotoBrowserViewController.h"
#include "app/reply/ZQCTailRichText.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMDBMessageGroupMsgHandler.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imtransport/ZQCIMGroupCommandModels.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/media/ZQCImageService.h"
#include "app/media/ZQCWebImageDiskLevel.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/messageconfig/ZQCScreenCommands.h"
#include "app/photos/ZQCPhotoBrowser.h"
#include "app/sendthread/ZQCPBContentAppendViewController.h"
#include "app/sendthread/ZQCSendThreadViewController.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"
#include "app/services/ZQCNewStatisticSwitchModel.h"
#include "app/services/ZQCSendLogModel.h"
#include "app/services/ZQCStatiLogSenger.h"
#include "app/services/ZQCUILog.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ZQCGlobalMsgController.h"
#include "app/shell/ZQCIMSessionLinks.h"
#include "app/shell/ZQCPBNromalController.h"
#include "app/shell/ZQCRedirector.h"
#include "app/shell/ZQCTabBarController.h"
#include "app/thread/ZQCPBLinkOpeners.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/sync/ZQCSyncSettingsServices.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"
#include "app/uifoundation/ZQCPersonSearchMessageDataConfig.h"
#include "app/uifoundation/ZQCPersonSearchViewController.h"
#include "app/uifoundation/ZQCWebSessionCookies.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/ZQCAppVersion.h"
#include "app/widgets/LaunchView.h"
#include "app/widgets/ZQCHUDToastPresenter.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "mxp/message/MXPMessageManager.h"
#include "paqi/common/PAQISettings.h"
#include "platform/services/NamedPasteboards.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/view/Window.h"

namespace ZQCStartup {

namespace {

constexpr const char* kPasteboardFolderKey = "pasteboardFolder";

} // namespace

// The screens' commands on the message bus, one line per built screen; a
// command of ZQCScreenCommands whose screen is missing here opens nothing and
// says so in the log.
constexpr MXPMessageManager::Registration kScreenTasks[] = {
    &ZQCPersonSearchViewController::registerTasks,
    &ZQCBaOrgViewController::registerTasks,
    &FloorViewController::registerTasks,
    &ZQCPBViewController::registerTasks,
    &ZQCManagerViewController::registerTasks,
    &ZQCSendThreadViewController::registerTasks,
    &ZQCPBContentAppendViewController::registerTasks,
    &ZQCAccusationViewController::registerTasks,
    &ZQCFontDownloadViewController::registerTasks,
    &ZQCCreateGroupFlowController::registerTasks,
    &ZQCEmojiDetailViewController::registerTasks,
    &ZQCBigEmojiViewController::registerTasks,
    &ZQCGroupDetailViewController::registerTasks,
    &ZQCUserGroupListViewController::registerTasks,
    &ZQCIMChatController::registerTasks,
};

void registerAreas() {
    registerItemClasses();
    ZQCDBService::registerRecordClasses();
    // After the item classes: a command's transform needs its result item class.
    ZQCIDLTransformFactory::registerCommandTransforms();
    ZQCImageService::install();
    ZQCWebImageDiskLevel::install();
    registerMessageDataConfigClasses();
    base::ClassRegistry::add<ZQCPbMessageDataConfig, ZQCPersonSearchMessageDataConfig>();
    ZQCScreenCommands::registerUnbuiltScreens(*MXPMessageManager::sharedInstance());
    MXPMessageManager::sharedInstance()->registerAll(kScreenTasks);
    // The forum page's spacer cell serves the lists of its neighbours too.
    ZQCFrsSpacerCells::install(&ZQCTopEmptyCell::cellClass(), nullptr);
    ZQCFrsDataItem::setCanShowXiaoYing([] { return ZQCXiaoYingManager::sharedInstance()->enableXiaoYingShow(); });
    // Tail items lay their text out in the rich-text layer above them.
    ZQCTailRichText::install();
    ZQCSyncSettingsServices::registerObservers();
    ZQCMessageCenter::install();
    // The IM store keeps what an answer carries before its asker hears it.
    ZQCMessageCenter::sharedInstance()->installHandlerFactory(&ZQCIMDBMessageHandlerFactory::handlerWithMessageType);
    ZQCIMGroupSendMsgModel::registerModel();
    ZQCIMGroupMsgModel::registerModel();
    ZQCIMGroupCommandModels::registerModels();
    ZQCIMSessionLinks::install();
    // Pulled chat texts become post-content elements of the rich-text layer.
    ZQCChatTextParser::install();
    ZQCHUDToastPresenter::install();
    ZQCUILog::installAsRequestTrail();
    ZQCSendLogModel::install();
    ZQCNewStatisticSwitchModel::install();
    ZQCWebSessionCookies::registerObservers();
    // The platform's own words follow the application's language.
    ui::NavigationBar::setDefaultBackTitle("返回");
    // The launch advert's in-application links open from the selected tab's screen.
    LaunchView::setInAppLinkOpener([](const std::string& link) {
        auto window = ui::Application::shared().keyWindow();
        auto from = window ? window->rootViewController() : nullptr;
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(from))
            from = tabs->selectedViewController();
        // The redirector pushes onto the navigation of the screen it is given.
        if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(from))
            from = navigation->topViewController();
        ZQCRedirector::parseLink(from, link);
    });
    // Links in a thread page's floors: the post link handler and the router.
    ZQCPBLinkOpeners::setUrlOpener([](const std::shared_ptr<ui::ViewController>& from, const std::string& url) {
        auto handler = ZQCPBNromalController::create();
        handler->setFromViewController(from);
        handler->clickUrlWithUrl(url);
    });
    ZQCPBLinkOpeners::setLinkOpener([](const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
        ZQCRedirector::parseLink(from, link);
    });
    // Links from chat messages (held to the kinds a message may open) go through the router.
    ZQCIMChatOpeners::setLinkOpener([](const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
        ZQCRedirector::parseLink(from, link);
    });
    // A chat's group invitation is group management's card, made by its own
    // check of the invitation; an activity card opens the activity's page.
    ZQCIMChatOpeners::setInviteCardFactory(
        [](const ui::Rect& frame, const std::shared_ptr<base::Dictionary>& invite) -> std::shared_ptr<ui::View> {
            const base::Value from = invite->lookup("fromUid");
            auto item = ZQCGroupInviteItem::cardOfInvitation(base::Value(invite),
                                                             from.stringOr(std::to_string(from.int64Value())));
            return item ? ZQCGroupInviteView::create(frame, std::move(item)) : nullptr;
        });
    // The conversations area's cards in chat bubbles, and the arrival log of
    // official forum messages the pull stores.
    ZQCIMChatCards::setOfficialForumCardMaker([](const ui::Rect& frame) -> std::shared_ptr<ZQCIMChatOfficialForumCard> {
        return ZQCOfficialForumItemView::create(frame);
    });
    ZQCIMChatCards::setRobotCardMaker([](const ui::Rect& frame) -> std::shared_ptr<ZQCIMChatRobotCard> {
        return ZQCRobotRecommandView::create(frame);
    });
    ZQCIMDBMessageGroupMsgHandler::setOfficalForumArriveLog([](const std::string& userId) {
        ZQCStatiLogSenger::sharedInstance()->sendOfficalForumArriveLogWithUserID(userId);
    });
    // A random chat room opens group discovery's room chat screen.
    ZQCIMRoomChatViewController::installAsRoomScreens();
    ZQCIMChatOpeners::setActivityOpener([](const std::string& activityId, int32_t source) {
        auto application = ZQClientAppDelegate::getAppDelegate();
        auto tabs = application ? application->getTabBarController() : nullptr;
        if (auto navigation = tabs ? tabs->navigationController() : nullptr)
            navigation->pushViewController(ZQCGActivitiesDetailViewController::create(activityId, source), true);
    });
    // Links and thread pages the forum header opens go through the router and the thread page's command.
    ZQCFrsHeaderLinks::setLinkOpener([](const std::shared_ptr<ui::ViewController>& from, const std::string& link) {
        ZQCRedirector::parseLink(from, link);
    });
    ZQCFrsHeaderLinks::setThreadOpener(
        [](const std::shared_ptr<ui::NavigationController>& navigation, const std::string& threadId) {
            ZQCPbMessageDataConfig::openThread(navigation, threadId);
        });
    // A thread page opened from a push sends the push's id with its first request.
    ZQCPBModel::setPendingMessageIdSource([] {
        auto& messages = *ZQCGlobalMsgController::sharedInstance();
        auto id = messages.msgID();
        messages.setMsgID(std::nullopt);
        return id;
    });
    // The thread page's visitor rows and the forum header's like and
    // sign-in lead a visitor to the tab bar's registration.
    auto visitorGoesToRegister = [] {
        auto application = ZQClientAppDelegate::getAppDelegate();
        auto tabs = application ? application->getTabBarController() : nullptr;
        return tabs && tabs->checkVisitorModeAndGotoRegister();
    };
    ZQCFrsHeaderView::setVisitorRegistration(visitorGoesToRegister);
    ZQCPBViewController::setVisitorRegistration({
        visitorGoesToRegister,
        [] {
            auto application = ZQClientAppDelegate::getAppDelegate();
            if (auto tabs = application ? application->getTabBarController() : nullptr)
                tabs->goToRegister();
        },
    });
    // The good area drives the forum page's own model.
    ZQCFrsGoodAreaModelAdapter::install();
    // Presented over a side-panel container, these keep its navigation bar hidden.
    ZQCSideViewController::setBarHidingPresentations([](const ui::ViewController& presented) {
        return dynamic_cast<const ZQCPhotoBrowserViewController*>(&presented) ||
               dynamic_cast<const ZQCNavigationController*>(&presented);
    });
    // Some rows of the forum pages open web pages on the tab bar's navigation controller.
    ZQCFrsPageActions::setTabNavigationSource([]() -> std::shared_ptr<ui::NavigationController> {
        auto application = ZQClientAppDelegate::getAppDelegate();
        auto tabs = application ? application->getTabBarController() : nullptr;
        return tabs ? tabs->navigationController() : nullptr;
    });
    // Pages list cells open (medal and activity pages): the link router first,
    // then the web page screen, whose address check keeps to web pages.
    ZQCCellWebPages::setOpener([](const std::shared_ptr<ui::ViewController>& from, const std::string& url) {
        if (!ZQCRedirector::parseURL(from, url))
            ZQCWebViewController::pushWebViewController(from->navigationController(), url);
    });
    // A list cell's pictures open in the photo screens' browser.
    ZQCCellPhotoBrowsers::setMaker(
        [](const std::shared_ptr<base::Dictionary>& info, const std::shared_ptr<ui::View>& fromView) {
            return std::static_pointer_cast<ZQCZoomingPhotoBrowser>(ZQCPhotoBrowser::initWithPhotoInfo(info, fromView));
        });
}

void stampProcessStart() {
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::zqcAppStartTime);
}

std::shared_ptr<ui::ApplicationDelegate> start(const base::Value& serverSettings) {
    ZQCServerConfig::setCurrent(serverSettings);
    // The shared pasteboards stay in the user's data folder unless a setting
    // moves them.
    const auto settings = serverSettings.dictionary();
    const base::Value folder = settings ? settings->get(kPasteboardFolderKey) : base::Value();
    if (const std::string* path = folder.string(); path && !path->empty())
        services::NamedPasteboards::setShared(std::make_shared<services::NamedPasteboards>(*path));
    // The passport library reads its hosts, keys and certificates from the
    // same settings file.
    PAQISettings::setCurrent(serverSettings);
    PAQISettings::setApplication({"com.zequa.hd", kZQCAppVersion, ""});
    registerAreas();
    return std::make_shared<ZQClientAppDelegate>();
}

} // namespace ZQCStartup
