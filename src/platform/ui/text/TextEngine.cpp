/*
 * Holds the process-wide current text engine and provides the measurements shared by the engines.
 * Each single-font measurement wraps its text in an attributed string, runs the ordinary layout
 * and reads the answer from the result, so measured sizes agree with laid-out text. The layout
 * itself is done by TextLayoutBuilder, which is handed this engine.
 */
#include "platform/ui/text/TextEngine.h"

#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/TextLayoutBuilder.h"

#include <mutex>

namespace ui {

namespace {

std::mutex& currentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<TextEngine>& currentEngine() {
    // Built on first use, so static initialisers in other files can ask for an engine at any time.
    static std::shared_ptr<TextEngine> engine = std::make_shared<FixedTextEngine>();
    return engine;
}

AttributedString singleFontText(std::string_view text, const Font& font, LineBreakMode mode) {
    TextAttributes attributes;
    attributes.font = font;
    ParagraphStyle style;
    style.lineBreakMode = mode;
    attributes.paragraphStyle = style;
    return AttributedString(text, std::move(attributes));
}

} // namespace

std::shared_ptr<TextEngine> TextEngine::current() {
    std::lock_guard lock(currentMutex());
    // The shared pointer is copied under the lock, so a caller keeps its engine alive even if
    // setCurrent() replaces it meanwhile.
    return currentEngine();
}

void TextEngine::setCurrent(std::shared_ptr<TextEngine> engine) {
    if (!engine)
        engine = std::make_shared<FixedTextEngine>();
    std::lock_guard lock(currentMutex());
    currentEngine() = std::move(engine);
}

TextLayout TextEngine::layout(const AttributedString& text, const TextLayout::Constraints& constraints) const {
    return TextLayoutBuilder(*this, text, constraints).build();
}

Size TextEngine::sizeOfText(std::string_view text, const Font& font) const {
    return layout(singleFontText(text, font, LineBreakMode::WordWrap), {}).size();
}

Size TextEngine::sizeOfText(std::string_view text, const Font& font, Size constraint, LineBreakMode mode,
                            size_t maxLines) const {
    return layout(singleFontText(text, font, mode), {constraint.width, constraint.height, maxLines}).size();
}

size_t TextEngine::numberOfLines(std::string_view text, const Font& font, double width, LineBreakMode mode) const {
    return layout(singleFontText(text, font, mode), {width}).lines().size();
}

std::string TextEngine::truncatedText(std::string_view text, const Font& font, double width, LineBreakMode mode) const {
    // The limit of one line makes a truncating mode end that line with its ellipsis. Text that
    // yields no lines gives an empty string.
    auto laidOut = layout(singleFontText(text, font, mode), {width, TextLayout::kUnbounded, 1});
    return laidOut.lines().empty() ? std::string() : laidOut.lines().front().displayedText();
}

} // namespace ui
