#include "app/wire/ZQCWireSchema.h"

#include "app/wire/ZQCIDLReplyPlan.h"

#include "proto/ZQWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

const ZQCWireSchema& ZQCWireSchema::shared() {
    static const auto* schema = new ZQCWireSchema(zqWireDescriptorSet());
    return *schema;
}

ZQCWireSchema::ZQCWireSchema(std::span<const uint8_t> bytes)
    : pool_(std::make_unique<google::protobuf::DescriptorPool>()) {
    google::protobuf::FileDescriptorSet files;
    if (files.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        // protoc writes a file after the files it imports.
        for (const auto& file : files.file()) {
            if (!pool_->BuildFile(file))
                break;
        }
    }
    factory_ = std::make_unique<google::protobuf::DynamicMessageFactory>(pool_.get());
    ZQCIDLReplyPlan::keepPlansFor(*pool_);
}

ZQCWireSchema::~ZQCWireSchema() {
    ZQCIDLReplyPlan::forgetPlansFor(*pool_);
}

const google::protobuf::Descriptor* ZQCWireSchema::findMessage(std::string_view fullName) const {
    return pool_->FindMessageTypeByName(std::string(fullName));
}

std::unique_ptr<google::protobuf::Message> ZQCWireSchema::newMessage(const google::protobuf::Descriptor& type) const {
    return std::unique_ptr<google::protobuf::Message>(factory_->GetPrototype(&type)->New());
}

google::protobuf::Message* ZQCWireSchema::newMessage(const google::protobuf::Descriptor& type,
                                                     google::protobuf::Arena& arena) const {
    return factory_->GetPrototype(&type)->New(&arena);
}
