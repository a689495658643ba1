/*
 * Builds the body of a thread row and also works out a body height from the thread alone. The
 * subviews are made once; bindData then stores the thread, places the parts from top to bottom
 * with a running y and sets the view's height from it, while the bind methods it calls read the
 * stored thread. The badge and the voice mark are separate image views lying over leading spaces
 * in the title, or in the abstract when there is no title. Binding only prepares the picture slots
 * and a later load call fills them, so bindData has to come first. The static height methods
 * repeat the layout's gaps as numbers of their own, so a spacing change in bindData has to be
 * carried over to them.
 */
#include "app/cells/ZQCFrsCellContentView.h"

#include "app/cells/ZQCCellPhotoBrowsers.h"
#include "app/items/Content.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/richtext/ZQCRichTextVoiceButtons.h"
#include "app/richtext/ZQCTextCut.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"
#include "app/widgets/ZQNetImageView.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <cmath>

using namespace FMExtension;

namespace {

// The badge before a title: the first of top, good and live that holds.
struct FrsThreadBadge {
    std::string image;
    double width;
    // How many leading spaces the text gets so that its first words start to the right of the
    // badge image.
    size_t spaces;
};

bool frsFlagOf(const std::optional<base::Number>& value) {
    return value && value->boolValue();
}

// The order of the tests is the priority: a thread that is both top and good gets the top badge
// with 6 spaces, not the good one with 5.
std::optional<FrsThreadBadge> frsThreadBadgeOf(const ZQCFrsDataItem& item) {
    if (ZQCFrsDataItemHelper::isTop(item))
        return FrsThreadBadge{ZQCFrsDataItemHelper::iconName(ZQCFrsDataItemHelper::topType(item)), 32, 6};
    if (frsFlagOf(item.tIsGood))
        return FrsThreadBadge{"icon_essence", 18, 5};
    if (frsFlagOf(item.tIsLive))
        return FrsThreadBadge{"icon_live", 27, 7};
    return std::nullopt;
}

std::string frsBadgeSpaces(const ZQCFrsDataItem& item) {
    auto badge = frsThreadBadgeOf(item);
    return std::string(badge ? badge->spaces : 0, ' ');
}

// Room for the voice mark, which is 16 wide and stands at the left margin.
constexpr const char* kFrsVoiceSpaces = "    ";

bool frsHasVoiceInfo(const ZQCFrsDataItem& item) {
    return item.voiceInfo && !item.voiceInfo->empty();
}

// The body's width for text: the layout width less both margins.
double frsTextWidth() {
    // Taken from the screen and not from a view's frame, so the static height methods wrap text at
    // the same width as the labels. A screen width of 320 gives 296.
    return static_cast<double>(ZQCScreenWidth()) - 24;
}

// Empty text measures as zero, so a missing title or abstract adds no line of its own to a height.
ui::Size frsMeasuredText(const std::string& text, const ui::Font& font) {
    if (text.empty())
        return {};
    return ui::TextEngine::current()->sizeOfText(text, font, {frsTextWidth(), 0}, ui::LineBreakMode::CharWrap);
}

// The abstract pieces, trimmed and joined, after `start`; cut to 140
// characters plus "..." the same way for the view and the height rule.
std::string frsAbstractTextOf(const ZQCFrsDataItem& item, std::string start) {
    // Pieces are joined with nothing between them, and values that are not Content or have no text
    // are skipped.
    if (item.pContentArray)
        for (const auto& piece : *item.pContentArray)
            if (auto content = piece.objectAs<Content>(); content && content->text)
                start += base::trim(*content->text);
    // The spaces in `start` count towards the limit: with 6 badge spaces, 134 units are left for
    // the abstract itself. A text of exactly 140 is not cut.
    if (base::utf16Length(start) > ZQCFrsCellContentView::kAbstractLength)
        return ZQCFirstCharacters(start, ZQCFrsCellContentView::kAbstractLength) + "...";
    return start;
}

// Without a title the abstract takes the title's place, and so its font too. View and height rule
// both ask here, which keeps their measurements alike.
ui::Font frsAbstractFontOf(const ZQCFrsDataItem& item) {
    return frsFlagOf(item.tIsNTitle) ? ZQCFrsCellContentView::titleFont() : ZQCResFont::fontForKey("D");
}

} // namespace

