#pragma once

#include <memory>
#include <string>

namespace peer {

class ImService;
class Server;

// "/c/p/groupShareImg": the card picture the service draws for a group
// ("group_id"), a PNG of 600 x 800; "sfc" names where it is shared and
// tints the picture. A group that does not exist answers an error in JSON.
namespace ImGroupCard {
constexpr const char* kPath = "/c/p/groupShareImg";
constexpr int kWidth = 600;
constexpr int kHeight = 800;

void install(Server& server, const std::weak_ptr<ImService>& service, const std::string& signSuffix);
} // namespace ImGroupCard

} // namespace peer
