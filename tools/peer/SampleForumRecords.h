#pragma once

#include "peer/ProtobufCommands.h"
#include "peer/SampleForumContent.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace peer {

class SampleForum;
class Server;

// The sample forum's records in the JSON form of the service's replies,
// and the reading of its calls, shared by the forum page's and the thread
// page's answers.
std::shared_ptr<base::Dictionary> userRecord(const SampleForumContent::User& user, const SampleForumContent& content,
                                             std::string_view pictureBase);
std::shared_ptr<base::Dictionary> threadRecord(const SampleForumContent::Thread& thread,
                                               const SampleForumContent& content, std::string_view pictureBase);
// The scalar fields of a protobuf command's "data", by name, as text.
NameValueList commandParams(const ProtobufCommands::Decoded& decoded);
// The last value of `name` among `params`.
std::optional<std::string> sampleParam(const NameValueList& params, std::string_view name);
// That value as a whole decimal number, else `fallback`.
int sampleNumber(const NameValueList& params, std::string_view name, int fallback);

// The JSON form of the answer to a thread page call (302001) and a floor
// page call (302002): the data asked for, or the service's error for a
// thread or floor that is not there.
std::string threadPageAnswer(const SampleForum& forum, const ProtobufCommands::Decoded& decoded,
                             std::string_view pictureBase);
std::string floorPageAnswer(const SampleForum& forum, const ProtobufCommands::Decoded& decoded,
                            std::string_view pictureBase);
// Routes the thread page and the floor page of `forum` on `server`.
void installThreadPages(Server& server, const std::string& signSuffix, std::shared_ptr<const SampleForum> forum);

// The paging block: page `current` of `total`, `size` a page.
std::shared_ptr<base::Dictionary> pageRecord(int current, int total, int size);

} // namespace peer
