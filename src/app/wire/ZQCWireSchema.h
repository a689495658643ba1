#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace google::protobuf {
class Arena;
class Descriptor;
class DescriptorPool;
class DynamicMessageFactory;
class Message;
} // namespace google::protobuf

// A set of message types read from a serialised descriptor set, and the
// factory of their dynamic messages. shared() holds the schema under proto/,
// embedded in the program at build time. Safe from any thread once made.
class ZQCWireSchema {
public:
    // The program's schema.
    static const ZQCWireSchema& shared();

    // A schema of the descriptor set `bytes`; empty when they do not parse
    // or a file does not build.
    explicit ZQCWireSchema(std::span<const uint8_t> bytes);
    ~ZQCWireSchema();
    ZQCWireSchema(const ZQCWireSchema&) = delete;
    ZQCWireSchema& operator=(const ZQCWireSchema&) = delete;

    // The message type of that full name ("zqclient.FrsPage.FrsPageReqIdl"),
    // or null.
    const google::protobuf::Descriptor* findMessage(std::string_view fullName) const;
    // A new empty message of a type of this schema.
    std::unique_ptr<google::protobuf::Message> newMessage(const google::protobuf::Descriptor& type) const;
    // The same on `arena`, which owns it and releases it whole.
    google::protobuf::Message* newMessage(const google::protobuf::Descriptor& type,
                                          google::protobuf::Arena& arena) const;

private:
    std::unique_ptr<google::protobuf::DescriptorPool> pool_;
    std::unique_ptr<google::protobuf::DynamicMessageFactory> factory_;
};
