/*
 * Holds one bookmarked thread as a plain record: texts start as nothing, numbers at 0 and flags at
 * false, and the list at the end names the fields for the class description.
 */
#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <optional>
#include <string>

// A bookmarked thread.
class MarkData : public base::Object {
public:
    std::optional<std::string> name;
    std::optional<std::string> pID;
    std::optional<std::string> tID;
    int32_t floor = 0;
    std::optional<std::string> msg;
    int32_t replyNum = 0;
    int32_t viewMode = 0;
    bool isChanged = false;
    bool isNew = false;
    bool isDel = false;

    BASE_OBJECT(MarkData, base::Object, name, pID, tID, floor, msg, replyNum, viewMode, isChanged, isNew, isDel)
};
