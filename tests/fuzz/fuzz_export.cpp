// Fuzzes turning a list of arbitrary texts into the export file's bytes.
// Input: the entries, separated by newlines. In UTF-8 the bytes must be the
// entries exactly, each with CR LF; in code page 936 they must decode back
// to the entries; and a list that cannot be written names an entry of it.

#include "core/export.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string fromGbk(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP936");
    std::string in = bytes, out(bytes.size() * 2 + 16, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) std::abort();
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("LC_ALL", "C.UTF-8", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> entries;
    std::string joined;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        entries.push_back(input.substr(start, end - start));
        joined += entries.back() + "\r\n";
        start = end + 1;
    }

    for (const auto codePage : {platform::CodePage::Ansi, platform::CodePage::Gbk936}) {
        std::string unrepresentable = "\x01unset";
        const auto bytes = core::exportBytes(entries, codePage, &unrepresentable);
        if (!bytes) {
            if (std::find(entries.begin(), entries.end(), unrepresentable) == entries.end()) std::abort();
            continue;
        }
        const std::string back = codePage == platform::CodePage::Ansi ? *bytes : fromGbk(*bytes);
        if (back != joined) std::abort();
    }
    return 0;
}
