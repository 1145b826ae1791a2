#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/services/PushMessaging.h"
#include "engine/services/ServiceHooks.h"
#include "engine/time/DateTime.h"

namespace tw {

// Push messaging without a network: the device token is made here once and kept in the store;
// messages come from DeliverMessage (tests, tools). Handlers run at the start of the next frame.
class LocalPushMessaging final : public PushMessaging, public ServiceHooks {
public:
    static constexpr const char* kTokenKey = "tw.services.push.token";

    LocalPushMessaging() = default;
    // The token is made from the device clock's reading when it is first needed, so a replayed
    // run makes its recording's token. Without a clock the token is random.
    explicit LocalPushMessaging(std::function<DateTime()> deviceTime)
        : deviceTime_(std::move(deviceTime)) {}

    int AddTokenReceived(TokenHandler handler) override;
    int AddMessageReceived(MessageHandler handler) override;
    void Remove(int handlerId) override;

    void BeginFrame() override;

    // The device's token (made and stored on first use).
    std::string token();
    // A message arrives: the message handlers get it next frame, or the first one added later.
    void DeliverMessage(PushMessage message);
    int messagesDelivered() const { return delivered_; }

private:
    int nextId_ = 1;
    std::map<int, TokenHandler> tokenHandlers_;
    std::map<int, MessageHandler> messageHandlers_;
    std::vector<int> tokenDue_;  // handlers that have not been told the token yet
    std::deque<PushMessage> inbox_;
    std::string token_;
    std::function<DateTime()> deviceTime_;
    int delivered_ = 0;
};

}  // namespace tw