std::shared_ptr<ZQCFrsCellContentView> ZQCFrsCellContentView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFrsCellContentView> view(new ZQCFrsCellContentView(frame));
    // Runs only once a shared pointer owns the view, because it calls sharedView() to hand this
    // view to its children as their delegate.
    view->setupSubViews();
    return view;
}

ZQCFrsCellContentView::~ZQCFrsCellContentView() = default;

ui::Font ZQCFrsCellContentView::titleFont() {
    return ZQCResFont::fontForKey(Hardware::isIphone6Normal() || Hardware::isIphone6Plus() ? "B" : "C");
}

int32_t ZQCFrsCellContentView::displayMode(const ZQCFrsDataItem& item) {
    // Two separate settings decide, one for threads marked isNotFrsData and one for the rest, so
    // the same thread content can lay out differently by that mark.
    return item.isNotFrsData ? ZQCConfigBridge::getFriendAbstractOnStat() : ZQCConfigBridge::getFrsAbstractOnStat();
}

double ZQCFrsCellContentView::bodyWidth() const {
    return frsTextWidth();
}

// The tops given here are only starting values; bindData places the parts for each thread. The
// delegates are passed as weak pointers, since this view owns those children and strong ones would
// form a cycle.
void ZQCFrsCellContentView::setupSubViews() {
    const double w = frame().width();
    auto self = std::static_pointer_cast<ZQCFrsCellContentView>(sharedView());

    titleContent_ = ui::Label::create({12, 0, w - 24, 60});
    titleContent_->setFont(titleFont());
    titleContent_->setNumberOfLines(0);
    titleContent_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    titleContent_->setBackgroundColor(ui::Color::clear());
    addSubview(titleContent_);

    voiceIcon_ = ui::ImageView::create({12, 4, 16, 16});
    voiceIcon_->setImage(ZQCSkinImage::imageForKey("icon_voice"));
    addSubview(voiceIcon_);
    iconImage_ = ui::ImageView::create({280, 70, 28, 16});
    addSubview(iconImage_);

    abstractContent_ = ui::Label::create({12, 0, w - 24, 42});
    abstractContent_->setNumberOfLines(0);
    abstractContent_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    abstractContent_->setBackgroundColor(ui::Color::clear());
    abstractContent_->setFont(ZQCResFont::fontForKey("D"));
    addSubview(abstractContent_);

    imageViewContainer_ = ui::View::create({12, 0, w - 24, kSlotSide});
    addSubview(imageViewContainer_);
    for (size_t i = 0; i < kMaxPictures; ++i) {
        // The slots start at x 0, 95 and 190; each is 93 wide, which leaves a gap of 2.
        imageViews_[i] = ZQNetImageView::create({static_cast<double>(i) * kSlotStep, 0, kSlotSide, kSlotSide});
        imageViewContainer_->addSubview(imageViews_[i]);
    }
    photoCount_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 45, 19});
    if (auto badge = ZQCSkinImage::imageForKey("icon_frs_pic_number"))
        photoCount_->setBackgroundImage(badge->resizableImage({8, 8, 8, 8}), ui::ControlState::Disabled);
    // The button only displays the count. It stays disabled, which is why its background and title
    // are set for the Disabled state. It is added after the slots so that it lies above the third
    // picture.
    photoCount_->setEnabled(false);
    photoCount_->titleLabel()->setFont(ui::Font::systemFont(10));
    photoCount_->setTitleEdgeInsets({0, 3, 0, 0});
    imageViewContainer_->addSubview(photoCount_);

    xiaoYingVideoView_ = ZQCXiaoYingVideoView::create({left(*imageViewContainer_), 0, 195, 110}, 0);
    xiaoYingVideoView_->setDelegate(std::weak_ptr<ZQCXiaoYingVideoViewDelegate>(self));
    addSubview(xiaoYingVideoView_);

    voiceView_ = ZQCVoiceView::initWithLargeStyle(true);
    voiceView_->setDelegate(std::weak_ptr<ZQCVoiceViewDelegate>(self));
    addSubview(voiceView_);
}

