/*
 * Connects the program to the video kit: it logs the user in to the kit, opens the kit's camera,
 * writes clips as text tags, keeps drafts per forum and plays a clip over the key window. A login
 * runs in steps, each started by the answer to the one before: start the kit, convert the user id
 * through a request, log in with the converted id, then call the stored completion block with 0 or
 * -1. The converted id and the login flag are kept between calls, so later calls skip finished
 * steps until the account changes. Drafts and playback do not depend on the login.
 */
#include "app/media/ZQCXiaoYingManager.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCXiaoYingItem.h"
#include "app/media/ZQCMoviePlayerViewController.h"
#include "app/media/ZQCPlatformXiaoYingKit.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCBaseModel.h"
#include "app/request/ZQCToastPresenter.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/utils/ZQCAppVersion.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPStorage.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/view/Window.h"

#include <string>

namespace {

constexpr const char* kKitUnavailable = "初始化失败，请稍后再试";
constexpr const char* kPlaybackNoNetwork = "您的网络似乎有点问题";

// Reads a switch that the sync data delivers as text: "1" turns it on, while "0" or a missing
// value leaves it off.
bool kitSwitchOn(const std::optional<std::string>& text) {
    return text && base::longLongValue(*text) != 0;
}

// Converts a user id into the kit's id: "/c/s/uidTransform", the answer's
// "uid".
class UidTransformQuery final : public ZQCBaseModel {
public:
    void transformUidToOauthId(const std::string& uid) {
        if (uid.empty())
            return;
        // The same query object serves repeated requests, so the earlier answer is dropped first;
        // otherwise a reply without "uid" could pass off the previous user's id as the new one.
        converted_.reset();
        loadInner(
            "/c/s/uidTransform",
            base::Dictionary::create({{"uid", uid}, {"method", "uidEncode"}, {"_client_version", kZQCAppVersion}}));
    }
    const std::optional<std::string>& converted() const { return converted_; }

protected:
    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override {
        converted_ = MXPExtension::stringAtPath(data, "uid");
    }

private:
    std::optional<std::string> converted_;
};

// Formats a number for the clip tag, with anything below zero written as zero: 640 gives "640", -5
// gives "0".
std::string tagNumber(int64_t value) {
    return value > 0 ? std::to_string(value) : "0";
}

} // namespace

ZQCXiaoYingManager::~ZQCXiaoYingManager() = default;

ZQCXiaoYingManager::ZQCXiaoYingManager() : kit_(ZQCPlatformXiaoYingKit::create()) {
    // The token belongs to this object, so the observer goes with it.
    accountObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCAccountSettings::kAccountInfoUpdateNotification, nullptr,
        [this](const base::Notification&) { accountUpdate(); });
    // Takes the switches and the duration from sync data that is already present when the object
    // is built. Without such data the members keep their declared defaults.
    if (const auto& data = ZQCSyncSettings::getInstance()->syncData) {
        enableXiaoYingWrite_ = kitSwitchOn(data->enableXiaoYingWrite);
        enableXiaoYingShow_ = kitSwitchOn(data->enableXiaoYingShow);
        xiaoYingDuration_ = data->xiaoYingDuration ? base::longLongValue(*data->xiaoYingDuration) : 0;
    }
}

// Puts the login, kit and player state back to a fresh start. The switches go to off and are not
// read again from the sync settings, so a test that needs the kit must turn writing on itself. The
// account observer stays registered.
void ZQCXiaoYingManager::resetForTesting() {
    xiaoYingDuration_ = 0;
    enableXiaoYingWrite_ = enableXiaoYingShow_ = false;
    oauthId_.reset();
    login_ = hasInitXiaoYing_ = false;
    accountModel_.reset();
    mxpCache_.reset();
    completionBlock_ = nullptr;
    kit_ = ZQCPlatformXiaoYingKit::create();
    closePlayer();
}

