#pragma once

#include "platform/base/Object.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui
class ZQCFrsCommitModule;
class ZQCFrsFeedForumItem;
class ZQCImageView;
class ZQCLikeForumItem;

// One recommended forum: its avatar, name, follower and post counts, why it
// is offered, and a follow button that likes that forum (never the page's
// own) over the forum API, one request per press. In the strip (type 0) the
// whole view opens the forum; in the list page (type 1) the row does. The
// view's tag names its host for the statistics: 1 the strip, 2 the list.
class ZQCFeedForumContentView final : public ui::View {
public:
    static constexpr const char* kFeedForumTapNotification = "kZQCFrsFeedForumTapNotification";
    static constexpr const char* kLikeTypeKey = "kZQCFeedForumLikeTypeKey";
    static constexpr const char* kLikeTypeValue = "kZQCFeedForumLikeTypeValue";
    static constexpr const char* kLikeSource = "recom_flist_like_frs";
    static constexpr uint64_t kStripType = 0;
    static constexpr uint64_t kListType = 1;
    static constexpr long kStripTag = 1;
    static constexpr long kListTag = 2;

    static std::shared_ptr<ZQCFeedForumContentView> create(uint64_t type = kStripType);
    ~ZQCFeedForumContentView() override;

    uint64_t type() const { return type_; }
    const std::shared_ptr<ZQCFrsFeedForumItem>& forumItem() const { return forumItem_; }
    const std::shared_ptr<ZQCImageView>& forumImageView() const { return forumImageView_; }
    const std::shared_ptr<ui::Label>& forumNameLabel() const { return forumNameLabel_; }
    const std::shared_ptr<ui::Label>& likeLabel() const { return likeLabel_; }
    const std::shared_ptr<ui::Label>& tieLabel() const { return tieLabel_; }
    const std::shared_ptr<ui::Label>& reasonLabel() const { return reasonLabel_; }
    const std::shared_ptr<ui::Button>& likeButton() const { return likeButton_; }
    const std::shared_ptr<ZQCFrsCommitModule>& commitModel() const { return commitModel_; }

    // Shows the forum; every text is set, so a reused view keeps nothing of
    // the forum before.
    void bindData(const std::shared_ptr<base::Object>& item);
    // "关注 1w": a count as its short text; one that is negative or
    // unreadable counts as 0.
    static std::string countText(const char* prefix, const std::optional<std::string>& count);

    // The follow button's press.
    void handleButtonClick();
    // The whole view's tap, in the strip.
    void onTap();
    void onLikeSuccess();
    void onLikeFail();
    // The liked forum as the update notification carries it; nothing
    // without an id or a name.
    std::shared_ptr<ZQCLikeForumItem> getlikeForumItemInfo() const;

    void layoutSubviews() override;

private:
    explicit ZQCFeedForumContentView(uint64_t type) : ui::View({}), type_(type) {}
    void build();
    void setupLikeButtonState();
    void setupViewsWithModel();

    uint64_t type_;
    std::shared_ptr<ZQCFrsFeedForumItem> forumItem_;
    std::shared_ptr<ZQCImageView> forumImageView_;
    std::shared_ptr<ui::Label> forumNameLabel_;
    std::shared_ptr<ui::Label> likeLabel_;
    std::shared_ptr<ui::Label> tieLabel_;
    std::shared_ptr<ui::Label> reasonLabel_;
    std::shared_ptr<ui::Button> likeButton_;
    std::shared_ptr<ZQCFrsCommitModule> commitModel_;
};
