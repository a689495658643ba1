#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forumheader/ZQCBarOrgManagerViewController.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/forumheader/ZQCBarOrgTitleViewController.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCActivityHeadImgItem.h"
#include "app/items/ZQCActivityHeadInfo.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCCommonSignInfoItem.h"
#include "app/items/ZQCCommonSignUserItem.h"
#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/request/ZQCModelErrors.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/NSStringUtils.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/message/MXPRequestMessage.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/DispatchQueue.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"

namespace {

constexpr int32_t kFrsHeaderStatType = 2;
constexpr int32_t kFrsHeaderEventType = 100;

bool frsHeaderFlag(const std::optional<base::Number>& flag) {
    return flag && flag->boolValue();
}

// The game a banner's "detail" link names after "ZQCGameID", or "".
std::string frsBannerGameId(const std::string& value) {
    if (value.rfind("detail", 0) != 0)
        return {};
    const auto mark = value.find("ZQCGameID");
    if (mark == std::string::npos)
        return {};
    const auto equals = value.find('=', mark);
    return equals == std::string::npos ? std::string() : value.substr(equals + 1);
}

} // namespace

std::string ZQCBaOrgViewController::answerForumId() const {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    return answer && answer->barInfo ? answer->barInfo->barId.value_or("") : std::string();
}

std::string ZQCBaOrgViewController::answerForumName() const {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    return answer && answer->barInfo ? answer->barInfo->barName.value_or("") : std::string();
}

std::shared_ptr<ui::ViewController> ZQCBaOrgViewController::headerViewController() const {
    return const_cast<ZQCBaOrgViewController*>(this)->self();
}

bool ZQCBaOrgViewController::hasActivityHead() const {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    return answer && answer->activityHeadInfo && answer->activityHeadInfo->headImgs &&
           !answer->activityHeadInfo->headImgs->empty();
}

std::shared_ptr<ZQCFrsHeaderView> ZQCBaOrgViewController::getForumHeaderView() {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    const bool star = answer && answer->starInfo && frsHeaderFlag(answer->starInfo->hasFrsStar);
    const bool activity = hasActivityHead();
    bool singleUntitled = false;
    if (activity && answer->activityHeadInfo->headImgs->count() == 1) {
        auto image = (*answer->activityHeadInfo->headImgs)[0].objectAs<ZQCActivityHeadImgItem>();
        singleUntitled = !image || image->title.value_or("").empty();
    }
    const ui::Rect frame{0, 0, view()->bounds().size.width, 44};
    auto page = self();
    if (star) {
        if (!starHeaderView_) {
            starHeaderView_ = ZQCFrsStarHeaderView::create(frame, activity ? (singleUntitled ? 2 : 1) : 3);
            starHeaderView_->setSubViewDelegate(std::static_pointer_cast<ZQCFrsHeaderController>(page),
                                                std::static_pointer_cast<ZQCRecommendHeaderViewDelegate>(page));
            starHeaderView_->setDelegate(std::static_pointer_cast<ZQCFrsHeaderViewDelegate>(page));
        }
        auto data = base::Dictionary::create();
        data->set("baInfo", base::Value(answer->barInfo));
        data->set("headInfo", base::Value(answer->activityHeadInfo));
        data->set("starInfo", base::Value(answer->starInfo));
        starHeaderView_->bindStarData(data, answer->isMember);
        return starHeaderView_;
    }
    if (!headerView_) {
        headerView_ = ZQCFrsHeaderView::create(frame, activity ? (singleUntitled ? 2 : 1) : 0);
        headerView_->setSubViewDelegate(std::static_pointer_cast<ZQCFrsHeaderController>(page),
                                        std::static_pointer_cast<ZQCRecommendHeaderViewDelegate>(page));
        headerView_->setDelegate(std::static_pointer_cast<ZQCFrsHeaderViewDelegate>(page));
    }
    if (answer) {
        headerView_->setHeadInfo(answer->activityHeadInfo);
        headerView_->bindData(answer->barInfo, answer->isMember);
    }
    return headerView_;
}

double ZQCBaOrgViewController::forumHeaderViewHeight(const ui::View& header) {
    if (auto forumHeader = dynamic_cast<const ZQCFrsHeaderView*>(&header))
        return forumHeader->frameHeight();
    return header.frame().size.height;
}

double ZQCBaOrgViewController::bannerViewHeight() const {
    return static_cast<double>(ZQCScreenWidth()) * 45 / 320;
}

