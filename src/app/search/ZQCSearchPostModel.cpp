/*
 * Sends a post search and prepares its answer for display. searchKey() checks its input, builds
 * the parameters and starts the load; handleParsedData() keeps the parsed answer and styles its
 * hits in place.
 */
#include "app/search/ZQCSearchPostModel.h"

#include "app/search/ZQCSearchPostHighlight.h"

#include "app/items/ZQCSearchPostIDL.h"

#include "platform/base/StringFormat.h"
#include "platform/base/Utf16.h"

std::shared_ptr<ZQCSearchPostModel> ZQCSearchPostModel::create() {
    return std::shared_ptr<ZQCSearchPostModel>(new ZQCSearchPostModel());
}

ZQCSearchPostModel::ZQCSearchPostModel() {
    setAddress(std::string(kPath));
    setParseDataClassType(&ZQCSearchPostIDL::staticClassInfo());
}

void ZQCSearchPostModel::searchKey(const std::optional<std::string>& word, uint32_t page,
                                   const std::optional<std::string>& forumName, int64_t searchModel) {
    if (!word || word->empty() || page == 0 || searchModel > kHighestMode)
        return;
    auto params = base::Dictionary::create();
    params->set("word", base::cutAtComposedBoundary(*word, kMaxWordLength));
    params->set("pn", base::format("%d", static_cast<int>(page)));
    // An absent forum name leaves the key out, while an empty one is still sent.
    if (forumName)
        params->set("kw", *forumName);
    // Mode 3 sends only_thread 1 and sm 1, mode 2 sends 0 and 2, and mode 1 or lower sends 0 and
    // 1.
    params->set("only_thread", searchModel == 3 ? "1" : "0");
    params->set("sm", searchModel == 2 ? "2" : "1");
    setParams(std::move(params));
    loadInner();
}

void ZQCSearchPostModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto answer = std::dynamic_pointer_cast<ZQCSearchPostIDL>(item);
    // An answer of another type leaves the previous result in place.
    if (!answer)
        return;
    searchPostIDL_ = answer;
    if (!answer->searchPostArr)
        return;
    for (const auto& value : *answer->searchPostArr) {
        if (auto hit = value.objectAs<ZQCSearchPostItem>())
            ZQCSearchPostHighlight::hilightAllStrings(*hit);
    }
}
