#pragma once

// The names under which mapping rules and property tables name the value
// classes: an array rule with the string class as its element class makes
// a repeated protobuf number field arrive as decimal texts, one with the
// mutable dictionary class makes message elements arrive in dictionary form.
namespace ZQCValueClassNames {

inline constexpr const char* kString = "NSString";
inline constexpr const char* kNumber = "NSNumber";
inline constexpr const char* kData = "NSData";
inline constexpr const char* kDate = "NSDate";
inline constexpr const char* kMutableArray = "NSMutableArray";
inline constexpr const char* kMutableDictionary = "NSMutableDictionary";
// Named by no property: an element class that takes no message element.
inline constexpr const char* kDictionary = "NSDictionary";

} // namespace ZQCValueClassNames