bool ZQCBaOrgViewController::need2ShowBanner() {
    if (!bannerView_)
        getForumBannerView();
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    const auto banner = answer && answer->barInfo ? answer->barInfo->bannerItem : nullptr;
    if (!banner || banner->bannerUrl.value_or("").empty() || banner->value.value_or("").empty() ||
        NSStringUtils::getIntValue(base::Value(banner->type.value_or(""))) != 1)
        return false;
    return showBanner_;
}

std::shared_ptr<ZQCFrsBannerView> ZQCBaOrgViewController::getForumBannerView() {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    auto banner = answer && answer->barInfo ? answer->barInfo->bannerItem : nullptr;
    const auto before = bannerView_ ? bannerView_->bannerItem() : nullptr;
    if (bannerView_) {
        bannerView_->setBannerItem(banner);
    } else {
        bannerView_ = ZQCFrsBannerView::create({0, 0, view()->bounds().size.width, bannerViewHeight()}, banner,
                                               answerForumId(), navigationController());
        bannerView_->setDelegate(std::static_pointer_cast<ZQCFrsBannerViewDelegate>(self()));
    }
    if (banner && banner != before) {
        const std::string game = frsBannerGameId(banner->value.value_or(""));
        if (NSStringUtils::getIntValue(base::Value(game)) != 0)
            ZQCNewStatisticLogService::sharedInstance()->logStatEvent("game_down", kFrsHeaderEventType,
                                                                      {{"dev_id", game}, {"ref_id", "4000601"}});
    }
    return bannerView_;
}

void ZQCBaOrgViewController::removeAndReleaseHeaderView() {
    if (starHeaderView_) {
        starHeaderView_->removeFromSuperview();
        starHeaderView_.reset();
    }
    if (headerView_) {
        headerView_->removeFromSuperview();
        headerView_.reset();
    }
}

void ZQCBaOrgViewController::hiddenBarRecommend() {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    if (!answer)
        return;
    const bool star = answer->starInfo && frsHeaderFlag(answer->starInfo->hasFrsStar);
    if (auto header = star ? std::static_pointer_cast<ZQCFrsHeaderView>(starHeaderView_) : headerView_)
        header->clearRecommentData();
    if (tableView())
        tableView()->setTableHeaderView(getTableHeaderView());
}

void ZQCBaOrgViewController::intoBarDetail() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("frs_2_sub", kFrsHeaderStatType);
    auto config = ZQCForumDetailMessageDataConfig::buildWithNavigationController(
        navigationController(), answerForumId(), answerForumName(), 0);
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(ZQCForumDetailMessageDataConfig::kOpenCommand,
                                                                 base::Value(config)));
}

void ZQCBaOrgViewController::signSuccessUpDateFrsModelWith(const ZQCFrsCommitModule& sign) {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    const auto item = sign.signItem();
    if (!item || !answer || !answer->barInfo || !answer->barInfo->signInInfo ||
        !answer->barInfo->signInInfo->userInfo)
        return;
    auto& user = *answer->barInfo->signInInfo->userInfo;
    user.cSignNum = item->continuous_checkins;
    user.missSignNum = item->resignCheckins;
    user.isSignIn = "1";
}

void ZQCBaOrgViewController::showLikeToast(const std::shared_ptr<base::Dictionary>& levelRecord) {
    const auto name = levelRecord ? levelRecord->get("level_name") : base::Value();
    ZQCProgressHUD::showFrsLikeToastWithUserEnable(true, name.isString() ? name.stringOr() : std::string());
}

void ZQCBaOrgViewController::attentionCurrentForum() {
    if (starHeaderView_)
        starHeaderView_->doLike();
    else if (headerView_)
        headerView_->doLike();
}

void ZQCBaOrgViewController::jumpToLevelDetailView() {
    const auto member = barOrgMemberModel_ ? barOrgMemberModel_->orgMemberItem() : nullptr;
    ZQCBarOrgTitleViewController::pushViewControllerWithNavigation(
        navigationController(), answerForumId(), member ? member->currentStatus : nullptr,
        std::static_pointer_cast<ZQCBarOrgMemberDelegate>(self()), true);
}

void ZQCBaOrgViewController::jumpToBarManagerDetailView() {
    ZQCBarOrgManagerViewController::pushViewControllerWithNavigation(navigationController(), answerForumId(), true);
}