// Needs a bound thread. A thread without an id counts as unread, and black stands in when the
// colour string can't be parsed.
ui::Color ZQCFrsCellContentView::readStateColour() const {
    const bool read = contentData_->tID && FrsReaderRecord::sharedFrsReaderRecord()->hasRead(*contentData_->tID);
    return ui::Color::fromHexString(ZQCResColor::contColorHexForKey(read ? "D" : "B")).value_or(ui::Color::black());
}

// A null item leaves the row as it was. Otherwise the order matters: the title sets the first y,
// each part is bound before its height is added, and the marks come last because they are placed
// from the tops of the title, abstract and voice button.
void ZQCFrsCellContentView::bindData(const std::shared_ptr<ZQCFrsDataItem>& item) {
    if (!item)
        return;
    // Stored on the item before anything is bound, because bindTitle, layoutNoTitleItem and
    // bindIconImageWithAbstract read this flag and not the voice list.
    item->hasVoice = frsHasVoiceInfo(*item);
    contentData_ = item;
    // A reused row still has the last thread's pictures and perhaps running loads. Slots stay
    // hidden until bindImage shows the ones this thread needs.
    for (const auto& slot : imageViews_) {
        slot->setHidden(true);
        slot->setImage(nullptr);
        slot->cancelLoad();
    }
    // The badge is decided afresh: a reused row never keeps the badge of the
    // thread it showed before.
    iconImage_->setHidden(true);
    const int32_t mode = displayMode(*item);
    const bool noTitle = frsFlagOf(item->tIsNTitle);
    double y = 0;
    // Leaves y at the first free line below the title: a title 40 high gives 45, no title gives 0.
    auto placeTitle = [&] {
        if (noTitle) {
            titleContent_->setText("");
            titleContent_->setHidden(true);
            y = 0;
        } else {
            titleContent_->setHidden(false);
            bindTitle();
            y = height(*titleContent_) + 5;
        }
    };

    // A clip replaces both the pictures and the voice button; the voice mark may still show. This
    // layout ends here with its own height.
    if (mode == 2 && item->xiaoYingItem) {
        placeTitle();
        abstractContent_->setHidden(false);
        bindAbstract();
        setTop(*abstractContent_, y);
        if (!abstractContent_->isHidden())
            y += height(*abstractContent_) + 5;
        voiceIcon_->setHidden(!item->hasVoice);
        // Has to follow bindAbstract and setTop, since an untitled thread's voice mark is placed
        // from the abstract's text and top.
        bindIconImageWithAbstract(2);
        xiaoYingVideoView_->setHidden(false);
        xiaoYingVideoView_->bindData(item->xiaoYingItem);
        setTop(*xiaoYingVideoView_, y);
        y += height(*xiaoYingVideoView_) + 5;
        voiceView_->setHidden(true);
        imageViewContainer_->setHidden(true);
        photoCount_->setHidden(true);
        setHeight(*this, y);
        return;
    }

    xiaoYingVideoView_->setHidden(true);
    placeTitle();
    if (item->hasVoice) {
        voiceIcon_->setHidden(false);
        voiceView_->setHidden(false);
        bindVoice();
        // Set after bindVoice, which puts the button's origin at top 0.
        setTop(*voiceView_, y + 2);
        y += height(*voiceView_) + 10;
    } else {
        voiceIcon_->setHidden(true);
        voiceView_->setHidden(true);
    }
    if (mode == 2) {
        abstractContent_->setHidden(false);
        bindAbstract();
        setTop(*abstractContent_, y);
        // An abstract 40 high takes 48 here, while a hidden one leaves a gap of 4.
        y += abstractContent_->isHidden() ? 4 : height(*abstractContent_) + 8;
        if (item->pMediaArray && !item->pMediaArray->empty()) {
            imageViewContainer_->setHidden(false);
            bindImage();
            setTop(*imageViewContainer_, y);
            y += kSlotSide + 5;
        } else {
            imageViewContainer_->setHidden(true);
        }
    } else {
        abstractContent_->setHidden(true);
        imageViewContainer_->setHidden(true);
    }
    if (mode == 1)
        photoCount_->setHidden(true);
    bindIconImageWithAbstract(mode);
    // An untitled row with no abstract line has nothing that makes room for its marks, so one line
    // is added: with a 17 point title font, 22 for a badge or 25 for voice alone. Mode 1 is tested
    // by itself because bindAbstract doesn't run there, and the label may still hold an earlier
    // thread's text.
    if (noTitle && (abstractContent_->text().empty() || mode == 1)) {
        if (frsThreadBadgeOf(*item))
            y += titleFont().pointSize() + 5;
        else if (frsHasVoiceInfo(*item))
            y += titleFont().pointSize() + 8;
    }
    setHeight(*this, y);
}

