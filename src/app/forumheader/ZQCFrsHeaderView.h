#pragma once

#include "app/models/ZQCFollowModel.h"
#include "app/themes/ZQCResColor.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class MXPPageControl;
class ZQCActivityHeadInfo;
class ZQCBannerCoverImageView;
class ZQCFrsBarInfo;
class ZQCFrsCommitModule;
class ZQCFrsExperienceView;
class ZQCFrsHeaderController;
class ZQCFrsLevelView;
class ZQCFrsRecommendHeaderView;
class ZQCImageView;
class ZQCLikeForumItem;
class ZQCRecommendHeaderViewDelegate;
class ZQCRecommendItem;

namespace base {
class Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// Receives taps on the header's activity pictures. Held weakly.
class ZQCFrsHeaderViewDelegate {
public:
    virtual ~ZQCFrsHeaderViewDelegate() = default;
    virtual bool answersGotoDetailVC() const { return false; }
    virtual void gotoDetailVC(const std::string& /*link*/) {}
};

// The block at the top of the forum page: the forum's avatar, name with its
// verified mark and badges, member and post counts, the like button or the
// user's level once liked, the sign-in button, an optional activity banner
// and, after a like, the recommended forums. Its height is frameHeight().
//
// Like and sign-in send one request each per press (a new press cancels the
// running one); their answers update the header, the forum info it holds
// (so the next binding shows the same) and the rest of the application
// through notifications. Main thread.
class ZQCFrsHeaderView : public ui::View, public ui::AlertViewDelegate {
public:
    static constexpr const char* kLikeForumsInfoUpdateNotification = ZQCFollowModel::kLikeForumsInfoUpdateNotification;
    static constexpr const char* kLikeForumsSignNotification = "kZQCLikeForumsSignNotification";
    // Object: [days re-signed, continuous count, forum id], as texts.
    static constexpr const char* kUpdateSignInfoNotification = "ZQCUpdateSignInfoNotificaiton";
    static constexpr const char* kResSwitchNotification = ZQCResColor::kResSwitchNotification;
    static constexpr const char* kLikeSourceType = "recom_flist_like_frs";
    static constexpr double kRowHeight = 104;
    // The activity banner of head types 1 and 2.
    static constexpr double kTitledBannerHeight = 154;
    static constexpr double kPicturesBannerHeight = 124;
    static constexpr double kLikeToastDelay = 1.5;
    static constexpr double kLoginDelay = 0.3;
    static constexpr int64_t kAlreadyLikedCode = 22;
    static constexpr int64_t kAlreadySignedCode = 160002;
    static constexpr int64_t kSignedWhileBlockedCode = 199901;
    static constexpr long kSignAlertTag = 3;
    static constexpr long kBadgeTagBase = 10000;

    // The tab bar's registration check, which the start-up root installs: it
    // opens registration for a visitor and answers whether it did.
    using VisitorRegistration = std::function<bool()>;
    static void setVisitorRegistration(VisitorRegistration check);

    // Head type 0: no activity head; 1: activity pictures with a title bar;
    // 2: a single untitled picture.
    static std::shared_ptr<ZQCFrsHeaderView> create(const ui::Rect& frame, int64_t headType = 0);
    ~ZQCFrsHeaderView() override;

