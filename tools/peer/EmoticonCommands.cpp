#include "peer/EmoticonCommands.h"

#include "peer/ForumApi.h"
#include "peer/SampleGif.h"
#include "peer/SampleMedia.h"
#include "peer/Server.h"

#include "platform/base/Value.h"
#include "platform/base/ZipArchive.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace peer {

namespace {

constexpr int kEmoticonFaceSide = 120;
constexpr int kEmoticonCoverSide = 150;

std::vector<std::pair<std::string, std::string>> rabbitEmoticonFaces() {
    return {{"#(兔_跳)", "hop"}, {"#(兔_睡)", "nap"}, {"#(兔_哭)", "cry"}, {"#(兔_笑)", "grin"}, {"#(兔_抱)", "hug"},
            {"#(兔_飞)", "fly"}, {"#(兔_吃)", "eat"}, {"#(兔_跑)", "run"}, {"#(兔_坐)", "sit"}};
}

const EmoticonCommands::Pack* emoticonPackOf(const std::string& pid) {
    for (const auto& pack : EmoticonCommands::packs())
        if (pack.pid == pid)
            return &pack;
    return nullptr;
}

uint32_t emoticonSeedOf(const std::string& pid, size_t index) {
    return static_cast<uint32_t>(std::stoul(pid) * 31 + index);
}

std::string emoticonFileUrl(const Server& server, const std::string& pid, const std::string& file) {
    return server.baseUrl() + EmoticonCommands::kFilesPrefix + pid + "/" + file;
}

Response emoticonDetailReply(const Server& server, const EmoticonCommands::Pack& pack) {
    auto statics = base::Array::create();
    auto animated = base::Array::create();
    auto names = base::Array::create();
    for (const auto& [title, name] : pack.faces) {
        statics->add(base::Value(emoticonFileUrl(server, pack.pid, "s_" + name + ".png")));
        animated->add(base::Value(emoticonFileUrl(server, pack.pid, "d_" + name + ".gif")));
        names->add(base::Value(title));
    }
    auto list = base::Dictionary::create(
        {{"pid", pack.pid},
         {"pname", pack.name},
         {"pdesc", pack.description},
         {"price", pack.price},
         {"can_download", pack.canDownload ? "1" : "0"},
         {"buy_status", pack.buyStatus},
         {"size_width", std::to_string(kEmoticonFaceSide)},
         {"size_height", std::to_string(kEmoticonFaceSide)},
         {"cover_url", emoticonFileUrl(server, pack.pid, "cover.png")},
         {"icon_url", emoticonFileUrl(server, pack.pid, "cover.png")},
         {"tag_url",
          pack.pid == EmoticonCommands::kRabbitPack ? emoticonFileUrl(server, pack.pid, "tag.png") : std::string(" ")},
         {"pack_url", emoticonFileUrl(server, pack.pid, "pack.zip")}});
    list->set("face_list", base::Value(statics));
    if (pack.pid != EmoticonCommands::kStillPack)
        list->set("face_dynamic_list", base::Value(animated));
    return Response::jsonValue(base::Value(base::Dictionary::create(
        {{"error_code", "0"}, {"faces_list", base::Value(list)}, {"face_name_list", base::Value(names)}})));
}

std::string readEmoticonArchive(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A zip of `files` (entry name, bytes), made in a scratch folder of its own.
std::string emoticonZipOf(const std::vector<std::pair<std::string, std::string>>& files) {
    static std::atomic<int> made{0};
    const auto folder = std::filesystem::temp_directory_path() /
                        ("zequa-peer-faces-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::vector<base::ZipArchive::Source> sources;
    for (size_t index = 0; index < files.size(); ++index) {
        const auto file = folder / ("entry" + std::to_string(index));
        std::ofstream(file, std::ios::binary) << files[index].second;
        sources.push_back({file, files[index].first});
    }
    const auto archive = folder / "pack.zip";
    std::string bytes;
    if (base::ZipArchive::zipFiles(sources, archive).ok())
        bytes = readEmoticonArchive(archive);
    std::filesystem::remove_all(folder, ignored);
    return bytes;
}

// A zip whose one entry is named "../<name>": a plain archive with the
// entry's name changed in both of its headers (names are not checksummed),
// as a hostile server would send it.
std::string climbingEmoticonZip(const std::string& name, const std::string& bytes) {
    const std::string plain = "zz/" + name;
    const std::string climbing = "../" + name;
    std::string archive = emoticonZipOf({{plain, bytes}});
    for (size_t at = archive.find(plain); at != std::string::npos; at = archive.find(plain, at + 1))
        archive.replace(at, plain.size(), climbing);
    return archive;
}

} // namespace

const std::vector<EmoticonCommands::Pack>& EmoticonCommands::packs() {
    static const std::vector<Pack> kPacks = {
        {kRabbitPack, "跳跳兔", "一只爱跳的小兔子，陪你聊天卖萌。九个动态表情，发到群里就会动起来。", "免费", true, "1",
         rabbitEmoticonFaces()},
        {kHostilePack, "越界包", "包里有一个想跳出自己文件夹的文件。", "免费", true, "1", {{"#(坏_一)", "bad"}}},
        {kDamagedPack, "破损包", "下载下来的不是压缩包。", "免费", true, "1", {{"#(破_一)", "broken"}}},
        {kWithdrawnPack, "旧表情", "已经下架的表情包。", "2元", false, "2", {{"#(旧_一)", "old"}}},
        {kComingPack, "新表情", "马上就来。", "3元", false, "0", {{"#(新_一)", "soon"}}},
        {kStillPack, "静态兔", "不会动的兔子。", "免费", true, "1", {{"#(静_坐)", "still"}, {"#(静_躺)", "lie"}}},
    };
    return kPacks;
}

std::string EmoticonCommands::archiveOf(const Pack& pack) {
    if (pack.pid == kDamagedPack)
        return "PK\x03\x04 this is not an archive";
    std::string map;
    for (const auto& [title, name] : pack.faces)
        map += title + "=" + name + "\n";
    if (pack.pid == kHostilePack)
        return climbingEmoticonZip("escape.txt", map);
    std::vector<std::pair<std::string, std::string>> files{{"map.txt", map}};
    for (size_t index = 0; index < pack.faces.size(); ++index) {
        const auto& name = pack.faces[index].second;
        files.emplace_back("s_" + name + ".png", SampleMedia::labelledPng(kEmoticonFaceSide, kEmoticonFaceSide,
                                                                          emoticonSeedOf(pack.pid, index), name));
        files.emplace_back("d_" + name + ".gif",
                           SampleGif::bouncingDisc(kEmoticonFaceSide, emoticonSeedOf(pack.pid, index)));
    }
    return emoticonZipOf(files);
}

void EmoticonCommands::install(Server& server, std::string signSuffix) {
    Server* host = &server;
    server.route(kFaceListPath, ForumApi::requireSign(signSuffix, [host](const Request& request) {
                     const auto* pack = emoticonPackOf(request.formValue("pid").value_or(""));
                     if (!pack)
                         return ForumApi::errorReply(kNoPackCode, "表情包不存在");
                     return emoticonDetailReply(*host, *pack);
                 }));
    server.route(kPackUrlPath, ForumApi::requireSign(signSuffix, [host](const Request& request) {
                     const auto* pack = emoticonPackOf(request.formValue("pid").value_or(""));
                     if (!pack || !request.formValue("scr_w") || !request.formValue("scr_h"))
                         return ForumApi::errorReply(kNoPackCode, "表情包不存在");
                     return Response::jsonValue(base::Value(base::Dictionary::create(
                         {{"error_code", "0"}, {"pack_url", emoticonFileUrl(*host, pack->pid, "pack.zip")}})));
                 }));
    server.routePrefix(kFilesPrefix, [](const Request& request) {
        const std::string rest = request.path.substr(std::string(kFilesPrefix).size());
        const auto slash = rest.find('/');
        const auto* pack = slash == std::string::npos ? nullptr : emoticonPackOf(rest.substr(0, slash));
        if (!pack)
            return Response::notFound();
        const std::string file = rest.substr(slash + 1);
        if (file == "pack.zip")
            return Response::binary(archiveOf(*pack), "application/zip");
        const uint32_t seed = emoticonSeedOf(pack->pid, 0);
        if (file == "cover.png")
            return Response::binary(
                SampleMedia::labelledPng(kEmoticonCoverSide, kEmoticonCoverSide, seed + 97, pack->name), "image/png");
        if (file == "tag.png")
            return Response::binary(SampleMedia::png(29, 16, seed + 13), "image/png");
        for (size_t index = 0; index < pack->faces.size(); ++index) {
            const auto& name = pack->faces[index].second;
            if (file == "s_" + name + ".png")
                return Response::binary(SampleMedia::labelledPng(kEmoticonFaceSide, kEmoticonFaceSide,
                                                                 emoticonSeedOf(pack->pid, index), name),
                                        "image/png");
            if (file == "d_" + name + ".gif")
                return Response::binary(SampleGif::bouncingDisc(kEmoticonFaceSide, emoticonSeedOf(pack->pid, index)),
                                        "image/gif");
        }
        return Response::notFound();
    });
}

} // namespace peer
