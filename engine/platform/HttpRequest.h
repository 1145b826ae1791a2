#pragma once
#include <string>

namespace tw {

// The state of one GET request. It is written only on the main thread, when the client delivers
// the result, so a routine may simply wait until isDone holds; until then the other fields are
// empty.
struct HttpRequest {
    std::string url;
    bool isDone = false;
    // No usable response: refused or failed connection, time-out, TLS failure, oversized body,
    // client shut down. The body is empty then.
    bool isNetworkError = false;
    // A response arrived with status 400 or above; its body is kept.
    bool isHttpError = false;
    // The response's HTTP status; 0 when none arrived.
    long statusCode = 0;
    std::string body;
    // Empty when the request succeeded.
    std::string error;
};

}  // namespace tw
