// Writes the seeds of fuzz_item_archive: each reply seed of fuzz_reply_items
// filled into its item class and archived as the model caches archive items,
// plus one archive whose class name no class is registered under.
// Usage: zq_fuzz_item_seeds <fuzz/corpus folder>.
#include "ReplyItemClasses.h"
#include "app/items/ZQCBaseItem.h"
#include "app/shell/ZQCStartup.h"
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

namespace {

void writeSeed(const fs::path& path, const base::Data& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[1];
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
        writeSeed(corpus / "fuzz_item_archive" / entry.path().stem().concat(".zqar"), archive.value());
        if (std::string_view(className) == "ZQCReplyItem") {
            // The same bytes under a class name of the same length that
            // nothing registers: the decoder must read them as nothing.
            base::Data renamed = archive.value();
            const std::string_view from = "ZQCReplyItem", to = "ZQCReplyXtem";
            auto at = std::search(renamed.begin(), renamed.end(), from.begin(), from.end());
            if (at != renamed.end())
                std::copy(to.begin(), to.end(), at);
            writeSeed(corpus / "fuzz_item_archive/unknown-class.zqar", renamed);
        }
    }
    return 0;
}