// Puts the voice spaces ahead of the badge spaces, matching the marks' order on screen: a good
// thread with voice starts with 4 + 5 = 9 spaces. The badge is only hidden here;
// bindIconImageWithAbstract shows it later.
void ZQCFrsCellContentView::bindTitle() {
    const auto& item = *contentData_;
    iconImage_->setHidden(true);
    std::string text = item.tTitle.value_or("");
    if (!item.isNotFrsData && !item.isHotThread)
        text = frsBadgeSpaces(item) + text;
    voiceIcon_->setHidden(!item.hasVoice);
    if (item.hasVoice)
        text = kFrsVoiceSpaces + text;
    titleContent_->setTextColor(readStateColour());
    titleContent_->setFont(titleFont());
    titleContent_->setText(text);
    const auto size = frsMeasuredText(text, titleFont());
    // The frame shrinks to the measured text, and bindData reads its height for the next part's
    // position.
    titleContent_->setFrame({12, top(*titleContent_), size.width, size.height});
}

// Gives an untitled thread's abstract the leading spaces its marks need. The icon's visibility set
// here is provisional, as bindIconImageWithAbstract runs afterwards and hides it for a hot thread.
std::string ZQCFrsCellContentView::layoutNoTitleItem(std::string text) {
    const auto& item = *contentData_;
    if (item.hasVoice)
        text = kFrsVoiceSpaces + text;
    auto badge = frsThreadBadgeOf(item);
    if (badge && !item.isNotFrsData) {
        text = std::string(badge->spaces, ' ') + text;
        iconImage_->setHidden(false);
    } else {
        iconImage_->setHidden(true);
    }
    return text;
}

// Keeps the label's current top; the caller moves it afterwards. Empty text hides the label, which
// the caller checks to choose the gap. Text made only of mark spaces is not empty, so it still
// keeps a line open for the marks.
void ZQCFrsCellContentView::bindAbstract() {
    const auto& item = *contentData_;
    const std::string text =
        frsAbstractTextOf(item, frsFlagOf(item.tIsNTitle) ? layoutNoTitleItem(std::string()) : std::string());
    abstractContent_->setText(text);
    if (text.empty()) {
        setHeight(*abstractContent_, 0);
        abstractContent_->setHidden(true);
        return;
    }
    abstractContent_->setHidden(false);
    const auto font = frsAbstractFontOf(item);
    abstractContent_->setFont(font);
    abstractContent_->setTextColor(readStateColour());
    const auto size = frsMeasuredText(text, font);
    abstractContent_->setFrame({12, top(*abstractContent_), size.width, size.height});
}

void ZQCFrsCellContentView::bindVoice() {
    const auto& item = *contentData_;
    // front() needs a list with at least one entry. bindData calls this only when hasVoice is set,
    // which stands for exactly that.
    auto voice = item.voiceInfo->items().front().objectAs<ZQCFrsVoiceInfo>();
    if (!voice || voice->voiceType != "10")
        return;
    const std::string duration = voice->voiceTime.value_or("");
    if (base::longLongValue(duration) <= 0)
        return;
    setOrigin(*voiceView_, {12, 0});
    voiceView_->bindTime(duration, voice->voiceMd5.value_or(""));
    voiceView_->setIdentifier(item.tID.value_or(""));
}

