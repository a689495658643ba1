/*
 * Builds, fills and lays out one forum entry and runs its follow request. bindData stores the item
 * and fills the labels; the item's isLike field decides the button's state, which
 * setupLikeButtonState reads again after each bind and each answer. A press goes from
 * handleButtonClick to the commit module, whose block comes back to onLikeSuccess or onLikeFail.
 * These write isLike into the shared item, and success also posts a notification. build has to run
 * first, since binding and layout use the subviews unchecked.
 */
#include "app/forum/ZQCFeedForumContentView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCFrsFeedForumItem.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCLikeItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCConversionUtility.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr uint64_t kForumAvatarType = 1;
constexpr double kLikeButtonWidth = 49;
constexpr double kLikeButtonHeight = 25;
constexpr int32_t kClickStatType = 2;
constexpr int32_t kEventStatType = 100;

// Caps of 5 on each side keep the picture's edges from stretching when it fills the 49 by 25
// button.
std::shared_ptr<const ui::Image> likeButtonImage(const char* key) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), {5, 5, 5, 5});
}

// isLike is text, and a value that reads as a non-zero integer means followed: "1" does, "0" does
// not.
bool feedForumFollowed(const ZQCFrsFeedForumItem& item) {
    return base::integerValue(item.isLike.value_or("")) != 0;
}

} // namespace

// Built in two steps because build takes weak references to the view, and these need a shared_ptr
// that already owns it; inside the constructor there is none yet.
std::shared_ptr<ZQCFeedForumContentView> ZQCFeedForumContentView::create(uint64_t type) {
    auto view = std::shared_ptr<ZQCFeedForumContentView>(new ZQCFeedForumContentView(type));
    view->build();
    return view;
}

ZQCFeedForumContentView::~ZQCFeedForumContentView() {
    // No answer may reach a view that is gone.
    if (commitModel_)
        commitModel_->cancel();
}

void ZQCFeedForumContentView::build() {
    forumImageView_ = ZQCImageView::create({}, kForumAvatarType);
    forumNameLabel_ = ui::Label::create();
    forumNameLabel_->setFont(ZQCResFont::fontForKey("C"));
    likeLabel_ = ui::Label::create();
    tieLabel_ = ui::Label::create();
    reasonLabel_ = ui::Label::create();
    // Only the three secondary labels change font with the type. layoutSubviews takes its line
    // heights from the fonts, so the rows follow without further cases.
    const char* smallFont = type_ == kStripType ? "E" : "D";
    for (const auto& label : {likeLabel_, tieLabel_, reasonLabel_})
        label->setFont(ZQCResFont::fontForKey(smallFont));
    for (const auto& label : {forumNameLabel_, likeLabel_, tieLabel_, reasonLabel_}) {
        label->setBackgroundColor(ui::Color::clear());
        label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    }
    likeButton_ = ui::Button::create(ui::ButtonType::Custom);
    likeButton_->setBackgroundImage(likeButtonImage("btn_attention_blue_s"), ui::ControlState::Highlighted);
    likeButton_->titleLabel()->setFont(ZQCResFont::fontForKey("D"));
    likeButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { handleButtonClick(); },
        ui::ControlEvent::TouchUpInside);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             forumImageView_, forumNameLabel_, likeLabel_, tieLabel_, reasonLabel_, likeButton_})
        addSubview(view);
    if (type_ == kStripType) {
        // Weak because the view holds the recognizer and the recognizer holds this block; a strong
        // capture would close a cycle and the view would never be freed.
        std::weak_ptr<ZQCFeedForumContentView> weak = base::weakFrom(*this);
        addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
            if (auto self = weak.lock())
                self->onTap();
        }));
    }
    // No forum is bound yet, so the button starts enabled with the unfollowed look; a press before
    // the first bind is dropped in handleButtonClick.
    setupLikeButtonState();
}

