/*
 * Builds a clip's cover with its play button and, for layout type 1, a logo and link beneath it.
 * Creation fixes the layout and adds the subviews, binding stores an object and starts loading its
 * cover, and a tap hands the stored object to the delegate. Layout uses the subviews without
 * checking them, so setup has to come first.
 */
#include "app/richtext/ZQCXiaoYingVideoView.h"

#include "app/items/ZQCFrsMediaItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

// The type decides the source: a media item is judged on its vpic alone and never falls through to
// the dictionary lookup. In a dictionary, a "src" that is a number or "" gives no address.
std::optional<std::string> clipCoverURL(const base::Value& object) {
    if (auto media = object.objectAs<ZQCFrsMediaItem>()) {
        if (media->vpic && !media->vpic->empty())
            return media->vpic;
        return std::nullopt;
    }
    if (const auto* element = object.dictionaryView())
        if (const auto* src = element->find("src"); src && src->isString() && !src->string()->empty())
            return *src->string();
    return std::nullopt;
}

} // namespace

std::shared_ptr<ZQCXiaoYingVideoView> ZQCXiaoYingVideoView::create(const ui::Rect& frame, int64_t type) {
    // The constructor is protected and out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<ZQCXiaoYingVideoView> view(new ZQCXiaoYingVideoView(frame, type));
    // Setup takes a weak reference through sharedView(), so it runs once the shared_ptr owns the
    // view and not from the constructor.
    view->setupViews();
    view->setNeedsLayout();
    return view;
}

void ZQCXiaoYingVideoView::setupViews() {
    setBackgroundColor(ui::Color::clear());
    // The view owns the controls that hold these handlers; a strong reference captured here would
    // keep the view alive in a cycle.
    std::weak_ptr<ZQCXiaoYingVideoView> weak = std::static_pointer_cast<ZQCXiaoYingVideoView>(sharedView());
    auto play = [weak](auto&&...) {
        if (auto self = weak.lock())
            self->onTapPlay();
    };

    backgroundImageView_ = ZQCImageView::create({}, kCoverType);
    addSubview(backgroundImageView_);
    playButton_ = ui::Button::create(ui::ButtonType::Custom);
    playButton_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_icon_play_video"));
    playButton_->addTarget(weak, play, ui::ControlEvent::TouchUpInside);
    addSubview(playButton_);

    if (layoutType_ == 1) {
        logoImageView_ = ZQCImageView::create({});
        logoImageView_->bindResourceImage(ZQCSkinImage::imageForKey("xiaoying_logo"));
        addSubview(logoImageView_);
        tailButton_ = ui::Button::create(ui::ButtonType::Custom);
        tailButton_->setTitle(std::string(kTailTitle));
        tailButton_->setTitleColor(ZQCResColor::linkTipColorForKey("C"));
        tailButton_->titleLabel()->setFont(ZQCResFont::fontForKey("E"));
        tailButton_->addTarget(
            weak,
            [weak](auto&&...) {
                if (auto self = weak.lock())
                    self->onTapTail();
            },
            ui::ControlEvent::TouchUpInside);
        addSubview(tailButton_);
    }
    // Shares the play button's handler, so both routes end in onTapPlay.
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, play));
}

void ZQCXiaoYingVideoView::layoutSubviews() {
    const auto size = bounds().size;
    ui::Rect cover{0, 0, size.width, size.height};
    if (layoutType_ == 1) {
        // The logo in the bottom-left corner, the link 10 pt right of it on
        // its middle, the cover down to 5 pt above the logo.
        const ui::Rect logo{0, size.height - kLogoSide, kLogoSide, kLogoSide};
        logoImageView_->setFrame(logo);
        const auto tail = tailButton_->sizeThatFits({0, 0});
        tailButton_->setFrame({logo.maxX() + 10, logo.midY() - tail.height / 2, tail.width, tail.height});
        // At a height of 200 the logo starts at 175 and the cover is 170 high. A view lower than
        // 30 would give a negative height, which becomes 0.
        cover.size.height = std::max(0.0, logo.y() - 5);
    }
    backgroundImageView_->setFrame(cover);
    // Centred on the cover, not on the whole view: with a cover of 300 by 170 the button lands at
    // (125, 60).
    playButton_->setFrame({cover.midX() - kPlaySide / 2, cover.midY() - kPlaySide / 2, kPlaySide, kPlaySide});
}

void ZQCXiaoYingVideoView::bindData(const base::Value& object) {
    if (object.isNothing() || object.isNull())
        return;
    object_ = object;
    if (auto url = clipCoverURL(object))
        backgroundImageView_->setImageWithURL(url);
}

// The tap is counted even when the delegate is gone. The locked pointer keeps the delegate alive
// until its handler returns.
void ZQCXiaoYingVideoView::onTapPlay() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("c10067", 2);
    if (auto owner = delegate())
        owner->zqcXiaoYingVideoViewDidClickPlay(*this, object_);
}

// Unlike a play tap, this one is not counted. Before the first successful bind the delegate
// receives a default-constructed value.
void ZQCXiaoYingVideoView::onTapTail() {
    if (auto owner = delegate())
        owner->zqcXiaoYingVideoViewDidClickTail(*this, object_);
}
