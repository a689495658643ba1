/*
 * Declares the converter between new-friend rows and their items; it adds no state to the base
 * parser.
 */
#pragma once

#include "app/imstore/ZQCIMDBParser.h"

// Kind 8: new-friend rows ("zq_newfriend_list") and ZQCNewFriendItem.
class ZQCIMDBNewFriendParser final : public ZQCIMDBBaseParser {
public:
    base::Value itemFromDictionary(const base::Dictionary& row) const override;
    std::shared_ptr<base::Dictionary> dictionaryFromItem(const base::Value& item) const override;
};
