#pragma once

#include "app/wire/ZQCIDLTransform.h"

#include "platform/base/ClassInfo.h"

#include <memory>
#include <string>

class ZQCWireSchema;

namespace google::protobuf {
class Descriptor;
}

// The transform of one command row: its request and reply messages, found by
// name in a schema, and its result item class. Works on dynamic messages
// through descriptors and reflection only. Holds no state of its own; one is
// made per call.
class ZQCIDLBaseTransform : public ZQCIDLTransform {
public:
    // How a row departs from the standard form.
    enum class Variant : uint8_t {
        Standard,
        // The reply makes no result item: the result holds "error" alone.
        NoItem,
        // No request and no result for no dictionary.
        Guarded,
        // The item's setOtherConfig() runs before it is filled.
        ExtraRule,
        // The new-message push: {"pushTime", "multiMsg": one item per element}.
        Push,
    };

    struct Row {
        // Null for a transform that only decodes replies: it sends nothing.
        const google::protobuf::Descriptor* request = nullptr;
        const google::protobuf::Descriptor* reply = nullptr;
        // Null for rows without an item.
        const base::ClassInfo* itemClass = nullptr;
        Variant variant = Variant::Standard;
        // The transform's name as the system knows it ("ZQCIDLFrsPageTrans").
        const char* name = "";
    };

    ZQCIDLBaseTransform(const ZQCWireSchema& schema, const Row& row) : schema_(schema), row_(row) {}

    std::optional<base::Data> getProtoBufDataWithDic(const std::shared_ptr<base::Dictionary>& dic) override;
    std::shared_ptr<base::Dictionary> getMessageWithData(std::span<const uint8_t> data) override;

    const Row& row() const { return row_; }

private:
    std::shared_ptr<base::Dictionary> pushNotice(std::span<const uint8_t> data) const;

    const ZQCWireSchema& schema_;
    Row row_;
};
