#pragma once

#include "app/request/ZQCBaseModel.h"

#include "platform/base/Value.h"

#include <functional>
#include <memory>

class ZQCFrsMyPostItem;

// Fetches a thread the user has just posted as a forum-page row
// ("/c/f/frs/getmypost"), so that the page can show it at the top at once.
// The command's protobuf messages are not in the schema yet, so the request
// goes over HTTP with a JSON answer. Main thread.
class ZQCFrsMyPostModel : public ZQCBaseModel {
public:
    static constexpr const char* kPath = "/c/f/frs/getmypost";

    static std::shared_ptr<ZQCFrsMyPostModel> create() { return std::make_shared<ZQCFrsMyPostModel>(); }
    // A model whose completion runs `succeeded` after a successful request
    // only.
    static std::shared_ptr<ZQCFrsMyPostModel> create(std::function<void()> succeeded);

    // Whether the posting flow's record names the thread: "tid", "pid" and
    // "fid", none of them empty.
    static bool namesPostedThread(const std::shared_ptr<base::Dictionary>& posted);

    // `posted` is the posting flow's record: its "tid", "pid" and "fid"; sends
    // nothing when any of them is missing or empty.
    void loadMyPostData(const std::shared_ptr<base::Dictionary>& posted);

    // The last answer; a failed request leaves it as it was.
    const std::shared_ptr<ZQCFrsMyPostItem>& myPostItem() const { return myPostItem_; }

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCFrsMyPostItem> myPostItem_;
};
