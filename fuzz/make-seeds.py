#!/usr/bin/env python3
"""Writes the small text and binary seeds of fuzz/corpus that need no project
code (JSON, URLs, headers, peer requests, zip, gzip, zlib, PNG, GIF, protobuf
replies through protoc --encode).
make_seeds.cpp writes the rest. Run from anywhere; rewrites the files."""
import gzip
import subprocess
import io
import re
import struct
import zipfile
import zlib
from pathlib import Path

corpus = Path(__file__).resolve().parent / "corpus"


def seed(target, name, data):
    path = corpus / target / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data if isinstance(data, bytes) else data.encode())


thread_reply = ('{"error_code":"0","thread":{"id":"7001","title":"春天的第一帖","reply_num":42},'
                '"post_list":[{"id":"1","floor":1,"content":[{"type":0,"text":"你好"}],'
                '"author":{"id":"9","name":"zq_user","portrait":"tb.1.abc"}}],'
                '"page":{"current_page":1,"total_page":3,"has_more":1},"score":4.5e0,"deleted":null}')
seed("fuzz_json", "thread.json", thread_reply)
seed("fuzz_json", "scalars.json", '[true,false,null,-0,1.5e300,9223372036854775807,"\\u00e9\\ud83d\\ude00"]')
seed("fuzz_json", "nested.json", "[" * 20 + "{}" + "]" * 20)

seed("fuzz_url", "absolute", "https://user:pw@www.example.com:8443/c/f/frs/page?kw=%E5%90%A7&pn=1#top\n../p/123?x[]=1")
seed("fuzz_url", "ipv6", "http://[2001:db8::1]/a/./b/../c\n//cdn.example.com/img.png")
seed("fuzz_url", "file", "file:///tmp/zequa/a%20b.txt\n?only=query")
seed("fuzz_url", "relative", "https://example.com\n#fragment")
seed("fuzz_bridge_message", "share", "%7B%22title%22%3A%22T%22%2C%22app_key%22%3A12%2C%22img%22%3A%22https%3A%2F%2Fimg.example.com%2Fa.png%22%7D")
seed("fuzz_bridge_message", "raw", '{"content":"\u6e38\u620f","type":"2","link":"https://game.example.com/"}')
seed("fuzz_bridge_message", "not-object", "%5B1%2C2%5D")

seed("fuzz_highlight_marks", "pairs", "帖子<em>搜索</em>结果<em>😀</em>")
seed("fuzz_highlight_marks", "unclosed", "<em>a</em>b<em>c")
seed("fuzz_highlight_marks", "nested", "<em>a<em>b</em>c</em></em>")

seed("fuzz_cookie", "full", "NXUSS=abc123; Domain=.example.com; Path=/forum; Expires=Wed, 09 Jun 2027 10:18:14 GMT; "
     "Secure; HttpOnly")
seed("fuzz_cookie", "max-age", "session=xyz; Max-Age=3600; path=/")
seed("fuzz_cookie", "date", "Sun, 06 Nov 1994 08:49:37 GMT")
seed("fuzz_cookie", "blank", "  \t token-name  ")

def caf(samples, data_size=-1):
    header = b"caff" + struct.pack(">HH", 1, 0)
    header += b"desc" + struct.pack(">q", 32) + struct.pack(">d", 8000.0) + b"lpcm"
    header += struct.pack(">IIIII", 2, 2, 1, 1, 16)
    header += b"data" + struct.pack(">qI", data_size, 1)
    return header + b"".join(struct.pack("<h", s) for s in samples)


tone = [int(8000 * ((i * 37) % 200 - 100) / 100) for i in range(500)]
seed("fuzz_caf", "tone.caf", caf(tone))
seed("fuzz_caf", "sized.caf", caf(tone, 640))
seed("fuzz_caf", "odd-tail.caf", caf(tone[:161]) + b"\x01")

speech = bytes([0x3C]) + bytes((i * 53) & 0xFF for i in range(31))
seed("fuzz_amr", "speech.amr", b"#!AMR\n" + speech * 3)
seed("fuzz_amr", "sid-nodata.amr", b"#!AMR\n" + speech + bytes([0x44, 1, 2, 3, 4, 5]) + b"\x7c\x7c")
seed("fuzz_amr", "cut.amr", b"#!AMR\n" + speech + speech[:12])
seed("fuzz_amr", "every-type.amr", b"#!AMR\n" + b"".join(bytes([t << 3 | 4]) + b"\x55" * 31 for t in range(16)))


seed("fuzz_peer_request", "form",
     "/c/s/login?cmd=301&_client_type=2\nContent-Type: application/x-www-form-urlencoded\n"
     "Cookie: NXUSS=abc; st=1\n\nun=zq%E7%94%A8&passwd=x+y&sign=ABCDEF")
seed("fuzz_peer_request", "multipart",
     "/c/c/img/upload\nContent-Type: multipart/form-data; boundary=\"--zqb\"\n\n"
     "----zqb\r\nContent-Disposition: form-data; name=\"sign\"\r\n\r\nABC\r\n"
     "----zqb\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"a.jpg\"\r\n"
     "Content-Type: image/jpeg\r\n\r\n\xff\xd8\xff\r\n----zqb--\r\n")
seed("fuzz_peer_request", "query", "/c/f/pb/page?kz=7001&pn=2&r=%ZZ&empty\n\n")

text = "Zequa thread page " * 20
seed("fuzz_compression", "reply.gz", gzip.compress(text.encode(), mtime=0))
seed("fuzz_compression", "reply.zlib", zlib.compress(text.encode(), 9))
seed("fuzz_compression", "reply.prefixed", struct.pack(">I", len(text)) + zlib.compress(text.encode(), 9))

def zip_bytes(entries):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, body in entries:
            archive.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), body)
    return out.getvalue()

seed("fuzz_zip", "skin.zip", zip_bytes([("skin/", ""), ("skin/theme.json", '{"name":"night"}'), ("skin/a.txt", "a" * 64)]))
seed("fuzz_zip", "dotdot.zip", zip_bytes([("../escape.txt", "no")]))
seed("fuzz_zip", "backslash.zip", zip_bytes([("dir\\file.txt", "x"), ("./plain.txt", "y")]))

def png(width, height, interlace=0):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + bytes(v for x in range(width) for v in (x * 40 % 256, y * 60 % 256, 128, 200))
                    for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, interlace)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")

seed("fuzz_image", "rgba.png", png(5, 4))
seed("fuzz_image", "interlaced.png", png(9, 9, 1))

