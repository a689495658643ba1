#pragma once

#include "platform/base/Value.h"

#include <string>
#include <string_view>

namespace peer {

class PictureHost;
class Server;

// The interest tags the new-user guide offers ("/c/s/gettaglist", a signed
// form post answered with JSON): nine tags of sample forums, each with its
// tile picture and its forums, shown as a ranking list ("btype" 1), a forum
// list (2 or 4) or a picture grid (3). The pictures are served by the
// picture host under kPictureFolder. Every forum name opens the sample
// forum, and its likes go to the forum like ("/c/c/forum/like").
class SampleInterestTags {
public:
    static constexpr const char* kPath = "/c/s/gettaglist";
    static constexpr const char* kPictureFolder = "interest/";
    static constexpr const char* kMissingParamCode = "110001";
    static constexpr int kTagCount = 9;

    static void install(Server& server, std::string signSuffix, PictureHost& pictures);

    // The answer's "tag_list" from `offset`, at most `limit` tags, with
    // picture addresses under `pictureBase` ("http://127.0.0.1:PORT/pic/").
    // A returning user ("user_type" 2) is shown as liking the sample forum.
    static base::Value tagData(int offset, int limit, bool newUser, std::string_view pictureBase);
};

} // namespace peer
