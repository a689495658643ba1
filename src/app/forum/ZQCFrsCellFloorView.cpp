/*
 * Shows one reply as a single label whose author name is coloured and tappable, and measures how
 * high that label's line must be. getText builds the string for both measuring and display, so the
 * two agree on where the text is cut. The author's id travels inside the name's link: bindData
 * encodes it into a URL, and shouldFollowLink decodes it again to ask for the personal page over
 * the message bus. The label is made by the first bind and reused by later ones, which replace its
 * text and links.
 */
#include "app/forum/ZQCFrsCellFloorView.h"

#include "app/items/Content.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/photos/ZQCPhotoBrowserViewController.h"
#include "app/richtext/ZQCTextCut.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/StringUtils.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/GestureRecognizer.h"

namespace {

constexpr const char* kFloorColon = "：";

ui::Font floorLineFont() {
    return ui::Font::systemFont(ZQCFrsCellFloorView::kFontSize);
}

// The label spans the layout width less 20 points on each side.
double floorLineTextWidth() {
    return static_cast<double>(ZQCScreenWidth()) - 40;
}

std::string floorAuthorName(const ZQCFrsDataItem& floor) {
    return floor.authorInfo ? floor.authorInfo->uNameShow.value_or("") : "";
}

// The name link carries the author's id, which the personal page opens by.
std::optional<base::Url> floorAuthorLink(const ZQCFrsDataItem& floor) {
    if (!floor.authorInfo || !floor.authorInfo->uID || floor.authorInfo->uID->empty())
        return std::nullopt;
    // Percent-encoding lets an id with characters that a URL does not allow still parse;
    // shouldFollowLink undoes it, so the two must change together.
    return base::Url::parse(base::Url::percentEncode(*floor.authorInfo->uID));
}

} // namespace

std::shared_ptr<ZQCFrsCellFloorView> ZQCFrsCellFloorView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCFrsCellFloorView>(new ZQCFrsCellFloorView(frame));
}

ZQCFrsCellFloorView::~ZQCFrsCellFloorView() {
    // label() hands out shared ownership, so the label can outlive this view; it is told to forget
    // its delegate first.
    if (label_)
        label_->setDelegate({});
}

// Called from bindData and not from the constructor, because the delegate is this view's own
// shared pointer, and an object has no shared owner yet while it is being constructed.
void ZQCFrsCellFloorView::makeLabel() {
    label_ = ui::LinkLabel::create({20, 0, floorLineTextWidth(), bounds().height()});
    label_->setBackgroundColor(ui::Color::clear());
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label_->setFont(floorLineFont());
    label_->setTextColor(ui::Color::black());
    label_->setDetectsLinks(false);
    label_->setDelegate(std::weak_ptr<ui::LinkLabelDelegate>(base::sharedFrom(*this)));
    addSubview(label_);
}

void ZQCFrsCellFloorView::layoutSubviews() {
    if (label_)
        label_->setFrame({20, 0, floorLineTextWidth(), bounds().height()});
}

std::string ZQCFrsCellFloorView::getText(const ZQCFrsDataItem& floor) {
    std::string content;
    if (floor.pContentArray)
        for (const auto& piece : *floor.pContentArray)
            if (auto element = piece.objectAs<Content>(); element && element->text)
                content += base::trim(*element->text);
    std::string line = floorAuthorName(floor) + kFloorColon + content;
    // The limit covers name, colon and content together, and the dots come on top: a name of 5 and
    // a content of 50 make 56 units, cut to 40 plus "...". A line of exactly 40 stays whole.
    if (base::utf16Length(line) > kMaxCharacters)
        return ZQCFirstCharacters(line, kMaxCharacters) + "...";
    return line;
}

double ZQCFrsCellFloorView::calHeight(ZQCFrsDataItem& floor) {
    // A height above 0 counts as measured, so a floor whose text changes later keeps the old
    // height until cellHeight is set back to 0. A text 20 points high is stored as 20 + 22 = 42.
    if (floor.cellHeight > 0)
        return floor.cellHeight;
    const double text =
        ui::TextEngine::current()
            ->sizeOfText(getText(floor), floorLineFont(), {floorLineTextWidth(), 0}, ui::LineBreakMode::WordWrap)
            .height;
    // About twice the text's height: the text in the middle, a margin of
    // about half its height above and below.
    floor.cellHeight = text + 1.1 * text;
    return floor.cellHeight;
}

void ZQCFrsCellFloorView::bindData(const std::shared_ptr<ZQCFrsDataItem>& floor) {
    item_ = floor;
    if (!label_)
        makeLabel();
    // The label is reused, so the link of the floor shown before has to go, even when the new
    // floor is null or its author has no id.
    label_->removeAllLinks();
    if (!floor) {
        label_->setText("");
        return;
    }
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = kLineSpacing;
    paragraph.lineBreakMode = ui::LineBreakMode::WordWrap;
    ui::TextAttributes attributes;
    attributes.font = floorLineFont();
    attributes.paragraphStyle = paragraph;
    ui::AttributedString text(getText(*floor), attributes);
    // The range counts UTF-16 units, not the bytes of the std::string: a name of two Chinese
    // characters has length 2, though it takes 6 bytes in UTF-8.
    const base::Utf16Range name{0, base::utf16Length(floorAuthorName(*floor))};
    if (name.length > 0) {
        ui::TextAttributes colour;
        colour.foregroundColor = ZQCResColor::linkTipColorForKey("C");
        text.addAttributes(colour, name);
        if (auto link = floorAuthorLink(*floor))
            label_->addLink(*link, name);
    }
    label_->setAttributedText(std::move(text));
}

bool ZQCFrsCellFloorView::shouldFollowLink(ui::LinkLabel&, const base::Url& url, base::Utf16Range range) {
    // bindData adds the name link at location 0, and the start of the range is what tells it from
    // other links here.
    if (range.location != 0)
        return true;
    auto screen = fromViewController();
    auto config = ZQCPersonalMessageDataConfig::buildWithNavigationController(
        screen ? screen->navigationController() : nullptr, base::Url::percentDecode(url.absoluteString()),
        kPersonalSourceType, std::nullopt, nullptr, nullptr, true);
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCPersonalMessageDataConfig::kOpenCommand, base::Value(config)));
    return false;
}

void ZQCFrsCellFloorView::imageTap(ui::GestureRecognizer& recognizer) {
    auto tapped = recognizer.view();
    if (!item_ || !tapped)
        return;
    // A picture without an address keeps its place; the browser leaves it
    // out and still starts on the tapped one.
    std::vector<std::string> urls;
    if (item_->pMediaArray)
        for (const auto& value : *item_->pMediaArray)
            if (auto media = value.objectAs<Content>())
                urls.push_back(media->src.value_or(""));
    // The tag gives back the picture's index: a view tagged 1002 starts the browser at index 2.
    ZQCPhotoBrowserViewController::initWithImageUrls(std::move(urls), tapped->tag() - kImageTagBase)
        ->openWithFromViewControl(fromViewController());
}