// Replaces the kit; null brings back the platform's own. Both flags are cleared because the new
// kit has been neither started nor logged in to. The converted id belongs to the user, not to the
// kit, so it is kept and the next login skips the conversion.
void ZQCXiaoYingManager::setKit(std::shared_ptr<ZQCXiaoYingKit> kit) {
    kit_ = kit ? std::move(kit) : ZQCPlatformXiaoYingKit::create();
    hasInitXiaoYing_ = login_ = false;
}

void ZQCXiaoYingManager::reportEvent(const std::string& event, const std::map<std::string, std::string>& data) {
    if (kit_)
        kit_->reportEvent(event, data);
}

// Runs the login chain and reports through the block, 0 for success and -1 for failure. When
// already logged in, the block runs before this call returns; otherwise it runs from a later step
// of the chain, so callers must cope with both. A new block replaces the one stored before.
void ZQCXiaoYingManager::setupXiaoYing(std::function<void(int32_t)> block) {
    if (!block)
        return;
    completionBlock_ = std::move(block);
    if (login_) {
        completionBlockSuccess();
        return;
    }
    startKit();
}

void ZQCXiaoYingManager::startKit() {
    kit_->start(kChannelName, [weak = base::weakFrom(*this)](bool started) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!started) {
            self->completionBlockFail();
            return;
        }
        // Must be set before the login call, which returns at once while the kit counts as not
        // started.
        self->hasInitXiaoYing_ = true;
        self->loginXiaoYing(ZQCAccountSettings::sharedSettings()->getUserUID().value_or(""));
    });
}

void ZQCXiaoYingManager::loginXiaoYing(const std::string& userId) {
    if (userId.empty() || login_ || !enableXiaoYingWrite_ || !hasInitXiaoYing_)
        return;
    // An id converted earlier for this user is used again, which saves the request; accountUpdate
    // clears it when the account changes.
    if (oauthId_ && !oauthId_->empty()) {
        doLogin();
        return;
    }
    if (!accountModel_) {
        auto model = std::make_shared<UidTransformQuery>();
        // The failure travels through the completion block instead: -1 reaches loadXiaoYing, which
        // shows its own message, so a toast from the request would be a second one.
        model->setShowToastOnError(false);
        // The model owns this block, so it captures the model weakly; a strong capture would form
        // a cycle and neither would be freed.
        model->setCompletionBlock([weak = base::weakFrom(*this), query = std::weak_ptr<UidTransformQuery>(model)] {
            auto self = weak.lock();
            auto transform = query.lock();
            if (!self || !transform)
                return;
            if (transform->isNetworkRequestSuccessful() && transform->converted())
                self->onTransformSuccess(*transform->converted());
            else
                self->onTransformFail();
        });
        accountModel_ = model;
    }
    // The cast holds because the only model stored in accountModel_ is the UidTransformQuery
    // created above.
    std::static_pointer_cast<UidTransformQuery>(accountModel_)->transformUidToOauthId(userId);
}

void ZQCXiaoYingManager::onTransformSuccess(const std::string& oauthId) {
    oauthId_ = oauthId;
    doLogin();
}

// Forgets the id as well, so that the next attempt asks for a conversion again.
void ZQCXiaoYingManager::onTransformFail() {
    login_ = false;
    oauthId_.reset();
    completionBlockFail();
}

void ZQCXiaoYingManager::doLogin() {
    const std::string id = oauthId_.value_or("");
    const auto nickname = ZQCAccountSettings::sharedSettings()->getUserName().value_or("");
    kit_->loginXiaoYingUser(kUserSource, id, id, nickname, std::nullopt, 1,
                            [weak = base::weakFrom(*this)](int32_t result) {
                                auto self = weak.lock();
                                if (!self)
                                    return;
                                // Only 0 counts as logged in; any other result clears the flag,
                                // and the next setup goes through the chain again.
                                self->login_ = result == 0;
                                if (self->login_)
                                    self->completionBlockSuccess();
                                else
                                    self->completionBlockFail();
                            });
}