void ZQCFeedForumContentView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    forumImageView_->setFrame({0, 0, height, height});
    likeButton_->setFrame(
        {width - kLikeButtonWidth, (height - kLikeButtonHeight) / 2, kLikeButtonWidth, kLikeButtonHeight});
    // The avatar is a square as tall as the view, so the text starts right of it. In a list view
    // of 296 by 60 the button begins at 296 - 49 = 247, the text at 60 + 8 = 68, and the text is
    // 247 - 68 = 179 wide.
    const double left = height + (type_ == kStripType ? 6 : 8);
    const double textWidth = std::max(0.0, likeButton_->frame().x() - left);
    const double nameHeight = forumNameLabel_->font().lineHeight();
    const double lineHeight = likeLabel_->font().lineHeight();
    forumNameLabel_->setFrame({left, 0, textWidth, nameHeight});
    // The follower count takes the width its text needs, at most the whole column, and the post
    // count gets the rest. With the text at 68 and the button at 247, a count 70 wide ends at 138,
    // so the post count starts at 148 and has 99 points.
    likeLabel_->setFrame(
        {left, nameHeight, std::min(textWidth, likeLabel_->sizeThatFits({textWidth, lineHeight}).width), lineHeight});
    const double tieLeft = likeLabel_->frame().maxX() + 10;
    tieLabel_->setFrame({tieLeft, nameHeight, std::max(0.0, likeButton_->frame().x() - tieLeft), lineHeight});
    reasonLabel_->setFrame({left, nameHeight + lineHeight, textWidth, lineHeight});
}

std::string ZQCFeedForumContentView::countText(const char* prefix, const std::optional<std::string>& count) {
    // Clamped while still signed: a -1 cast straight to uint64_t would show as an enormous count.
    auto value = std::max<int64_t>(0, base::longLongValue(count.value_or("")));
    return std::string(prefix) + " " + ZQCConversionUtility::numConversion(static_cast<uint64_t>(value));
}

void ZQCFeedForumContentView::bindData(const std::shared_ptr<base::Object>& item) {
    auto forum = std::dynamic_pointer_cast<ZQCFrsFeedForumItem>(item);
    // An object of another type leaves the view, its forum and a running request as they were.
    if (!forum)
        return;
    // Compares the objects, not the forum ids: binding the same object again lets its request run
    // on.
    if (forumItem_ != forum && commitModel_ && commitModel_->isLoading()) {
        // The like under way was for the forum before; its answer must not
        // change this one.
        commitModel_->cancel();
        commitModel_.reset();
    }
    forumItem_ = forum;
    forumImageView_->setImageWithURL(forum->avatar);
    forumNameLabel_->setText(forum->forumName.value_or(""));
    likeLabel_->setText(countText("关注", forum->memberCount));
    tieLabel_->setText(countText("贴子", forum->postCount));
    reasonLabel_->setText(forum->reason.value_or(""));
    // Also enables the button again if a cancelled press had left it disabled and the new forum is
    // not followed.
    setupLikeButtonState();
    // The follower count's width depends on its new text, and the post count's start on that
    // width, so the frames must be worked out again.
    setNeedsLayout();
}

void ZQCFeedForumContentView::setupLikeButtonState() {
    const bool followed = forumItem_ && feedForumFollowed(*forumItem_);
    likeButton_->setEnabled(!followed);
    likeButton_->setTitle(followed ? "已关注" : "关注");
    // The button is disabled both for a followed forum and while a request runs, so the disabled
    // title has to change along with the normal one.
    likeButton_->setTitle(followed ? "已关注" : "关注", ui::ControlState::Disabled);
    likeButton_->setBackgroundImage(followed ? nullptr : likeButtonImage("btn_attention_blue_n"));
    setupViewsWithModel();
}

// Runs at the end of setupLikeButtonState, so the colours are looked up anew at each bind and
// after each answer.
void ZQCFeedForumContentView::setupViewsWithModel() {
    forumNameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    likeLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    tieLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    reasonLabel_->setTextColor(ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other));
    const bool followed = forumItem_ && feedForumFollowed(*forumItem_);
    auto titleColor = ZQCResColor::contColorForKey(followed ? "D" : "I");
    likeButton_->setTitleColor(titleColor);
    likeButton_->setTitleColor(titleColor, ui::ControlState::Disabled);
}

