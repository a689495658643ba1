/*
 * Shows one message enlarged, either as laid-out rich text or as the text recognised from a voice
 * clip. The content or voice URL has to be set before the view loads, since viewDidLoad picks the
 * branch by type_ and builds the views from them. In voice mode a cached text appears at once;
 * otherwise viewDidAppear starts the work, and the clip's data goes to the shared recogniser,
 * whose answer comes back through the delegate methods. These end in setVoiceResultText or
 * setTintText, which keep converting_ in step with what is on screen.
 */
#include "app/chat/ZQCIMChatAssistViewController.h"

#include "app/richtext/ZQCBelow7RichTextParser.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQCRichTextElement.h"
#include "app/richtext/ZQCRichTextUtility.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/richtext/ZQRichTextStyle.h"
#include "app/items/ZQRichTextVO.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kAssistVoiceHeight = 28;
constexpr double kAssistFaceSide = 26;
constexpr double kAssistSpinnerGap = 10;
constexpr int32_t kAssistCachePolicy = 2;
constexpr double kAssistLongPressSeconds = 0.3;

// Gives the word and custom variants the same page font size; just the word colour differs between
// callers.
std::shared_ptr<ZQRichTextStyle> assistStyle(const std::string& name, const ui::Color& wordColor) {
    auto style = ZQRichTextStyle::styleWithName(name);
    style->wordFont = ui::Font::systemFont(ZQCIMChatAssistViewController::kFontSize);
    style->wordColor = wordColor;
    style->customColor = ui::Color::black();
    style->customFont = ui::Font::systemFont(ZQCIMChatAssistViewController::kFontSize);
    return style;
}

// Map keys repeat the style names. The four names in the loop share the link tip colour, while
// _face gets no fonts here, just an image size slightly above the 24-point text.
ZQCRichTextStyles assistStyles() {
    ZQCRichTextStyles styles;
    auto plain = assistStyle("_default", ui::Color::black());
    plain->textAlignement = 3;
    styles["_default"] = plain;
    for (const char* name : {"_link", "_at", "_tel", "_color"})
        styles[name] = assistStyle(name, ZQCResColor::linkTipColorForKey("C"));
    auto face = ZQRichTextStyle::styleWithName("_face");
    face->imageSize = {kAssistFaceSide, kAssistFaceSide};
    styles["_face"] = face;
    return styles;
}

// The content elements of a message: its JSON array, or the elements of a
// plain text at its head, or the array at its head; empty when none of
// these leads to a dictionary.
std::shared_ptr<base::Array> assistElements(const std::string& content) {
    const base::Value parsed = base::Json::parse(content);
    auto array = parsed.array();
    // Content that is not a JSON array, or is an empty one, ends here.
    if (!array || array->count() == 0)
        return nullptr;
    // The first element alone decides the shape. For ["hello"] the text is parsed into new
    // elements, for [[{...}]] the inner array is taken, and whatever follows the first element is
    // dropped in both cases. [{...}] is kept whole.
    const base::Value& first = (*array)[0];
    if (const std::string* text = first.string()) {
        auto elements = base::Array::create();
        ZQCRichTextUtility::sharedInstance()->parserSendText(*text, *elements);
        array = elements;
    } else if (auto inner = first.array()) {
        array = inner;
    }
    // Checked after the unwrapping, so one test covers the three shapes. It looks at the first
    // element alone; later ones may still be something else.
    if (!array || array->count() == 0 || !(*array)[0].dictionaryView())
        return nullptr;
    return array;
}

} // namespace

// The constructor is private, so std::make_shared could not reach it. The page has to be owned by
// a shared_ptr because its methods take weak and shared references to it.
std::shared_ptr<ZQCIMChatAssistViewController> ZQCIMChatAssistViewController::initWithType(uint64_t type) {
    return std::shared_ptr<ZQCIMChatAssistViewController>(new ZQCIMChatAssistViewController(type));
}

ZQCIMChatAssistViewController::~ZQCIMChatAssistViewController() {
    // The recogniser and the voice player hold this page weakly: their
    // answers find nobody once it is gone.
    observers_.reset();
    // Null in text mode, and in voice mode when there was no clip or its text came from the cache.
    if (indicatorView_)
        indicatorView_->stopAnimating();
}

void ZQCIMChatAssistViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white(1));
    const auto bounds = view()->bounds();
    // Leaves 20 free above and below: a page 667 high gets a scroll view from 20 to 647. It has to
    // exist before either setup method runs, as both add to it and measure by it.
    scrollView_ = ui::ScrollView::create({bounds.x(), bounds.y() + 20, bounds.width(), bounds.height() - 40});
    view()->addSubview(scrollView_);
    if (type_ == 0)
        setupRichText();
    else
        setupVoiceToText();
    auto tap = ui::TapGestureRecognizer::create(base::weakFrom(*this), [this](ui::TapGestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizerState::Recognized)
            dismissSelf();
    });
    // Attached to the page's view rather than the scroll view, so the free strips above and below
    // close the page too. It is added after the setup, whichever way that ended, so a blank page
    // can also be closed.
    view()->addGestureRecognizer(tap);
}