void ZQCXiaoYingManager::completionBlockSuccess() {
    // Calls a copy, because the block may call setupXiaoYing and so replace completionBlock_ while
    // it is still running.
    if (auto block = completionBlock_)
        block(0);
}

void ZQCXiaoYingManager::completionBlockFail() {
    if (auto block = completionBlock_)
        block(-1);
}

// The login and the converted id belong to the previous account, so both go. The kit stays marked
// as started, since that does not depend on the user.
void ZQCXiaoYingManager::accountUpdate() {
    login_ = false;
    oauthId_.reset();
}

void ZQCXiaoYingManager::loadXiaoYing(const std::shared_ptr<XiaoYingShareDelegate>& composer,
                                      const std::shared_ptr<ui::ViewController>& cameraViewController) {
    if (!composer || !cameraViewController)
        return;
    if (!login_)
        ZQCToastPresenter::current().showSpinner();
    setupXiaoYing([weak = base::weakFrom(*this), composer = std::weak_ptr<XiaoYingShareDelegate>(composer),
                   controller = std::weak_ptr<ui::ViewController>(cameraViewController)](int32_t result) {
        // The answer may come inside setupXiaoYing or from a kit callback, so the rest is put on
        // the main loop, where the toast and the camera are handled in either case. The composer
        // and the controller are held weakly, so a page closed during the login is not kept alive.
        base::RunLoop::main().dispatch([weak, composer, controller, result] {
            auto& toast = ZQCToastPresenter::current();
            toast.dismiss();
            auto self = weak.lock();
            if (!self)
                return;
            if (result != 0) {
                toast.showAttention(kKitUnavailable);
                return;
            }
            auto camera = controller.lock();
            if (!camera)
                return;
            // The delegate is set before the camera opens, so the kit already has a receiver when
            // a clip is published.
            self->kit_->setShareDelegate(composer);
            self->kit_->loadCamera(camera, kCameraTask);
        });
    });
}

// Builds the tag from an item. With thumbnail id "a", 640 by 360, page "p", duration 12 and swf
// "s" the result is "#(xiaoying,a,640,360,p,12,640,360,s)". The size appears twice, and missing
// texts leave their field empty, so the number of commas stays the same.
std::optional<std::string> ZQCXiaoYingManager::contentWithItem(const std::shared_ptr<ZQCXiaoYingItem>& item) {
    if (!item)
        return std::nullopt;
    const std::string width = tagNumber(item->videoWidth);
    const std::string height = tagNumber(item->videoHeight);
    return "#(xiaoying," + item->videoThumbnailId.value_or("") + "," + width + "," + height + "," +
           item->videoPageURLString.value_or("") + "," + tagNumber(item->videoDuration) + "," + width + "," + height +
           "," + item->swfURLString.value_or("") + ")";
}

std::optional<std::string> ZQCXiaoYingManager::contentWithInfo(const std::optional<XiaoYingVideoShareInfo>& info,
                                                               const std::string& pid) {
    if (!info || pid.empty())
        return std::nullopt;
    const std::string width = tagNumber(info->videoWidth);
    const std::string height = tagNumber(info->videoHeight);
    const std::string page = info->videoPageURL.value_or("");
    // An empty page address is written as a single space between its commas, as in
    // "#(xiaoying,a,640,360, ,12,640,360,s)", unlike contentWithItem, which leaves that field
    // empty.
    return "#(xiaoying," + pid + "," + width + "," + height + "," + (page.empty() ? " ," : page + ",") +
           tagNumber(info->videoDuration) + "," + width + "," + height + "," + info->swfURL.value_or("") + ")";
}

// Created on first use. Drafts are read through this cache but written and removed through
// MXPStorage, so both sides must name the same kDraftNameSpace.
MXPCache& ZQCXiaoYingManager::loadCache() {
    if (!mxpCache_)
        mxpCache_ = std::make_unique<MXPCache>(kDraftNameSpace, kMXPCacheFileOnly);
    return *mxpCache_;
}

