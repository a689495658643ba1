/*
 * Compares descriptors from the shared wire schema with tables of expected text that a test
 * supplies. The main check walks the message table first, turning each descriptor into text and
 * collecting its full name, then walks the file table, reaching each file through one of those
 * messages. Names are matched both ways: a message found in a listed file but not in the table
 * fails, and so does a listed message whose file has no entry.
 */
#pragma once

#include "app/wire/ZQCWireSchema.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

namespace wiretest {

// A message's fields in declaration order: "label name number type", the
// label being "optional" or "repeated"; message types by their short name.
// Fails the test on a default value or a field option.
inline std::string declaredFields(const google::protobuf::Descriptor& message) {
    // An optional int64 uid numbered 1 and a repeated string tags numbered 2 give "optional uid 1
    // int64, repeated tags 2 string".
    std::string out;
    for (int i = 0; i < message.field_count(); ++i) {
        const google::protobuf::FieldDescriptor& field = *message.field(i);
        EXPECT_FALSE(field.has_default_value()) << field.full_name();
        // Options with nothing set serialize to zero bytes, so any other size means an option is
        // present.
        EXPECT_FALSE(field.options().ByteSizeLong()) << field.full_name() << " carries options";
        if (!out.empty())
            out += ", ";
        out += field.is_repeated() ? "repeated " : field.is_required() ? "required " : "optional ";
        out += field.name() + " " + std::to_string(field.number()) + " ";
        out += field.message_type() ? field.message_type()->name() : field.type_name();
    }
    return out;
}

struct MessageCase {
    // The full name with its package, as it is both the lookup key and what full_name() is matched
    // against.
    const char* message;
    const char* fields;
};

struct FileCase {
    const char* file;
    const char* package;
    const char* import; // "" for none
    // Short message names in declaration order with single spaces between, such as "Req Res".
    const char* order;
};

// The file holds nothing but plain proto2 messages: no options, enums,
// extensions, services or nested types.
inline void expectPlainProto2(const google::protobuf::FileDescriptor& file) {
    EXPECT_EQ(file.syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO2);
    EXPECT_EQ(file.enum_type_count(), 0);
    EXPECT_EQ(file.extension_count(), 0);
    EXPECT_EQ(file.service_count(), 0);
    EXPECT_EQ(file.options().ByteSizeLong(), 0u);
    for (int i = 0; i < file.message_type_count(); ++i) {
        const google::protobuf::Descriptor& message = *file.message_type(i);
        // With nested types ruled out, walking the top-level messages reaches every message in the
        // file.
        EXPECT_EQ(message.nested_type_count(), 0) << message.full_name();
        EXPECT_EQ(message.enum_type_count(), 0) << message.full_name();
        EXPECT_EQ(message.extension_range_count(), 0) << message.full_name();
        EXPECT_EQ(message.options().ByteSizeLong(), 0u) << message.full_name();
    }
}

// Every case's fields, and every file with its package, import and the order
// of its messages, none of which goes unchecked.
template <std::size_t M, std::size_t F>
void expectMessagesAndFiles(const MessageCase (&messages)[M], const FileCase (&files)[F]) {
    std::set<std::string> named;
    for (const MessageCase& c : messages) {
        SCOPED_TRACE(c.message);
        const google::protobuf::Descriptor* message = ZQCWireSchema::shared().findMessage(c.message);
        ASSERT_TRUE(message);
        EXPECT_EQ(declaredFields(*message), c.fields);
        EXPECT_TRUE(named.insert(c.message).second) << "named twice";
    }
    std::set<std::string> filesNamed;
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.file);
        filesNamed.insert(c.file);
        // A file is found by way of its messages, so a file case needs at least one message case
        // from that file; otherwise this stays null and the check stops.
        const google::protobuf::FileDescriptor* file = nullptr;
        for (const MessageCase& m : messages) {
            const google::protobuf::Descriptor* message = ZQCWireSchema::shared().findMessage(m.message);
            if (message && message->file()->name() == c.file)
                file = message->file();
        }
        ASSERT_TRUE(file);
        EXPECT_EQ(file->package(), c.package);
        expectPlainProto2(*file);
        std::string imports;
        for (int i = 0; i < file->dependency_count(); ++i)
            imports += (i ? " " : "") + file->dependency(i)->name();
        EXPECT_EQ(imports, c.import);
        std::string order;
        for (int i = 0; i < file->message_type_count(); ++i) {
            order += (i ? " " : "") + file->message_type(i)->name();
            EXPECT_TRUE(named.count(file->message_type(i)->full_name())) << file->message_type(i)->full_name();
        }
        EXPECT_EQ(order, c.order);
    }
    // The lookup can be dereferenced because the first loop returns early when a message isn't
    // found.
    for (const std::string& message : named)
        EXPECT_TRUE(filesNamed.count(ZQCWireSchema::shared().findMessage(message)->file()->name()))
            << message << " in no file case";
}

} // namespace wiretest
