#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>

class ZQCPostPrefixItem;

// Fetches a forum's thread prefixes ("/c/f/forum/getprefix").
class ZQCPostPrefixModel : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "/c/f/forum/getprefix";

    static std::shared_ptr<ZQCPostPrefixModel> create();

    // {"fname": forum name}; the key is left out without a name.
    void loadSendThreadPrefix(const std::optional<std::string>& forumName);

    // The last answer of the right class; an answer of another kind leaves it.
    const std::shared_ptr<ZQCPostPrefixItem>& postPrefixItem() const { return postPrefixItem_; }

protected:
    ZQCPostPrefixModel();

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCPostPrefixItem> postPrefixItem_;
};
