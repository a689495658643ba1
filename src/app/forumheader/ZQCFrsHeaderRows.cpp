/*
 * Builds the rows of the forum header area and fills them from boxed model values. A static
 * create() lays out a row's subviews at fixed offsets, and bindData() or a setter later writes the
 * texts into the labels made there. The news, game and top code rows also register with
 * ZQCFrsHeaderSkin::observe, so a skin change runs their resetSkin(), which works on subviews that
 * must already exist. The top code row is made of two key and value pairs that widen to their
 * text, so their binding order decides where the second one stands.
 */
#include "app/forumheader/ZQCFrsHeaderRows.h"

#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace ZQCFrsHeaderSkin {

// The notification center holds on to `reset`, so callers capture the row as a weak pointer. A
// strong one stored there would keep the row alive.
void observe(const std::shared_ptr<ui::View>& owner, std::function<void()> reset) {
    base::NotificationCenter::defaultCenter().addObserverSafely(
        owner, kResSwitchNotification, nullptr, [reset = std::move(reset)](const base::Notification&) { reset(); });
}

double fullWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

} // namespace ZQCFrsHeaderSkin

namespace {

// The clear background lets the row behind show through. No text colour is set here; the caller or
// its resetSkin() does that.
std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, double fontSize, const std::string& text = {}) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(text);
    return label;
}

// The picture is looked up once, at creation. A row whose picture has to follow the skin must set
// it again, as ZQCFrsGameView::resetSkin() does with its arrow.
std::shared_ptr<ui::ImageView> rowImage(const ui::Rect& frame, const char* key) {
    auto view = ui::ImageView::create(frame);
    view->setImage(ZQCSkinImage::imageForKey(key));
    return view;
}

// Missing and empty text count the same, so callers can leave a label as it is in both cases.
bool nonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

// The icon ends at 12 + 27 = 39, so the summary starts at 45. On a 320 wide layout it is 320 - 24
// - 27 = 269 wide and ends at 314.
std::shared_ptr<ZQCFrsNewInfoView> ZQCFrsNewInfoView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsNewInfoView>(new ZQCFrsNewInfoView(frame));
    auto icon = rowImage({12, 7, 27, 27}, "icon_frs_news");
    view->labelNewsSummary_ =
        rowLabel({icon->frame().maxX() + 6, 12, ZQCFrsHeaderSkin::fullWidth() - 24 - 27, 16}, 16, kDefaultSummary);
    view->addSubview(icon);
    view->addSubview(view->labelNewsSummary_);
    // Has to follow the creation of the label, which resetSkin() uses without a check.
    view->resetSkin();
    ZQCFrsHeaderSkin::observe(view, [weak = std::weak_ptr(view)] {
        if (auto self = weak.lock())
            self->resetSkin();
    });
    return view;
}

// A value of another type leaves the row untouched. A news item without a summary blanks the
// label, so the default text does not come back.
void ZQCFrsNewInfoView::bindData(const base::Value& value) {
    auto news = value.objectAs<ZQCFrsNewsInfo>();
    if (!news)
        return;
    item_ = news;
    labelNewsSummary_->setText(news->niSummary.value_or(""));
}

void ZQCFrsNewInfoView::resetSkin() {
    labelNewsSummary_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
}

// Icon, arrow and title sit in one container as wide as the layout, which heightOfView() measures.
// The arrow is centred vertically: in a 41 high row it starts at (41 - 17) / 2 = 12.
std::shared_ptr<ZQCFrsGameView> ZQCFrsGameView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsGameView>(new ZQCFrsGameView(frame));
    const double width = ZQCFrsHeaderSkin::fullWidth();
    view->gameBtmView_ = ui::View::create({0, 0, width, frame.height()});
    auto icon = rowImage({12, 6, 27, 27}, "icon_game_frs");
    view->arrow_ = rowImage({width - 24, (frame.height() - 17) / 2, 12, 17}, "icon_frs_ba_arrows");
    // Keeps the arrow at its distance from the right edge when the container's width changes.
    view->arrow_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    view->gameLabel_ = rowLabel({icon->frame().maxX() + 6, 11, 200, 16}, 14, kTitle);
    view->gameLabel_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    view->gameBtmView_->addSubview(icon);
    view->gameBtmView_->addSubview(view->arrow_);
    view->gameBtmView_->addSubview(view->gameLabel_);
    view->addSubview(view->gameBtmView_);
    ZQCFrsHeaderSkin::observe(view, [weak = std::weak_ptr(view)] {
        if (auto self = weak.lock())
            self->resetSkin();
    });
    return view;
}

