// Code-page conversion through the C library's iconv (Linux and other POSIX
// systems). The "ANSI" code page is the character set of the user's locale.

#include "platform/platform.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// The character set named by the environment (LC_ALL, LC_CTYPE, LANG),
// whatever the process's own locale is. A locale that offers nothing beyond
// ASCII, such as C or POSIX, counts as UTF-8.
std::string localeCharset() {
    std::string charset = "UTF-8";
    if (locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
        if (const char* name = nl_langinfo_l(CODESET, locale); name && *name) charset = name;
        freelocale(locale);
    }
    if (charset == "ANSI_X3.4-1968" || charset == "ASCII" || charset == "US-ASCII") charset = "UTF-8";
    return charset;
}

}  // namespace

std::optional<std::string> toCodePage(std::string_view utf8, CodePage codePage) {
    const std::string target = codePage == CodePage::Gbk936 ? std::string("CP936") : localeCharset();
    iconv_t cd = iconv_open(target.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    std::string out;
    std::string in(utf8);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[1024];
    bool ok = true;
    // The final call with no input flushes any shift state of the target.
    for (bool flushing = false;;) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result =
            flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft) : iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) continue;
            ok = false;  // EILSEQ: no form in the target, or not UTF-8; EINVAL: cut-off sequence
            break;
        }
        // glibc counts characters it wrote in a substitute form: refuse those too.
        if (result > 0) {
            ok = false;
            break;
        }
        if (flushing) break;
        flushing = true;
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace platform
