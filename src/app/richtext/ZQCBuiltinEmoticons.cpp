/*
 * Builds the list of built-in emoticons from five tables of names. Picture keys are not stored:
 * each is made from its table's pattern and the name's position. A name's place therefore decides
 * its picture, and inserting or removing one in the middle of a table shifts the key of every name
 * after it. The list is put together on the first call of all() and shared from then on.
 */
#include "app/richtext/ZQCBuiltinEmoticons.h"

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

namespace {

// image_editoricon%d
constexpr std::array<std::string_view, 50> kTable1{
    "呵呵", "哈哈", "吐舌", "啊",   "酷",   "怒",   "开心", "汗",   "泪",     "黑线", "鄙视",   "不高兴", "真棒",
    "钱",   "疑问", "阴险", "吐",   "咦",   "委屈", "花心", "呼~",  "笑眼",   "冷",   "太开心", "滑稽",   "勉强",
    "狂汗", "乖",   "睡觉", "惊哭", "升起", "惊讶", "喷",   "爱心", "心碎",   "玫瑰", "礼物",   "彩虹",   "星星月亮",
    "太阳", "钱币", "灯泡", "茶杯", "蛋糕", "音乐", "haha", "胜利", "大拇指", "弱",   "OK",
};

// ali_%03d
constexpr std::array<std::string_view, 70> kTable2{
    "赖皮",   "感动", "十分惊讶", "怒气",   "哭泣",   "吃惊",   "嘲弄",   "飘过",   "转圈哭", "神经病",
    "揪耳朵", "惊汗", "隐身",     "不要嘛", "遁",     "不公平", "爬来了", "蛋花哭", "温暖",   "点头",
    "撒钱",   "献花", "寒",       "傻笑",   "扭扭",   "疯",     "抓狂",   "抓",     "蜷",     "挠墙",
    "狂笑",   "抱枕", "吼叫",     "嚷",     "唠叨",   "捏脸",   "爆笑",   "郁闷",   "潜水",   "十分开心",
    "冷笑话", "顶！", "潜",       "画圈圈", "玩电脑", "狂吐",   "哭着跑", "阿狸侠", "冷死了", "惆怅~",
    "摸头",   "蹭",   "打滚",     "叩拜",   "摸",     "数钱",   "拖走",   "热",     "加1",    "压力",
    "表逼我", "人呢", "摇晃",     "打地鼠", "这个屌", "恐慌",   "晕乎乎", "浮云",   "给力",   "杯具了",
};

// B_0%03d
constexpr std::array<std::string_view, 63> kTable3{
    "HI",       "KISS",   "不说",   "不要", "扯花", "大心",   "顶",    "大惊", "飞个吻", "鬼脸~", "害羞~",
    "口水",     "狂哭",   "来",     "泪眼", "流泪", "生气",   "吐舌~", "喜欢", "旋转~",  "再见",  "抓狂~",
    "汗~",      "鄙视！", "拜~",    "吐血", "嘘",   "打人",   "蹦跳",  "变脸", "扯肉",   "吃To",  "吃花",
    "吹泡泡糖", "大变身", "飞天舞", "回眸", "可怜", "猛抽",   "泡泡",  "苹果", "亲",     "耍赖",  "骚舞",
    "烧香",     "睡",     "套娃娃", "捅捅", "舞倒", "西红柿", "爱慕",  "摇",   "摇摆",   "杂耍",  "招财",
    "被殴",     "被球闷", "大惊~",  "理想", "殴打", "呕吐~",  "碎",    "吐痰",
};

// yz_%03d
constexpr std::array<std::string_view, 46> kTable4{
    "焦糖舞", "翻滚",   "拍屁股做鬼脸", "不",       "河蟹掉啦", "哦耶", "我倒",     "投降",   "听音乐", "被砸",
    "吐舌头", "太好啦", "财源滚滚",     "人去哪了", "挥手帕",   "偷笑", "卷被",     "看楼上", "我抽",   "有木有",
    "哭",     "欢呼",   "傻兮兮",       "扇扇子",   "拍手",     "紧张", "洗澡",     "耶",     "吃西瓜", "纳尼",
    "没有钱", "拿玩偶", "来看看",       "哇哇叫",   "招财猫",   "放屁", "隆重介绍", "求你了", "撞玻璃", "眺望",
    "撒花",   "玩铃铛", "思考者",       "抽风",     "吃苹果",   "光棍",
};

// 10th_%03d
constexpr std::array<std::string_view, 12> kTable5{
    "蹦蹦跳跳", "晃悠",   "摇摇摆摆", "大撒花", "高高兴兴",    "弹吉他",
    "魔法棒",   "扛大旗", "点蜡烛",   "大秧歌", "Zequa十周年", "十周年",
};

// The names are a view of one of the constexpr arrays above, which last as long as the program.
// Those arrays state their sizes by hand, so one initialiser too few would leave an empty name
// that all() lists as an entry.
struct Table {
    const char* keyPattern; // filled with the entry's number, from 1
    std::span<const std::string_view> names;
};

// The tables in keyboard order.
const std::array<Table, 5> kBuiltInTables{{{"image_editoricon%d", kTable1},
                                           {"ali_%03d", kTable2},
                                           {"B_0%03d", kTable3},
                                           {"yz_%03d", kTable4},
                                           {"10th_%03d", kTable5}}};

// "ali_%03d" with 7 gives "ali_007", and "B_0%03d" with 12 gives "B_0012". A pattern must hold
// exactly one %d-style conversion, hence the cast to int. The longest key, "image_editoricon50",
// has 18 characters and fits the buffer; snprintf would cut off a longer one.
std::string keyFor(const char* pattern, size_t number) {
    char key[32];
    std::snprintf(key, sizeof key, pattern, static_cast<int>(number));
    return key;
}

} // namespace

namespace ZQCBuiltinEmoticons {

const std::vector<Entry>& all() {
    // The static is initialised once even if several threads call at the same time, and the
    // returned reference stays valid. The tables add up to 50 + 70 + 63 + 46 + 12 = 241 entries.
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> out;
        for (const auto& table : kBuiltInTables)
            for (size_t i = 0; i < table.names.size(); ++i)
                out.push_back({keyFor(table.keyPattern, i + 1), std::string(table.names[i])});
        return out;
    }();
    return entries;
}

// The name is neither looked up nor escaped: "OK" gives "#(OK)", and an unknown name is wrapped
// just the same.
std::string markupForName(const std::string& name) {
    return "#(" + name + ")";
}

} // namespace ZQCBuiltinEmoticons