// The text is built from kTitle each time, so a second call replaces the earlier name and does not
// append to it.
void ZQCFrsGameView::setGameName(const std::optional<std::string>& name) {
    if (nonEmpty(name))
        gameLabel_->setText(kTitle + *name);
}

// create() gave the container the height of the row's frame, and that height is returned until the
// container itself is resized.
double ZQCFrsGameView::heightOfView() const {
    return gameBtmView_->frame().height();
}

void ZQCFrsGameView::resetSkin() {
    arrow_->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
}

// The arrow and the red point are measured from the right edge of the frame. At 320 wide the point
// covers 280 to 290 and the arrow starts at 296, which leaves 6 between them.
std::shared_ptr<ZQCFrsTicketView> ZQCFrsTicketView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsTicketView>(new ZQCFrsTicketView(frame));
    const double width = frame.width();
    view->starTicketView_ = ui::View::create({0, 0, ZQCFrsHeaderSkin::fullWidth(), frame.height()});
    auto icon = rowImage({12, 6, 27, 27}, "icon_frs_ticket");
    auto arrow = rowImage({width - 24, (frame.height() - 17) / 2, 12, 17}, "icon_frs_ba_arrows");
    arrow->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    view->ticketLabel_ = rowLabel({icon->frame().maxX() + 6, 11, 240, 16}, 14, "票务中心");
    view->ticketLabel_->setTextColor(ZQCResColor::linkTipColorForKey("C"));
    view->starTicketView_->addSubview(icon);
    view->starTicketView_->addSubview(arrow);
    view->starTicketView_->addSubview(view->ticketLabel_);
    // The red point lies under the transparent row container.
    view->redPointIcon_ = rowImage({width - 40, 15, 10, 10}, "icon_news_list_prompt");
    view->addSubview(view->redPointIcon_);
    view->addSubview(view->starTicketView_);
    return view;
}

double ZQCFrsTicketView::heightOfView() const {
    return starTicketView_->frame().height();
}

// The key is measured with a practically unlimited width so that it is not cut, then gets exactly
// that width. Without a key no key label is made, and bindData() allows for that.
std::shared_ptr<ZQCFrsKeyDataView> ZQCFrsKeyDataView::create(const ui::Rect& frame,
                                                             const std::optional<std::string>& key) {
    auto view = std::shared_ptr<ZQCFrsKeyDataView>(new ZQCFrsKeyDataView(frame));
    double valueLeft = 0;
    if (key) {
        view->mKeyLabel_ = rowLabel({0, 0, 0, frame.height()}, 12, *key);
        const double keyWidth = view->mKeyLabel_->sizeThatFits({1e6, frame.height()}).width;
        view->mKeyLabel_->setFrame({0, 0, keyWidth, frame.height()});
        view->mKeyLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
        view->addSubview(view->mKeyLabel_);
        // Rounded down to a whole coordinate: a key 24.6 wide puts the value at 29.
        valueLeft = std::floor(keyWidth + 5);
    }
    view->mDataLabel_ = rowLabel({valueLeft, 0, 0, frame.height()}, 12);
    view->mDataLabel_->setTextColor(ZQCResColor::linkTipColorForKey("D"));
    // The value label has no width or text yet; bindData() shows it with the first value.
    view->mDataLabel_->setHidden(true);
    view->addSubview(view->mDataLabel_);
    return view;
}

// A missing value changes nothing, so an earlier value stays visible. With a key 24.6 wide and a
// value 20.3 wide, the value starts at 29 and the pair becomes 49 wide.
void ZQCFrsKeyDataView::bindData(const std::optional<std::string>& value) {
    if (!value)
        return;
    const double x = std::floor((mKeyLabel_ ? mKeyLabel_->frame().maxX() : 0) + 5);
    const double height = frame().height();
    mDataLabel_->setText(*value);
    const double width = mDataLabel_->sizeThatFits({1e6, height}).width;
    mDataLabel_->setHidden(false);
    mDataLabel_->setFrame({x, 0, width, height});
    auto own = frame();
    // The origin stays and the width follows the text, so whoever places something to the right of
    // this pair must move it afterwards.
    setFrame({own.x(), own.y(), std::floor(x + width), own.height()});
}

