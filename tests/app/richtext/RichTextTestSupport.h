/*
 * Gives the rich-text tests a known starting state, short ways to build elements, and readers that
 * turn styled text into values easy to compare. The emoticon tables, the screen and the clip
 * switch live in global objects, so the fixture resets them before and after a test. The delegate
 * lets a test observe a view by setting only the callbacks it cares about.
 */
#pragma once

#include "app/richtext/ZQCAttrProductor.h"
#include "app/richtext/ZQCEmojiInfo.h"
#include "app/richtext/ZQCZQCEmojiChange.h"
#include "app/richtext/MZQRichTextViewDelegate.h"
#include "app/richtext/ZQRichTextDataParser.h"

#include "app/media/ZQCXiaoYingManager.h"

#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"
#include "platform/base/Json.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zqtest {

// The emoticon tables of the rich-text tests: "smile" is a still emoticon
// and "dance" an animated one; faces "微笑" and "跳舞" name them.
inline void installTestEmoticons() {
    // The tables must agree: a face leads to a name in the second table, and the first table gives
    // that name's file kind. "跳舞" becomes "dance", which is a "gif".
    ZQCEmojiInfo::sharedInstance()->setTableForTesting({{"smile", "png"}, {"dance", "gif"}});
    ZQCZQCEmojiChange::sharedInstance()->setTableForTesting({{"微笑", "smile"}, {"跳舞", "dance"}});
}

// What the rich-text tests change: emoticon tables, screen, clip switch.
inline void resetRichTextState() {
    ZQCEmojiInfo::resetForTesting();
    ZQCZQCEmojiChange::resetForTesting();
    ui::Screen::resetForTesting();
    // The switch is set to off explicitly, so a test that needs clips has to turn it on itself.
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingShow(false);
}

// Fresh state on both ends of a test, with the test emoticons.
class RichTextTest : public ::testing::Test {
protected:
    // Reset before install; the other way round the reset would remove the tables just set.
    RichTextTest() {
        resetRichTextState();
        installTestEmoticons();
    }
    ~RichTextTest() override { resetRichTextState(); }
};

// A rich-text view's delegate of callbacks: it answers exactly the messages
// whose callback is set.
class CallbackRichTextDelegate : public MZQRichTextViewDelegate {
public:
    std::function<void(const ZQCRichTextRecords&, ZQRichTextView&)> onDrawImageWithArray;
    std::function<void(const ZQCRichTextRecords&, ZQRichTextView&)> onDrawBigEmojiWithArray;
    std::function<void(const std::string&)> onClickIMVoiceView;
    std::function<void(const Record&)> onClickXiaoYingVideo;
    std::function<void(const Record&)> onClickXiaoYingTail;
    std::function<void(const std::string&, const Record&)> onClickUrl;
    std::function<void(const base::Value&)> onClickAtObject;
    std::function<void(const Record&)> onClickTelNumber;
    std::function<void(const std::string&, const ui::Rect&)> onClickPicWithUrl;
    std::function<void(const Record&)> onClickBigEmojiWithDic;
    std::function<void(const std::string&, const Record&)> onClickVedioWithUrl;

    // Returns the set callbacks as a bit mask. With only onDrawImageWithArray and onClickUrl set,
    // the result is kDrawImageWithArray | kClickUrl. It is worked out anew at each call, so a
    // callback set or cleared later is taken into account.
    uint32_t answeredMessages() const override {
        uint32_t answered = 0;
        auto add = [&answered](bool set, Message message) {
            answered |= set ? message : 0u;
        };
        add(bool(onDrawImageWithArray), kDrawImageWithArray);
        add(bool(onDrawBigEmojiWithArray), kDrawBigEmojiWithArray);
        add(bool(onClickIMVoiceView), kClickIMVoiceView);
        add(bool(onClickXiaoYingVideo), kClickXiaoYingVideo);
        add(bool(onClickXiaoYingTail), kClickXiaoYingTail);
        add(bool(onClickUrl), kClickUrl);
        add(bool(onClickAtObject), kClickAtObject);
        add(bool(onClickTelNumber), kClickTelNumber);
        add(bool(onClickPicWithUrl), kClickPicWithUrl);
        add(bool(onClickBigEmojiWithDic), kClickBigEmojiWithDic);
        add(bool(onClickVedioWithUrl), kClickVedioWithUrl);
        return answered;
    }
    // This and the methods below forward without checking. Calling an empty std::function throws
    // std::bad_function_call, so a sender must look at answeredMessages() first. A new message
    // needs its callback, its line in answeredMessages() and its forwarder.
    void drawImageWithArray(const ZQCRichTextRecords& images, ZQRichTextView& view) override {
        onDrawImageWithArray(images, view);
    }
    void drawBigEmojiWithArray(const ZQCRichTextRecords& emoticons, ZQRichTextView& view) override {
        onDrawBigEmojiWithArray(emoticons, view);
    }
    void clickIMVoiceView(const std::string& identifier) override { onClickIMVoiceView(identifier); }
    void clickXiaoYingVideo(const Record& info) override { onClickXiaoYingVideo(info); }
    void clickXiaoYingTail(const Record& info) override { onClickXiaoYingTail(info); }
    void clickUrl(const std::string& url, const Record& ext) override { onClickUrl(url, ext); }
    void clickAtObject(const base::Value& uid) override { onClickAtObject(uid); }
    void clickTelNumber(const Record& ext) override { onClickTelNumber(ext); }
    void clickPicWithUrl(const std::string& url, const ui::Rect& rect) override { onClickPicWithUrl(url, rect); }
    void clickBigEmojiWithDic(const Record& data) override { onClickBigEmojiWithDic(data); }
    void clickVedioWithUrl(const std::string& url, const Record& ext) override { onClickVedioWithUrl(url, ext); }
};

inline base::Value element(std::initializer_list<base::Dictionary::Entry> entries) {
    return base::Value(base::Dictionary::create(entries));
}

// Pairs the values with empty overrides; a test that needs an override sets it on the result. The
// values need not be dictionaries, which lets tests pass in malformed elements.
inline ZQCRichTextElements elements(std::initializer_list<base::Value> values) {
    ZQCRichTextElements result;
    for (const auto& value : values)
        result.push_back({value, {}});
    return result;
}

// The style names of the text's characters, one letter per run start and
// the run's length: "_default:3 _link:4".
inline std::string runNames(const ui::AttributedString& text) {
    // Runs are listed as they are stored, not merged by name, so two neighbouring pictures give
    // "_image:1 _image:1". A run without a style name shows as "?", and empty text gives an empty
    // string.
    std::string out;
    for (const auto& run : text.runs()) {
        const base::Value* name = run.attributes.customValue(kZQCoreTextDataName);
        if (!out.empty())
            out += ' ';
        out += (name ? name->stringOr() : std::string("?")) + ":" + std::to_string(run.range.length);
    }
    return out;
}

// The index is a character position, not the number of a run. The data is stored as JSON text and
// parsed here; a character without it gives null, so callers assert before reading.
inline std::shared_ptr<base::Dictionary> runData(const ui::AttributedString& text, size_t index) {
    const base::Value* json = text.attributesAt(index).customValue(kZQCoreTextDataAttributes);
    return json ? zqtest::jsonDictionary(json->stringOr()) : nullptr;
}

} // namespace zqtest
