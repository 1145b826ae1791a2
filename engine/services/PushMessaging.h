#pragma once
#include <functional>
#include <map>
#include <string>

namespace tw {

struct PushMessage {
    std::string messageId;
    std::string from;
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

// Push messaging: the device's registration token and incoming messages. Handlers run on the main
// thread. A new token handler is told the current token; messages that arrived while nobody
// listened are delivered to the first message handler.
class PushMessaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage&)>;

    virtual ~PushMessaging() = default;

    // The returned id removes the handler.
    virtual int AddTokenReceived(TokenHandler handler) = 0;
    virtual int AddMessageReceived(MessageHandler handler) = 0;
    virtual void Remove(int handlerId) = 0;
};

}  // namespace tw
