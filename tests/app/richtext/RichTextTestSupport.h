#pragma once

#include "app/richtext/ZQCAttrProductor.h"
#include "app/richtext/ZQCEmojiInfo.h"
#include "app/richtext/ZQRichTextDataParser.h"

#include "app/media/ZQCXiaoYingManager.h"

#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"
#include "platform/base/Json.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqtest {

// The emoticon tables of the rich-text tests: "smile" is a still emoticon
// and "dance" an animated one; faces "微笑" and "跳舞" name them.
inline void installTestEmoticons() {
    ZQCEmojiInfo::sharedInstance()->setTablesForTesting({{"smile", "png"}, {"dance", "gif"}},
                                                        {{"微笑", "smile"}, {"跳舞", "dance"}});
}

// What the rich-text tests change: emoticon tables, screen, clip switch.
inline void resetRichTextState() {
    ZQCEmojiInfo::resetForTesting();
    ui::Screen::resetForTesting();
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingShow(false);
}

// Fresh state on both ends of a test, with the test emoticons.
class RichTextTest : public ::testing::Test {
protected:
    RichTextTest() {
        resetRichTextState();
        installTestEmoticons();
    }
    ~RichTextTest() override { resetRichTextState(); }
};

inline base::Value element(std::initializer_list<base::Dictionary::Entry> entries) {
    return base::Value(base::Dictionary::create(entries));
}

inline ZQCRichTextElements elements(std::initializer_list<base::Value> values) {
    ZQCRichTextElements result;
    for (const auto& value : values)
        result.push_back({value, {}});
    return result;
}

// The style names of the text's characters, one letter per run start and
// the run's length: "_default:3 _link:4".
inline std::string runNames(const ui::AttributedString& text) {
    std::string out;
    for (const auto& run : text.runs()) {
        const base::Value* name = run.attributes.customValue(kZQCoreTextDataName);
        if (!out.empty())
            out += ' ';
        out += (name ? name->stringOr() : std::string("?")) + ":" + std::to_string(run.range.length);
    }
    return out;
}

inline std::shared_ptr<base::Dictionary> runData(const ui::AttributedString& text, size_t index) {
    const base::Value* json = text.attributesAt(index).customValue(kZQCoreTextDataAttributes);
    return json ? zqtest::jsonDictionary(json->stringOr()) : nullptr;
}

} // namespace zqtest