// The view's size has to be final before this call, because it becomes the content size. In a
// scroll view 600 high, a view 100 high is centred at 300 and starts at 250; one 900 high is
// centred at 450, so it starts at 0 and can be scrolled from its top.
void ZQCIMChatAssistViewController::centreInScrollView(ui::View& shown) {
    const auto size = shown.frame().size;
    scrollView_->setContentSize(size);
    const double width = scrollView_->frame().width();
    const double height = std::max(scrollView_->frame().height(), size.height);
    shown.setCenter({width / 2, height / 2});
}

void ZQCIMChatAssistViewController::setupRichText() {
    richTextParserCoreText_ = std::make_shared<ZQCBelow7RichTextParser>();
    richTextParserCoreText_->setZQCRichTextStyles(assistStyles());
    auto elements = assistElements(content_.value_or(""));
    // No usable elements leaves the page blank, without an error text.
    if (!elements)
        return;
    // The lines may use the scroll view's width less a margin on both sides, so 320 gives 300. The
    // height is unlimited because the page scrolls.
    richTextVO_ = richTextParserCoreText_->richTextVOWithArray(
        ZQCRichTextElementsFromArray(*elements), scrollView_->frame().width() - 2 * kSideMargin,
        std::numeric_limits<double>::max(), kAssistVoiceHeight, false);
    if (!richTextVO_)
        return;
    // Comes before setFrame, which reads the width and height from the same object.
    richTextParserCoreText_->richTextHightForIMWithVO(*richTextVO_, ui::Font::systemFont(kFontSize));
    auto drawn = ZQCIMRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();
    richTextView_ = drawn;
    drawn->setUserInteractionEnabled(true);
    scrollView_->addSubview(drawn);
    drawn->setFrame({0, 0, richTextVO_->richRealWidth, richTextVO_->richTextHight});
    drawn->setRichTextVO(richTextVO_);
    drawn->drawRichTextContent();
    // Last, since it takes its measures from the frame set above.
    centreInScrollView(*drawn);
}

// The text stored for this clip, or nullopt without a clip, before setupVoiceToText has made the
// storage, or when the stored value is not a string. viewDidAppear treats nullopt as a reason to
// start recognising.
std::optional<std::string> ZQCIMChatAssistViewController::cachedResult() {
    if (!voiceURL_ || !voiceToTextResultStorage_)
        return std::nullopt;
    const base::Value cached = voiceToTextResultStorage_->objectForKey(*voiceURL_);
    if (const std::string* text = cached.string())
        return *text;
    return std::nullopt;
}

void ZQCIMChatAssistViewController::setupVoiceToText() {
    voiceToTextResultStorage_ = std::make_unique<MXPCache>(kResultCacheNameSpace, kAssistCachePolicy);
    // Without a clip no label is made and the page stays blank; viewDidAppear tests the same field
    // and starts nothing.
    if (!voiceURL_)
        return;
    // Made before any text is known, because setVoiceResultText uses this label without a null
    // check, both for the cached text below and for a later answer.
    voiceToTextResultLabel_ = ui::Label::create();
    voiceToTextResultLabel_->setBackgroundColor(ui::Color::clear());
    voiceToTextResultLabel_->setNumberOfLines(0);
    voiceToTextResultLabel_->setFont(ui::Font::systemFont(kFontSize));
    voiceToTextResultLabel_->setTextColor(ui::Color::black());
    voiceToTextResultLabel_->setUserInteractionEnabled(true);
    auto press = ui::LongPressGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::LongPressGestureRecognizer& recognizer) { handleLongPress(recognizer); });
    press->setMinimumPressDuration(kAssistLongPressSeconds);
    voiceToTextResultLabel_->addGestureRecognizer(press);
    scrollView_->addSubview(voiceToTextResultLabel_);
    // Leaves before the spinner and the progress label are made, so both stay null on this path.
    // That is why setVoiceResultText tests for them.
    if (auto cached = cachedResult()) {
        setVoiceResultText(*cached);
        return;
    }
    // The spinner and the progress label belong together: setTintText tests the label and then
    // uses the spinner as well, so neither may be made without the other.
    indicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    tintLabel_ = ui::Label::create();
    tintLabel_->setBackgroundColor(ui::Color::clear());
    tintLabel_->setFont(ui::Font::systemFont(kFontSize));
    tintLabel_->setTextAlignment(ui::TextAlignment::Center);
    tintLabel_->setTextColor(ui::Color::black());
    scrollView_->addSubview(indicatorView_);
    scrollView_->addSubview(tintLabel_);
    // Also sets converting_, which lets voicePlayerChanged report a failed download later.
    setTintText(kConvertingText);
    indicatorView_->startAnimating();
}

