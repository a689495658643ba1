/*
 * Lays out the pack's card and decides what its button offers. buildViews() makes the views once
 * with fixed frames, and setEmojiDescription() later measures the texts, moves what depends on
 * them and sets the header's own height. The lower part of the card has two exclusive states, the
 * download button or the progress bar with its close button, and the page switches between them as
 * notices arrive. Taps on both buttons leave through a single callback, which the page can clear.
 */
#include "app/chat/ZQCEmojiHeaderView.h"

#include "app/chat/ZQCProgressView.h"

#include "app/items/ZQCEmojiDetailItem.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/Hardware.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kEmojiTagWidth = 29;
constexpr double kEmojiNameMaxHeight = 40;
constexpr double kEmojiDescriptionTop = 175;

double emojiHeaderWidth() {
    return static_cast<double>(getZQCWindowWidth());
}

// The caps keep a border of the given inset unstretched, so the corners of a card or button hold
// their shape at any size.
std::shared_ptr<const ui::Image> cappedSkinImage(const char* key, double inset) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), {inset, inset, inset, inset});
}

// Places the close button just right of the progress track. At a width of 320 the track runs from
// 40 to 253, and 263 leaves a gap of 10; the two larger phones need their own values because the
// track is centred in the window.
double emojiCloseButtonLeft() {
    if (Hardware::isIpad())
        return 263;
    if (Hardware::isIphone6Normal())
        return 300;
    return Hardware::isIphone6Plus() ? 310 : 263;
}

// Reads a flag sent as text by its first letter or its number: "yes", "True" and "1" are true,
// while "no", "0", an empty text and a missing one are false. A leading space before a letter
// makes it false.
bool emojiFlagIsTrue(const std::optional<std::string>& flag) {
    if (!flag || flag->empty())
        return false;
    const char first = flag->front();
    return first == 'y' || first == 'Y' || first == 't' || first == 'T' || std::atof(flag->c_str()) != 0;
}

// Missing text and text that does not start with a number both give 0, which applyButtonState()
// treats as a pack not yet on offer.
long emojiFlagInteger(const std::optional<std::string>& text) {
    return text ? std::atol(text->c_str()) : 0;
}

} // namespace

std::shared_ptr<ZQCEmojiHeaderView> ZQCEmojiHeaderView::create(const ui::Rect& frame,
                                                               DownloadButtonClickCallBack callback) {
    auto header = std::shared_ptr<ZQCEmojiHeaderView>(new ZQCEmojiHeaderView(frame, std::move(callback)));
    // The views are built after the constructor has returned, because an object still under
    // construction has no shared owner yet.
    header->buildViews();
    return header;
}

// The frame's width matters little to the parts, which are mostly laid out from the window's
// width; its height is replaced once the texts are known.
ZQCEmojiHeaderView::ZQCEmojiHeaderView(const ui::Rect& frame, DownloadButtonClickCallBack callback)
    : ui::View(frame), callback_(std::move(callback)) {
}

ZQCEmojiHeaderView::~ZQCEmojiHeaderView() {
    callback_ = nullptr;
}

