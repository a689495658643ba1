#pragma once

#include "app/richtext/ZQCBelow7RichTextParser.h"

#include <memory>
#include <mutex>

// What screens use to lay content out: a facade over one layout engine. The
// engine keeps a build's progress in itself and in its styles, so every call
// holds the facade's lock: the chat facade is used from the main loop and the
// chat queue, and its calls never overlap.
class ZQRichTextDataParser {
public:
    // The thread and list facade.
    static const std::shared_ptr<ZQRichTextDataParser>& sharedZQRichTextDataParser();
    // A facade of its own, over the thread engine.
    static std::shared_ptr<ZQRichTextDataParser> create();
    virtual ~ZQRichTextDataParser() = default;

    // The voice height is raised to 28 when below it.
    std::shared_ptr<ZQRichTextVO> richTextVOWithArray(const ZQCRichTextElements& elements, double maxWidth,
                                                      double multimediaMaxHeight, double voiceHeight,
                                                      bool isShouldDisPic);
    std::shared_ptr<ZQRichTextVO> richTextVOWithArray(const base::Array& elements, double maxWidth,
                                                      double multimediaMaxHeight, double voiceHeight,
                                                      bool isShouldDisPic);
    double richTextHightWithVO(ZQRichTextVO& vo, const std::optional<ui::Font>& wordFont);
    double richTextHightForIMWithVO(ZQRichTextVO& vo, const ui::Font& wordFont);
    std::shared_ptr<ZQCBelow7RichTextView> productRichTextView();
    void setRichTextStyleWithDic(const ZQCRichTextStyles& styles);
    // The engine's styles, copied under the lock.
    ZQCRichTextStyles richTextStyles() const;
    bool usesChatEngine() const;

protected:
    explicit ZQRichTextDataParser(std::unique_ptr<ZQCBelow7RichTextParser> engine);
    // Styles merged again over the rebuilt base set after each skin switch
    // (called under the facade's lock).
    virtual ZQCRichTextStyles stylesKeptOverSkinSwitch() const { return {}; }

private:
    mutable std::mutex mutex_;
    std::unique_ptr<ZQCBelow7RichTextParser> engine_;
    std::shared_ptr<base::ObserverToken> skinToken_;
};

// The chat facade: its engine measures chat bubbles and keeps chat text in
// the day colour.
class ZQCIMRichTextDataParser final : public ZQRichTextDataParser {
public:
    static const std::shared_ptr<ZQRichTextDataParser>& sharedZQRichTextDataParser();

private:
    ZQCIMRichTextDataParser() : ZQRichTextDataParser(std::make_unique<ZQCIMBelow7RichTextParser>(false)) {}
};