void ZQCIMChatAssistViewController::viewDidAppear(bool animated) {
    ZQCBaseViewController::viewDidAppear(animated);
    // The page can appear more than once, so the flag keeps a second appearance from starting the
    // same clip again, also after a failure. The cache test skips the work when setupVoiceToText
    // has already shown a stored text.
    if (type_ != 0 && voiceURL_ && !cachedResult() && !recognitionStarted_)
        beginRecognizeVoice();
}

// Needs voiceURL_ to be set, which viewDidAppear checks. There are three ways on: the player's
// cache has the clip's data and recognition starts at once, it holds something else and the error
// shows, or it holds nothing and the clip is downloaded.
void ZQCIMChatAssistViewController::beginRecognizeVoice() {
    recognitionStarted_ = true;
    auto& player = *ZQCVoicePlayer::sharedInstance();
    const base::Value clip = player.cache().objectForKey(*voiceURL_);
    if (const base::Data* data = clip.data()) {
        recognize(*data);
        return;
    }
    // A value is there but is not data, so there is nothing to recognise, and no download is
    // started either.
    if (!clip.isNothing()) {
        setTintText(ZQCIMChatAssistViewControllerVoiceErrorMessage);
        return;
    }
    // A failed download tells no delegate; the player's own status says it.
    std::weak_ptr<ZQCIMChatAssistViewController> weak = base::weakFrom(*this);
    // Registered before the download starts, so that a failure announced early is not missed.
    base::NotificationCenter::defaultCenter().addObserverSafely(observers_, ZQCVoicePlayer::kNotification, nullptr,
                                                                [weak](const base::Notification&) {
                                                                    // The weak reference keeps the registration from
                                                                    // holding the page alive after it is closed.
                                                                    if (auto self = weak.lock())
                                                                        self->voicePlayerChanged();
                                                                });
    ZQCVoicePlayer::downloadVoiceDataWithURL(
        *voiceURL_, std::static_pointer_cast<ZQCVoiceDownloaderDelegate>(base::sharedFrom(*this)));
}

void ZQCIMChatAssistViewController::voicePlayerChanged() {
    // The notification is not tied to one clip, so the status of this page's clip is looked up.
    // Once a result or an error shows, converting_ is false and later notifications cannot
    // overwrite it.
    if (converting_ && ZQCVoicePlayer::voiceStatusWithURL(voiceURL_) == ZQCVoicePlayer::kFailed)
        setTintText(ZQCIMChatAssistViewControllerVoiceErrorMessage);
}

void ZQCIMChatAssistViewController::recognize(const base::Data& data) {
    auto& recognizer = *ZQCVoiceRecognizer::sharedInstance();
    // The recogniser is shared, so this page makes itself the delegate before handing over the
    // data; otherwise the answer could go to an earlier delegate.
    recognizer.setDelegate(std::static_pointer_cast<ZQCVoiceRecognizerAPIDelegate>(base::sharedFrom(*this)));
    recognizer.recognizerVoiceData(data);
}

// A downloaded clip joins the path of a cached one here, unless it is empty, which shows the error
// text.
void ZQCIMChatAssistViewController::didFinishDownLoaderWithVoiceData(const base::Data& voiceData) {
    if (voiceData.empty()) {
        setTintText(ZQCIMChatAssistViewControllerVoiceErrorMessage);
        return;
    }
    recognize(voiceData);
}

void ZQCIMChatAssistViewController::recognizerAPISuccessResult(ZQCVoiceRecognizer&, const std::string& text) {
    // An empty result counts as an error and is not stored, so opening the clip again makes a new
    // attempt instead of showing a blank text.
    if (text.empty()) {
        setTintText(ZQCIMChatAssistViewControllerVoiceErrorMessage);
        return;
    }
    // Stored under the key that cachedResult reads, which lets the next page for this clip skip
    // recognition.
    if (voiceURL_ && voiceToTextResultStorage_)
        voiceToTextResultStorage_->setObj(base::Value(text), *voiceURL_);
    setVoiceResultText(text);
}

void ZQCIMChatAssistViewController::recognizerAPIFail(ZQCVoiceRecognizer&, const std::string& text) {
    // The recogniser's own message is shown as it is and takes the place of the progress text.
    setTintText(text);
}

