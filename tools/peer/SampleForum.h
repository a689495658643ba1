#pragma once

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

class ForumRights;
class MediaUploads;
class PictureHost;
class PostCommands;
class PostedReplies;
class Server;
class ThreadCommands;
struct SampleForumContent;

// A forum of generated sample content for the running client: the forum's
// header (avatar, activity head, banner, badges, tabs), 90 threads in three
// pages of 30 with their authors, abstracts, pictures and voice clips, two
// top threads, the hot threads, the manager team and the member tab. Every
// forum name gets this forum.
//
// The content is drawn once from fixed seeds, so every run serves the same
// forum. Replies are built as the JSON form of the service's reply and
// answered both ways the service speaks: as JSON to a signed form post, and
// as the command's reply message to a protobuf call. Picture addresses name
// the server the forum is installed on.
class SampleForum {
public:
    static constexpr int kThreadCount = 90;
    static constexpr int kPageSize = 30;
    static constexpr int kPageCount = kThreadCount / kPageSize;
    static constexpr int kTopThreadCount = 2;
    static constexpr int kHotThreadCount = 40;
    static constexpr int64_t kForumId = 2000000017;
    static constexpr const char* kForumName = "摄影";
    // Picture names under PictureHost's prefix start with this folder.
    static constexpr const char* kPictureFolder = "sample/";

    static constexpr const char* kPagePath = "/c/f/frs/page";
    static constexpr const char* kThreadListPath = "/c/f/frs/threadlist";
    static constexpr const char* kHotThreadPath = "/c/f/frs/getHotThread";
    static constexpr const char* kManagerPath = "/c/f/forum/getBawuInfo";
    static constexpr const char* kMemberPath = "/c/f/forum/getMemberInfo";
    static constexpr const char* kLevelPath = "/c/f/forum/getLevelInfo";
    // The in-forum post search, a signed form post answered with JSON.
    static constexpr const char* kSearchPath = "/c/s/searchpost";
    static constexpr int kSearchPageSize = 10;
    // The search's answer to a call without a word or a page.
    static constexpr const char* kMissingParamCode = "110001";
    // Good-area classes: 0 every good thread, 1 landscapes, 2 portraits.
    static constexpr int kGoodClassCount = 2;
    // The good classes a manager files a thread under ("cates", without
    // class 0), for the forum's owner only (the one who marks threads good):
    // a signed form post naming the forum ("word"); anyone else gets
    // ManagerCommands::kNoRightCode.
    static constexpr const char* kGoodListPath = "/c/c/bawu/goodlist";
    // The IM service's groups of the forum, command 103002, carried as a
    // multipart form like the forum API's protobuf calls (tests only: the
    // client sends it over the long connection, which it does not have yet).
    static constexpr const char* kGroupsPath = "/im/queryGroupsByFid";
    // The video kit's service for the clips of the forum's threads: the page
    // of a clip ("<prefix>v/<thread id>") answers {"source_url": address} of
    // its video ("<prefix>clip/<thread id>.ogv", an Ogg file made once a
    // process on its first request).
    static constexpr const char* kClipPrefix = "/xiaoying/";
    static constexpr int64_t kGroupsCommand = 103002;
    // Groups of list types 1 (recommended), 2 (hot) and 3 (official).
    static constexpr int kGroupCounts[3] = {8, 75, 3};

    // The thread page (302001) and the floor page (302002), protobuf calls
    // only. A thread has its reply count plus one floors: floor 1 is its
    // opening post (with appended posts on every third thread), the others
    // carry text, emoticons, links, pictures, voice clips and mentions, and a
    // third of them replies inside the floor.
    static constexpr const char* kThreadPagePath = "/c/f/pb/page";
    static constexpr const char* kFloorPagePath = "/c/f/pb/floor";
    static constexpr int64_t kThreadPageCommand = 302001;
    static constexpr int64_t kFloorPageCommand = 302002;
    // Floors a page when the call names no "rn"; at most kMaxFloorsPerPage.
    static constexpr int kFloorsPerPage = 20;
    static constexpr int kMaxFloorsPerPage = 60;
    // Replies shown inside a floor of the thread page, and a floor page's.
    static constexpr int kRepliesInFloor = 10;
    static constexpr int kRepliesPerFloorPage = 10;
    // The answer to a thread or floor that is not there.
    static constexpr int kPostMissingCode = 4;
    static constexpr const char* kPostMissingMessage = "该贴已被删除";

