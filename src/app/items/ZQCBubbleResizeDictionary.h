#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>

// The full seven-value forms of the short five-value bubble formats that
// older replies carry ("80_100_52_50_190" → "80_100_52_50_190_100_306").
class ZQCBubbleResizeDictionary : public MXPSingleton<ZQCBubbleResizeDictionary> {
public:
    // Short format → full format; not mutable.
    const std::shared_ptr<base::Dictionary>& dictionary() const { return dictionary_; }

private:
    friend class MXPSingleton<ZQCBubbleResizeDictionary>;
    ZQCBubbleResizeDictionary();

    std::shared_ptr<base::Dictionary> dictionary_;
};
