#pragma once
// Every box the export can show, for the tests that look at them on a real
// toolkit: each made by a real export on real files where any system can
// make the failure, the others composed as the export composes them, and
// each answered by whoever drives the box (否 declines every offer, so no
// dialog opens).

#include "core/export.h"
#include "tests/fakes.h"
#include "tests/paths.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#undef MessageBox  // windows.h's name for MessageBoxA
#endif

namespace exportboxes {

struct Case {
    std::string name;  // for the picture's file name: ASCII
    std::function<void(platform::MessageBox&, std::uintptr_t owner)> run;
};

// The cases, in folders under `root`, which must be there and empty.
inline std::vector<Case> cases(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    const fs::path program = root / u8"抽签";
    const fs::path documents = root / u8"文档";
    // A folder too deep for the list file's name, its path in Chinese names
    // as a teacher's folders are: past 259 characters on Windows, a name
    // past 255 bytes elsewhere.
    fs::path deep = program;
#ifdef _WIN32
    while (deep.native().size() <= 260) deep /= u8"三年级二班期末抽签用的文件夹";
#else
    std::string name;
    while (name.size() <= 255) name += "三年级二班期末抽签用的文件夹";
    deep /= paths::fs(name);
#endif
    fs::create_directories(program);
    fs::create_directories(documents);
    const auto list = [](std::vector<std::string> names) {
        auto l = std::make_shared<fakes::ListBox>();
        l->items = std::move(names);
        return l;
    };
    const auto at = [](const fs::path& folder) { return paths::utf8(folder); };
    const auto documentsFolder = [=] { return at(documents); };
    const auto listFile = [](const fs::path& folder) { return paths::fs(core::exportPath(paths::utf8(folder))); };
    const auto exportFrom = [=](core::ExportFolders folders, platform::CodePage codePage = platform::CodePage::Gbk936) {
        return [=](platform::MessageBox& box, std::uintptr_t owner) {
            core::exportList(*list({"王子涵", "吴  迪"}), folders, box, codePage, owner);
        };
    };
    // A failure the tests cannot make on every system, composed as the export composes it.
    const auto composed = [=](platform::FileProblem problem) {
        return [=](platform::MessageBox& box, std::uintptr_t owner) {
            const std::string text = core::failureText(core::reasonFor({problem, 1117, true, at(program)}),
                                                       core::adviceFor(problem), core::exportPath(at(program)), true);
            box.ask(text + "\n" + std::string(core::chooseAnotherPlaceQuestion()), "提示", owner);
        };
    };

    std::vector<Case> out;
    out.push_back({"folder-in-the-way", [=](platform::MessageBox& box, std::uintptr_t owner) {
                       fs::create_directory(listFile(program));
                       exportFrom({at(program), documentsFolder})(box, owner);
                       fs::remove(listFile(program));
                   }});
    out.push_back({"missing-folder", exportFrom({at(program / u8"U盘"), documentsFolder})});
    out.push_back({"read-only-file", [=](platform::MessageBox& box, std::uintptr_t owner) {
                       std::ofstream(listFile(program), std::ios::binary) << "old\r\n";
                       fs::permissions(listFile(program), fs::perms::owner_read);
#ifdef _WIN32
                       SetFileAttributesW(listFile(program).c_str(), FILE_ATTRIBUTE_READONLY);
#endif
                       exportFrom({at(program), documentsFolder})(box, owner);
#ifdef _WIN32
                       SetFileAttributesW(listFile(program).c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
                       fs::permissions(listFile(program), fs::perms::owner_all);
                       fs::remove(listFile(program));
                   }});
    out.push_back({"both-folders", [=](platform::MessageBox& box, std::uintptr_t owner) {
                       fs::create_directory(listFile(documents));
                       exportFrom({at(deep), documentsFolder})(box, owner);
                       fs::remove(listFile(documents));
                   }});
    out.push_back({"code-page", [=](platform::MessageBox& box, std::uintptr_t owner) {
                       core::exportList(*list({"王子涵", "李小\xE3\x90\x80", "张\xE3\x90\x81"}),
                                        {at(program), documentsFolder}, box, platform::CodePage::Gbk936, owner);
                   }});
    out.push_back({"no-folder", exportFrom({"", [] { return std::string(); }})});
    out.push_back({"done-in-documents", [=](platform::MessageBox& box, std::uintptr_t owner) {
                       exportFrom({at(deep), documentsFolder})(box, owner);
                       fs::remove(listFile(documents));
                   }});
    out.push_back({"done-out-of-a-system-folder", [=](platform::MessageBox& box, std::uintptr_t owner) {
                       std::ofstream(listFile(program), std::ios::binary) << "old\r\n";
                       exportFrom({"", documentsFolder, at(program)})(box, owner);
                       fs::remove(listFile(program));
                       fs::remove(listFile(documents));
                   }});
    using platform::FileProblem;
    const struct {
        const char* name;
        FileProblem problem;
    } problems[] = {
        {"no-permission", FileProblem::NoPermission},
        {"read-only-disk", FileProblem::ReadOnlyDisk},
        {"disk-full", FileProblem::DiskFull},
        {"too-large", FileProblem::TooLarge},
        {"in-use", FileProblem::InUse},
        {"other", FileProblem::Other},
#ifdef _WIN32
        {"blocked", FileProblem::Blocked},  // Windows' own protection
#else
        {"foreign-link", FileProblem::ForeignLink},  // a link in a shared folder, which Windows has no form of
#endif
    };
    for (const auto& p : problems) out.push_back({p.name, composed(p.problem)});
    return out;
}

}  // namespace exportboxes
