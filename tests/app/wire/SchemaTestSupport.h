#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <gtest/gtest.h>

#include <string>

namespace wiretest {

// A message's fields in declaration order: "label name number type", the
// label being "optional" or "repeated"; message types by their short name.
// Fails the test on a default value or a field option.
inline std::string declaredFields(const google::protobuf::Descriptor& message) {
    std::string out;
    for (int i = 0; i < message.field_count(); ++i) {
        const google::protobuf::FieldDescriptor& field = *message.field(i);
        EXPECT_FALSE(field.has_default_value()) << field.full_name();
        EXPECT_FALSE(field.options().ByteSizeLong()) << field.full_name() << " carries options";
        if (!out.empty())
            out += ", ";
        out += field.is_repeated() ? "repeated " : field.is_required() ? "required " : "optional ";
        out += field.name() + " " + std::to_string(field.number()) + " ";
        out += field.message_type() ? field.message_type()->name() : field.type_name();
    }
    return out;
}

} // namespace wiretest
