#pragma once

#include "app/richtext/ZQCAttrProductor.h"

#include "platform/base/NotificationCenter.h"

#include <memory>

// The style table of a layout engine: every name of the base set is present
// from creation on; sets are merged over it. A skin switch rebuilds it.
class ZQCBaseRichTextParser {
public:
    ZQCBaseRichTextParser();
    virtual ~ZQCBaseRichTextParser();
    ZQCBaseRichTextParser(const ZQCBaseRichTextParser&) = delete;
    ZQCBaseRichTextParser& operator=(const ZQCBaseRichTextParser&) = delete;

    // Puts the base set into the table; subclasses extend it.
    virtual void initRichTextStyles();
    void resSwitchHandle() { initRichTextStyles(); }
    // Registers `handler` for the skin switch notification.
    static std::shared_ptr<base::ObserverToken> observeSkinSwitch(std::function<void()> handler);
    void setZQCRichTextStyles(const ZQCRichTextStyles& styles);
    const ZQCRichTextStyles& richTextStyles() const { return richTextStyles_; }

protected:
    // Call from a subclass's constructor once its table is complete.
    void observeSkinSwitch();

    ZQCRichTextStyles richTextStyles_;

private:
    std::shared_ptr<base::ObserverToken> skinToken_;
};
