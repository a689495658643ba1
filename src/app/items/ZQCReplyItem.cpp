/*
 * Completes a reply entry after parsing, then serves its list row and its chat digest. Measuring a
 * like notice's height first writes its text from the like block, while an ordinary reply is
 * measured by its content. Both zanContent and cellHeight are kept once set, so a later change to
 * the likers or the content shows only after they are cleared.
 */
#include "app/items/ZQCReplyItem.h"

#include "app/utils/ZQCWindowSize.h"

#include "mxp/core/MXPExtensionCollections.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>

namespace {

constexpr size_t kNamedLikers = 3;
constexpr double kReplyFontSize = 16;
constexpr double kReplyTextInset = 20;
constexpr double kReplyTextUnbounded = 99999;
// A float like the cast text height, since std::min needs both arguments to have one type.
constexpr float kReplyTextMaxHeight = 58;

std::shared_ptr<base::Dictionary> userDigest(const std::shared_ptr<ZQCUserItem>& user) {
    auto dict = base::Dictionary::create();
    // A missing user gives an empty dictionary, not null, so the digest still carries its
    // "replyer" and "quote_user" entries.
    if (!user)
        return dict;
    MXPExtension::safeSetObject(dict, base::Value(user->uID), "id");
    MXPExtension::safeSetObject(dict, base::Value(user->uName), "name");
    MXPExtension::safeSetObject(dict, base::Value(user->uNameShow), "name_show");
    MXPExtension::safeSetObject(dict, base::Value(user->uPortrait), "portrait");
    return dict;
}

} // namespace

void ZQCReplyItem::formatZanContent() {
    if (!isZanItem() || (zanContent && !zanContent->empty()))
        return;
    // Without likers the text stays unset, so a later call can still write it.
    if (!favorItem || !favorItem->favorerList || favorItem->favorerList->empty())
        return;
    const base::Array& likers = *favorItem->favorerList;
    std::string text;
    for (size_t i = 0; i < likers.count() && i < kNamedLikers; ++i) {
        if (i > 0)
            text += "、";
        auto liker = likers[i].objectAs<ZQCFavorerItem>();
        // A liker without a shown name adds a space, which keeps the separators between names in
        // place.
        text += liker && liker->uNameShow ? *liker->uNameShow : std::string(" ");
    }
    int64_t count = favorItem->favorerCount ? favorItem->favorerCount->int64Value() : 0;
    // Uses the server's count, not the list's length: with likers A, B, C, D and a count of 12 the
    // text names A、B、C and adds 等12人; with a count of 3 nothing is added.
    if (count > static_cast<int64_t>(kNamedLikers))
        text += base::format("等%d人", count);
    text += "赞了你的贴子。";
    zanContent = std::move(text);
}

double ZQCReplyItem::calHeight() {
    // A measured height is at least the fixed 138, so zero can stand for not yet measured.
    if (cellHeight > 0)
        return cellHeight;
    std::optional<std::string> text = content;
    if (isZanItem()) {
        formatZanContent();
        text = zanContent;
    }
    ui::Size constraint{static_cast<double>(getZQCScreenWidth()) - kReplyTextInset, kReplyTextUnbounded};
    ui::Size size = ui::TextEngine::current()->sizeOfText(text.value_or(""), ui::Font::systemFont(kReplyFontSize),
                                                          constraint, ui::LineBreakMode::TruncateTail);
    // A text 20 high gives 138 + 20 = 158; one 90 high is capped at 58 and gives 196.
    cellHeight = fixedHeight() + std::min(static_cast<float>(size.height), kReplyTextMaxHeight);
    return cellHeight;
}

std::shared_ptr<base::Dictionary> ZQCReplyItem::replyItemPaseToDic() const {
    auto dict = base::Dictionary::create();
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"is_floor", &isFloor},           {"title", &title},    {"content", &content},
        {"thread_id", &threadID},         {"post_id", &postID}, {"time", &time},
        {"quote_content", &quoteContent}, {"fname", &fname},    {"type", &type},
        {"quote_pid", &quotePID},         {"unread", &unread},
    };
    for (const auto& [key, value] : fields)
        MXPExtension::safeSetObject(dict, base::Value(*value), key);
    dict->set("replyer", base::Value(userDigest(replyer)));
    dict->set("quote_user", base::Value(userDigest(quoteUser)));
    return dict;
}

void ZQCReplyItem::handleDataAfterParse() {
    ZQCIMBaseMessageItem::handleDataAfterParse();
    if (!favorItem)
        return;
    // Only an absent value is replaced; an empty text counts as the block's own and stays.
    if (!favorItem->postId)
        favorItem->postId = postID;
    if (!favorItem->threadId)
        favorItem->threadId = threadID;
    if (!favorItem->postTitle)
        favorItem->postTitle = title;
}
