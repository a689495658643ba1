#pragma once

#include <cstdint>
#include <span>

// The serialised descriptor set (google.protobuf.FileDescriptorSet) of every
// .proto file under proto/, compiled when the program is built.
std::span<const uint8_t> zqWireDescriptorSet();
