// The IM group answers the member and group screens wait for, from bytes to
// result items beside the raw protobuf parse of the same bytes: a member page
// of 100 (each member with its role and show icons) and a forum's first page
// of 50 groups with every field of the group record.
#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCWireSchema.h"

#include <benchmark/benchmark.h>

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <cstdlib>
#include <string>

namespace {

// The page benchmarks compare the decoded item count with this constant and with kGroups, so the
// text builders and the checks stay in step when either number changes.
constexpr int kMembers = 100;
constexpr int kGroups = 50;

// Builds one protobuf text-format entry whose values follow from the index. Index 2 gives userId
// 9000000002, sex 1, inTime 1418007200 and loginTime 1418999880, with isGroupOwner 0 and
// isGroupManager 1; only index 0 is an owner, and indexes 0 to 2 are managers. The LL suffix
// matters, since the ids do not fit in 32 bits.
std::string member(int index) {
    const std::string n = std::to_string(index);
    return "userList { userId: " + std::to_string(9000000000LL + index) + " userName: \"photo_" + n +
           "\" nickName: \"拍风景的" + n + "\" portrait: \"p" + n + "\" sex: " + std::to_string(index % 2 + 1) +
           " position: \"北京市朝阳区\" lng: 116.47 lat: 39.99 inTime: " + std::to_string(1418000000 + index * 3600) +
           " loginTime: " + std::to_string(1419000000 - index * 60) +
           " lastReplyTime: " + std::to_string(1419000000 - index * 120) + " sysGroupId: 9" +
           " permission { isGroupOwner: " + (index == 0 ? "1" : "0") + " isGroupManager: " + (index < 3 ? "1" : "0") +
           " } zshowIcon { icon: \"https://img.example.com/show/vip.png\" name: \"会员\" url: "
           "\"https://www.example.com/vip\" } zshowIcon { icon: \"https://img.example.com/show/star.png\" name: "
           "\"达人\" url: \"https://www.example.com/star\" } userType: 1 }";
}

// Index 3 gives groupId 810003, memberNum 103, album "a3,b3" and lastMsgId 5000000003. With 50
// groups memberNum ends at 149, below the maxMemberNum of 200.
std::string group(int index) {
    const std::string n = std::to_string(index);
    return "groups { groupId: " + std::to_string(810000 + index) + " forumId: 2000000017 name: \"风光交流群" + n +
           "\" intro: \"一起拍照，一起出游，分享每一张好片\" portrait: \"https://img.example.com/group/" + n +
           ".jpg\" position: \"北京市朝阳区望京\" business: \"望京\" lng: 116.47 lat: 39.99 notice: "
           "\"周六早上七点集合\" album: \"a" +
           n + ",b" + n + "\" status: 1 flag: 0 authorId: " + std::to_string(9000000000LL + index) +
           " authorName: \"owner_" + n + "\" authorPortrait: \"p" + n + "\" createTime: 1417000000 maxMemberNum: 200 " +
           "memberNum: " + std::to_string(100 + index) +
           " groupType: 3 lastMsgId: " + std::to_string(5000000000LL + index) +
           " grade: 2 distance: 120 isHidePosition: 0 forumName: \"摄影\" " +
           "nickName: \"me\" activeDay: 30 isGroupManager: 0 authorIsMeizhi: 0 lastMsgTime: 1419000000 " +
           "forumShowName: \"摄影吧\" isNewlyCreate: 0 isRecentlyReply: 1 isMemberGroup: 1 }";
}

// Holds what both sides of a comparison share: the command's row, which names the reply type, and
// one serialized reply. Building it here keeps text parsing and serialization out of the timed
// loops.
struct Fixture {
    ZQCIDLBaseTransform::Row row;
    std::string bytes;