    // What a thread page call asks for, by the request's fields.
    struct ThreadPageAsk {
        int64_t threadId = 0;
        // From 1; 0 when the call names no page.
        int pn = 0;
        int rn = kFloorsPerPage;
        // "r" 1: newest floor first.
        bool reverse = false;
        // "lz" 1: the thread starter's floors only.
        bool starterOnly = false;
        // "pid" with "mark", "offset" or "back" 1 (`openAtAnchor`): the page
        // holding this floor (with "back" 1, the page before). "pid" alone:
        // the floors from it on, or with "r" 1 the floors up to it. Pages
        // count in reading order either way; "r" 1 turns each newest first.
        int64_t anchorPost = 0;
        bool openAtAnchor = false;
        bool back = false;
        // "last" 1: the last page.
        bool last = false;
    };

    // Routes the forum's paths on `server` (signed calls only), adds its
    // pictures to `pictures` and its voice clips to `voices`.
    static std::shared_ptr<SampleForum> install(Server& server, std::string signSuffix, PictureHost& pictures,
                                                MediaUploads& voices);

    // The "data" of each reply, with picture addresses under `pictureBase`
    // ("http://127.0.0.1:PORT/pic/").
    //
    // Page `pn` (1 to 3; below 1 reads as 1): the forum, the first `rnNeed`
    // threads of the page in full (all 30 when 0) and the ids of the others,
    // the authors of the threads given, and the page record.
    base::Value pageData(int pn, int rnNeed, std::string_view pictureBase) const;
    // The threads of the ids, in the order asked, at most 30; ids of no
    // thread here are left out.
    base::Value threadListData(std::string_view threadIds, std::string_view pictureBase) const;
    // The threads with the most replies, `rn` a page (1 to 30).
    base::Value hotThreadData(int pn, int rn, std::string_view pictureBase) const;
    base::Value managerData() const;
    base::Value memberData() const;
    // Every good class with its id and name, class 0 ("全部") first.
    static std::shared_ptr<base::Array> goodClasses();
    // The good area's page `pn` of class `cid` (0 every class): the forum
    // with its head and the good threads in full, 30 a page.
    base::Value goodPageData(int pn, int cid, std::string_view pictureBase) const;
    // The forum's 18 levels with the experience each needs, and the reader's.
    base::Value levelData() const;
    // The posts whose thread title or text holds `word`, page `pn` of
    // kSearchPageSize, newest first or (by relevance) titles first; only
    // threads' first posts with `threadsOnly`. The words found are marked
    // "<em>"…"</em>".
    base::Value searchData(std::string_view word, int pn, bool relevance, bool threadsOnly) const;
    // The groups of list `type` from `offset`, at most `rn` (at most 50),
    // with the reader's rights to create groups; no groups for another type.
    base::Value groupsData(int type, int offset, int rn, std::string_view pictureBase) const;

    // The thread page's "data" for `viewer` (a user id; empty for none), or
    // null for a thread that is not there. Pages count from the order asked:
    // page 1 of a reversed thread holds its newest floors.
    base::Value threadPageData(const ThreadPageAsk& ask, const std::string& viewer, std::string_view pictureBase) const;
    // The floor page's "data": the floor `postId` (or the floor holding the
    // reply `replyId`) with its replies' page `pn` (the page holding that
    // reply when 0); null for none.
    base::Value floorPageData(int64_t threadId, int64_t postId, int64_t replyId, int pn, const std::string& viewer,
                              std::string_view pictureBase) const;
    // Who manages the forum: its manager team from the start; tests grant
    // more. Post deletions check their authors here too.
    std::shared_ptr<ForumRights> rights() const { return rights_; }
    // The replies posted through "/c/c/post/add" during the run, shown after
    // the sample floors and replies, and that command's restrictions.
    const std::shared_ptr<PostedReplies>& posted() const { return posted_; }
    const std::shared_ptr<PostCommands>& postCommands() const { return postCommands_; }
    // Threads posted through "/c/c/thread/add" during the run; the forum's
    // first page lists them first, newest on top.
    const std::shared_ptr<ThreadCommands>& threadCommands() const { return threadCommands_; }

    // A picture's address: `pictureBase`, the folder and the name.
    // The reasons its managers ban for.
    static std::vector<std::string> banReasons();
    static std::string pictureUrl(std::string_view pictureBase, std::string_view name);
    // The page address of a thread's clip, on the server of `pictureBase`.
    static std::string clipPageUrl(std::string_view pictureBase, int64_t threadId);

    // Ids of the forum's threads in list order (top threads first).
    std::vector<int64_t> threadIds() const;

    SampleForum();

private:
    // The page's data without its threads: the viewer, the forum with its
    // header, the tabs and the reader's rights.
    std::shared_ptr<base::Dictionary> forumHead(std::string_view pictureBase) const;

    std::shared_ptr<const SampleForumContent> content_;
    std::shared_ptr<ForumRights> rights_;
    std::shared_ptr<PostedReplies> posted_;
    std::shared_ptr<PostCommands> postCommands_;
    std::shared_ptr<ThreadCommands> threadCommands_;
};

} // namespace peer