bool ZQCXiaoYingManager::saveDraft(const base::Value& draft, const std::string& forumId) {
    if (!draft.hasValue() || forumId.empty())
        return false;
    // A draft is on disk once this returns, so it outlives a killed process
    // (the cache's own writes wait their turn on a background queue).
    (void)loadCache();
    return MXPStorage(kDraftNameSpace, kMXPStorageTypeFile).saveCodingObject(draft, forumId).ok();
}

base::Value ZQCXiaoYingManager::loadDraftWithForumId(const std::string& forumId) {
    if (forumId.empty())
        return {};
    return loadCache().objectForKey(forumId);
}

bool ZQCXiaoYingManager::deleteDraftWithForumId(const std::string& forumId) {
    if (forumId.empty())
        return false;
    (void)loadCache();
    // Gone before this returns, so a deleted draft never comes back.
    const MXPStorage storage(kDraftNameSpace, kMXPStorageTypeFile);
    // Removing a draft that does not exist also counts as success: if the removal reports an
    // error, the result is still true when no object is left under the key.
    return storage.removeDataForKey(forumId).ok() || !storage.isObjectForKeyExist(forumId);
}

bool ZQCXiaoYingManager::canSendXiaoYing() const {
    if (Hardware::isIOS6() && !Hardware::isIOS7())
        return false;
    return enableXiaoYingWrite_;
}

// Returns true when it has shown the alert for an unsupported system, and false when the caller
// may go on.
bool ZQCXiaoYingManager::checkIPadIOS6() {
    if (!Hardware::isIpad() || Hardware::isIOS7())
        return false;
    MXPAlertView::create("", kUnsupportedSystem, nullptr, "取消")->show();
    return true;
}

void ZQCXiaoYingManager::playWithUrl(const std::string& url,
                                     const std::shared_ptr<ui::ViewController>& viewController) {
    if (url.empty() || !viewController)
        return;
    // The player before goes, or its view would stay on the window, playing.
    closePlayer();
    playerViewController_ = ZQCMoviePlayerViewController::create(url);
    const auto& player = playerViewController_->moviePlayer();
    // Observes this one player only, so the token has to be replaced together with the player;
    // closePlayer drops both.
    playerObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        media::MoviePlayerController::kPlaybackDidFinishNotification, player,
        [this](const base::Notification& notification) { playFinished(notification); });
    auto view = playerViewController_->view();
    if (auto window = ui::Application::shared().keyWindow()) {
        view->setFrame(window->bounds());
        window->addSubview(view);
    }
    // Only the bridge reacts to the end.
    playerViewController_->stopObservingPlaybackEnd();
}

void ZQCXiaoYingManager::playFinished(const base::Notification& notification) {
    if (!playerViewController_)
        return;
    const auto& player = playerViewController_->moviePlayer();
    // Rewinds whatever the reason for the end, but only an exit by the user closes the player. A
    // clip that simply runs out stays on the window, back at its start.
    player->setCurrentPlaybackTime(0);
    const bool closed =
        notification.userInfoValue(media::MoviePlayerController::kPlaybackDidFinishReasonKey).int64Value() ==
        media::MoviePlayerController::kUserExited;
    if (notification.object().get() != player.get() || !closed)
        return;
    closePlayer();
}

void ZQCXiaoYingManager::closePlayer() {
    // The observer goes first, so a finish notification posted by the stop below cannot lead back
    // into playFinished.
    playerObserver_.reset();
    if (!playerViewController_)
        return;
    playerViewController_->moviePlayer()->stop();
    // Asks whether the view is loaded before touching it, so that closing does not create a view
    // merely to remove it.
    if (playerViewController_->isViewLoaded())
        playerViewController_->view()->removeFromSuperview();
    playerViewController_.reset();
}

// Besides answering, it shows a message when the status is 0, which counts as no network; any
// other status passes.
bool ZQCXiaoYingManager::goodNetwork() const {
    if (ZQCReachabilityService::sharedInstance()->netStatus() != 0)
        return true;
    ZQCToastPresenter::current().showAttention(kPlaybackNoNetwork);
    return false;
}