    Fixture(int32_t cmd, const std::string& text) {
        // Registration comes before the lookup, because the transform for cmd is asked from the
        // factory right after.
        registerItemClasses();
        ZQCIDLTransformFactory::registerCommandTransforms();
        auto transform =
            std::dynamic_pointer_cast<ZQCIDLBaseTransform>(ZQCIDLTransformFactory::createIDLTransFormWith(cmd));
        // A command without a ZQCIDLBaseTransform ends the process here, before row is read
        // through a null pointer.
        if (!transform)
            std::abort();
        row = transform->row();
        auto message = ZQCWireSchema::shared().newMessage(*row.reply);
        // Field names in the text must match the reply type: text format rejects an unknown name,
        // and the process stops instead of measuring a partial message.
        if (!google::protobuf::TextFormat::ParseFromString(text, message.get()))
            std::abort();
        message->SerializeToString(&bytes);
    }

    // A view into bytes, not a copy, so it holds only while the fixture lives and bytes stays
    // unchanged.
    std::span<const uint8_t> span() const { return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}; }
};

// The local static builds the page on the first call, which the benchmarks make before their loops
// start. The fixture is not deleted, so the reference stays good until the process ends.
const Fixture& memberPage() {
    static const auto* shared = [] {
        std::string text = "error { errorno: 0 } data { memberNum: 160 ";
        for (int i = 0; i < kMembers; ++i)
            text += member(i) + " ";
        // This closes the data block opened in the first string, so the permission here belongs to
        // the page, beside the userList entries and not inside one.
        return new Fixture(103005, text + "permission { isGroupOwner: 1 } }");
    }();
    return *shared;
}

const Fixture& groupPage() {
    static const auto* shared = [] {
        std::string text = "error { errorno: 0 } data { ";
        for (int i = 0; i < kGroups; ++i)
            text += group(i) + " ";
        // As in memberPage, the last piece adds the page's own groupPerm and closes data.
        return new Fixture(103002, text + "groupPerm { isForumManager: 1 canCreateNormal: 1 } }");
    }();
    return *shared;
}

// The baseline: a new message of the row's reply type is made in each iteration, so its allocation
// and release are timed along with the parse.
void rawParse(benchmark::State& state, const Fixture& f) {
    for (auto _ : state) {
        auto message = ZQCWireSchema::shared().newMessage(*f.row.reply);
        benchmark::DoNotOptimize(message->ParseFromString(f.bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
    // A plain counter, so it shows the size of one reply and is not divided by time or iterations.
    state.counters["reply_bytes"] = static_cast<double>(f.bytes.size());
}

void BM_MemberPageRawProtobufParse(benchmark::State& state) {
    rawParse(state, memberPage());
}
BENCHMARK(BM_MemberPageRawProtobufParse);

void BM_MemberPageToItems(benchmark::State& state) {
    const auto& f = memberPage();
    for (auto _ : state) {
        // The transform is built inside the loop, so its construction counts as part of turning
        // one reply into items.
        ZQCIDLBaseTransform transform(ZQCWireSchema::shared(), f.row);
        auto result = transform.getMessageWithData(f.span());
        // A null result is turned into a null item, so the check below covers both a failed decode
        // and a missing data object.
        auto item = result ? result->lookup("data").objectAs<ZQCIMGroupUserListIDL>() : nullptr;
        // Comparing the count keeps a short decode from passing as a fast one: 99 members instead
        // of 100 reports an error.
        if (!item || !item->userList || item->userList->count() != kMembers)
            state.SkipWithError("the page did not decode");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_MemberPageToItems);

void BM_ForumGroupPageRawProtobufParse(benchmark::State& state) {
    rawParse(state, groupPage());
}
BENCHMARK(BM_ForumGroupPageRawProtobufParse);

void BM_ForumGroupPageToItems(benchmark::State& state) {
    const auto& f = groupPage();
    for (auto _ : state) {
        ZQCIDLBaseTransform transform(ZQCWireSchema::shared(), f.row);
        auto result = transform.getMessageWithData(f.span());
        auto item = result ? result->lookup("data").objectAs<ZQCGroupListIDL>() : nullptr;
        // The same guard as for members, here against the 50 groups written by groupPage.
        if (!item || !item->groupList || item->groupList->count() != kGroups)
            state.SkipWithError("the page did not decode");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ForumGroupPageToItems);

} // namespace
