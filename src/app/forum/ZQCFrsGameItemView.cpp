/*
 * Lays out one game page from its width, fills it from a game item and reports presses and taps.
 * bindData keeps the item it was given, and both handlers pass that item on to the delegate, so
 * what the delegate receives is the game bound last. The page can be bound again and again, since
 * binding only changes the content of views that build() made once.
 */
#include "app/forum/ZQCFrsGameItemView.h"

#include "app/games/ZQCGameCenterDownloadButton.h"
#include "app/items/ZQCGameCenterGameInfoMessageItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

constexpr uint64_t kGameIconType = 4;

// A missing address is parsed as an empty string. The system is asked only about an address that
// parses and is absolute; any other counts as one that cannot be opened.
bool canOpenGame(const std::optional<std::string>& address) {
    auto url = base::Url::parse(address.value_or(""));
    return url && !url->isRelative() && ui::Application::shared().canOpenURL(*url);
}

} // namespace

// Building is a separate step because build() takes weak references to the view, which need a
// shared_ptr that already owns it; inside the constructor there is none yet.
std::shared_ptr<ZQCFrsGameItemView> ZQCFrsGameItemView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCFrsGameItemView>(new ZQCFrsGameItemView(frame));
    view->build();
    return view;
}

void ZQCFrsGameItemView::build() {
    const double width = frame().size.width;
    cornerImageView_ = ZQCImageView::create({10, 15, 45, 45}, kGameIconType);
    const double left = cornerImageView_->frame().maxX() + 10;
    // The width left between icon and button, with a gap of 10 on each side. For a page 320 wide
    // the icon ends at 55, the label runs from 65 to 252 (320 - 58 - 10 - 55 - 10 = 187), and the
    // button starts at 262.
    gameNameLabel_ = ui::Label::create({left, 15, width - 58 - 10 - cornerImageView_->frame().maxX() - 10, 20});
    gameNameLabel_->setFont(ui::Font::systemFont(16));
    gameNameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    gameDesLabel_ = ui::Label::create({left, gameNameLabel_->frame().maxY() + 5, gameNameLabel_->frame().width(), 20});
    gameDesLabel_->setFont(ui::Font::systemFont(12));
    gameDesLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    for (const auto& label : {gameNameLabel_, gameDesLabel_}) {
        label->setBackgroundColor(ui::Color::clear());
        label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    }
    funcButton_ = ZQCGameCenterDownloadButton::create({width - 10 - 48, 28, 48, 27});
    funcButton_->setTitleColor(ZQCResColor::contColorForKey("D"));
    funcButton_->setTitleColor(ZQCResColor::contColorForKey("D"), ui::ControlState::Highlighted);
    funcButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { funcButtonPressed(); },
        ui::ControlEvent::TouchUpInside);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{cornerImageView_, gameNameLabel_, gameDesLabel_, funcButton_})
        addSubview(view);
    // The handler holds the view weakly, so that the view is not kept alive by its own recognizer.
    std::weak_ptr<ZQCFrsGameItemView> weak = base::weakFrom(*this);
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapGestureHandle();
    }));
}

void ZQCFrsGameItemView::bindData(const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game) {
    if (!game)
        return;
    gameInfoItem_ = game;
    gameNameLabel_->setText(game->gameName.value_or(""));
    gameDesLabel_->setText(game->abstract.value_or(""));
    cornerImageView_->setImageWithURL(game->iconUrl);
    // The system is asked at bind time only, so a game installed later keeps its download button
    // until the page is bound again.
    if (game->gameType == "1")
        funcButton_->setDownloadButtonType(canOpenGame(game->schemaUrl) ? ZQCGameCenterDownloadButton::kStartType
                                                                        : ZQCGameCenterDownloadButton::kDownloadType);
    else if (game->gameType == "2")
        funcButton_->setDownloadButtonType(ZQCGameCenterDownloadButton::kStartType);
}

// Before the first bind the delegate is handed a null game; with the delegate gone the press is
// dropped.
void ZQCFrsGameItemView::funcButtonPressed() {
    if (auto delegate = delegate_.lock())
        delegate->functionButtonDelegate(gameInfoItem_);
}

void ZQCFrsGameItemView::tapGestureHandle() {
    if (auto delegate = delegate_.lock())
        delegate->itemViewTapDelegate(gameInfoItem_, tag());
}
