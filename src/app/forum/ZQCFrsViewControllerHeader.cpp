/*
 * Connects the page to its header, its banner and the recommended forums. Most work is passed on
 * to pageHeader_, ZQCFrsPageHeader or ZQCFrsPageActions, while the page supplies the model's
 * current answer. Changes to the recommendations or the banner end in placeTableHeader(), which
 * lays the header out again. Callbacks that may come late hold the page weakly and do nothing once
 * it is gone.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/forum/ZQCFrsPageActions.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/DispatchQueue.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"

// MARK: - The forum header, the banner and the recommended forums

std::shared_ptr<ui::ViewController> ZQCFrsViewController::headerViewController() const {
    // The cast lets a const method reach self(), so callers receive a page they can change.
    return const_cast<ZQCFrsViewController*>(this)->self();
}

void ZQCFrsViewController::intoBarDetail() {
    ZQCFrsPageActions(*this, frsModel_).openForumDetail();
}

void ZQCFrsViewController::gotoDetailVC(const std::string& link) {
    ZQCFrsHeaderLinks::openLink(self(), link);
}

// didScroll() calls this on each scroll step it handles, so it has to stay cheap and bear
// repetition.
void ZQCFrsViewController::dissmissExperienceView() {
    pageHeader_.dismissExperienceViews();
}

void ZQCFrsViewController::signSuccessUpDateFrsModelWith(const ZQCFrsCommitModule& sign) {
    ZQCFrsPageHeader::signSuccessUpDate(frsModel_->frsData().get(), sign);
}

void ZQCFrsViewController::recommendHeaderViewHidden() {
    // Hiding waits for the callback; until then the recommendations stay in the model and in the
    // header.
    ZQCFrsPageHeader::confirmHidingRecommendations([weak = weakSelf()] {
        if (auto page = weak.lock())
            page->hiddenBarRecommend();
    });
}

void ZQCFrsViewController::hiddenBarRecommend() {
    // The data is cleared before the header is placed, so that the new layout no longer counts it.
    pageHeader_.clearRecommendations(frsModel_->frsData().get());
    placeTableHeader();
}

void ZQCFrsViewController::gotoFRS(const std::string& forumName) {
    if (forumName.empty())
        return;
    // The forum is opened by a request on the bus, with this page's navigation controller in the
    // config, instead of being pushed here.
    auto config =
        ZQCFrsMessageDataConfig::buildWithNavigationController(navigationController(), forumName, std::nullopt, true);
    sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCFrsMessageDataConfig::kOpenCommand, base::Value(config)));
}

void ZQCFrsViewController::attentionFRSWithItem(const std::shared_ptr<ZQCRecommendItem>& item) {
    if (!item)
        return;
    // The item is held strongly and the page weakly. On success the toast comes first and the
    // recommendation is updated after kRecommendUpdateDelay; on failure the header reports it at
    // once.
    pageHeader_.likeRecommendedForum(item, [weak = weakSelf(), item](bool succeeded) {
        auto page = weak.lock();
        if (!page)
            return;
        if (!succeeded) {
            page->attentionRecommentBarFail(item);
            return;
        }
        ZQCFrsPageHeader::showLikeToast(page->pageHeader_.likedLevelRecord());
        // The page is not held while the toast shows.
        base::DispatchQueue::main()->after(kRecommendUpdateDelay, [weak, item] {
            // Locked a second time, because the user may have left the page during the delay.
            if (auto later = weak.lock())
                later->attentionRecommentBarSuccess(item);
        });
    });
}

void ZQCFrsViewController::attentionRecommentBarSuccess(const std::shared_ptr<ZQCRecommendItem>& item) {
    pageHeader_.recommendationLiked(item);
    placeTableHeader();
}

void ZQCFrsViewController::attentionRecommentBarFail(const std::shared_ptr<ZQCRecommendItem>&) {
    pageHeader_.showRecommendLikeFailure();
    placeTableHeader();
}

std::shared_ptr<ZQCFrsBannerView> ZQCFrsViewController::bannerView() {
    const auto answer = frsModel_->frsData();
    // Without an answer, a forum record or an id, the banner gets an empty forum id.
    const std::string forumId = answer && answer->barInfo ? answer->barInfo->barId.value_or("") : "";
    return pageHeader_.banner(answer.get(), {0, 0, view()->bounds().size.width, getBannerViewHeight()}, forumId,
                              navigationController());
}

bool ZQCFrsViewController::need2ShowBanner() {
    return ZQCFrsPageHeader::bannerShowable(frsModel_->frsData().get(), showBanner_);
}

void ZQCFrsViewController::zqcFrsBannerLoadFinished() {
    // Placing the header inside the animation block makes the change of height gradual.
    ui::ViewAnimation::animate(ZQCFrsPageHeader::kBannerAnimationSeconds, [weak = weakSelf()] {
        if (auto page = weak.lock())
            page->placeTableHeader();
    });
}

void ZQCFrsViewController::zqcFrsBannerViewDidClosed() {
    // Cleared before the layout starts, so that need2ShowBanner() already passes on the closed
    // state.
    showBanner_ = false;
    zqcFrsBannerLoadFinished();
}

// MARK: - Groups, tickets and good classes

void ZQCFrsViewController::groupCellClick() {
    ZQCFrsPageActions(*this, frsModel_).groupCellClick(frsModel_->wonderfulRecommendation());
}

void ZQCFrsViewController::ticketViewClick() {
    ZQCFrsPageActions(*this, frsModel_).ticketCellClick(nullptr);
}

// Asks the model for the threads of one good class, then starts the refresh animation and takes
// away any emotion prompt left from the earlier content.
void ZQCFrsViewController::goodClick(const std::shared_ptr<ZQCFrsGoodClassifyItem>& goodClass) {
    if (!goodClass)
        return;
    frsModel_->getGoodWithCid(goodClass->classId, goodClass->className);
    addRefreshAnimation();
    clearEmotionPromptView();
}