    // The owning forum page: its operations, and the owner of the
    // recommended forums.
    void setSubViewDelegate(std::weak_ptr<ZQCFrsHeaderController> controller,
                            std::weak_ptr<ZQCRecommendHeaderViewDelegate> recommendDelegate);
    void setController(std::weak_ptr<ZQCFrsHeaderController> controller) { controller_ = std::move(controller); }
    void setDelegate(std::weak_ptr<ZQCFrsHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ZQCActivityHeadInfo>& headInfo() const { return headInfo_; }
    void setHeadInfo(std::shared_ptr<ZQCActivityHeadInfo> headInfo) { headInfo_ = std::move(headInfo); }
    int64_t headType() const { return headType_; }
    void setHeadType(int64_t headType) { headType_ = headType; }

    // The forum info of the forum-page reply and the membership flag. Binding
    // another forum drops the previous forum's requests and answers.
    void bindData(std::shared_ptr<ZQCFrsBarInfo> barInfo, const std::optional<std::string>& membership);
    // Like and sign-in state from the forum info.
    virtual void initData();
    // The separator's bottom, plus the recommended forums while there are any.
    virtual double frameHeight() const;
    // Resizes the header to frameHeight(); the dictionary is not read.
    void setExtensionData(const base::Value& extension);
    void restartScrollTimer();
    void invalideTimer();

    // Recommended forums: created, refreshed or removed from the like answer.
    void setRecommendHeaderViewAndExtensionView(bool starHeader);
    // A recommended forum was liked from the block.
    void recommendSuccessUpDate(const std::shared_ptr<ZQCRecommendItem>& item);
    // A forum was liked anywhere: it leaves the recommendations.
    void likeSuccessUploadRecommentDate(const base::Value& item);
    void clearRecommentData();

    // Like and sign-in.
    void doLike();
    void successLike();
    void failedLike();
    // A like happened somewhere: applies the header's own answer, or, when
    // `liked` names this forum, takes the liked state. Likes of other forums
    // change nothing.
    void successLikeWithUNoNotification(const std::shared_ptr<ZQCLikeForumItem>& liked = nullptr);
    void likeSuccessWhetherSign(bool signedIn);
    void showLikeToast(const std::shared_ptr<base::Dictionary>& levelRecord);
    std::shared_ptr<ZQCLikeForumItem> getlikeForumItemInfo() const;
    void doSign();
    void sucessSign();
    void failedSign();
    void signSuccessWhetherLike(bool liked);
    void resignSuccess(const base::Notification& notification);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    // Taps.
    virtual void gotoBarInfo();
    void gotoBarDetail();
    void gotoDetailVC(int64_t index);
    void resignCheckPush();

    // The level view's tap: the experience alert, whose second button opens
    // the member store.
    void levelTapped();
    std::string experienceAlertTitle() const;
    // Experience bubble over the level view.
    void showExperienceView();
    void experienceViewDisappear();

    bool isLike() const { return isLike_; }
    void setIsLike(bool like) { isLike_ = like; }
    bool isSign() const { return isSign_; }
    int32_t resignNum() const { return resignNum_; }
    const std::optional<std::string>& isMember() const { return isMember_; }
    const std::shared_ptr<ZQCFrsBarInfo>& barInfo() const { return barInfo_; }
    const std::shared_ptr<ZQCFrsCommitModule>& commitModel() const { return commitModel_; }
    const std::shared_ptr<ZQCFrsCommitModule>& likeCommitModel() const { return likeCommitModel_; }
    std::shared_ptr<base::Array> recommendList() const;

    const std::shared_ptr<ZQCImageView>& baHeadView() const { return baHeadView_; }
    const std::shared_ptr<ui::Label>& baNameLabel() const { return baNameLabel_; }
    const std::shared_ptr<ui::Label>& followLabel() const { return followLabel_; }
    const std::shared_ptr<ui::Label>& memberNumLabel() const { return memberNumLabel_; }
    const std::shared_ptr<ui::Label>& postLabel() const { return postLabel_; }
    const std::shared_ptr<ui::Label>& threadNumLabel() const { return threadNumLabel_; }
    const std::shared_ptr<ui::Button>& likeBtn() const { return likeBtn_; }
    const std::shared_ptr<ui::Button>& signBtn() const { return signBtn_; }
    const std::shared_ptr<ZQCFrsLevelView>& levelView() const { return levelView_; }
    const std::shared_ptr<ZQCFrsExperienceView>& experienceView() const { return experienceView_; }
    const std::shared_ptr<ZQCFrsRecommendHeaderView>& recommendHeaderView() const { return recommendHeaderView_; }
    const std::shared_ptr<ui::Button>& barDetailEntry() const { return barDetailEntry_; }
    const std::shared_ptr<ui::View>& starView() const { return starView_; }
    const std::shared_ptr<ui::ImageView>& blueVImageView() const { return blueVImageView_; }
    const std::shared_ptr<ui::View>& seperatorView() const { return seperatorView_; }
    const std::shared_ptr<ZQCBannerCoverImageView>& bannerCoverImageView() const { return bannerCoverImageView_; }
    const std::shared_ptr<ui::ImageView>& bannerTitleBKGView() const { return bannerTitleBKGView_; }
    const std::shared_ptr<ui::Label>& bannerLabel() const { return bannerLabel_; }
    const std::shared_ptr<MXPPageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<ui::View>& bannerView() const { return bannerView_; }

    void layoutSubviews() override;

protected:
    // Adds the forum-detail entry to `parent` when the synchronised settings open it.
    void addBarDetailEntry(ui::View& parent);
    ZQCFrsHeaderView(const ui::Rect& frame, int64_t headType) : ui::View(frame), headType_(headType) {}

    // Builds the header once; the star header answers isStarBar() and builds
    // its own row in loadStarBarView().
    void loadView();
    virtual bool isStarBar() const { return false; }
    virtual void loadStarBarView() {}
    void loadActivityInfoView(const ui::Rect& frame);
    void loadActivityInfoData();
    // The like area: Not liked, or Liked with `levelRecord`.
    void showLikeArea(bool liked, const std::shared_ptr<base::Dictionary>& levelRecord);
    // The level record of the forum info, as far as its values go.
    std::shared_ptr<base::Dictionary> levelRecordOfBarInfo() const;
    void setSignAction(bool signedIn);
    void styleLikeButton();
    void styleSignButton();
    std::shared_ptr<ZQCFrsHeaderController> controller() const { return controller_.lock(); }
    std::shared_ptr<ZQCRecommendHeaderViewDelegate> recommendDelegate() const { return recommendDelegate_.lock(); }
    void openForumDetail();

    std::weak_ptr<ZQCFrsHeaderController> controller_;
    std::weak_ptr<ZQCRecommendHeaderViewDelegate> recommendDelegate_;
    std::shared_ptr<ZQCImageView> baHeadView_;
    std::shared_ptr<ui::Label> baNameLabel_;
    std::shared_ptr<ui::Label> followLabel_;
    std::shared_ptr<ui::Label> memberNumLabel_;
    std::shared_ptr<ui::Label> postLabel_;
    std::shared_ptr<ui::Label> threadNumLabel_;
    std::shared_ptr<ui::Button> likeBtn_;
    std::shared_ptr<ui::Button> signBtn_;
    std::shared_ptr<ZQCFrsLevelView> levelView_;
    std::shared_ptr<ZQCFrsExperienceView> experienceView_;
    std::shared_ptr<ZQCFrsRecommendHeaderView> recommendHeaderView_;
    std::shared_ptr<ui::Button> barDetailEntry_;
    std::shared_ptr<ui::View> starView_;
    std::shared_ptr<ui::ImageView> blueVImageView_;
    std::shared_ptr<ui::View> seperatorView_;
    std::shared_ptr<ZQCFrsBarInfo> barInfo_;
    std::shared_ptr<ZQCActivityHeadInfo> headInfo_;
    std::optional<std::string> isMember_;
    int64_t headType_ = 0;

private:
    void loadCommonBarView();
    void layoutBadges(double start);
    void layoutCounts();
    void applySkin();
    // The skin's pictures on the buttons.
    void restyleImages();
    void dropRequests();
    void updateBannerTitle(int64_t index);
    void experienceViewAppear();
    // A visitor: registration opens; true, and nothing is sent.
    static bool visitorGoesToRegister();
    // Logged out: the login opens a moment later; false.
    bool checkAccountForAction();
    bool handleAlreadyLiked(int64_t code);
    void setSignedTitle(const std::optional<std::string>& count);
    void setMissedTitle(int64_t missed);

    std::weak_ptr<ZQCFrsHeaderViewDelegate> delegate_;
    std::shared_ptr<ZQCFrsCommitModule> commitModel_;
    std::shared_ptr<ZQCFrsCommitModule> likeCommitModel_;
    bool isLike_ = false;
    bool isSign_ = false;
    int32_t resignNum_ = 0;
    bool experienceViewAnimating_ = false;
    // Whether the last sign-in's score reached the next level, by the
    // threshold the level view compared with.
    bool signLevelledUp_ = false;
    std::optional<std::string> baHeadViewUrl_;
    std::string placedBadges_;
    std::shared_ptr<ZQCBannerCoverImageView> bannerCoverImageView_;
    std::shared_ptr<ui::ImageView> bannerTitleBKGView_;
    std::shared_ptr<ui::Button> noticeButton_;
    std::shared_ptr<ui::Label> bannerLabel_;
    std::shared_ptr<ui::View> bannerView_;
    std::shared_ptr<MXPPageControl> pageControl_;
};
