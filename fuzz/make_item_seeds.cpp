// Writes the seeds of fuzz_item_archive: each reply seed of fuzz_reply_items
// filled into its item class and archived as the model caches archive items,
// plus one archive whose class name no class is registered under, and the two
// local settings records as the legacy store kept them.
// Usage: zq_fuzz_item_seeds <fuzz/corpus folder>.
#include "ReplyItemClasses.h"
#include "app/database/ConfigData.h"
#include "app/database/NoticeConfig.h"
#include "app/items/ZQCBaseItem.h"
#include "app/shell/ZQCStartup.h"
#include "SeedFiles.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/Json.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const auto folder = zqfuzz::corpusFolder(argc, argv);
    if (!folder)
        return 2;
    const fs::path& corpus = *folder;
    ZQCStartup::registerAreas();
    for (const auto& entry : fs::directory_iterator(corpus / "fuzz_reply_items")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        if (text.empty())
            continue;
        const char* className = zqfuzz::kReplyItemClasses[uint8_t(text[0]) % std::size(zqfuzz::kReplyItemClasses)];
        auto item = std::dynamic_pointer_cast<ZQCBaseItem>(base::ClassRegistry::find(className)->create());
        item->setData(base::Json::parse(std::string_view(text).substr(1)));
        auto archive = base::Archive::encode(base::Value(item));
        if (!archive) {
            std::fprintf(stderr, "%s does not archive\n", entry.path().c_str());
            return 1;
        }
        zqfuzz::writeSeed(corpus / "fuzz_item_archive" / entry.path().stem().concat(".zqar"), archive.value());
        if (std::string_view(className) == "ZQCReplyItem") {
            // The same bytes under a class name of the same length that
            // nothing registers: the decoder must read them as nothing.
            base::Data renamed = archive.value();
            const std::string_view from = "ZQCReplyItem", to = "ZQCReplyXtem";
            auto at = std::search(renamed.begin(), renamed.end(), from.begin(), from.end());
            if (at != renamed.end())
                std::copy(to.begin(), to.end(), at);
            zqfuzz::writeSeed(corpus / "fuzz_item_archive/unknown-class.zqar", renamed);
        }
    }
    auto config = std::make_shared<ConfigData>();
    config->adUrl = "https://ad.example/a.png";
    config->netOptSwitch = 1;
    config->launchStart = 1500000000;
    config->adDuration = 3.5;
    config->isBarGuideWhenLess0 = true;
    config->frsStyleMap = base::Dictionary::create({{"81570", "1"}});
    auto notice = std::make_shared<NoticeConfig>();
    notice->versionStr = "6.8.0.1";
    notice->abstractOnStatusCategory = NoticeConfig::kModeWifiOnly;
    notice->abstractOnStatus = NoticeConfig::kStatusShown;
    notice->mohuArray = base::Array::create({base::Value("a")});
    notice->updateHtmlTime = 2.25;
    for (const auto& [name, record] :
         {std::pair<const char*, base::Value>{"legacy-config.zqar", base::Value(config)},
          std::pair<const char*, base::Value>{"legacy-notice.zqar", base::Value(notice)}}) {
        auto archive = base::Archive::encode(record);
        if (!archive) {
            std::fprintf(stderr, "%s does not archive\n", name);
            return 1;
        }
        zqfuzz::writeSeed(corpus / "fuzz_item_archive" / name, archive.value());
    }
    return 0;
}
