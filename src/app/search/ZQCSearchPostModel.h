#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCSearchPostIDL;

// Searches a forum's posts ("/c/s/searchpost", a form request answered with
// JSON). Search modes: 1 by time, 2 by relevance, 3 threads only; 0 and
// below read as 1, above 3 sends nothing. The last answer's hits have their
// highlight marks turned into styled text.
class ZQCSearchPostModel : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "/c/s/searchpost";
    // Longer words are cut, in UTF-16 units, at a whole character.
    static constexpr size_t kMaxWordLength = 80;
    static constexpr int64_t kHighestMode = 3;

    static std::shared_ptr<ZQCSearchPostModel> create();

    // Nothing is sent and no completion comes for an empty word, page 0 or a
    // mode above 3. The parameters are replaced before the load, which does
    // nothing while a load of this model is in flight.
    void searchKey(const std::optional<std::string>& word, uint32_t page, const std::optional<std::string>& forumName,
                   int64_t searchModel);
    void searchKey(const std::optional<std::string>& word, const std::optional<std::string>& forumName) {
        searchKey(word, 1, forumName, 1);
    }
    void searchKey(const std::optional<std::string>& word, const std::optional<std::string>& forumName,
                   int64_t searchModel) {
        searchKey(word, 1, forumName, searchModel);
    }

    const std::shared_ptr<ZQCSearchPostIDL>& searchPostIDL() const { return searchPostIDL_; }

protected:
    ZQCSearchPostModel();

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCSearchPostIDL> searchPostIDL_;
};
