#include "app/shell/banner.h"

namespace quillfen::shell {

namespace {
// The product's name and version in block letters, the whole banner as one text so
// that it reaches the console in a single write.
constexpr wchar_t kBanner[] =
    L"   ██████╗ ██╗   ██╗██╗██╗     ██╗     ███████╗███████╗███╗   ██╗   ██╗   ██╗ ██╗   ███████╗   \r\n"
    L"  ██╔═══██╗██║   ██║██║██║     ██║     ██╔════╝██╔════╝████╗  ██║   ██║   ██║███║   ╚════██║   \r\n"
    L"  ██║   ██║██║   ██║██║██║     ██║     █████╗  █████╗  ██╔██╗ ██║   ██║   ██║╚██║       ██╔╝   \r\n"
    L"  ██║  ███║██║   ██║██║██║     ██║     ██╔══╝  ██╔══╝  ██║╚██╗██║   ╚██╗ ██╔╝ ██║      ██╔╝    \r\n"
    L"  ╚███████╗╚██████╔╝██║███████╗███████╗██║     ███████╗██║ ╚████║    ╚████╔╝  ██║██╗   ██║     \r\n"
    L"   ╚══════╝ ╚═════╝ ╚═╝╚══════╝╚══════╝╚═╝     ╚══════╝╚═╝  ╚═══╝     ╚═══╝   ╚═╝╚═╝   ╚═╝     \r\n"
    L"                                                                                                \r\n";
}  // namespace

std::wstring_view banner_text() { return {kBanner, sizeof(kBanner) / sizeof(wchar_t) - 1}; }

}  // namespace quillfen::shell