void ZQCEmojiHeaderView::buildViews() {
    const double width = emojiHeaderWidth();
    setBackgroundColor(ui::Color::clear());
    backgroundView_ = ui::ImageView::create();
    backgroundView_->setImage(cappedSkinImage("bg_content_card", 4));
    backgroundView_->setBackgroundColor(ui::Color::clear());
    // Added first so that it lies under the other parts; the order of the calls below is the
    // stacking order.
    addSubview(backgroundView_);

    coverImageView_ = ZQCImageView::create({28, 26, 75, 75});
    coverImageView_->setBackgroundColor(ui::Color::clear());
    addSubview(coverImageView_);

    coverTitleLabel_ = ui::Label::create({120, 40, 200, 20});
    coverTitleLabel_->setFont(ui::Font::boldSystemFont(16));
    coverTitleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    coverTitleLabel_->setBackgroundColor(ui::Color::clear());
    coverTitleLabel_->setNumberOfLines(2);
    coverTitleLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    addSubview(coverTitleLabel_);

    tagIcon_ =
        ZQCImageView::create({coverTitleLabel_->frame().maxX(), coverTitleLabel_->frame().y() + 2, kEmojiTagWidth, 16});
    tagIcon_->setBackgroundColor(ui::Color::clear());
    addSubview(tagIcon_);

    priceLabel_ = ui::Label::create({120, 65, 200, 20});
    priceLabel_->setFont(ui::Font::boldSystemFont(12));
    priceLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    priceLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(priceLabel_);

    // The bar sits 2 points inside its track on either side: at a width of 320 the track spans 40
    // to 253 and the bar 42 to 251.
    const double barLeft = std::floor((width - 240) / 2);
    progressTrack_ = ui::ImageView::create({barLeft, 130, 213, 14});
    progressTrack_->setImage(ZQCSkinImage::imageForKey("bg_content_buy_bar_down"));
    addSubview(progressTrack_);
    progressView_ = ZQCProgressView::create({barLeft + 2, 130, 209, 14});
    addSubview(progressView_);

    // Both buttons share this handler and are told apart by their tags in downloadButtonClick().
    auto tap = [this](ui::Control& control, const ui::Event&) {
        downloadButtonClick(control);
    };
    deleteButton_ = ui::Button::create(ui::ButtonType::Custom, {emojiCloseButtonLeft(), 129, 16, 16});
    deleteButton_->setBackgroundImage(ZQCSkinImage::imageForKey("icon_content_buy_close"), ui::ControlState::Normal);
    deleteButton_->setTag(kDeleteButtonTag);
    // The buttons belong to the header, so the header outlives their actions.
    deleteButton_->addTarget(tap, ui::ControlEvent::TouchUpInside);
    addSubview(deleteButton_);

    downLoadButton_ = ui::Button::create(ui::ButtonType::Custom, {40, 115, width - 80, 40});
    downLoadButton_->setTitle("点击下载", ui::ControlState::Normal);
    downLoadButton_->setTag(kDownloadButtonTag);
    downLoadButton_->setBackgroundImage(cappedSkinImage("btn_content_buy_n", 4), ui::ControlState::Normal);
    downLoadButton_->setBackgroundImage(cappedSkinImage("btn_content_buy_s", 4), ui::ControlState::Highlighted);
    downLoadButton_->setBackgroundImage(cappedSkinImage("btn_content_buy_d", 4), ui::ControlState::Disabled);
    downLoadButton_->setTitleColor(ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content, 1, true),
                                   ui::ControlState::Normal);
    downLoadButton_->setTitleColor(ZQCResColor::contColorForKey("D"), ui::ControlState::Disabled);
    downLoadButton_->titleLabel()->setFont(ui::Font::systemFont(16));
    downLoadButton_->addTarget(tap, ui::ControlEvent::TouchUpInside);
    addSubview(downLoadButton_);

    thinLine_ = ui::View::create({20, 170, width - 40, 1});
    thinLine_->setBackgroundColor(ZQCResColor::colorForKey("A", ZQCResColor::ColorType::BackgroundLine, 0.3));
    addSubview(thinLine_);

    descriptionLabel_ = ui::Label::create();
    descriptionLabel_->setFont(ui::Font::systemFont(14));
    descriptionLabel_->setNumberOfLines(0);
    descriptionLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    descriptionLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    descriptionLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(descriptionLabel_);

    separateLineLabel_ = ui::View::create();
    separateLineLabel_->setBackgroundColor(ZQCResColor::colorForKey("B", ZQCResColor::ColorType::BackgroundLine, 0.6));
    addSubview(separateLineLabel_);

    previewTipLabel_ = ui::Label::create();
    previewTipLabel_->setText("长按表情可以预览");
    previewTipLabel_->setFont(ui::Font::systemFont(12));
    previewTipLabel_->setTextAlignment(ui::TextAlignment::Center);
    previewTipLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    previewTipLabel_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    // The tip has a filled background and is added after the separating line, so it covers the
    // middle of the line it is later centred on.
    addSubview(previewTipLabel_);

    // Starts with the button showing and the bar hidden, the state that lasts until a download is
    // reported.
    showDownloadButton();
}

