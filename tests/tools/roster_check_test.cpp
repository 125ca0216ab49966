#include "tools/rostergen/roster_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A roster of the right form: entries 10, 20, 32 and 40 are two-character
// names, the rest three characters.
std::vector<std::string> goodNames() {
    std::vector<std::string> names;
    for (int k = 1; k <= 43; ++k) names.push_back(k == 10 || k == 20 || k == 32 || k == 40 ? "王  明" : "李小红");
    return names;
}

std::string join(const std::vector<std::string>& names, const char* eol = "\n") {
    std::string out;
    for (const auto& n : names) out += n + eol;
    return out;
}

std::string allErrors(const rostergen::RosterCheck& check) {
    std::string out;
    for (const auto& e : check.errors) out += e + "\n";
    return out;
}

TEST(RosterCheck, AcceptsTheProjectRosterAndWindowsNotepadFiles) {
    std::ifstream in(QINGHE_ROSTER_FILE, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    const auto check = rostergen::checkRoster(contents.str());
    EXPECT_TRUE(check.errors.empty()) << allErrors(check);
    EXPECT_EQ(check.names.size(), 43u);

    // A byte-order mark and CR LF line ends, no newline after the last name.
    std::string notepad = "\xEF\xBB\xBF" + join(goodNames(), "\r\n");
    notepad.resize(notepad.size() - 2);
    const auto fromNotepad = rostergen::checkRoster(notepad);
    EXPECT_TRUE(fromNotepad.errors.empty()) << allErrors(fromNotepad);
    EXPECT_EQ(fromNotepad.names, goodNames());
}

TEST(RosterCheck, RejectsEachFaultNamingTheLineAndWhy) {
    struct Case {
        const char* what;
        std::string contents;
        std::string expected;  // part of the message
    };
    // The good roster with entry `index` (0-based) replaced by `name`.
    const auto withEntry = [](std::size_t index, const char* name) {
        auto n = goodNames();
        n[index] = name;
        return join(n);
    };
    auto fewer = goodNames();
    fewer.pop_back();
    auto more = goodNames();
    more.push_back("张小明");
    const std::vector<Case> cases = {
        {"42 names", join(fewer), "has 42 names; it needs exactly 43"},
        {"44 names", join(more), "has 44 names"},
        {"an empty line", withEntry(4, ""), "line 5: empty line"},
        {"two-character name without spaces", withEntry(19, "王明"),
         "line 20: \"王明\": a two-character name needs two spaces"},
        {"one space only", withEntry(9, "王 明"), "line 10: \"王 明\": entry 10 must be a two-character name"},
        {"short name", withEntry(0, "李小"), "line 1: \"李小\": entry 1 must be three Chinese characters"},
        {"not Chinese", withEntry(2, "Tom"), "line 3: \"Tom\": entry 3 must be three Chinese characters"},
        // U+3400, outside code page 936
        {"not in code page 936", withEntry(6, "李小\xE3\x90\x80"),
         "line 7: \"李小㐀\": has a character that code page 936"},
        {"not UTF-8", withEntry(7, "李\xFF\xFE"), "line 8: not UTF-8"},
    };
    for (const auto& c : cases) {
        const auto check = rostergen::checkRoster(c.contents);
        EXPECT_TRUE(check.names.empty()) << c.what;
        EXPECT_NE(allErrors(check).find(c.expected), std::string::npos) << c.what << ":\n" << allErrors(check);
    }
}

TEST(RosterCheck, GeneratedTableEscapesEveryByte) {
    const std::string source = rostergen::rosterSource({"王  明"});
    EXPECT_NE(source.find("\"\\xE7\\x8E\\x8B\\x20\\x20\\xE6\\x98\\x8E\""), std::string::npos) << source;
}

}  // namespace
