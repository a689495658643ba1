/*
 * Passes layout, measuring and style requests to a single engine, one at a time under a mutex. A
 * skin switch takes the same mutex, so it cannot change the styles in the middle of a build. The
 * thread and chat facades share this code and differ in the engine given to the constructor.
 */
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/richtext/ZQCBelow7RichTextView.h"

namespace {

constexpr double kMinVoiceHeight = 28;

} // namespace

ZQRichTextDataParser::ZQRichTextDataParser(std::unique_ptr<ZQCBelow7RichTextParser> engine)
    : engine_(std::move(engine)) {
    // The callback reaches the facade through a bare `this`. The token is the last member
    // declared, so it is released before the engine and the mutex that the callback uses.
    skinToken_ = ZQCBaseRichTextParser::observeSkinSwitch([this] {
        std::lock_guard lock(mutex_);
        engine_->resSwitchHandle();
        // Comes after the engine's own switch handling, so the kept styles are laid over the new
        // set. An override of stylesKeptOverSkinSwitch() must not call the facade's locking
        // methods, such as richTextStyles(): the mutex is already held and is not recursive.
        engine_->setZQCRichTextStyles(stylesKeptOverSkinSwitch());
    });
}

// The facades are made once, even when first calls race, and never torn
// down at exit, where the chat queue may still lay a message out.
const std::shared_ptr<ZQRichTextDataParser>& ZQRichTextDataParser::sharedZQRichTextDataParser() {
    static const auto* shared = new std::shared_ptr<ZQRichTextDataParser>(create());
    return *shared;
}

std::shared_ptr<ZQRichTextDataParser> ZQRichTextDataParser::create() {
    return std::shared_ptr<ZQRichTextDataParser>(
        new ZQRichTextDataParser(std::make_unique<ZQCBelow7RichTextParser>(false)));
}

// Has its own static, so the chat and thread facades hold separate engines and do not wait for
// each other's lock.
const std::shared_ptr<ZQRichTextDataParser>& ZQCIMRichTextDataParser::sharedZQRichTextDataParser() {
    static const auto* shared = new std::shared_ptr<ZQRichTextDataParser>(new ZQCIMRichTextDataParser());
    return *shared;
}

std::shared_ptr<ZQRichTextVO> ZQRichTextDataParser::richTextVOWithArray(const ZQCRichTextElements& elements,
                                                                        double maxWidth, double multimediaMaxHeight,
                                                                        double voiceHeight, bool isShouldDisPic) {
    std::lock_guard lock(mutex_);
    // A voice height of 20 is passed on as 28, while 40 stays 40.
    return engine_->richTextVOWithArray(elements, maxWidth, multimediaMaxHeight, std::max(voiceHeight, kMinVoiceHeight),
                                        isShouldDisPic);
}

std::shared_ptr<ZQRichTextVO> ZQRichTextDataParser::richTextVOWithArray(const base::Array& elements, double maxWidth,
                                                                        double multimediaMaxHeight, double voiceHeight,
                                                                        bool isShouldDisPic) {
    // No lock is taken here, because the overload called takes it and locking a std::mutex twice
    // on one thread is undefined. The conversion therefore runs outside the lock.
    return richTextVOWithArray(ZQCRichTextElementsFromArray(elements), maxWidth, multimediaMaxHeight, voiceHeight,
                               isShouldDisPic);
}

// The lock belongs to this facade, not to `vo`: two facades given the same value object would not
// exclude each other.
double ZQRichTextDataParser::richTextHightWithVO(ZQRichTextVO& vo, const std::optional<ui::Font>& wordFont) {
    std::lock_guard lock(mutex_);
    return engine_->richTextHightWithVO(vo, wordFont);
}

double ZQRichTextDataParser::richTextHightForIMWithVO(ZQRichTextVO& vo, const ui::Font& wordFont) {
    std::lock_guard lock(mutex_);
    return engine_->richTextHightForIMWithVO(vo, wordFont);
}

std::shared_ptr<ZQCBelow7RichTextView> ZQRichTextDataParser::productRichTextView() {
    return ZQCBelow7RichTextView::create();
}

void ZQRichTextDataParser::setRichTextStyleWithDic(const ZQCRichTextStyles& styles) {
    std::lock_guard lock(mutex_);
    engine_->setZQCRichTextStyles(styles);
}

ZQCRichTextStyles ZQRichTextDataParser::richTextStyles() const {
    std::lock_guard lock(mutex_);
    return engine_->richTextStyles();
}

// Needs no lock, since engine_ is set in the constructor and not replaced afterwards.
bool ZQRichTextDataParser::usesChatEngine() const {
    return dynamic_cast<const ZQCIMBelow7RichTextParser*>(engine_.get()) != nullptr;
}
