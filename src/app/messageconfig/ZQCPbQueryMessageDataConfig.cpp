/*
 * Packs a question to a thread page together with the dictionary that carries its values.
 */
#include "app/messageconfig/ZQCPbQueryMessageDataConfig.h"

std::shared_ptr<ZQCPbQueryMessageDataConfig>
ZQCPbQueryMessageDataConfig::buildWithPBViewController(const std::shared_ptr<ui::ViewController>& pbViewController,
                                                       std::shared_ptr<base::Dictionary> dataInfo) {
    auto config = std::make_shared<ZQCPbQueryMessageDataConfig>();
    config->pbViewController = pbViewController;
    // A null dictionary is replaced by a fresh one, so callers may leave it out.
    config->dataInfo = dataInfo ? std::move(dataInfo) : base::Dictionary::create();
    return config;
}
