#pragma once

#include "app/richtext/ZQRichTextVO.h"

#include "platform/ui/view/Geometry.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <string>

class ZQCBelow7RichTextView;

// What a rich-text view tells its owner. Every message is optional: one left
// unset is not sent, and the view behaves as the owner not answering it. The
// owner's handlers hold the owner weakly. Links are reported, never opened
// here: the owner opens them through the application's router, whose
// allow-list decides what may leave the web view.
struct ZQRichTextViewDelegate {
    using Record = std::shared_ptr<base::Dictionary>;

    std::function<void(const ZQCRichTextRecords&, ZQCBelow7RichTextView&)> drawImageWithArray;
    std::function<void(const ZQCRichTextRecords&, ZQCBelow7RichTextView&)> drawBigEmojiWithArray;
    std::function<void(const std::string& identifier)> clickIMVoiceView;
    std::function<void(const std::shared_ptr<base::Dictionary>& info)> clickXiaoYingVideo;
    std::function<void(const std::shared_ptr<base::Dictionary>& info)> clickXiaoYingTail;
    // The link's address and the click record (with the native-application
    // values of the tapped link, when it has them).
    std::function<void(const std::string& url, const Record& ext)> clickUrl;
    std::function<void(const base::Value& uid)> clickAtObject;
    std::function<void(const Record& ext)> clickTelNumber;
    std::function<void(const std::string& url, const ui::Rect& imageRect)> clickPicWithUrl;
    std::function<void(const Record& data)> clickBigEmojiWithDic;
    std::function<void(const std::string& url, const Record& ext)> clickVedioWithUrl;
};