// The picture ends at 52, so the texts start at 58. The remaining pair first covers 58 to 118,
// which puts the worth pair at 130 until bindData() moves it.
std::shared_ptr<ZQCFrsTopCodeView> ZQCFrsTopCodeView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsTopCodeView>(new ZQCFrsTopCodeView(frame));
    view->tcHeaderView_ = ZQCImageView::create({12, 7, 40, 40}, 10);
    view->tcGetButton_ = ui::Button::create(ui::ButtonType::Custom, {frame.width() - 55 - 12, 13, 55, 28});
    view->tcGetButton_->titleLabel()->setFont(ui::Font::systemFont(13));
    // A tap goes to the row under it.
    view->tcGetButton_->setUserInteractionEnabled(false);
    const double left = view->tcHeaderView_->frame().maxX() + 6;
    view->tcSummaryLabel_ = rowLabel({left, 10, 185, 18}, 16);
    view->tcSummaryLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    view->tcSurplusGiftView_ = ZQCFrsKeyDataView::create({left, 33, 60, 14}, std::string("剩余"));
    view->tcGiftWorthView_ =
        ZQCFrsKeyDataView::create({view->tcSurplusGiftView_->frame().maxX() + 12, 33, 60, 14}, std::string("价值"));
    // A braced list in a range-for needs a single element type, hence the conversion of each
    // subview to ui::View.
    for (const std::shared_ptr<ui::View>& sub :
         {std::shared_ptr<ui::View>(view->tcHeaderView_), std::shared_ptr<ui::View>(view->tcGetButton_),
          std::shared_ptr<ui::View>(view->tcSummaryLabel_), std::shared_ptr<ui::View>(view->tcSurplusGiftView_),
          std::shared_ptr<ui::View>(view->tcGiftWorthView_)})
        view->addSubview(sub);
    view->resetSkin();
    ZQCFrsHeaderSkin::observe(view, [weak = std::weak_ptr(view)] {
        if (auto self = weak.lock())
            self->resetSkin();
    });
    return view;
}

// Each field is applied by itself. A missing or empty one keeps what the row showed before, even
// though item_ already holds the new offer.
void ZQCFrsTopCodeView::bindData(const base::Value& value) {
    auto code = value.objectAs<ZQCFrsTopCode>();
    if (!code)
        return;
    item_ = code;
    if (nonEmpty(code->tcImageUrl))
        tcHeaderView_->setImageWithURL(code->tcImageUrl);
    if (nonEmpty(code->tcSummary))
        tcSummaryLabel_->setText(*code->tcSummary);
    // Types other than 1 and 2 leave the button's title unchanged.
    if (nonEmpty(code->tcGetType)) {
        const auto type = base::longLongValue(*code->tcGetType);
        if (type == 1)
            tcGetButton_->setTitle(std::string("领号"));
        else if (type == 2)
            tcGetButton_->setTitle(std::string("淘号"));
    }
    if (nonEmpty(code->tcSurplusGift))
        tcSurplusGiftView_->bindData(code->tcSurplusGift);
    // The remaining pair must be bound before this, because its new right edge decides where the
    // worth pair goes. If it shrank to 49 wide it ends at 58 + 49 = 107, and the worth pair moves
    // to 119.
    if (nonEmpty(code->tcGiftWorth)) {
        tcGiftWorthView_->bindData(code->tcGiftWorth);
        auto worth = tcGiftWorthView_->frame();
        tcGiftWorthView_->setFrame(
            {tcSurplusGiftView_->frame().maxX() + 12, worth.y(), worth.width(), worth.height()});
    }
}

// Needs the button and the summary label, so create() calls it after building them. The background
// is looked up and stretched again for each skin change.
void ZQCFrsTopCodeView::resetSkin() {
    tcGetButton_->setTitleColor(ZQCResColor::contColorForKey("I"));
    tcSummaryLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    tcGetButton_->setBackgroundImage(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey("btn_dredge_vip_n"), {22, 10, 22, 10}));
}