def gif(frames):
    # 2x2, a global table of four colours, a loop extension, then each frame
    # as a graphic control extension (delay, disposal) and an image of
    # uncompressed LZW codes (clear, four pixels, end).
    data = b"GIF89a" + struct.pack("<HH", 2, 2) + bytes([0xF1, 0, 0])
    data += bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for delay, disposal, pixels in frames:
        data += bytes([0x21, 0xF9, 4, disposal << 2, delay, 0, 0, 0])
        data += b"\x2c" + struct.pack("<HHHH", 0, 0, 2, 2) + b"\x00"
        codes = [4] + list(pixels) + [5]  # 3-bit codes, clear 4, end 5
        bits = 0
        for i, code in enumerate(codes):
            bits |= code << (3 * i)
        body = bits.to_bytes((3 * len(codes) + 7) // 8, "little")
        data += bytes([2, len(body)]) + body + b"\x00"
    return data + b"\x3b"

seed("fuzz_image", "one.gif", gif([(0, 0, [0, 1, 2, 3])]))
seed("fuzz_image", "animated.gif", gif([(5, 1, [0, 1, 2, 3]), (1, 2, [3, 3, 0, 0])]))


# fuzz_protobuf_reply: the command's index (fuzz_protobuf_reply.cpp), then the
# reply message in its binary form.
proto_root = Path(__file__).resolve().parent.parent / "proto"


def reply(index, command_file, message, text):
    encoded = subprocess.run(["protoc", f"-I{proto_root}", f"--encode={message}", command_file],
                             input=text.encode(), capture_output=True, check=True).stdout
    return bytes([index]) + encoded


seed("fuzz_protobuf_reply", "thread-page", reply(0, "pbPage/pbPageRes.proto", "zqclient.PbPage.PbPageResIdl", """
    error { errorno: 0 usermsg: "" }
    data {
      user { id: 9 name: "zq_user" is_manager: 1 pay_member_info { props_id: 1 } }
      page { current_page: 1 total_page: 3 has_more: 1 }
      post_list { author { id: 9 name_show: "楼主" iconinfo { name: "meizhi_level" icon: "i.png" } }
                  zan { num: 2 liker_id: 9 liker_id: 10 } tail_info { content: "尾巴" } }
      post_list { }
      thread { id: 7001 title: "春天的第一帖" author { id: 9 } zan { num: 1 liker_list { id: 10 } }
               abstract { type: 0 text: "你好" } media { type: 3 big_pic: "b.jpg" width: 640 } }
      user_list { id: 9 name_show: "楼主" } user_list { id: 10 }
      news_info { news_link: "http://news.example.com" position: 2 }
    }"""))
seed("fuzz_protobuf_reply", "thread-page-content", reply(0, "pbPage/pbPageRes.proto", "zqclient.PbPage.PbPageResIdl", """
    data {
      forum { id: -5 name: "天气" }
      post_list { id: 18446744073709551615 floor: 1 time: 1700000000 author_id: 9 sub_post_number: 4
                  content { type: 0 text: "你好" } content { type: 3 src: "p.jpg" bsize: "560,400" imgtype: "0" }
                  content { type: 5 text: "v.mp4" e_type: 12 width: 320 height: 240 is_native_app: 1
                            native_app { jump_ios: "app://v" download_ios: "https://d.example.com" } }
                  content { type: 11 dynamic: "http://e.example.com/b_77_3.gif" c: "笑" packet_name: "p" }
                  lbs_info { lat: "39.9" lng: "116.4" name: "北京" sn: "s1" }
                  sub_post_list { pid: 1 sub_post_list { id: 2 author_id: 10 content { type: 4 text: "@a" uid: 10 } } }
                  add_post_list { add_post_list { id: 3 time: 1700000001 content { type: 0 text: "补充" } } }
                  bimg_url: "b.png" ios_bimg_format: "80_100_52_50_190"
                  signature { fontKeyName: "Heiti" fontColor: "ff0000" content { type: 0 text: "签名" } }
                  tail_info { tail_type: -1 content: "抱抱" } storecount: 1 }
      thread { id: 7001 is_top: -1 is_membertop: 1 reply_num: 100000 is_activity: 1 collect_status: 2
               topic { is_lpost: 1 link: "http://l.example.com" } location { name: "北京" }
               act_info { activity_type: 1 status: 1 begin_time: 100 end_time: 200 url: "http://a.example.com" }
               post_list { id: 5 author_id: 7 abstract { text: "预览" } }
               anchor_info { status: -1 twzhibo_info { thread_id: 1 zan { num: 1 } } } }
      banner_list { app { id: "ad" url_type: 2 ios_url: "https://s.example.com" pos_name: "3" cpid: -1
                          goods_info { goods_style: 3 thread_pic_list { pic: "a" } label_visible: 1 } loc_code: "x" }
                    feed_forum { forum_id: 18446744073709551615 is_like: 1 } }
      recommend_threads { tid: 1 term_list: "a" term_list: "" }
      fine_banner { ftid: -1 title: "t" }
    }"""))
seed("fuzz_protobuf_reply", "mute-check", reply(36, "userMuteCheck/userMuteCheckRes.proto",
     "zqclient.UserMuteCheck.UserMuteCheckResIdl", 'data { is_mute: "1" } error { errorno: 0 }'))
seed("fuzz_protobuf_reply", "collect-update", reply(1, "queryCollectUpdateNum/queryCollectUpdateNumRes.proto",
     "zqclient.QueryCollectUpdateNum.QueryCollectUpdateNumResIdl", "data { collect_update_num: 4 }"))
seed("fuzz_protobuf_reply", "profile", reply(2, "profile/profileRes.proto", "zqclient.Profile.ProfileResIdl", """
    error { errorno: 0 }
    data { user { id: 9 sex: -1 priv_sets { like: 3 } likeForum { forum_name: "天气" forum_id: 18446744073709551615 }
                  user_pics { big: "b" small: "s" } new_user_info { user_id: 9 game_attr { user_id: "9" } } }
           anti_stat { zqs: "token" ifpost: 1 }
           tainfo { foruminfo: "a" distanceinfo { distance: 3 } reply_list { user_id: 1 message: "m" } } }"""))
seed("fuzz_protobuf_reply", "user-refused", reply(3, "getUserInfo/getUserInfoRes.proto",
     "zqclient.GetUserInfo.GetUserInfoResIdl", 'error { errorno: 110003 usermsg: "签名错误" }'))
seed("fuzz_protobuf_reply", "empty", bytes([0]))
seed("fuzz_protobuf_reply", "forum-page", reply(4, "frsPage/frsPageRes.proto", "zqclient.FrsPage.FrsPageResIdl", """
    error { errorno: 0 }
    data {
      user { id: 9 is_manager: 1 bimg_url: "b" }
      forum { id: 5 name: "天气" top_notice { title: "公告" } good_classify { class_id: 1 class_name: "精品" }
              banner_list { feed_forum { forum_id: 6 forum_name: "ff" } } post_prefix { mode: 2 text: "[a]" } }
      page { current_page: 1 total_page: 3 has_more: 1 }
      anti { zqs: "token" ifpost: 1 ifvoice: 1 }
      thread_list { id: 7001 title: "春天的第一帖" author_id: 9 author { id: 9 iconinfo { icon: "i.png" } }
                    abstract { type: 0 text: "你好" } media { type: 3 big_pic: "b.jpg" width: 640 }
                    zan { num: 1 liker_id: 10 liker_list { id: 10 } } post_list { id: 8001 author_id: 10 } }
      thread_list { }
      thread_id_list: 7002 thread_id_list: 7003
      user_list { id: 9 name_show: "楼主" } user_list { id: 10 }
      frs_tab_info { tab_id: 1 tab_name: "看贴" } activityhead { activity_title: "a" head_imgs { img_url: "i" } }
    }"""))
seed("fuzz_protobuf_reply", "more-threads", reply(5, "threadList/threadListRes.proto",
     "zqclient.ThreadList.ThreadListResIdl", "data { thread_list { id: 7002 author_id: 9 } user_list { id: 9 } }"))
seed("fuzz_protobuf_reply", "forum-square", reply(6, "forumRecommend/forumRecommendRes.proto",
     "zqclient.ForumRecommend.ForumRecommendResIdl", """
    data { like_forum { forum_id: 5 forum_name: "天气" is_sign: 1 } banner { pic_url: "p" }
           new_recommend { forum_id: 6 member_count: 9 } is_login: 1 msign_text: "m"
           recommend_forum_info { forum_id: 7 forum_name: "r" } }"""))
seed("fuzz_protobuf_reply", "forum-detail", reply(7, "getForumDetail/getForumDetailRes.proto",
     "zqclient.GetForumDetail.GetForumDetailResIdl", """
    data { forum_info { forum_id: 5 forum_name: "天气" slogan: "s" } thread_list { tid: 7001 title: "t" zan { num: 1 } } }"""))
seed("fuzz_protobuf_reply", "forum-page-records", reply(4, "frsPage/frsPageRes.proto", "zqclient.FrsPage.FrsPageResIdl", """
    data {
      forum { id: 5 sign_in_info { user_info { user_id: 9000000000 is_sign_in: 1 c_sign_num: 3 miss_sign_num: 2 }
                                   forum_info { is_on: 1 current_rank_info { sign_rank: -1 dir_rate: 0.5 } } }
              managers { id: 7 name: "m" } forum_sign_calendar { d: 1 } zhibo { tid: 1 }
              forum_button { is_blueV: 1 } tag_info { tag_id: 12 op_time: 2147483647 }
              banner { banner_url: "b" banner_type: 3 value: "v" type: 1 } badges { badge_id: 1 } badges { }
              top_notice { title: "t" id: -1 } top_code { giftworth: 9000000000 get_type: 2 } news_info { summary: "n" }
              recommend_forum { name: "r" member_num: 3 } anchor_power { have_power: 1 }
              recommend_user_info { user_info { user_id: 8 zshow_icon { icon: "z" } } common_forum { common_forum: "c" }
                                    post_info { large_post_pic: "l" } distanceinfo { distance: 3 } } }
      gcon_account { has_account: 1 menu_name: "m" }
      activityhead { head_imgs { img_url: "i" title: "" } top_size { width: 640 height: 200 } }
      frs_star { has_frs_star: 1 fans { start_time: -1 open: 1 } trade { time: 1 url: "" } music { sid: 1 }
                 mv { } focus { title: "f" } }
      group { hide_recommend_group: 1 group_count: 3 } star_enter { icon: "i" url: " " } star_enter { }
      color_egg { holiday_words: "春节" holiday_words: "" style_flag: 1 }
    }"""))
seed("fuzz_protobuf_reply", "hot-threads", reply(8, "getHotThread/getHotThreadRes.proto",
     "zqclient.GetHotThread.GetHotThreadResIdl", """
    data { user_list { id: 9 name_show: "楼主" } thread_list { id: 7001 author_id: 9 } thread_list { author_id: 10 }
           page { current_page: 1 has_more: 1 } }
    error { errorno: 0 }"""))
seed("fuzz_protobuf_reply", "level-titles", reply(9, "getLevelInfo/getLevelInfoRes.proto",
     "zqclient.GetLevelInfo.GetLevelInfoResIdl", """
    data { level_info { id: 1 name: "初来乍到" score: 0 } level_info { id: 2 } is_like: 1 user_level: 3 level_name: "L" }"""))
seed("fuzz_protobuf_reply", "managers", reply(10, "getBawuInfo/getBawuInfoRes.proto",
     "zqclient.GetBawuInfo.GetBawuInfoResIdl", """
    data { bawu_team_info { total_num: 2 bawu_team_list { role_name: "吧主" role_info { forum_id: 18446744073709551615
           user_id: 7 role_id: 1 user_name: "甲" user_level: 12 } } bawu_team_list { role_name: "空" } } }"""))
seed("fuzz_protobuf_reply", "chat-menu", reply(11, "forumMenu/forumMenuRes.proto",
     "zqclient.ForumMenu.ForumMenuResIdl", """
    data { update_time: -1 has_menu: 1
           parent_menu { id: 1 name: "服务" action_type: 1 content: "https://www.example.com"
                         sub_menu { id: 11 level: 2 parent_id: 1 name: "查询" action_type: 2 } }
           parent_menu { } }"""))

seed("fuzz_protobuf_reply", "member-tab", reply(12, "getMemberInfo/getMemberInfoRes.proto",
     "zqclient.GetMemberInfo.GetMemberInfoResIdl", """
    data { member_group_info { member_group_type: "bawu_吧务团队" member_group_num: 2
                               member_group_list { forum_id: 18446744073709551615 user_id: 7 role_name: "吧主"
                                                   portrait: "p7" user_level: 12 level_name: "元老" user_name: "甲" }
                               member_group_list { } }
           member_group_info { member_group_type: "" member_group_num: -1 }
           forum_member_info { is_like: 1 user_level: 3 level_name: "常来常往" cur_score: 40 levelup_score: 50 } }
    error { errorno: 0 }"""))
seed("fuzz_protobuf_reply", "forum-levels", reply(13, "getForumLevelList/getForumLevelListRes.proto",
     "zqclient.GetForumLevelList.GetForumLevelListResIdl", """
    error { errorno: 0 }
    data { forum_level_info { id: 1 name: "初来乍到" } forum_level_info { id: -1 name: "" } forum_level_info { } }"""))
seed("fuzz_protobuf_reply", "forum-groups", reply(14, "queryGroupsByFid/queryGroupsByFidRes.proto",
     "protobuf.QueryGroupsByFid.QueryGroupsByFidResIdl", """
    error { errorno: 0 }
    data { groups { groupId: 701002 forumId: 2000000017 name: "风光交流群" intro: "一起拍照" portrait: "http://p"
                    maxMemberNum: 200 memberNum: 36 authorId: 9 authorName: "甲" grade: 2 groupType: 3 }
           groups { groupId: -1 }
           groups { }
           groupPerm { isForumManager: 1 canCreateNormal: 1 createOfficialTip: "t" canCreateOfficialNum: -1 } }"""))
seed("fuzz_protobuf_reply", "floor-page", reply(15, "pbFloor/pbFloorRes.proto", "zqclient.PbFloor.PbFloorResIdl", """
    data { page { page_size: 10 current_page: 2 total_page: 3 } anti { zqs: "t" ifvoice: 1 }
           post { id: 500 content { type: 0 text: "楼" } }
           subpost_list { id: 3 content { type: 0 text: "回" } author { id: 9 } } subpost_list { }
           thread { id: 77 author { id: 9 name: "a" } } forum { id: 12 name: "f" } server_time: -1 }"""))
seed("fuzz_protobuf_reply", "user-posts", reply(16, "userPost/userPostRes.proto", "zqclient.UserPost.UserPostResIdl", """
    data { post_list { forum_name: "摄影" thread_id: 18446744073709551615 quote { post_id: -1 content: "q" }
                       content { post_content { type: 0 text: "c" } post_id: 4 } abstract_thread { type: 0 text: "a" }
                       media { type: 3 } }
           post_list { } hide_post: 1 logid: 3 }"""))
seed("fuzz_protobuf_reply", "places-near", reply(17, "getPoisByLocation/getPoisByLocationRes.proto",
     "zqclient.GetPoisByLocation.GetPoisByLocationResIdl", """
    data { formatted_address: "湖边路" poi_info { name: "湖" addr: "路" sn: "s" } poi_info { } }"""))
seed("fuzz_protobuf_reply", "places-named", reply(18, "getSuggestionByAddrName/getSuggestionByAddrNameRes.proto",
     "zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameResIdl", """
    data { poi_info { lat: "30.1" lng: "120.2" name: "塔" sn: "s" } poi_info { } }"""))
seed("fuzz_protobuf_reply", "report", reply(19, "complaintPost/complaintPostRes.proto",
     "zqclient.ComplaintPost.ComplaintPostResIdl", """
    error { errorno: 0 } data { post_id: 9 info { need_vcode: 1 vcode_pic_url: "http://v" vcode_type: 4 } }"""))
seed("fuzz_protobuf_reply", "featured-page", reply(20, "fineFrsPage/fineFrsPageRes.proto",
     "zqclient.FineFrsPage.FineFrsPageResIdl", """
    data { fine_banner { ftid: 9000000001 title: "b" twzhibo_info { } }
           everyday_thread { show_time: 20 fine_thread_list { ftid: -1 thumbnail: "t" zansum: 5 } }
           everyday_thread { } has_more: 1 tag_list: "风景"
           hot_thread { thread_id: 41 pics { small_pic: "s" } pics { } } }
    error { errorno: 0 }"""))
seed("fuzz_protobuf_reply", "featured-like", reply(21, "fineZan/finezanRes.proto", "zqclient.FineZan.FineZanResIdl", """
    data { } error { errorno: 110003 usermsg: "已赞" }"""))
seed("fuzz_protobuf_reply", "hot-unlike", reply(22, "unlike/unlikeRes.proto", "zqclient.Unlike.UnlikeResIdl", """
    error { errorno: 0 } data { thread_id: 41 type: 1 }"""))
seed("fuzz_protobuf_reply", "forum-page-unread", reply(4, "frsPage/frsPageRes.proto", "zqclient.FrsPage.FrsPageResIdl", """
    data {
      forum { id: 5 name: "天气" first_class: "生活" slogan: "s" has_frs_star: 1 tids: "1,2" superboy: "b"
              worldcupinfo { news { title: "赛况" url: "n" } pk { sum_game: "64" sum_bonus: "1" prize_url: "p" url: "u" }
                             lottery { url: "l" } game { title: "决赛" status: "1" team { name: "甲队" logo_url: "a" } team { } } }
              recommend_user_info { distanceinfo { distance: 3 time: 4000000000 is_hide: 1 } } }
      time: -1 ctime: 1 logid: 9000000001 server_time: 2147483647 info { user_num: 3 post_num: 4 }
      forum_livegroup_list { status: 1 } twzhibo_info { thread_id: 7 } novel { book_id: "b" }
      thread_list { id: 7001 author_id: 9 } user_list { id: 9 }
    }"""))

seed("fuzz_protobuf_reply", "floor-page-mention", reply(15, "pbFloor/pbFloorRes.proto", "zqclient.PbFloor.PbFloorResIdl", """
    error { errorno: 0 }
    data { page { current_page: 2 total_page: 3 } post { id: 9100000001002 floor: 2 content { type: 0 text: "t" } }
           subpost_list { id: 910000000100211 author_id: 5000000003 content { type: 4 text: "@甲 " uid: 5000000001 } }
           subpost_list { } thread { id: 9100000001 author { id: 5000000001 } } forum { id: 2000000017 name: "摄影" } }"""))
seed("fuzz_protobuf_reply", "post-state", reply(23, "checkPost/checkPostRes.proto", "zqclient.CheckPost.CheckPostResIdl", """
    data { postState: 18446744073709551615 forumId: 2000000017 quoteId: 1 repostId: 2 } error { errorno: 0 }"""))
seed("fuzz_protobuf_reply", "my-post", reply(24, "getMyPost/getMyPostRes.proto", "zqclient.GetMyPost.GetMyPostResIdl", """
    data { user_info { id: 77 name_show: "甲" gender: 2 type: 1 balv { is_black: 1 } }
           thread_info { id: 9100000001 author_id: 77 is_livepost: 1 zan { num: 2 liker_id: 8 liker_id: 9 } } }"""))
seed("fuzz_protobuf_reply", "featured-item", reply(25, "finePbPage/finepbpageRes.proto",
     "zqclient.FinePbPage.FinePbPageResIdl", """
    data { user_info { id: 77 portrait: "p" } thread_info { ftid: 1 content { type: 3 src: "s" size: -1 }
           zan { zansum: 4 is_zan: true } } post_list { id: 91 author_id: 8 } user_list { id: 8 } user_list { } }"""))
seed("fuzz_protobuf_reply", "hot-posts", reply(26, "hotThread/hotThreadRes.proto", "zqclient.HotThread.HotThreadResIdl", """
    data { hot_thread { thread_id: 18446744073709551615 pics { small_pic: "s" big_pic: "b" } pics { } } hot_thread { } }"""))
seed("fuzz_protobuf_reply", "replies-to-me", reply(27, "replyMe/replyMeRes.proto", "zqclient.ReplyMe.ReplyMeResIdl", """
    data { page { current_page: 1 } reply_list { post_id: 2 replyer { id: 7 } item_type: "zan"
           zan { num: 5 liker_list { id: 8 } liker_id: 8 } } reply_list { } }"""))
seed("fuzz_protobuf_reply", "places", reply(18, "getSuggestionByAddrName/getSuggestionByAddrNameRes.proto",
     "zqclient.GetSuggestionByAddrName.GetSuggestionByAddrNameResIdl", """
    data { poi_info { lat: "39.9" lng: "116.4" name: "n" sn: "s" } poi_info { } }"""))
seed("fuzz_protobuf_reply", "im-pull", reply(32, "getGroupMsg/getGroupMsgRes.proto",
     "protobuf.GetGroupMsg.GetGroupMsgResIdl", """
    error { errorno: 0 }
    data { groupMsg { groupInfo { groupId: 3001 groupType: 3 lastMsgId: 9000000000 }
                      msgList { msgId: 5 groupId: 3001 msgType: 1 userId: 77 content: "你好" recordId: 3
                                userInfo { userId: 77 zshowIcon { icon: "i" } permission { isGroupOwner: 1 } }
                                toUserInfo { userType: 1 } }
                      msgList { msgId: -1 msgType: 11 content: "{\\"eventId\\":3}" } msgList { } }
           groupMsg { } allowEggs: 1 }"""))
seed("fuzz_protobuf_reply", "im-reminder-refused", reply(30, "updateMask/updateMaskRes.proto",
     "protobuf.UpdateMask.UpdateMaskResIdl", """
    error { errorno: 110002 usermsg: "设置失败" }"""))
seed("fuzz_protobuf_reply", "im-traffic", reply(34, "commitPusherCount/commitPusherCountRes.proto",
     "protobuf.CommitPusherCount.CommitPusherCountResIdl", """
    error { errorno: 0 } data { }"""))
seed("fuzz_protobuf_reply", "im-menu", reply(35, "sendMenuMsg/sendMenuMsgRes.proto",
     "protobuf.SendMenuMsg.SendMenuMsgResIdl", """
    error { errorno: 1 usermsg: "稍后" } data { }"""))
seed("fuzz_protobuf_reply", "tails", reply(37, "getTails/getTailsRes.proto", "zqclient.GetTails.GetTailsResIdl", """
    data { tailList { tailId: 4294967295 is_selected: 1 tailContent: "来自#(呵呵)#(未知) )#(" fontColor: "zz" }
           tailList { } colorList { fontColor: "ff6600" } colorList { } default_color: "333333" }
    error { errorno: 0 }"""))
seed("fuzz_protobuf_reply", "tail-added", reply(38, "addTail/addTailRes.proto", "zqclient.AddTail.AddTailResIdl", """
    data { tailId: 18446744073709551615 } error { errorno: 3100044 usermsg: "操作失败" }"""))

# The groups, their activities and the random chat rooms.
seed("fuzz_protobuf_reply", "im-user-groups", reply(42, "queryGroupsByUid/queryGroupsByUidRes.proto",
                                         "protobuf.QueryGroupsByUid.QueryGroupsByUidResIdl", """data { groups { groupId: 810001 authorId: 4294967296 } commonGroups { groupId: 810002 } groupPerm { isForumManager: 1 } groupnum: 2 commongroupnum: 1 }"""))
seed("fuzz_protobuf_reply", "im-group-detail", reply(43, "queryGroupDetail/queryGroupDetailRes.proto",
                                         "protobuf.QueryGroupDetail.QueryGroupDetailResIdl", """data { group { groupId: 810001 lat: 39.99 lng: 116.47 } photo { smallurl: "s" bigurl: "b" picId: "p" } member { userId: 40001 permission { isGroupManager: 1 } zshowIcon { icon: "i" } } isJoin: 1 activity { activityId: 5001 activityTitle: "t" } }"""))
seed("fuzz_protobuf_reply", "im-group-members", reply(44, "queryGroupUserList/queryGroupUserListRes.proto",
                                         "protobuf.QueryGroupUserList.QueryGroupUserListResIdl", """data { memberNum: 160 userList { userId: 30001 loginTime: 1419000000 permission { isGroupOwner: 1 } zshowIcon { icon: "i" name: "n" url: "u" } } userList { userName: "no id" } permission { isGroupOwner: 1 } }"""))
seed("fuzz_protobuf_reply", "im-group-grade", reply(45, "queryGroupGrade/queryGroupGradeRes.proto",
                                         "protobuf.QueryGroupGrade.QueryGroupGradeResIdl", """data { groupInfo { groupId: 7 activeDay: 40 } gradeInfos { grade: 1 intro: "i" } memberPerm { isAuthor: 1 } memberGradeInfos { grade: 2 } }"""))
seed("fuzz_protobuf_reply", "im-group-found", reply(46, "searchGroup/searchGroupRes.proto",
                                         "protobuf.SearchGroup.SearchGroupResIdl", """data { group { groupId: 2147483647 name: "n" } }"""))
seed("fuzz_protobuf_reply", "im-groups-nearby", reply(47, "queryGroupsByLocation/queryGroupsByLocationRes.proto",
                                         "protobuf.QueryGroupsByLocation.QueryGroupsByLocationResIdl", """data { groups { business: "b" groups { groupId: 810001 lat: 39.99 lng: 116.47 distance: 120 lastMsgId: 9000000000 } } geo: 1 offset: 0 hasMore: 1 }"""))
seed("fuzz_protobuf_reply", "im-group-place", reply(48, "queryGroupLocation/queryGroupLocationRes.proto",
                                         "protobuf.QueryGroupLocation.QueryGroupLocationResIdl", """data { position: "p" business: "a" business: "b" } error { errorno: 0 }"""))
seed("fuzz_protobuf_reply", "im-group-counts", reply(49, "queryGroupCount/queryGroupCountRes.proto",
                                         "protobuf.QueryGroupCount.QueryGroupCountResIdl", """data { userGroupCount: 2 localGroupCount: 500 banner { link: "https://www.example.com/b" picUrl: "p" } position: "x" }"""))
seed("fuzz_protobuf_reply", "im-hot-groups", reply(50, "queryHotGroups/queryHotGroupsRes.proto",
                                         "protobuf.QueryHotGroups.QueryHotGroupsResIdl", """data { groups { groupId: 3 forumShowName: "f" } hasMore: 1 }"""))
seed("fuzz_protobuf_reply", "im-prize", reply(51, "queryPrize/queryPrizeRes.proto",
                                         "protobuf.QueryPrize.QueryPrizeResIdl", """data { msgInOneDay: 1 noSendMsgTip: "t" prize { name: "n" type: 1 link: "https://www.example.com/p" picList: "a" picList: "b" prizeId: 31 opTime: 1419000000 } }"""))
seed("fuzz_protobuf_reply", "im-activity", reply(52, "queryGroupActivity/queryGroupActivityRes.proto",
                                         "protobuf.QueryGroupActivity.QueryGroupActivityResIdl", """data { activityId: 5001 groupId: 810001 userId: 9000000000 gActivityTitle: "t" gActivityTime: 4102444800 isEnd: 0 }"""))
seed("fuzz_protobuf_reply", "im-group-created", reply(53, "addGroup/addGroupRes.proto",
                                         "protobuf.AddGroup.AddGroupResIdl", """data { group { groupId: 820001 name: "ab" groupType: 2 } }"""))
seed("fuzz_protobuf_reply", "im-group-updated", reply(54, "updateGroup/updateGroupRes.proto",
                                         "protobuf.UpdateGroup.UpdateGroupResIdl", """data { group { groupId: 7 album: "11,12" } } error { errorno: 2230004 usermsg: "no" }"""))
seed("fuzz_protobuf_reply", "im-group-reported", reply(55, "reportGroup/reportGroupRes.proto",
                                         "protobuf.ReportGroup.ReportGroupResIdl", """error { errorno: 0 }"""))
seed("fuzz_protobuf_reply", "im-group-dissolved", reply(56, "delGroup/delGroupRes.proto",
                                         "protobuf.DelGroup.DelGroupResIdl", """data { groupId: 7 }"""))
seed("fuzz_protobuf_reply", "im-group-applied", reply(57, "applyJoinGroup/applyJoinGroupRes.proto",
                                         "protobuf.ApplyJoinGroup.ApplyJoinGroupResIdl", """error { errorno: 2230007 usermsg: "m" } data { groupId: 810001 }"""))
seed("fuzz_protobuf_reply", "im-group-accepted", reply(58, "addGroupUsers/addGroupUsersRes.proto",
                                         "protobuf.AddGroupUsers.AddGroupUsersResIdl", """data { groupId: 810001 }"""))
seed("fuzz_protobuf_reply", "im-members-removed", reply(59, "delGroupUsers/delGroupUsersRes.proto",
                                         "protobuf.DelGroupUsers.DelGroupUsersResIdl", """error { errorno: 2230006 usermsg: "m" }"""))
seed("fuzz_protobuf_reply", "im-activity-added", reply(60, "addGroupActivity/addGroupActivityRes.proto",
                                         "protobuf.AddGroupActivity.AddGroupActivityResIdl", """data { groupId: 810001 activityId: 9000000000 gActivityTitle: "t" gActivityTime: 1419300000 }"""))
seed("fuzz_protobuf_reply", "im-activity-deleted", reply(61, "delGroupActivity/delGroupActivityRes.proto",
                                         "protobuf.DelGroupActivity.DelGroupActivityResIdl", """data { groupId: 810001 activityId: 5002 isEnd: 1 }"""))
seed("fuzz_protobuf_reply", "im-room", reply(62, "queryChatroomInfo/queryChatroomInfoRes.proto",
                                         "protobuf.QueryChatroomInfo.QueryChatroomInfoResIdl", """data { userNum: 2 userList { userId: 40010 } maxUserNum: 8 status: 1 leftTime: 30 lastMsgId: 7 }"""))
seed("fuzz_protobuf_reply", "im-room-entered", reply(63, "enterChatroom/enterChatroomRes.proto",
                                         "protobuf.EnterChatroom.EnterChatroomResIdl", """data { groupId: 960001 userNum: 3 userList { userId: 40010 } durationTime: 1800 topicList { title: "t" content: "c" } lastMsgId: 9000000000 }"""))
seed("fuzz_protobuf_reply", "im-room-left", reply(64, "quitChatroom/quitChatroomRes.proto",
                                         "protobuf.QuitChatroom.QuitChatroomResIdl", """error { errorno: 0 }"""))
seed("fuzz_protobuf_reply", "im-room-topic", reply(65, "updateChatroomTopic/updateChatroomTopicRes.proto",
                                         "protobuf.UpdateChatroomTopic.UpdateChatroomTopicResIdl", """error { errorno: 2230004 usermsg: "no" }"""))

# fuzz_peer_request: a command call, its request message in the part "data".
request = subprocess.run(["protoc", f"-I{proto_root}", "--encode=zqclient.PbPage.PbPageReqIdl", "pbPage/pbPageReq.proto"],
                         input=b'data { kz: 7001 pn: 2 common { _client_type: 1 sign: "0123456789ABCDEF0123456789ABCDEF" } }',
                         capture_output=True, check=True).stdout
seed("fuzz_peer_request", "command",
     b"/c/f/pb/page?cmd=302001\nContent-Type: multipart/form-data; boundary=\"--zqb\"\nx_nx_data_type: protobuf\n\n"
     b"----zqb\r\nContent-Disposition: form-data; name=\"data\"; filename=\"file\"\r\n"
     b"Content-Type: application/octet-stream\r\n\r\n" + request + b"\r\n----zqb--\r\n")
manager_request = subprocess.run(["protoc", f"-I{proto_root}", "--encode=zqclient.GetBawuInfo.GetBawuInfoReqIdl",
                                  "getBawuInfo/getBawuInfoReq.proto"],
                                 input=b'data { common { _client_type: 1 sign: "0123456789ABCDEF0123456789ABCDEF" } '
                                       b'forum_id: 18446744073709551615 }',
                                 capture_output=True, check=True).stdout
seed("fuzz_peer_request", "manager-command",
     b"/c/f/forum/getBawuInfo?cmd=301007\nContent-Type: multipart/form-data; boundary=\"--zqb\"\n"
     b"x_nx_data_type: protobuf\n\n----zqb\r\nContent-Disposition: form-data; name=\"data\"; filename=\"file\"\r\n"
     b"Content-Type: application/octet-stream\r\n\r\n" + manager_request + b"\r\n----zqb--\r\n")
member_request = subprocess.run(["protoc", f"-I{proto_root}", "--encode=zqclient.GetMemberInfo.GetMemberInfoReqIdl",
                                 "getMemberInfo/getMemberInfoReq.proto"],
                                input=b'data { forum_id: 3000000017 common { _client_type: 1 '
                                      b'sign: "0123456789ABCDEF0123456789ABCDEF" } }',
                                capture_output=True, check=True).stdout
seed("fuzz_peer_request", "member-command",
     b"/c/f/forum/getMemberInfo?cmd=301004\nContent-Type: multipart/form-data; boundary=\"--zqb\"\n"
     b"x_nx_data_type: protobuf\n\n----zqb\r\nContent-Disposition: form-data; name=\"data\"; filename=\"file\"\r\n"
     b"Content-Type: application/octet-stream\r\n\r\n" + member_request + b"\r\n----zqb--\r\n")

floor_request = subprocess.run(["protoc", f"-I{proto_root}", "--encode=zqclient.PbFloor.PbFloorReqIdl",
                                "pbFloor/pbFloorReq.proto"],
                               input=b'data { kz: 9100000001 spid: 910000000100211 common { NXUSS: "t" } }',
                               capture_output=True, check=True).stdout
seed("fuzz_peer_request", "floor-command",
     b"/c/f/pb/floor?cmd=302002\nContent-Type: multipart/form-data; boundary=\"--zqb\"\nx_nx_data_type: protobuf\n\n"
     b"----zqb\r\nContent-Disposition: form-data; name=\"data\"; filename=\"file\"\r\n"
     b"Content-Type: application/octet-stream\r\n\r\n" + floor_request + b"\r\n----zqb--\r\n")


# fuzz_im_packet: IM packets as the server writes them, encrypted under the
# target's fixed test session key and salt (AES-256-ECB, key by
# PBKDF2-HMAC-SHA1 in 5 rounds), gzip-compressed before encryption when flag
# 0x40 is set.
import hashlib

im_key = hashlib.pbkdf2_hmac("sha1", b"AbCdEfGhIj", bytes.fromhex("0102030405060708"), 5, 32)


def im_packet(command, sequence, message, text, encrypt=True, compress=False):
    body = b""
    if message:
        body = subprocess.run(["protoc", f"-I{proto_root}", f"--encode={message[1]}", message[0]],
                              input=text.encode(), capture_output=True, check=True).stdout
    if compress:
        body = gzip.compress(body, mtime=0)
    if encrypt and body:
        body = subprocess.run(["openssl", "enc", "-aes-256-ecb", "-K", im_key.hex()], input=body,
                              capture_output=True, check=True).stdout
    flags = (0x80 if encrypt else 0) | (0x40 if compress else 0)
    return struct.pack(">BII", flags, command, sequence) + body


peer_info = ("getPeerInfo/getPeerInfoRes.proto", "protobuf.GetPeerInfo.GetPeerInfoResIdl")
pull = ("getGroupMsg/getGroupMsgRes.proto", "protobuf.GetGroupMsg.GetGroupMsgResIdl")
push = ("pushNotify/pushNotifyRes.proto", "protobuf.PushNotify.PushNotifyResIdl")
online = ("updateClientInfo/updateClientInfoRes.proto", "protobuf.UpdateClientInfo.UpdateClientInfoResIdl")
pull_text = """data { groupMsg { groupInfo { groupId: 11 groupType: 1 }
  msgList { msgId: 57 msgType: 1 userId: 9 content: "hi" recordId: 57 userInfo { userId: 9 userName: "ann" } }
  msgList { msgId: 58 msgType: 9 content: "[\\"look\\",\\"2\\",{}]" }
  msgList { msgId: 60 msgType: 22 content: "{\\"eventId\\":22001,\\"eventParam\\":{\\"readMsgId\\":57}}" } }
  allowEggs: 1 }"""
seed("fuzz_im_packet", "peer-clear", im_packet(205004, 7, peer_info, "data { isAllowed: 1 lbs: \"x\" }", False))
seed("fuzz_im_packet", "peer-encrypted", im_packet(205004, 8, peer_info, "error { errorno: 110004 usermsg: \"x\" }"))
seed("fuzz_im_packet", "pull-compressed-encrypted", im_packet(202003, 258, pull, pull_text, True, True))
seed("fuzz_im_packet", "pull-compressed", im_packet(202003, 259, pull, pull_text, False, True))
seed("fuzz_im_packet", "push", im_packet(202006, 0, push, "pushTime: 1000 multiMsg { data { groupId: 11 msgId: 61 "
                                                          "type: 1 et: \"1700000000\" groupType: 1 } }"))
seed("fuzz_im_packet", "online", im_packet(1001, 1, online, "data { groupInfo { groupId: 11 lastMsgId: 60 } "
                                                            "maskInfo { maskGids: \"11\" } heartbeatInterval: 180 }"))
seed("fuzz_im_packet", "heartbeat", struct.pack(">BII", 0x80, 1003, 4294967295))
seed("fuzz_im_packet", "short", b"\x80\x00\x00\x03\xeb\x00\x00\x00")

# fuzz_reply_items: the first byte picks the item class by its index in
# ReplyItemClasses.h (modulo the list's length), so each seed's byte is worked
# out from that list and stays right when classes are appended.
reply_item_classes = re.findall(r'"(ZQC\w+)"', (Path(__file__).resolve().parent / "ReplyItemClasses.h").read_text())


def reply_items_seed(name, class_name, json_text):
    index = reply_item_classes.index(class_name)
    byte = next(b for b in range(ord("A"), 256) if b % len(reply_item_classes) == index)
    seed("fuzz_reply_items", name + ".json", bytes([byte]) + json_text.encode())


reply_items_seed('thread-page', "ZQCPBListItem", '{"thread":{"id":"7001","title":"t","zan":{"num":2,"is_liked":0,"liker_list":[{"id":5,"name_show":"n"}],"liker_id":[5]}},"post_list":[{"id":"1","floor":1,"time":1400000000,"author_id":9,"content":[{"type":0,"text":"x"}],"sub_post_list":{"sub_post_list":[{"id":"2","author_id":8,"content":[{"type":0,"text":"y"}]}]},"add_post_list":{"add_post_list":[]},"lbs_info":{"name":"here"}}],"user_list":[{"id":9,"name":"u","portrait":"p"},{"id":8,"name":"v"}],"banner_list":{"app":[{"id":"a1","url":"http://www.example.com/"}]},"page":{"current_page":1,"total_page":3}}')
reply_items_seed('floor', "ZQCPBCellItem", '{"id":"3","floor":2,"author":{"id":4,"name":"w"},"content":[{"type":3,"src":"http://img.example.com/a.jpg","bsize":"10,20"}],"sub_post_list":{"sub_post_list":[{"id":"5"},{"id":"6","author":{"id":7}}]},"signature":{"content":[{"type":0,"text":"s"}]},"tail_info":{"content":"c"}}')
reply_items_seed('post-and-replies', "ZQCMyPostAndReplyItem", '{"forum_name":"f","title":"t","thread_id":1,"post_id":2,"create_time":3,"reply_num":4,"user_name":"u","quote":{"post_id":5,"content":"qc"},"content":[{"post_id":6,"post_type":"1","create_time":7,"post_content":[{"type":0,"text":"x","voice_md5":"v","during_time":3000}]}],"media":[{"type":3,"big_pic":"b"}],"abstract_thread":[{"type":0,"text":"a"}]}')
reply_items_seed('reply-notice', "ZQCReplyItem", '{"fname":"f","is_floor":0,"thread_id":11,"post_id":22,"quote_user":{"id":1},"replyer":{"id":2,"name":"r"},"title":"t","content":"c","time":1400000000,"item_type":"zan","zan":{"num":2,"is_liked":0,"liker_list":[{"id":5,"name_show":"n"}],"liker_id":[5,6]}}')
reply_items_seed('groups', "ZQCGroupListIDL", '{"groups":[{"groupId":12345,"forumId":81570,"name":"g","portrait":"p","maxMemberNum":500,"memberNum":"20","authorId":7,"grade":2,"groupType":4}],"commonGroups":[],"groupPerm":{}}')
reply_items_seed('contacts', "ZQCContactsListIDL", '{"address_list":[{"key":"a","friend_list":[{"user_id":1,"user_name":"n"}]}],"deleted_list":[],"robots_list":null}')
reply_items_seed('not-a-dictionary', "ZQCForumCategoryListItem", '[]')
reply_items_seed('liked-forums', "ZQCLikeBarListDataItem", '{"forum_list":{"gconforum":[{"forum_id":1,"forum_name":"f","level_id":3}],"non-gconforum":[{"forum_id":2}]},"common_forum_list":[{"forum_id":4}]}')
reply_items_seed('stored-threads', "ZQCMarkListItem", '{"store_thread":[{"author":{"lz_uid":7,"name":"a","name_show":"A"},"forum_name":"f","title":"t","thread_id":3001,"reply_num":100000,"mark_pid":42,"mark_status":1,"count":2},{"thread_id":"3002","author":""}]}')
reply_items_seed('profile', "ZQCUserProfileItem", '{"user":{"id":1001,"name":"n","priv_sets":{"like":1},"groupList":[{"group_id":1,"group_name":"g","portrait":"p"}],"user_pics":[{"big":"b","small":"s"}]},"anti_stat":{"block_stat":2,"zqs":"z"},"tainfo":{"groupinfo":["g1"],"foruminfo":["f1"],"distanceinfo":{"distance":5,"time":6},"is_friend":1,"reply_list":[{"user_id":1,"message":"hi"}],"location":{"distance":"1km","time":7}},"post_list":[{"thread_id":9,"content":[{"post_id":1,"post_content":[{"type":"0","text":"x"}]}]}]}')
reply_items_seed('forum-page', "ZQCFrsDataListItem", '{"forum":{"id":81570,"name":"f","member_num":12,"top_notice":{"title":"n"},"recommend_forum":[{"name":"r","st_param":"0"}],"banner_list":{"app":[{"id":"a"}],"feed_forum":[{"forum_id":5}]},"game_card":[{"game_id":"1"}],"good_classify":[{"class_id":1}]},"page":{"current_page":1,"has_more":1},"thread_list":[{"id":7001,"title":"t","author_id":9,"abstract":[{"type":0,"text":"a"},{"type":6}],"media":[{"type":3,"big_pic":"b","src_pic":"s"},{"type":5,"e_type":12,"vpic":"v","vsrc":"http://v.example.com/1"}],"zan":{"num":1,"liker_id":[8]},"post_list":[{"id":8001,"author_id":8}],"act_info":[{"activity_type":1}]}],"thread_id_list":[7002,7003],"user_list":[{"id":9,"name":"u","iconinfo":[{"icon":"i"}]},{"id":8,"name":"v"}],"anti":{"zqs":"z","ifpost":1},"user":{"is_manager":1,"id":42},"frs_star":{"has_frs_star":1,"fans":{"num":3}},"activityhead":{"head_imgs":[{"img_url":"i"}]},"frs_tab_info":[{"tab_id":1}],"color_egg":[{"holiday_words":["w"]}]}')
reply_items_seed('forum-thread', "ZQCFrsDataItem", '{"id":7001,"title":"t","author_id":9,"author":{"iconinfo":[{"icon":"i"}],"zshow_icon":[{"icon":"z"}]},"abstract":[{"type":"0","text":"x &amp; y"}],"media":[{"type":5,"vpic":"c","vsrc":"http://v.example.com/a.swf"},{"type":1}],"voice_info":[{"type":1}],"post_list":[{"id":1,"abstract":[{"type":0}]}],"location":{"name":"here"}}')
reply_items_seed('forum-square', "ZQCBarSquareItem", '{"error_code":0,"like_forum":[{"forum_id":1}],"banner":[{"title":"t"}],"topic":[{"img_url":"i"}],"forum_dir":[{"menu_id":2,"child_menu_list":[{"menu_id":3}]}],"recommend":{"daily_forum":{"forum_id":4},"recommed_forum":[{"forum_name":"r","member_count":"9"}]},"new_recommend":[{"forum_id":5}],"recommend_forum_info":[{"forum_id":6}],"msign_valid":1}')
reply_items_seed('forum-detail', "ZQCForumDetailItem", '{"forum_info":{"forum_id":81570,"content":[{"type":0,"text":"intro"}],"slogan":"s"},"thread_list":[{"tid":1,"abstract":[{"type":0,"text":"a"},{"type":3},{"text":"b"}]},{"tid":2}]}')
reply_items_seed("post-reply", "ZQCPbReplyItem",
                 '{"error_code":"0","msg":"","pre_msg":"经验","color_msg":"+2","pid":9007199254740993,"tid":"7001",'
                 '"info":{"vcode_pic_url":"https://img.example.com/v.png","vcode_md5":7},'
                 '"anti_stat":{"block_stat":"2","hide_stat":[1],"vcode_stat":"1","days_tofree":"x"}}')
reply_items_seed("post-reply-refused", "ZQCPbReplyItem",
                 '{"error_code":230277,"error_msg":null,"info":[],"anti_stat":"blocked","pid":{"id":1}}')
