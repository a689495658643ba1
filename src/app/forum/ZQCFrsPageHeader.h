#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZQCFrsBannerView;
class ZQCFrsBannerViewDelegate;
class ZQCFrsCommitModule;
class ZQCFrsDataListItem;
class ZQCFrsHeaderController;
class ZQCFrsHeaderView;
class ZQCFrsHeaderViewDelegate;
class ZQCFrsStarHeaderView;
class ZQCLikeForumItem;
class ZQCRecommendHeaderViewDelegate;
class ZQCRecommendItem;

namespace ui {
class NavigationController;
struct Rect;
} // namespace ui

// The block above both forum pages' lists: the ordinary or the star forum
// header, the banner above it and the request that likes one of the
// recommended forums. Each page lays the block out its own way; what the
// pages do to it alike lives here. Main thread.
class ZQCFrsPageHeader {
public:
    static constexpr const char* kRecommendHideMessage = "确定对为你推荐的吧不感兴趣吗？";
    static constexpr double kBannerAnimationSeconds = 0.25;

    // Who hears the headers and the banner: the forum page. Held weakly.
    struct Delegates {
        std::weak_ptr<ZQCFrsHeaderController> controller;
        std::weak_ptr<ZQCRecommendHeaderViewDelegate> recommend;
        std::weak_ptr<ZQCFrsHeaderViewDelegate> header;
        std::weak_ptr<ZQCFrsBannerViewDelegate> banner;
    };

    void setDelegates(Delegates delegates) { delegates_ = std::move(delegates); }

    const std::shared_ptr<ZQCFrsHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZQCFrsStarHeaderView>& starHeaderView() const { return starHeaderView_; }
    const std::shared_ptr<ZQCFrsBannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<ZQCFrsCommitModule>& recommentBarModule() const { return recommentBarModule_; }

    // The headers that exist, the ordinary one first.
    std::vector<std::shared_ptr<ZQCFrsHeaderView>> headers() const;
    // The header the answer calls for: the star header of a star forum.
    std::shared_ptr<ZQCFrsHeaderView> headerInUse(const ZQCFrsDataListItem* answer) const;
    static bool isStarForum(const ZQCFrsDataListItem* answer);

    // The ordinary header, made with `headType` when missing and heard by
    // the page; the star header likewise.
    const std::shared_ptr<ZQCFrsHeaderView>& ordinaryHeader(const ui::Rect& frame, int64_t headType);
    const std::shared_ptr<ZQCFrsStarHeaderView>& starHeader(const ui::Rect& frame, int64_t headType);
    // The star header is made again on its next use.
    void dropStarHeader();
    // The ordinary header leaves the screen and is made again on its next use.
    void releaseHeaderView();
    void removeAndReleaseHeaderViews();

    // The banner holds the forum's banner item; made on first use, heard by
    // the page. A new item that names a game logs the game's download
    // statistic.
    const std::shared_ptr<ZQCFrsBannerView>& banner(const ZQCFrsDataListItem* answer, const ui::Rect& frame,
                                                    const std::string& forumId,
                                                    std::weak_ptr<ui::NavigationController> navigation);
    void releaseBanner();
    // A banner is shown for a picture banner (type 1) with a picture and a
    // target, while the page lets it show.
    static bool bannerShowable(const ZQCFrsDataListItem* answer, bool showBanner);

    void restartScrollTimers() const;
    void invalidateTimers() const;
    // Each header takes away the experience view it shows.
    void dismissExperienceViews() const;
    // The header in use drops its recommended forums.
    void clearRecommendations(const ZQCFrsDataListItem* answer) const;
    // This forum was unliked elsewhere: each header shows the like button
    // again, without level or experience view.
    void showUnliked() const;
    // A forum was liked elsewhere: the headers drop it from their
    // recommended forums.
    void dropLikedRecommendation(const std::shared_ptr<ZQCLikeForumItem>& liked) const;
    // A like of this forum, made elsewhere, reaches the headers; the like
    // of another forum changes nothing.
    void takeLike(const std::shared_ptr<ZQCLikeForumItem>& liked) const;
    // A recommended forum was liked from the block.
    void recommendationLiked(const std::shared_ptr<ZQCRecommendItem>& item) const;

    // Likes a recommended forum with the account's current token; a like
    // still running is cancelled first. `done` gets the outcome.
    void likeRecommendedForum(const std::shared_ptr<ZQCRecommendItem>& item, std::function<void(bool)> done);
    // The like answer's level record ("level_name"), if any.
    std::shared_ptr<base::Dictionary> likedLevelRecord() const;
    // The like toast with the level the like answer names.
    static void showLikeToast(const std::shared_ptr<base::Dictionary>& levelRecord);
    // A failed like: the server's message when it sent an error number,
    // otherwise the HUD just goes.
    void showRecommendLikeFailure() const;
    void cancelRecommendLike();

    // Asks whether to hide the recommended forums; `confirmed` runs on "确定".
    static void confirmHidingRecommendations(std::function<void()> confirmed);
    // A sign-in in the header: the answer keeps the continuous and missed
    // counts and the signed flag.
    static void signSuccessUpDate(ZQCFrsDataListItem* answer, const ZQCFrsCommitModule& sign);

private:
    void listen(ZQCFrsHeaderView& header) const;

    Delegates delegates_;
    std::shared_ptr<ZQCFrsHeaderView> headerView_;
    std::shared_ptr<ZQCFrsStarHeaderView> starHeaderView_;
    std::shared_ptr<ZQCFrsBannerView> bannerView_;
    std::shared_ptr<ZQCFrsCommitModule> recommentBarModule_;
};