void ZQCFrsCellContentView::bindIconImageWithAbstract(int32_t mode) {
    const auto& item = *contentData_;
    // Centres the 16 pt mark on the title's first line.
    const float offset = std::round((static_cast<float>(titleFont().pointSize()) - 16) * 0.5f + 2);
    setTop(*voiceIcon_, top(*titleContent_) + offset);
    // Beside a voice mark, which covers x 12 to 28, the badge starts 4 further on; alone it takes
    // the left margin.
    const double badgeX = item.hasVoice ? 32 : 12;
    if (frsFlagOf(item.tIsNTitle) && item.hasVoice) {
        // Trimmed because the abstract's text holds the marks' spaces even when no piece has any
        // words.
        if (!base::trim(abstractContent_->text()).empty()) {
            setTop(*voiceIcon_, top(*abstractContent_) + 3);
        } else if (!(mode == 2 && item.xiaoYingItem)) {
            // With no words to stand beside, the mark takes the voice button's place and the
            // button moves below it: a button at top 2 gives a mark from 2 to 18 and then a button
            // at 23. The clip layout is left out because its voice button is hidden.
            setTop(*voiceIcon_, top(*voiceView_));
            setTop(*voiceView_, bottom(*voiceIcon_) + 5);
        }
    }
    auto badge = frsThreadBadgeOf(item);
    if (!badge || item.isHotThread) {
        iconImage_->setHidden(true);
        return;
    }
    // The icon was already hidden while the title or abstract was bound, and it stays so for these
    // threads.
    if (item.isNotFrsData)
        return;
    // The badge is placed from the voice mark even when that mark is hidden, so the mark's top
    // must be set first. Being 18 high against 16, it starts 1 higher to share the same centre.
    iconImage_->setFrame({badgeX, top(*voiceIcon_) - 1, badge->width, 18});
    iconImage_->setHidden(false);
    iconImage_->setImage(ZQCSkinImage::imageForKey(badge->image));
}

// Relies on bindData having checked that the media list exists and is not empty. Two media show
// two slots and no count; twelve show three slots and a count of 12. From 1000 on the text is
// fixed at 999+.
void ZQCFrsCellContentView::bindImage() {
    photoCount_->setHidden(true);
    const auto& media = *contentData_->pMediaArray;
    const size_t n = std::min(media.count(), kMaxPictures);
    for (size_t i = 0; i < n; ++i)
        bindImageAtIndex(i, media[i]);
    if (media.count() >= kMaxPictures) {
        photoCount_->setHidden(false);
        const std::string title =
            media.count() >= 1000 ? std::string("共999+张") : "共" + std::to_string(media.count()) + "张";
        photoCount_->setTitle(title, ui::ControlState::Disabled);
        const auto& third = imageViews_[kMaxPictures - 1];
        setRight(*photoCount_, right(*third));
        setBottom(*photoCount_, bottom(*third));
    }
}

void ZQCFrsCellContentView::bindImageAtIndex(size_t index, const base::Value& content) {
    auto& slot = *imageViews_[index];
    // Turned on again each time, because a slot that last showed a video still had its taps
    // switched off.
    slot.setUserInteractionEnabled(true);
    // onTapImage subtracts the same base to get the index back.
    slot.setTag(kImageTagBase + static_cast<long>(index));
    slot.setCellImageViewType(0);
    slot.setHidden(false);
    slot.setImageDelegate(
        std::weak_ptr<ZQCImageViewDelegate>(std::static_pointer_cast<ZQCFrsCellContentView>(sharedView())));
    if (auto media = content.objectAs<Content>(); media && media->type == 5)
        setImageVideoImageView(slot);
}

void ZQCFrsCellContentView::setImageVideoImageView(ZQNetImageView& slot) {
    // Video slots show a still and take no taps.
    slot.setUserInteractionEnabled(false);
    slot.setContentMode(ui::ContentMode::ScaleAspectFill);
    slot.setClipsToBounds(true);
    // Called before the still is set, so a picture load begun earlier for this slot is called off
    // first.
    slot.cancelLoad();
    slot.setBAnimate(false);
    slot.setImage(ZQCSkinImage::imageForKey("image_bjVideo_normal"));
}