void ZQCIMChatAssistViewController::setTintText(const std::string& text) {
    // The state comes from comparing the text itself, so showing the progress text turns it on and
    // another text turns it off and stops the spinner below.
    converting_ = text == kConvertingText;
    if (!tintLabel_)
        return;
    tintLabel_->setText(text);
    // Sizing comes before centring, and the frame is read after it, because the spinner is placed
    // by the label's final position.
    tintLabel_->sizeToFit();
    centreInScrollView(*tintLabel_);
    const auto label = tintLabel_->frame();
    auto spinner = indicatorView_->frame();
    // The spinner goes to the right of the label at mid-height. With the label ending at x 210,
    // its top at 290 and 30 high, a spinner 20 high lands at x 220, y 295.
    spinner.origin = {label.maxX() + kAssistSpinnerGap, label.y() + (label.height() - spinner.height()) / 2};
    indicatorView_->setFrame(spinner);
    if (!converting_)
        indicatorView_->stopAnimating();
}

void ZQCIMChatAssistViewController::setVoiceResultText(const std::string& text) {
    converting_ = false;
    if (tintLabel_)
        tintLabel_->setHidden(true);
    voiceToTextResultLabel_->setText(text);
    const double width = scrollView_->frame().width() - 2 * kSideMargin;
    const auto size = voiceToTextResultLabel_->sizeThatFits({width, std::numeric_limits<double>::max()});
    // The frame is as wide as the text needs, up to the scroll view less both margins. At 320 a
    // short text measuring 120 keeps 120 and is centred, while a long one wraps within 300.
    voiceToTextResultLabel_->setFrame({0, 0, std::min(size.width, width), size.height});
    centreInScrollView(*voiceToTextResultLabel_);
    if (indicatorView_)
        indicatorView_->stopAnimating();
}

void ZQCIMChatAssistViewController::dismissSelf() {
    // The download is cancelled only if the player has been initialised, so closing a page that
    // did not use it does not bring it into being.
    if (ZQCVoicePlayer::isInitialized())
        ZQCVoicePlayer::cancelDowndloaderWithDelegate(
            std::static_pointer_cast<ZQCVoiceDownloaderDelegate>(base::sharedFrom(*this)));
    ZQCCategory::safeDismissModalViewControllerAnimated(*this, true);
}

void ZQCIMChatAssistViewController::handleLongPress(ui::LongPressGestureRecognizer& recognizer) {
    // A long press reports several states; acting on Began alone opens the menu once per press.
    if (recognizer.state() != ui::GestureRecognizerState::Began || !voiceToTextResultLabel_)
        return;
    // The highlight lasts until menuWillHide or copy clears it.
    voiceToTextResultLabel_->setBackgroundColor(ui::Color::white(0.7, 0.9));
    auto& menu = ui::MenuController::shared();
    menu.setMenuItems({{"复制", kCopyAction}});
    menu.setTargetRect(voiceToTextResultLabel_->bounds(), voiceToTextResultLabel_);
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<ZQCIMChatAssistViewController> weak = base::weakFrom(*this);
    // Registered before the menu is made visible, or its will-show notification would be missed.
    center.addObserverSafely(observers_, ui::MenuController::kWillShowMenuNotification, nullptr,
                             [weak](const base::Notification&) {
                                 if (auto self = weak.lock())
                                     self->menuWillShow();
                             });
    menu.setMenuVisible(true, true);
}

void ZQCIMChatAssistViewController::menuWillShow() {
    auto& center = base::NotificationCenter::defaultCenter();
    // Swaps the will-show registration for a will-hide one. The name is given because the voice
    // player's registration uses the same token and has to stay.
    center.removeObserver(observers_, ui::MenuController::kWillShowMenuNotification, nullptr);
    std::weak_ptr<ZQCIMChatAssistViewController> weak = base::weakFrom(*this);
    center.addObserverSafely(observers_, ui::MenuController::kWillHideMenuNotification, nullptr,
                             [weak](const base::Notification&) {
                                 if (auto self = weak.lock())
                                     self->menuWillHide();
                             });
}

void ZQCIMChatAssistViewController::menuWillHide() {
    // Drops its own registration, so the next long press begins again with will-show alone.
    base::NotificationCenter::defaultCenter().removeObserver(observers_, ui::MenuController::kWillHideMenuNotification,
                                                             nullptr);
    if (voiceToTextResultLabel_)
        voiceToTextResultLabel_->setBackgroundColor(ui::Color::clear());
}

void ZQCIMChatAssistViewController::performMenuAction(std::string_view action) {
    // kCopyAction is a C string, and comparing it with a string_view compares characters, not
    // pointers.
    if (action == kCopyAction)
        copy();
}

void ZQCIMChatAssistViewController::copy() {
    if (voiceToTextResultLabel_)
        ui::Pasteboard::general().setString(voiceToTextResultLabel_->text());
    if (voiceToTextResultLabel_)
        voiceToTextResultLabel_->setBackgroundColor(ui::Color::clear());
}
