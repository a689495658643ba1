#pragma once

#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <string>

class ZQCTailItem;
class ZQCTailListIDL;

// The account's signature tails: list (305001), add (305101), update
// (305102), delete (305103) and switch on or off (305104), each over the long
// connection first and over HTTP when it cannot carry them. A command asked
// while another one of this model loads is dropped. Add and update show no
// error toast: the editor says what failed.
class ZQCTailModel final : public ZQCBaseModel {
public:
    static constexpr int64_t kGetTailsCommand = 305001;
    static constexpr int64_t kAddTailCommand = 305101;
    static constexpr int64_t kUpdateTailCommand = 305102;
    static constexpr int64_t kDeleteTailCommand = 305103;
    static constexpr int64_t kSetTailCommand = 305104;
    static constexpr const char* kGetTailsPath = "/c/u/tail/getTails";
    static constexpr const char* kAddTailPath = "/c/u/tail/addTail";
    static constexpr const char* kUpdateTailPath = "/c/u/tail/updateTail";
    static constexpr const char* kDeleteTailPath = "/c/u/tail/deleteTail";
    static constexpr const char* kSetTailPath = "/c/u/tail/setTail";

    static std::shared_ptr<ZQCTailModel> create() { return std::make_shared<ZQCTailModel>(); }

    // "st_type" (optional).
    void getTailsWithParams(std::shared_ptr<base::Dictionary> params);
    // "tailContent", "fontColor", "fontKeyName".
    void addTailWithParams(std::shared_ptr<base::Dictionary> params);
    // "tailId", "tailContent", "fontColor", "fontKeyName".
    void updateTailWithParams(std::shared_ptr<base::Dictionary> params);
    // "tailId", "type" ("1" switch on, "0" off).
    void setTailWithParams(std::shared_ptr<base::Dictionary> params);
    // "tailId".
    void deleteTailWithParams(std::shared_ptr<base::Dictionary> params);

    // The text under `key` ("errmsg", "usermsg") of the last failure; empty
    // without one.
    std::string errorText(const char* key) const;

    // The last list answer, and the last added or updated tail.
    const std::shared_ptr<ZQCTailListIDL>& tailListIDL() const { return tailListIDL_; }
    const std::shared_ptr<ZQCTailItem>& tailItem() const { return tailItem_; }

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    void send(const char* path, std::shared_ptr<base::Dictionary> params, int64_t command,
              const base::ClassInfo* answer, bool errorToast);

    std::shared_ptr<ZQCTailListIDL> tailListIDL_;
    std::shared_ptr<ZQCTailItem> tailItem_;
};
