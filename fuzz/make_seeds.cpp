// Writes the binary seed files that only the project's own encoders make:
// archives, user-defaults journals and small JPEG and WebP pictures.
// Usage: zq_fuzz_seeds <fuzz/corpus folder>. The text, zip, gzip, PNG and GIF
// seeds come from make-seeds.py.
#include "SeedFiles.h"
#include "platform/base/Archive.h"
#include "platform/base/UserDefaultsJournal.h"
#include "platform/ui/image/ImageEncoder.h"

#include <webp/encode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Holds a value of each of several kinds side by side (text, integer, double, bool, date, bytes,
// null and a nested array), so a single archive leads a decoder through many of its branches.
base::Value sampleTree() {
    auto thread = base::Dictionary::create();
    thread->set("title", base::Value(std::string("春天的第一帖")));
    thread->set("reply_num", base::Value(int64_t{42}));
    thread->set("score", base::Value(4.5));
    thread->set("is_top", base::Value(false));
    thread->set("last_time", base::Value(base::Date::fromUnixSeconds(1700000000)));
    thread->set("avatar", base::Value(base::Data{0x89, 'P', 'N', 'G'}));
    thread->set("deleted", base::Value(base::Null()));
    thread->set("tags", base::Value(base::Array::create({base::Value(std::string("a")), base::Value(int64_t{-7})}, false)));
    return base::Value(thread);
}

// Red grows with x and green with y, while blue stays 0x40 and alpha is full. Dividing by the
// width, not width - 1, keeps a channel below 255: at width 12 the last column has red 11 * 255 /
// 12 = 233, so no channel spills into its neighbour.
ui::Bitmap gradient(int width, int height) {
    auto bitmap = ui::Bitmap::create(width, height).value();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.row(y)[x] = 0xFF000000u | (uint32_t(x * 255 / width) << 16) | (uint32_t(y * 255 / height) << 8) | 0x40;
    return bitmap;
}

} // namespace

int main(int argc, char** argv) {
    const auto folder = zqfuzz::corpusFolder(argc, argv);
    if (!folder)
        return 2;
    const fs::path& corpus = *folder;

    zqfuzz::writeSeed(corpus / "fuzz_archive/tree.zqar", base::Archive::encode(sampleTree()).value());
    zqfuzz::writeSeed(corpus / "fuzz_archive/string.zqar", base::Archive::encode(base::Value(std::string("zequa"))).value());
    zqfuzz::writeSeed(corpus / "fuzz_archive/list.zqar",
              base::Archive::encode(base::Value(base::Array::create({base::Value(1.25), base::Value(true)}))).value());

    // The header must come first, with the records appended behind it in order. "theme" appears
    // twice, the second time with an empty value, so a reader also meets a later record for a key
    // it already holds.
    auto journal = base::UserDefaultsJournal::header();
    for (const auto& [key, value] : {std::pair{"theme", base::Value(std::string("night"))},
                                     std::pair{"font_size", base::Value(int64_t{17})}, std::pair{"theme", base::Value()},
                                     std::pair{"last_forum", sampleTree()}}) {
        const auto record = base::UserDefaultsJournal::record(key, value).value();
        journal.insert(journal.end(), record.begin(), record.end());
    }
    zqfuzz::writeSeed(corpus / "fuzz_journal/journal", journal);
    // Dropping the last three bytes leaves the final record, "last_forum", incomplete while the
    // records before it stay whole.
    zqfuzz::writeSeed(corpus / "fuzz_journal/torn", base::Data(journal.begin(), journal.end() - 3));
    zqfuzz::writeSeed(corpus / "fuzz_journal/empty", base::UserDefaultsJournal::header());
    // Written whole, then cut below the size its header gives.
    const auto whole = base::UserDefaultsJournal::whole(base::Data(journal.begin() + 8, journal.end()));
    zqfuzz::writeSeed(corpus / "fuzz_journal/cut",
                      base::Data(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));

    const auto bitmap = gradient(12, 9);
    zqfuzz::writeSeed(corpus / "fuzz_image/gradient.jpg", ui::ImageEncoder::jpeg(bitmap, 0.5).value());
    uint8_t* webp = nullptr;
    // The stride is in bytes, four to a pixel: 48 for the 12 pixel rows. The library allocates the
    // output, so it is copied into a seed first and then released with WebPFree.
    const size_t webpSize = WebPEncodeLosslessBGRA(bitmap.data(), bitmap.width(), bitmap.height(), bitmap.width() * 4, &webp);
    zqfuzz::writeSeed(corpus / "fuzz_image/gradient.webp", base::Data(webp, webp + webpSize));
    WebPFree(webp);
    return 0;
}
