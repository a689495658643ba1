#pragma once

#include "app/wire/ZQCIDLBaseTransform.h"

#include <cstdint>
#include <span>

// One command number with its transform: the message package holding
// <Word>ReqIdl and <Word>ResIdl ("zqclient.FrsPage"), the result item class
// by its registered name (none for rows without an item) and the variant.
struct ZQCIDLCommandRow {
    int32_t cmd;
    const char* transform;
    const char* package;
    const char* itemClass;
    ZQCIDLBaseTransform::Variant variant;
};

// Every command that travels as protobuf: the forum API's and the IM
// service's, each number once.
std::span<const ZQCIDLCommandRow> ZQCIDLCommandTable();
