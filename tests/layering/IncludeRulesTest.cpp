// The include rules of docs/architecture.md (layers) and docs/areas.md
// (application areas), checked against the sources: a layer or an area
// includes only what its row allows, and each row allows only rows above
// it, so the tables are an order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = ZQ_SOURCE_DIR;

// One table: each name in the order of its rows, with the names it may include.
struct Rules {
    std::vector<std::string> order;
    std::map<std::string, std::set<std::string>> allowed;
};

std::vector<std::string> backticked(const std::string& cell) {
    static const std::regex name("`([^`]+)`");
    std::vector<std::string> names;
    for (std::sregex_iterator it(cell.begin(), cell.end(), name), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream stream(row.substr(1));
    std::string cell;
    while (std::getline(stream, cell, '|'))
        out.push_back(cell);
    return out;
}

// The table under `heading` in `document`: the second-to-last column names
// the layer or area, the last what it may include.
Rules readRules(const std::string& document, const std::string& heading) {
    std::ifstream doc(kRoot / document);
    Rules rules;
    std::string line;
    bool inSection = false;
    while (std::getline(doc, line)) {
        if (line.starts_with('#')) {
            inSection = line.find(heading) != std::string::npos;
            continue;
        }
        if (!inSection || !line.starts_with('|') || line.find("---") != std::string::npos)
            continue;
        auto columns = cells(line);
        if (columns.size() < 2)
            continue;
        auto subject = backticked(columns[columns.size() - 2]);
        if (subject.size() != 1)
            continue; // the header row
        rules.order.push_back(subject[0]);
        auto includes = backticked(columns.back());
        rules.allowed[subject[0]] = {includes.begin(), includes.end()};
    }
    return rules;
}

struct Include {
    fs::path file;
    std::string target;
};

std::vector<Include> includesUnder(const fs::path& folder) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c"))
            continue;
        std::ifstream file(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(file, line))
            if (line.find("include") != std::string::npos && std::regex_search(line, match, include))
                found.push_back({entry.path(), match[1]});
    }
    return found;
}

// The layer a path inside the repository or an include path belongs to.
std::optional<std::string> layerOf(const std::string& path) {
    static const std::regex platform(R"(^(?:src/)?platform/([^/]+)/)");
    static const std::regex layer(R"(^(?:src/)?(app|mxp|paqi)/)");
    static const std::regex peer(R"(^(?:tools/)?peer/)");
    std::smatch match;
    if (std::regex_search(path, match, platform))
        return "platform/" + match[1].str();
    if (std::regex_search(path, match, layer))
        return match[1].str();
    if (std::regex_search(path, match, peer))
        return "tools/peer";
    return std::nullopt;
}

std::optional<std::string> areaOf(const std::string& path) {
    static const std::regex area(R"(^(?:src/)?app/([^/]+)/)");
    std::smatch match;
    if (std::regex_search(path, match, area))
        return match[1].str();
    return std::nullopt;
}

std::string repoPath(const fs::path& file) {
    return fs::relative(file, kRoot).generic_string();
}

void expectAnOrder(const Rules& rules) {
    ASSERT_FALSE(rules.order.empty()) << "the table was not found";
    std::set<std::string> above;
    for (const auto& name : rules.order) {
        for (const auto& allowed : rules.allowed.at(name))
            EXPECT_TRUE(above.contains(allowed)) << name << " may include " << allowed << ", which is not above it";
        above.insert(name);
    }
}

// Every include that crosses from one part to another, checked against the
// rules; `partOf` names the part of a path, or nothing outside the parts.
template <class PartOf>
void expectIncludesFollow(const Rules& rules, const std::vector<fs::path>& folders, PartOf partOf) {
    for (const auto& folder : folders) {
        for (const auto& include : includesUnder(kRoot / folder)) {
            const auto from = partOf(repoPath(include.file));
            const auto to = partOf(include.target);
            if (!from || !to || *from == *to)
                continue;
            ASSERT_TRUE(rules.allowed.contains(*from)) << *from << " has no row in the table";
            EXPECT_TRUE(rules.allowed.at(*from).contains(*to))
                << repoPath(include.file) << " includes \"" << include.target << "\": " << *from << " may not include "
                << *to;
        }
    }
}

TEST(IncludeRules, LayersIncludeOnlyTheLayersBelowThem) {
    const auto rules = readRules("docs/architecture.md", "Allowed includes between layers");
    expectAnOrder(rules);
    expectIncludesFollow(rules, {"src", "tools"}, layerOf);
}

TEST(IncludeRules, ApplicationAreasIncludeOnlyTheAreasBelowThem) {
    const auto rules = readRules("docs/areas.md", "Allowed includes between application areas");
    expectAnOrder(rules);
    for (const auto& entry : fs::directory_iterator(kRoot / "src/app")) {
        if (entry.is_directory()) {
            EXPECT_TRUE(rules.allowed.contains(entry.path().filename().string()))
                << "src/app/" << entry.path().filename().string() << " has no row in the table";
        }
    }
    expectIncludesFollow(rules, {"src/app"}, areaOf);
}

} // namespace