// Can be called again with another item, since each position is worked out afresh from the fixed
// left and top edges. Without an item the card keeps what it shows.
void ZQCEmojiHeaderView::setEmojiDescription(const std::shared_ptr<ZQCEmojiDetailItem>& item) {
    if (!item)
        return;
    // Must be stored before applyButtonState() runs below, which reads it unchecked.
    emojiDetailItem_ = item;
    const double width = emojiHeaderWidth();
    coverImageView_->setImageWithURL(item->cover_url);
    coverTitleLabel_->setText(item->pname.value_or(""));
    priceLabel_->setText(item->price.value_or(""));

    // The space kept for the tag doubles as the sign that there is one: 29 + 16 = 45 with a tag, 0
    // without, and 0 hides the icon. An address of nothing but spaces counts as none.
    double tagSpace = 0;
    if (item->tagUrl && !MXPExtension::trimWhitespace(*item->tagUrl).empty()) {
        tagIcon_->setImageWithURL(item->tagUrl);
        tagSpace = tagIcon_->frame().width() + 16;
    }
    tagIcon_->setHidden(tagSpace == 0);

    // The name wraps onto its second line before the label truncates it.
    const auto& engine = *ui::TextEngine::current();
    auto name = coverTitleLabel_->frame();
    // With a width of 320 and a tag, the name gets 320 - 120 - 45 - 4 = 151 points. A name
    // measured at 58 high is cut to 40, so the price below starts at 40 + 40 + 4 = 84. A short
    // name takes only its own width, and the tag follows 4 points after it.
    const ui::Size named = engine.sizeOfText(coverTitleLabel_->text(), coverTitleLabel_->font(),
                                             {width - name.x() - tagSpace - 4, std::numeric_limits<double>::max()},
                                             ui::LineBreakMode::WordWrap);
    name.size = {named.width, std::min(named.height, kEmojiNameMaxHeight)};
    coverTitleLabel_->setFrame(name);
    auto tag = tagIcon_->frame();
    tag.origin.x = name.maxX() + 4;
    tagIcon_->setFrame(tag);
    auto price = priceLabel_->frame();
    price.origin.y = name.maxY() + 4;
    priceLabel_->setFrame(price);

    const std::string description = item->pdesc.value_or("");
    const ui::Size described =
        engine.sizeOfText(description, descriptionLabel_->font(), {width - 40, std::numeric_limits<double>::max()},
                          descriptionLabel_->lineBreakMode());
    // A text narrower than the available width is centred: at 320, one 200 wide starts at 60. A
    // text that fills the 280 points starts at the margin of 20.
    const double left = described.width < width - 40 ? (width - described.width) / 2 : 20;
    descriptionLabel_->setFrame({left, kEmojiDescriptionTop, described.width, described.height});
    descriptionLabel_->setText(description);

    // The rest hangs from this height. A description 34 high gives 241: the card ends at 219, 10
    // below the text, the separating line lies at 229, and the tip covers 224 to 236 around it.
    const double height = described.height + 195 + 12;
    auto frame = this->frame();
    frame.size.height = height;
    setFrame(frame);
    backgroundView_->setFrame({10, 10, frame.width() - 20, height - 20 - 12});
    separateLineLabel_->setFrame({10, height - 12, width - 20, 1});
    previewTipLabel_->setFrame({std::floor((frame.width() - 120) / 2), height - 17, 120, 12});

    applyButtonState();
    priceLabel_->setText(item->price.value_or(""));
}

// The order of the tests decides. An installed pack wins over the flags, and a pack that may be
// downloaded is offered even when its buy status is 2. Otherwise 2 means withdrawn, 1 leaves the
// button active, and the remaining values, a missing one included, show the pack as coming soon.
void ZQCEmojiHeaderView::applyButtonState() {
    const auto& item = *emojiDetailItem_;
    if (ZQCEmoticonManager::hasEmoticonPackWithId(item.pid))
        setDownloadButtonClickEnabled(false, "已下载");
    else if (emojiFlagIsTrue(item.can_download))
        setDownloadButtonClickEnabled(true, "点击下载");
    else if (emojiFlagInteger(item.buy_status) == 2)
        setDownloadButtonClickEnabled(false, "已下架");
    else if (emojiFlagInteger(item.buy_status) != 1)
        setDownloadButtonClickEnabled(false, "敬请期待");
    else
        setDownloadButtonClickEnabled(true, "点击下载");
}

// The track behind the bar is not switched here: while the button is shown it lies over the track,
// being added later.
void ZQCEmojiHeaderView::hiddenDownloadButton() {
    downLoadButton_->setHidden(true);
    progressView_->setHidden(false);
    deleteButton_->setHidden(false);
}

void ZQCEmojiHeaderView::showDownloadButton() {
    downLoadButton_->setHidden(false);
    progressView_->setHidden(true);
    deleteButton_->setHidden(true);
}

void ZQCEmojiHeaderView::updateProgress(float progress) {
    progressView_->setProgress(progress);
}

// Also ends the progress state, which is how a finished download gets its button back. The title
// is set only for the state the button is entering, so the title of the other state is kept.
void ZQCEmojiHeaderView::setDownloadButtonClickEnabled(bool enabled, const std::string& tips) {
    showDownloadButton();
    downLoadButton_->setEnabled(enabled);
    downLoadButton_->setTitle(tips, enabled ? ui::ControlState::Normal : ui::ControlState::Disabled);
}

void ZQCEmojiHeaderView::downloadButtonClick(ui::Control& control) {
    // Holds the header for the length of the call, because the callback may lead to its last owner
    // letting go. After clearCallback() a tap does nothing.
    auto self = base::sharedFrom(*this);
    if (!callback_)
        return;
    if (control.tag() == kDeleteButtonTag)
        callback_(true);
    else if (control.tag() == kDownloadButtonTag)
        callback_(false);
}