// The flags choose the source: onlyCache alone reads the cache, onlyNet alone goes to the network,
// and equal flags use the cache when it has the picture and the network otherwise. Needs bindData
// to have run, and does nothing without a media list.
void ZQCFrsCellContentView::loadImageOnlyCache(bool onlyCache, bool onlyNet) {
    if (!contentData_ || !contentData_->pMediaArray)
        return;
    const auto& media = *contentData_->pMediaArray;
    // Counts only media of type 3 or 5, so the slots being filled are consecutive: types 3, 1, 5
    // use slots 0 and 1.
    size_t k = 0;
    for (size_t i = 0; i < std::min(media.count(), kMaxPictures); ++i) {
        auto content = media[i].objectAs<Content>();
        if (!content || (content->type != 3 && content->type != 5))
            continue;
        auto& slot = *imageViews_[k];
        ++k;
        if (content->type == 5) {
            setImageVideoImageView(slot);
            slot.setBShowGifConner(false);
            continue;
        }
        const auto url = content->isNewCDNUrl ? content->src
                                              : content->getFrsSmallImageUrl(static_cast<int32_t>(kSlotSide),
                                                                             static_cast<int32_t>(kSlotSide));
        slot.setContentMode(ui::ContentMode::ScaleAspectFill);
        // In the title-only and clip layouts bindImage doesn't run and the slots stay hidden, so
        // no pictures are fetched for them.
        if (slot.isHidden())
            continue;
        slot.setClipsToBounds(true);
        slot.setBCropImage(false);
        slot.setBAnimate(true);
        slot.setBShowGifConner(true);
        slot.setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        auto fromNetwork = [&] {
            slot.setSourceType(1);
            // Repeated load calls for the same row don't start the same address again.
            if (slot.netCurrentURL() != url)
                slot.loadFromURL(url, std::string(kDefaultImage));
        };
        if (onlyCache && !onlyNet) {
            slot.loadOnlyFromCache(url, std::string(kDefaultImage), true);
        } else if (onlyNet && !onlyCache) {
            fromNetwork();
        } else if (url && ZQCWebImageCache::sharedInstance()->imageFromKey(*url)) {
            slot.loadOnlyFromCache(url, std::string(kDefaultImage), false);
        } else {
            fromNetwork();
        }
    }
}

// The picture id is the file name of the first big picture without its folders and extension: a
// path ending in "/abc.jpg" gives "abc". Thread and forum keys are left out when their values are
// missing, so readers of the dictionary can't count on them.
std::shared_ptr<base::Dictionary> ZQCFrsCellContentView::photoInfo(const ZQCFrsDataItem& item,
                                                                   const ZQCFrsBarInfo* barInfo) {
    if (!item.pMediaArray || item.pMediaArray->empty())
        return nullptr;
    auto first = (*item.pMediaArray)[0].objectAs<Content>();
    if (!first || !first->bigImageUrl || first->bigImageUrl->empty())
        return nullptr;
    std::string name = *first->bigImageUrl;
    name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    const std::string picId = name.substr(0, name.find('.'));

    auto pictures = base::Array::create();
    for (const auto& value : *item.pMediaArray) {
        auto media = value.objectAs<Content>();
        if (!media || !media->bigImageUrl || !media->src)
            continue;
        // An empty big address falls back to the row's own source, while a medium lacking either
        // field was skipped above.
        const std::string url = media->bigImageUrl->empty() ? *media->src : *media->bigImageUrl;
        pictures->add(base::Dictionary::create({{"cdn_url", url}, {"cdn_pb_pic_url", url}, {"size", "0,0"}}));
    }
    auto info = base::Dictionary::create({{"ZQCPhotoPicIDKey", picId}});
    auto setIf = [&](const char* key, const std::optional<std::string>& value) {
        if (value)
            info->set(key, *value);
    };
    setIf("ZQCPhotoThreadIDKey", item.tID);
    setIf("ZQCPhotoForumNameKey", barInfo ? barInfo->barName : std::nullopt);
    setIf("ZQCPhotoThreadTitleKey", item.tTitle);
    setIf("ZQCPhotoForumIDKey", barInfo ? barInfo->barId : std::nullopt);
    info->set("ZQCPhotoFloorOwnerKey", "0");
    info->set("ZQCPhotoPhotoURLsKey", pictures);
    return info;
}

void ZQCFrsCellContentView::handleClickImageView(ZQCImageView& view) {
    onTapImage(view);
}

