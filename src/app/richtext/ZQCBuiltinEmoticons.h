#pragma once

#include <string>
#include <vector>

// The emoticons built into the client: 241 small pictures in five tables,
// each a skin picture key and the name written in text as "#(" + name + ")".
// The emoticon keyboard shows them in this order; the rich text of posts and
// tails draws a name of this list as its picture.
namespace ZQCBuiltinEmoticons {

struct Entry {
    std::string key;
    std::string name;
};

// Every built-in emoticon, table by table, built once.
const std::vector<Entry>& all();

// "#(" + name + ")".
std::string markupForName(const std::string& name);

} // namespace ZQCBuiltinEmoticons
