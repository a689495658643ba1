#pragma once

#include "platform/base/Number.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Reading reply trees by key path ("error/errno", "picInfo/bigPic/picUrl"):
// components are dictionary keys separated by "/", empty components are
// skipped, there are no array indexes. A null dictionary reads as empty, as
// a message to nothing would.
namespace MXPExtension {

// The value at the path as it is (the null marker included), or nothing. A
// path ending in "/" yields the dictionary its last key names, and nothing
// when that value is not a dictionary; a path without keys yields nothing.
base::Value objectAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path);
// The same walk without a copy: the value inside the tree, or null. Valid while
// the tree holds it.
const base::Value* valueAtPath(const base::Dictionary* dict, std::string_view path);
base::Value objectAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path, base::Value otherwise);

// Numbers: true unless their 32-bit value is 0. Strings: true when they begin
// with y, Y, t or T, or are "1". The null marker: false. Nothing or another
// kind: `otherwise`.
bool boolAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path, bool otherwise = false);

// Numbers as they are; strings as the floating-point number they begin with
// (0 when they begin with none). Nothing for other kinds.
std::optional<base::Number> numberAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path);
base::Number numberAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path, base::Number otherwise);

// Strings as they are; numbers as their 64-bit integer text ("%lld": 3.7 gives
// "3", true gives "1"). Nothing for other kinds, the null marker included.
std::optional<std::string> stringAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path);
std::string stringAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path, std::string otherwise);

// The value when it is of the kind (the mutable forms: and mutable), else
// nothing or `otherwise`.
std::shared_ptr<base::Array> arrayAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path,
                                         std::shared_ptr<base::Array> otherwise = nullptr);
std::shared_ptr<base::Array> mutableArrayAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path,
                                                std::shared_ptr<base::Array> otherwise = nullptr);
std::shared_ptr<base::Dictionary> dictAtPath(const std::shared_ptr<base::Dictionary>& dict, std::string_view path,
                                             std::shared_ptr<base::Dictionary> otherwise = nullptr);
std::shared_ptr<base::Dictionary> mutableDictAtPath(const std::shared_ptr<base::Dictionary>& dict,
                                                    std::string_view path,
                                                    std::shared_ptr<base::Dictionary> otherwise = nullptr);

} // namespace MXPExtension
