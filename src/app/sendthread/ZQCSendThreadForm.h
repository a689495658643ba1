#pragma once

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

class ZQCLocationItem;

// What one new thread carries, as the composer has it at the send.
struct ZQCSendThreadContent {
    // With the prefix already in front.
    std::string title;
    // The text, then the video's tag, then the pictures' tags.
    std::string content;
    std::optional<std::string> fid;
    std::optional<std::string> forumName;
    std::optional<std::string> zqs;
    std::optional<std::string> voiceMD5;
    std::optional<std::string> voiceDuration;
    // The hug picture's text, when one is attached.
    std::optional<std::string> hugText;
};

// The form of "/c/c/thread/add". The request layer adds the common fields
// and the signature.
namespace ZQCSendThreadForm {

inline constexpr const char* kPath = "/c/c/thread/add";

// `place` is used only when it has a name, a latitude and a longitude.
std::shared_ptr<base::Dictionary> build(const ZQCSendThreadContent& content,
                                        const std::shared_ptr<ZQCLocationItem>& place);

} // namespace ZQCSendThreadForm
