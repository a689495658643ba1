#include "peer/BubbleCommands.h"

#include "peer/ForumApi.h"
#include "peer/PictureHost.h"
#include "peer/SampleMedia.h"
#include "peer/Server.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/Value.h"

#include <algorithm>

namespace peer {

namespace {

using base::Dictionary;

std::string bubbleThumbName(const std::string& code) {
    return "bubble/thumb_" + code + ".png";
}

std::string bubbleBackgroundName(const std::string& code) {
    return "bubble/bg_" + code + ".png";
}

std::optional<std::string> bubbleFormValue(const Request& request, const char* name) {
    return request.formValue(name);
}

} // namespace

std::string BubbleCommands::backgroundPng(uint32_t rim) {
    constexpr int kWidth = 306;
    constexpr int kHeight = 200;
    constexpr int kRadius = 24;
    constexpr int kRim = 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int dx = std::max({kRadius - x, x - (kWidth - 1 - kRadius), 0});
            const int dy = std::max({kRadius - y, y - (kHeight - 1 - kRadius), 0});
            const int distance = dx * dx + dy * dy;
            if (distance > kRadius * kRadius)
                continue;
            const bool edge = x < kRim || y < kRim || x >= kWidth - kRim || y >= kHeight - kRim ||
                              distance > (kRadius - kRim) * (kRadius - kRim);
            const uint32_t colour = edge ? rim : 0xfdeef2;
            auto* at = &pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
            at[0] = static_cast<uint8_t>(colour >> 16);
            at[1] = static_cast<uint8_t>(colour >> 8);
            at[2] = static_cast<uint8_t>(colour);
            at[3] = 0xff;
        }
    }
    return SampleMedia::encodePng(pixels, kWidth, kHeight, true);
}

std::vector<BubbleCommands::Bubble> BubbleCommands::sampleBubbles() {
    return {
        {"101", "樱花粉", true, false, 0, ""},          {"102", "夏日柠檬", false, true, 259200, ""},
        {"103", "星空紫", false, false, 0, "超级会员"}, {"104", "海风蓝", true, false, 0, ""},
        {"105", "薄荷绿", true, false, 0, ""},          {"106", "暖阳橙", true, false, 0, ""},
    };
}

std::shared_ptr<BubbleCommands> BubbleCommands::install(Server& server, std::string signSuffix, PictureHost& pictures,
                                                        std::vector<Bubble> offered) {
    auto commands = std::make_shared<BubbleCommands>();
    commands->offered_ = std::move(offered);
    const uint32_t rims[] = {0xe8789a, 0x3c8ce7, 0xf6c623, 0x9b59b6, 0x2bb673, 0xff7f3e};
    uint32_t seed = 0;
    for (const auto& bubble : commands->offered_) {
        pictures.add(bubbleThumbName(bubble.code),
                     PictureHost::Picture(SampleMedia::labelledPng(288, 172, 40 + seed, bubble.name), "image/png"));
        pictures.add(bubbleBackgroundName(bubble.code),
                     PictureHost::Picture(backgroundPng(rims[seed % std::size(rims)]), "image/png"));
        ++seed;
    }
    std::weak_ptr<BubbleCommands> weak = commands;
    const Server* host = &server;
    server.route(kListPath, ForumApi::requireSign(signSuffix, [weak, host](const Request& request) {
                     auto self = weak.lock();
                     const auto ticket = bubbleFormValue(request, "NXUSS");
                     if (!self || !ticket || ticket->empty())
                         return ForumApi::errorReply("1", "用户未登录或登录失败");
                     const int64_t page =
                         std::max<int64_t>(1, base::integerValue(bubbleFormValue(request, "pn").value_or("1")));
                     const int64_t size =
                         std::max<int64_t>(1, base::integerValue(bubbleFormValue(request, "rn").value_or("50")));
                     const std::string current = self->currentOf(*ticket);
                     auto list = base::Array::create();
                     std::lock_guard lock(self->mutex_);
                     const auto& trials = self->trials_[*ticket];
                     for (size_t i = static_cast<size_t>((page - 1) * size);
                          i < self->offered_.size() && i < static_cast<size_t>(page * size); ++i) {
                         const auto& bubble = self->offered_[i];
                         const bool granted = bubble.usable || trials.count(bubble.code) > 0;
                         list->add(base::Value(Dictionary::create({
                             {"bcode", bubble.code},
                             {"bname", bubble.name},
                             {"b_url", PictureHost::urlOf(*host, bubbleThumbName(bubble.code))},
                             {"icon_url", ""},
                             {"can_use", granted ? 1 : 0},
                             {"is_free", bubble.trial && !granted ? 1 : 0},
                             {"is_def", bubble.code == current ? 1 : 0},
                             {"level_name", bubble.levelName},
                             {"time_interval", bubble.trialSeconds},
                         })));
                     }
                     return Response::jsonValue(base::Value(
                         Dictionary::create({{"error_code", "0"}, {"error_msg", ""}, {"b_info", base::Value(list)}})));
                 }));
    server.route(kSetPath, ForumApi::requireSign(signSuffix, [weak, host](const Request& request) {
                     auto self = weak.lock();
                     const auto ticket = bubbleFormValue(request, "NXUSS");
                     if (!self || !ticket || ticket->empty())
                         return ForumApi::errorReply("1", "用户未登录或登录失败");
                     const auto code = bubbleFormValue(request, "bcode").value_or("");
                     std::lock_guard lock(self->mutex_);
                     self->choices_.push_back(code);
                     auto info = Dictionary::create({{"is_cancel", 0}, {"t_msg", ""}});
                     if (code == "0") {
                         self->current_[*ticket] = "0";
                         info->set("b_url", "");
                         info->set("ios_bimg_format", "");
                         info->set("can_use", 1);
                         info->set("is_free", 0);
                     } else {
                         const auto found = std::find_if(self->offered_.begin(), self->offered_.end(),
                                                         [&](const Bubble& bubble) { return bubble.code == code; });
                         if (found == self->offered_.end())
                             return ForumApi::errorReply("110001", "参数错误");
                         auto& trials = self->trials_[*ticket];
                         const bool grant = found->usable || found->trial;
                         const bool startsTrial = found->trial && trials.count(code) == 0;
                         if (found->trial)
                             trials.insert(code);
                         if (grant)
                             self->current_[*ticket] = code;
                         info->set("b_url", grant ? PictureHost::urlOf(*host, bubbleBackgroundName(code)) : "");
                         info->set("ios_bimg_format", grant ? kFormat : "");
                         info->set("can_use", grant ? 1 : 0);
                         info->set("is_free", startsTrial ? 1 : 0);
                     }
                     return Response::jsonValue(base::Value(
                         Dictionary::create({{"error_code", "0"}, {"error_msg", ""}, {"b_info", base::Value(info)}})));
                 }));
    return commands;
}

std::string BubbleCommands::currentOf(const std::string& ticket) const {
    std::lock_guard lock(mutex_);
    const auto found = current_.find(ticket);
    return found == current_.end() ? "0" : found->second;
}

std::vector<std::string> BubbleCommands::choices() const {
    std::lock_guard lock(mutex_);
    return choices_;
}

} // namespace peer
