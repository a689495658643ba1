#include "app/items/ZQCTailItem.h"
#include "app/items/ZQCTailListIDL.h"

#include "platform/base/StringNumbers.h"

#include <mutex>

namespace {

struct Installed {
    std::mutex mutex;
    ZQCTailItem::Layout layout;
    ZQCTailItem::Style style;
};

Installed& installed() {
    static Installed shared;
    return shared;
}

} // namespace

void ZQCTailItem::setLayout(Layout layout, Style style) {
    auto& shared = installed();
    std::lock_guard lock(shared.mutex);
    shared.layout = std::move(layout);
    shared.style = std::move(style);
}

bool ZQCTailItem::checked() const {
    return isChecked && base::boolValue(*isChecked);
}

void ZQCTailItem::handleDataAfterParse() {
    Style style;
    {
        auto& shared = installed();
        std::lock_guard lock(shared.mutex);
        style = shared.style;
    }
    if (!style)
        return;
    const auto [font, color] = style(*this);
    handleRichTextWithFont(font, color);
}

void ZQCTailItem::handleRichTextWithFont(const ui::Font& font, const std::optional<ui::Color>& color) {
    if (!tailContent || tailContent->empty())
        return;
    Layout layout;
    {
        auto& shared = installed();
        std::lock_guard lock(shared.mutex);
        layout = shared.layout;
    }
    if (layout)
        layout(*this, font, color);
}

std::vector<std::shared_ptr<ZQCTailItem>> ZQCTailListIDL::tails() const {
    std::vector<std::shared_ptr<ZQCTailItem>> out;
    if (tailList)
        for (const auto& value : *tailList)
            if (auto tail = value.objectAs<ZQCTailItem>())
                out.push_back(std::move(tail));
    return out;
}

void ZQCTailListIDL::setTails(const std::vector<std::shared_ptr<ZQCTailItem>>& tails) {
    auto list = base::Array::create();
    for (const auto& tail : tails)
        list->add(base::Value(tail));
    tailList = std::move(list);
}

std::vector<std::shared_ptr<ZQCTailColorItem>> ZQCTailListIDL::colors() const {
    std::vector<std::shared_ptr<ZQCTailColorItem>> out;
    if (colorList)
        for (const auto& value : *colorList)
            if (auto color = value.objectAs<ZQCTailColorItem>())
                out.push_back(std::move(color));
    return out;
}

bool ZQCTailListIDL::hasSelectedTail() const {
    for (const auto& tail : tails())
        if (tail->checked())
            return true;
    return false;
}
