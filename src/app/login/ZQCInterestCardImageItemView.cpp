/*
 * Shows one forum as a picture with a name strip and a like mark, and lets a tap anywhere on it
 * toggle the like. Data arrives in two steps: setCardItem stores the item and layoutUI copies it
 * into the subviews. The mark's view tag holds the like state on screen; ZQCInterestCardLike::tap
 * reads and changes it through callbacks supplied by handleTap, and the resulting follow model is
 * kept here.
 */
#include "app/login/ZQCInterestCardImageItemView.h"

#include "app/items/ZQCNewUserGuideForumCardItem.h"
#include "app/login/ZQCInterestCardLike.h"
#include "app/models/ZQCFollowModel.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

constexpr double kGridNameHeight = 10;
constexpr double kGridNameFontSize = 9;
constexpr double kMarkSide = 25;
constexpr double kMarkRightGap = 31;
constexpr double kMarkTop = 6;
// The forum-avatar placeholder.
constexpr uint64_t kGridAvatarType = 1;

} // namespace

std::shared_ptr<ZQCInterestCardImageItemView> ZQCInterestCardImageItemView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCInterestCardImageItemView> item(new ZQCInterestCardImageItemView(frame));
    // Runs after the shared_ptr owns the view, because setUp takes a weak reference to it for the
    // tap recognizer.
    item->setUp();
    return item;
}

void ZQCInterestCardImageItemView::setUp() {
    const double w = bounds().size.width;
    const double h = bounds().size.height;
    setBackgroundColor(ui::Color::clear());
    forumIconImageView_ = ZQCImageView::create(bounds(), kGridAvatarType);
    forumIconImageView_->setBackgroundColor(ui::Color::clear());
    addSubview(forumIconImageView_);
    forumNameLabel_ = ui::Label::create(ui::Rect(2, h - kGridNameHeight, w, kGridNameHeight));
    forumNameLabel_->setFont(ui::Font::systemFont(kGridNameFontSize));
    forumNameLabel_->setTextColor(ui::Color::white(1));
    forumNameLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(forumNameLabel_);
    // The right gap includes the mark's own side: at w = 100 it spans 69 to 94, leaving 6 points,
    // the same as the top margin.
    followIconImageView_ = ui::ImageView::create(ui::Rect(w - kMarkRightGap, kMarkTop, kMarkSide, kMarkSide));
    followIconImageView_->setImage(ZQCSkinImage::imageForKey("icon_startpage2_add_pic_n"));
    // The liked mark is the list button's larger picture: drawn at its own
    // size, its disc matches the plus mark's.
    followIconImageView_->setContentMode(ui::ContentMode::Center);
    followIconImageView_->setTag(0);
    addSubview(followIconImageView_);
    addGestureRecognizer(ui::TapGestureRecognizer::create(base::weakFrom(*this), [this](auto&) { handleTap(); }));
}

void ZQCInterestCardImageItemView::setCardItem(std::shared_ptr<ZQCNewUserGuideForumCardItem> item) {
    // Nothing is redrawn here; call layoutUI afterwards to show the new item.
    cardItem_ = std::move(item);
}

void ZQCInterestCardImageItemView::layoutUI() {
    if (!cardItem_)
        return;
    forumNameLabel_->setText(cardItem_->forumName.value_or("") + "吧");
    forumIconImageView_->setImageWithURL(cardItem_->forumDescUrl);
    updatefollowIconImageViewStatus(ZQCInterestCardLike::intValue(cardItem_->isLike));
}

void ZQCInterestCardImageItemView::updatefollowIconImageViewStatus(int32_t status) {
    const bool liked = status == 1;
    followIconImageView_->setImage(
        ZQCSkinImage::imageForKey(liked ? "icon_startpage2_add_ba_s" : "icon_startpage2_add_pic_n"));
    followIconImageView_->setTag(liked ? 1 : 0);
}

void ZQCInterestCardImageItemView::handleTap() {
    if (!cardItem_)
        return;
    // The control's lambdas hold a plain this, so tap gets this weak owner and checks it before a
    // late answer reaches them.
    auto weak = base::weakFrom(*this);
    ZQCInterestCardLike::Control control;
    control.isLiked = [this] {
        return followIconImageView_->tag() == 1;
    };
    control.show = [this](int32_t status) {
        updatefollowIconImageViewStatus(status);
    };
    control.report = interestCardImageItemViewBlock_;
    // A null result means the tap was ignored, so the previous model stays. Storing a new one
    // matters because its completion block holds it only weakly.
    if (auto model = ZQCInterestCardLike::tap(control, *cardItem_, weak))
        followModel_ = std::move(model);
}