void ZQCFeedForumContentView::handleButtonClick() {
    // One request per press: a press while one is under way does nothing.
    if (!forumItem_ || (commitModel_ && commitModel_->isLoading()))
        return;
    auto stats = ZQCNewStatisticLogService::sharedInstance();
    stats->logStat(tag() == kStripTag ? "c10040" : "c10048", kClickStatType);
    // Disabled before the request goes out. Both outcomes end in setupLikeButtonState, which
    // enables it again unless the forum is now followed.
    likeButton_->setEnabled(false);
    stats->logStatEvent("c10048", kEventStatType, {{"fid", forumItem_->forumId.value_or("")}});
    // Made on the first press and kept for later ones until bindData drops it. The block holds the
    // view weakly because the view owns the module.
    if (!commitModel_) {
        std::weak_ptr<ZQCFeedForumContentView> weak = base::weakFrom(*this);
        commitModel_ = ZQCFrsCommitModule::initWithBlock([weak](bool succeeded) {
            auto self = weak.lock();
            if (!self)
                return;
            if (succeeded)
                self->onLikeSuccess();
            else
                self->onLikeFail();
        });
    }
    // The liked forum is the one shown here, whatever page shows the view.
    commitModel_->getLikeWithFid(forumItem_->forumId, ZQCAccountSettings::sharedSettings()->getUserZQS(),
                                 forumItem_->forumName, std::string(kLikeSource));
    // Without a ticket or an id nothing was sent: the button comes back.
    if (!commitModel_->isLoading())
        onLikeFail();
}

void ZQCFeedForumContentView::onLikeSuccess() {
    if (!forumItem_)
        return;
    // Keeps the view alive to the end of the method: an observer of the notification may release
    // the last other reference to it.
    auto protector = base::sharedFrom(*this);
    // Set before the button is rebuilt, which reads it, and before the post, so that observers
    // sharing this item find it already followed.
    forumItem_->isLike = "1";
    setupLikeButtonState();
    ZQCProgressHUD::showSuccessWithStatus("关注成功");
    base::NotificationCenter::defaultCenter().post(ZQCFollowModel::kLikeForumsInfoUpdateNotification,
                                                   getlikeForumItemInfo(),
                                                   base::Dictionary::create({{kLikeTypeKey, kLikeTypeValue}}));
}

void ZQCFeedForumContentView::onLikeFail() {
    if (!forumItem_)
        return;
    // With "0" the rebuild below gives an enabled button again, so the user can retry.
    forumItem_->isLike = "0";
    setupLikeButtonState();
    ZQCProgressHUD::showErrorWithStatus("关注失败");
}

std::shared_ptr<ZQCLikeForumItem> ZQCFeedForumContentView::getlikeForumItemInfo() const {
    if (!forumItem_ || forumItem_->forumId.value_or("").empty() || forumItem_->forumName.value_or("").empty())
        return nullptr;
    auto liked = std::make_shared<ZQCLikeForumItem>();
    liked->forumId = forumItem_->forumId;
    liked->barImage = forumItem_->avatar;
    liked->forumName = forumItem_->forumName;
    // The level is taken from the like answer, and only when level_id is text; otherwise levelId
    // keeps its default and the rest of the item is still returned.
    if (commitModel_ && commitModel_->likeItem() && commitModel_->likeItem()->info) {
        const auto level = commitModel_->likeItem()->info->get("level_id");
        if (const auto* text = level.string())
            liked->levelId = *text;
    }
    return liked;
}

// The view does not navigate by itself: it posts its item, and a listener has to open the forum.
// With nothing bound nothing is posted, though a strip still logs the tap.
void ZQCFeedForumContentView::onTap() {
    if (tag() == kStripTag)
        ZQCNewStatisticLogService::sharedInstance()->logStat("c10042", kClickStatType);
    if (forumItem_)
        base::NotificationCenter::defaultCenter().post(kFeedForumTapNotification, forumItem_);
}
