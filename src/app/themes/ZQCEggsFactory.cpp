/*
 * Finds festive words in a chat text and makes a screen-sized view that carries the matching
 * effect file's name. The factory only creates the view: the caller adds it to a superview and
 * asks for its delayed removal.
 */
#include "app/themes/ZQCEggsFactory.h"

#include "app/utils/ZQCScreenSize.h"

#include "platform/base/RunLoop.h"
#include "platform/base/SharedRoot.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, const char*>, 3> kEggsWords{{
    {"春节快乐", "newyear.ped"},
    {"新年快乐", "newyear.ped"},
    {"恭喜发财", "money.ped"},
}};

} // namespace

std::shared_ptr<ZQCEggsView> ZQCEggsView::create(const ui::Rect& frame, std::string effectFile) {
    return std::shared_ptr<ZQCEggsView>(new ZQCEggsView(frame, std::move(effectFile)));
}

ZQCEggsView::ZQCEggsView(const ui::Rect& frame, std::string effectFile)
    : ui::View(frame), effectFile_(std::move(effectFile)) {
    // Touches pass through to the chat beneath.
    setUserInteractionEnabled(false);
}

void ZQCEggsView::stopAndRemoveFromSuperViewDelay(double delay) {
    // The weak reference lets the view go before the delay ends; the task then does nothing.
    base::RunLoop::main().performAfter(delay, [weak = base::weakFrom(*this)] {
        if (auto self = weak.lock())
            self->removeFromSuperview();
    });
}

std::optional<std::string> ZQCEggsFactory::effectFileForText(std::string_view text) {
    size_t earliest = std::string_view::npos;
    const char* file = nullptr;
    for (const auto& [word, effect] : kEggsWords) {
        const size_t at = text.find(word);
        // A missing word gives npos, the largest size_t, so it can never win. In "恭喜发财 春节快乐" the
        // new-year word is found first at byte 13 of the UTF-8 text, then the money word at 0
        // replaces it.
        if (at < earliest) {
            earliest = at;
            file = effect;
        }
    }
    if (!file)
        return std::nullopt;
    return std::string(file);
}

std::shared_ptr<ZQCEggsView> ZQCEggsFactory::getTextChatEggsByText(std::string_view text) {
    auto file = effectFileForText(text);
    if (!file)
        return nullptr;
    return ZQCEggsView::create({0, 0, static_cast<double>(ZQCScreenWidth()), static_cast<double>(ZQCScreenHeight())},
                               *file);
}
