#include "engine/platform/UrlForLog.h"

namespace tw {

std::string UrlForLog(std::string_view url) {
    std::string_view rest = url;
    std::string out;
    if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) {
        out = url.substr(0, scheme + 3);
        rest = url.substr(scheme + 3);
        const size_t authorityEnd = rest.find_first_of("/?#");
        const size_t at = rest.substr(0, authorityEnd).rfind('@');
        if (at != std::string_view::npos) rest.remove_prefix(at + 1);
    }
    const size_t query = rest.find_first_of("?#");
    out += rest.substr(0, query);
    if (query != std::string_view::npos) out += "?...";
    return out;
}

}  // namespace tw
