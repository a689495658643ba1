/*
 * Works out the cards' shared measures for the chat or list form, and reads article entries and
 * skin colours as values the cards can use.
 */
#include "app/conversations/ZQCOfficialForumCardMetrics.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/themes/ZQCResColor.h"
#include "mxp/ui/MXPExtensionColor.h"

#include "platform/base/Value.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>

ZQCOfficialForumCardMetrics ZQCOfficialForumCardMetrics::of(bool isForumChat) {
    ZQCOfficialForumCardMetrics metrics;
    metrics.width = ZQCGroupBubbleView::layoutWidth();
    metrics.margin = isForumChat ? 10 : 19;
    metrics.top = isForumChat ? 10 : 30;
    metrics.cardWidth = metrics.width - (isForumChat ? 30 : 12);
    // A scale below 1 counts as 1, so the division can't hit zero; at scale 2 a pixel is 0.5.
    metrics.pixel = 1 / std::max(ui::Screen::main().scale(), 1.0);
    return metrics;
}

std::string ZQCOfficialForumCardText::at(const base::Dictionary* article, std::string_view key) {
    if (!article)
        return {};
    const base::Value& value = article->lookup(key);
    if (const auto* text = value.string())
        return *text;
    // Other kinds, such as doubles, fall through to empty text.
    if (value.isInt())
        return std::to_string(value.int64Value());
    return {};
}

ui::Color ZQCOfficialForumCardText::hexColor(std::string_view key) {
    return MXPExtension::colourWithHexString(ZQCResColor::contColorHexForKey(key))
        .value_or(ZQCResColor::contColorForKey(key));
}
