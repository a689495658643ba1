// Requests as the peer reads them: the first line is the target, header
// lines follow up to a blank line, and the rest is the body (form values or
// multipart parts, chosen by the Content-Type header as sent). A command call
// is also read as the service reads its protobuf request, and a thread or
// floor page call answered from the sample forum.
#include "peer/ProtobufCommands.h"
#include "peer/RequestParsing.h"
#include "peer/SampleForum.h"
#include "peer/SampleForumRecords.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto line = [&text]() {
        const auto end = text.find('\n');
        const auto taken = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        return taken;
    };
    const std::string target(line());
    peer::Headers headers;
    while (!text.empty()) {
        const auto field = line();
        if (field.empty())
            break;
        const auto colon = field.find(':');
        if (colon == std::string_view::npos)
            continue;
        headers.add(std::string(field.substr(0, colon)), std::string(field.substr(colon + 1)));
    }
    const auto request = peer::makeRequest(1, "POST", target, headers, std::string(text));
    for (const auto& part : request.parts) {
        if (part.bytes.size() > request.body.size())
            std::abort();
    }
    (void)request.cmd();
    if (auto decoded = peer::ProtobufCommands::decode(request)) {
        if (decoded->json.empty() || decoded->cmd != request.cmd())
            std::abort();
        static const peer::SampleForum forum;
        std::string answer;
        if (decoded->cmd == peer::SampleForum::kThreadPageCommand)
            answer = peer::threadPageAnswer(forum, *decoded, "http://127.0.0.1/pic/");
        else if (decoded->cmd == peer::SampleForum::kFloorPageCommand)
            answer = peer::floorPageAnswer(forum, *decoded, "http://127.0.0.1/pic/");
        // Every answer is the command's reply message.
        if (!answer.empty() && !peer::ProtobufCommands::replyBytes(decoded->cmd, answer))
            std::abort();
    }
    return 0;
}
