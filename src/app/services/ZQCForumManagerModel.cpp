/*
 * Requests a forum's good classes by name and turns the raw answer into the list kept in
 * goodList_. Entries that are no dictionary or have no usable id are skipped, so one bad entry
 * doesn't cost the rest.
 */
#include "app/services/ZQCForumManagerModel.h"

namespace {

constexpr const char* kAllClassesId = "0";

std::shared_ptr<ZQCFrsGoodClassifyItem> makeGoodClass(std::string classId, std::optional<std::string> name) {
    auto item = std::make_shared<ZQCFrsGoodClassifyItem>();
    item->classId = std::move(classId);
    item->className = std::move(name);
    return item;
}

// The server writes class ids as text or as numbers.
std::optional<std::string> goodClassIdText(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    // A numeric 3 becomes "3", so both forms compare alike with kAllClassesId.
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return std::nullopt;
}

} // namespace

ZQCForumManagerModel::ZQCForumManagerModel() {
    setShowToastOnError(false);
}

void ZQCForumManagerModel::getGoodListWihtForumName(const std::optional<std::string>& forumName) {
    if (!forumName || forumName->empty())
        return;
    loadInner(kGoodListPath, base::Dictionary::create({{"word", *forumName}}));
}

void ZQCForumManagerModel::handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) {
    // The old list goes before the answer is examined, so an answer without "cates" leaves just
    // "全部".
    goodList_.clear();
    goodList_.push_back(makeGoodClass(kAllClassesId, "全部"));
    const auto cates = data ? data->lookup("cates").arrayView() : nullptr;
    if (!cates)
        return;
    for (const auto& entry : *cates) {
        const auto* cate = entry.dictionaryView();
        if (!cate)
            continue;
        const auto id = goodClassIdText(cate->lookup("class_id"));
        // Class "0" already stands first, so the server's own entry for it would be a duplicate.
        if (!id || *id == kAllClassesId)
            continue;
        const base::Value& name = cate->lookup("class_name");
        // A name that is not text leaves the class in the list without a name.
        goodList_.push_back(makeGoodClass(*id, name.string() ? std::optional(*name.string()) : std::nullopt));
    }
}
