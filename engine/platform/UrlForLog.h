#pragma once
#include <string>
#include <string_view>

namespace tw {

// `url` fit for a log line: a user name and password ("https://user:pass@host/") and a query or
// fragment, which may carry tokens, are left out; a cut query shows as "?...".
std::string UrlForLog(std::string_view url);

}  // namespace tw