void ZQCFrsCellContentView::onTapImage(ZQCImageView& slot) {
    if (!contentData_)
        return;
    auto info = photoInfo(*contentData_, barInfo_.get());
    auto screen = fromViewController();
    // The screen is held weakly and may be gone by the time of the tap; then no browser is made
    // and the tap does nothing.
    auto browser = screen ? ZQCCellPhotoBrowsers::make(info, base::sharedFrom(static_cast<ui::View&>(slot))) : nullptr;
    if (!browser)
        return;
    // A slot tagged 1852 opens page 2. The lower bound keeps a tag below the base from wrapping to
    // a huge unsigned page.
    browser->setInitialPageIndex(static_cast<uint64_t>(std::max(0L, slot.tag() - kImageTagBase)));
    // The picture the row shows grows into the full one.
    if (const auto& shown = slot.image())
        browser->setOriginImage(shown, shown->size());
    screen->presentViewController(browser, true);
    ZQCNewStatisticLogService::sharedInstance()->logStat("pic_frs", 2);
}

void ZQCFrsCellContentView::play() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("FrsVoicePlay", 2);
}

void ZQCFrsCellContentView::zqcXiaoYingVideoViewDidClickPlay(ZQCXiaoYingVideoView& view, const base::Value& object) {
    if (&view != xiaoYingVideoView_.get())
        return;
    // The cast gives null both for a screen that has gone and for one that doesn't derive from
    // ZQCFrsClipPlayer; the tap is then ignored.
    if (auto player = std::dynamic_pointer_cast<ZQCFrsClipPlayer>(fromViewController()))
        player->xiaoYingVideoPlayClick(object);
}

// An untitled thread has a title height only in mode 1, where the badge's spaces measure as one
// line, or 0 without a badge. In mode 2 abstractHeight measures those spaces instead.
double ZQCFrsCellContentView::titleHeight(const ZQCFrsDataItem* item, int32_t mode) {
    if (!item)
        return 0;
    if (frsFlagOf(item->tIsNTitle))
        return mode == 1 ? frsMeasuredText(frsBadgeSpaces(*item), titleFont()).height : 0;
    std::string text = frsBadgeSpaces(*item) + item->tTitle.value_or("");
    if (frsHasVoiceInfo(*item))
        text = kFrsVoiceSpaces + text;
    return frsMeasuredText(text, titleFont()).height;
}

double ZQCFrsCellContentView::abstractHeight(const ZQCFrsDataItem* item, int32_t mode) {
    if (!item || mode != 2)
        return 0;
    const bool noTitle = frsFlagOf(item->tIsNTitle);
    std::string start;
    // The marks' spaces are part of the measured text because they affect both the wrapping and
    // the 140 limit.
    if (noTitle)
        start = frsBadgeSpaces(*item) + (item->hasVoice ? kFrsVoiceSpaces : "");
    const std::string text = frsAbstractTextOf(*item, start);
    double height = frsMeasuredText(text, frsAbstractFontOf(*item)).height;
    // Text can be empty for a thread with voice info only while its hasVoice flag is not set,
    // since the flag adds spaces. The voice mark's line is then added by hand.
    if (noTitle && !frsThreadBadgeOf(*item) && text.empty() && frsHasVoiceInfo(*item))
        height += titleFont().pointSize() + 5;
    return height;
}

// Adds fixed amounts for the parts that aren't text: 40 for voice, 98 for pictures (93 plus 5) and
// 115 for a clip (110 plus 5). A title of 40 and an abstract of 60 with pictures give 40 + 5 + 60
// + 5 + 98 = 208, or 248 with voice. The clip sum has no voice part, as that layout hides the
// button.
double ZQCFrsCellContentView::cellContentHeight(const ZQCFrsDataItem& item) {
    const int32_t mode = displayMode(item);
    const double title = titleHeight(&item, mode);
    const double abstract = abstractHeight(&item, mode);
    if (mode == 2 && item.xiaoYingItem)
        return title + 5 + abstract + 5 + 115;
    const bool pictures = mode == 2 && item.pMediaArray && !item.pMediaArray->empty();
    return title + 5 + (frsHasVoiceInfo(item) ? 40 : 0) + abstract + 5 + (pictures ? 98 : 0);
}
