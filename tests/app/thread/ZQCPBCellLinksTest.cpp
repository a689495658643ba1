/*
 * Checks the helpers that decide what a tapped link, place, picture or emoticon in a floor leads
 * to. They are static functions over strings and dictionaries, so the tests call them directly
 * with no cell or screen. Map address and picture ownership depend on the current server
 * configuration, which the fixture fills before each test and empties afterwards. A helper that
 * finds its input unusable returns an empty optional or false, and the tests check that as closely
 * as the good results.
 */
#include "app/thread/ZQCPBCellLinks.h"

#include "app/settings/ZQCServerConfig.h"

#include <gtest/gtest.h>

namespace {

class PBCellLinksTest : public ::testing::Test {
protected:
    PBCellLinksTest() { setSettings(); }
    // The configuration is shared by the whole process, so it is emptied again rather than left
    // for the next test.
    ~PBCellLinksTest() override { ZQCServerConfig::setCurrent(base::Value()); }

    static void setSettings() {
        auto settings = base::Dictionary::create();
        settings->set(ZQCServerConfig::kCookieDomainKey, ".zequa.example.com");
        // Ends in a slash on purpose: the address expected below has a single slash before
        // "marker", so the helper must not add a second one.
        settings->set(ZQCPBCellLinks::kMapMarkerHostKey, "https://map.example.com/");
        ZQCServerConfig::setCurrent(base::Value(settings));
    }
    static std::shared_ptr<base::Array> bigPictures(std::initializer_list<std::pair<const char*, const char*>> list) {
        auto array = base::Array::create();
        for (const auto& [url, cdn] : list) {
            auto record = base::Dictionary::create();
            record->set("url", url);
            // A null cdn leaves the key out altogether, which is the case where the plain url is
            // used for comparison.
            if (cdn)
                record->set("cdn_url", cdn);
            array->add(record);
        }
        return array;
    }
};

TEST_F(PBCellLinksTest, MapMarkerPageEscapesThePlaceAndChecksCoordinates) {
    // The place name goes into the query twice, so its own &, # and = have to become %26, %23 and
    // %3D; unescaped, they would end the value or start a new parameter. The coordinates are
    // passed on as text: -116.40 keeps its sign and its last zero.
    EXPECT_EQ(ZQCPBCellLinks::mapMarkerURL("39.9", "-116.40", "咖啡&馆#1=x"),
              "https://map.example.com/marker?location=39.9,-116.40&title=%E5%92%96%E5%95%A1%26%E9%A6%86%231%3Dx"
              "&content=%E5%92%96%E5%95%A1%26%E9%A6%86%231%3Dx&output=html&src=Nuvex%7CNuvexZequa");
    struct Case {
        const char* lat;
        const char* lng;
    };
    // Coordinates are not escaped but checked, and a bad one gives no address at all: an added
    // parameter, an empty value, a second decimal point, or letters.
    for (const auto& c : {Case{"39.9&x=1", "116"}, Case{"", "116"}, Case{"39", "1.1.1"}, Case{"abc", "1"}}) {
        SCOPED_TRACE(std::string(c.lat) + " " + c.lng);
        EXPECT_FALSE(ZQCPBCellLinks::mapMarkerURL(c.lat, c.lng, "x"));
    }
}

TEST_F(PBCellLinksTest, SiblingAppOfferNeedsAllThreeValues) {
    struct Case {
        const char* name;
        const char* jump;
        const char* native;
        const char* download;
        bool applies;
    };
    // The last three rows each spoil one value of the complete record, so a failure points to the
    // condition that was dropped.
    const Case kCases[] = {
        {"complete", "vidora://play?id=1", "1", "https://dl.example.com/v.apk", true},
        {"not native", "vidora://play?id=1", "0", "https://dl.example.com/v.apk", false},
        {"no jump", "", "1", "https://dl.example.com/v.apk", false},
        {"no download", "vidora://play?id=1", "1", "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto element = base::Dictionary::create();
        element->set("native_app_jump", c.jump);
        element->set("is_native_app", c.native);
        element->set("native_app_download", c.download);
        EXPECT_EQ(ZQCPBCellLinks::nativeAppOffer(element).has_value(), c.applies);
    }
    // A link without a record is an ordinary case for the caller and gives no offer.
    EXPECT_FALSE(ZQCPBCellLinks::nativeAppOffer(nullptr));
}

TEST_F(PBCellLinksTest, OnlyTheSiblingSchemeJumpsAndOnlyWebAddressesDownload) {
    EXPECT_TRUE(ZQCPBCellLinks::isAllowedJumpURL("vidora://play?id=1"));
    // Schemes compare without regard to case, as usual for URLs.
    EXPECT_TRUE(ZQCPBCellLinks::isAllowedJumpURL("VIDORA://play"));
    EXPECT_FALSE(ZQCPBCellLinks::isAllowedJumpURL("file:///etc/passwd"));
    // The name counts as a scheme only; in the host of a web address it does not allow a jump.
    EXPECT_FALSE(ZQCPBCellLinks::isAllowedJumpURL("https://vidora.example.com"));
    EXPECT_FALSE(ZQCPBCellLinks::isAllowedJumpURL("x; rm -rf ~"));
    EXPECT_TRUE(ZQCPBCellLinks::isAllowedDownloadURL("https://dl.example.com/v.apk"));
    EXPECT_TRUE(ZQCPBCellLinks::isAllowedDownloadURL("http://dl.example.com/v.apk"));
    EXPECT_FALSE(ZQCPBCellLinks::isAllowedDownloadURL("vidora://install"));
    EXPECT_FALSE(ZQCPBCellLinks::isAllowedDownloadURL("javascript:alert(1)"));
}

TEST_F(PBCellLinksTest, InteriorPicturesAreDecidedByParsedHost) {
    // The configured domain starts with a dot, yet it covers the bare host of the second picture
    // as well as the img host below it.
    auto own =
        bigPictures({{"http://img.zequa.example.com/a/1.jpg", nullptr}, {"http://zequa.example.com/2.jpg", nullptr}});
    EXPECT_TRUE(ZQCPBCellLinks::isInteriorPicture("http://img.zequa.example.com/a/1.jpg", own));
    // The domain in a query or as a prefix of another host does not count.
    EXPECT_FALSE(ZQCPBCellLinks::isInteriorPicture("http://evil.example/?x=zequa.example.com", own));
    EXPECT_FALSE(ZQCPBCellLinks::isInteriorPicture("http://zequa.example.com.evil.example/1.jpg", own));
    auto mixed =
        bigPictures({{"http://img.zequa.example.com/1.jpg", nullptr}, {"http://other.example/2.jpg", nullptr}});
    // The tapped picture is on the own domain, but one outside picture in the list is enough for a
    // no, since the whole list is judged.
    EXPECT_FALSE(ZQCPBCellLinks::isInteriorPicture("http://img.zequa.example.com/1.jpg", mixed));
}

TEST_F(PBCellLinksTest, PictureIdAndItsPlaceInTheBigPictureList) {
    // The id is the last path component without its extension.
    EXPECT_EQ(ZQCPBCellLinks::pictureIdFromUrl("http://img.example.com/forum/abc123.jpg"), "abc123");
    EXPECT_FALSE(ZQCPBCellLinks::pictureIdFromUrl("http://localhost/abc"));
    // Record 0 has both addresses and record 1 only the plain one, so the lookups below show which
    // address is used: zz9 is found through the cdn address, abc123 through the url.
    auto list = bigPictures({{"http://a.example.com/x1.jpg", "http://cdn.example.com/zz9.jpg"},
                             {"http://a.example.com/abc123.jpg", nullptr}});
    EXPECT_EQ(ZQCPBCellLinks::bigPictureIndex(list, "abc123"), 1u);
    EXPECT_EQ(ZQCPBCellLinks::bigPictureIndex(list, "zz9"), 0u);
    EXPECT_FALSE(ZQCPBCellLinks::bigPictureIndex(list, "x1")); // its cdn address is the one compared
    EXPECT_FALSE(ZQCPBCellLinks::bigPictureIndex(list, "nothere"));
}

TEST_F(PBCellLinksTest, BigEmoticonPackId) {
    // The pack id is the number between "big_" and the next underscore; the 3 after it is not part
    // of the result.
    EXPECT_EQ(ZQCPBCellLinks::bigEmojiPackId("http://e.example.com/pack/big_8812_3.gif"), "8812");
    EXPECT_FALSE(ZQCPBCellLinks::bigEmojiPackId("http://e.example.com/pack/plain.gif"));
}

} // namespace