void ZQCBaOrgViewController::gotoDetailVC(const std::string& link) {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    size_t index = 0;
    if (answer && answer->activityHeadInfo && answer->activityHeadInfo->headImgs) {
        const auto& images = *answer->activityHeadInfo->headImgs;
        for (size_t i = 0; i < images.count(); ++i) {
            auto image = images[i].objectAs<ZQCActivityHeadImgItem>();
            if (image && image->pcUrl == link) {
                index = i;
                break;
            }
        }
    }
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(
        "c10133", kFrsHeaderEventType, {{"fid", answerForumId()}, {"obj_param1", std::to_string(index)}});
    ZQCFrsHeaderLinks::openLink(self(), link);
}

void ZQCBaOrgViewController::dissmissExperienceView() {
    for (const std::shared_ptr<ZQCFrsHeaderView>& header :
         {headerView_, std::static_pointer_cast<ZQCFrsHeaderView>(starHeaderView_)}) {
        if (header && header->experienceView() && header->experienceView()->superview())
            header->experienceViewDisappear();
    }
}

void ZQCBaOrgViewController::zqcFrsBannerLoadFinished() {
    layoutHeaderView();
}

void ZQCBaOrgViewController::zqcFrsBannerViewDidClosed() {
    showBanner_ = false;
    ui::ViewAnimation::animate(kBannerCloseSeconds, [weak = weakSelf()] {
        if (auto page = weak.lock())
            page->layoutHeaderView();
    });
}

void ZQCBaOrgViewController::recommendHeaderViewHidden() {
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        "", kRecommendHideMessage, "取消",
        {std::string("确定"), MXPDelegateFree::OnDismiss([weak = weakSelf()](ui::AlertView&, int64_t index) {
             auto page = weak.lock();
             if (!page || index != 1)
                 return;
             ZQCNewStatisticLogService::sharedInstance()->logStat("c10029", kFrsHeaderStatType);
             page->hiddenBarRecommend();
         })});
}

void ZQCBaOrgViewController::gotoFRS(const std::string& forumName) {
    if (!forumName.empty())
        pushBaOrgViewController(navigationController(), forumName);
}

void ZQCBaOrgViewController::attentionFRSWithItem(const std::shared_ptr<ZQCRecommendItem>& item) {
    if (!item)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("c10028", kFrsHeaderEventType,
                                                              {{"fid", item->forumId.value_or("")}});
    if (recommentBarModule_) {
        recommentBarModule_->cancel();
        recommentBarModule_.reset();
    }
    recommentBarModule_ = ZQCFrsCommitModule::initWithBlock([weak = weakSelf(), item](bool succeeded) {
        auto page = weak.lock();
        if (!page)
            return;
        if (succeeded)
            page->attentionRecommentBarSuccess(item);
        else
            page->attentionRecommentBarFail(item);
    });
    // The token of the account signed in now, not the one the page was
    // answered for.
    recommentBarModule_->getLikeWithFid(item->forumId, ZQCAccountSettings::sharedSettings()->getUserZQS(),
                                        item->forumName, std::string(ZQCFrsHeaderView::kLikeSourceType));
}

void ZQCBaOrgViewController::attentionRecommentBarSuccess(const std::shared_ptr<ZQCRecommendItem>& item) {
    const auto like = recommentBarModule_ ? recommentBarModule_->likeItem() : nullptr;
    auto info = like ? like->info : nullptr;
    base::DispatchQueue::main()->after(kRecommendUpdateDelay, [page = self(), item, info] {
        page->attentionRecommentBarUploadView(item, info);
    });
}

void ZQCBaOrgViewController::attentionRecommentBarUploadView(const std::shared_ptr<ZQCRecommendItem>& item,
                                                             const std::shared_ptr<base::Dictionary>& info) {
    if (headerView_)
        headerView_->recommendSuccessUpDate(item);
    if (starHeaderView_)
        starHeaderView_->recommendSuccessUpDate(item);
    if (tableView() && frsModel_->frsData())
        tableView()->setTableHeaderView(getTableHeaderView());
    showLikeToast(info);
}

void ZQCBaOrgViewController::attentionRecommentBarFail(const std::shared_ptr<ZQCRecommendItem>&) {
    const auto error = recommentBarModule_ ? recommentBarModule_->error() : std::nullopt;
    if (errorNumberOf(error).value_or(0) != 0)
        ZQCProgressHUD::showErrorWithStatus(error->userInfoValue("errmsg").stringOr());
    else
        ZQCProgressHUD::dismiss();
    if (tableView() && frsModel_->frsData())
        tableView()->setTableHeaderView(getTableHeaderView());
}
