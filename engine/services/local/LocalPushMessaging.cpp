/*
 * Makes and keeps a device token, and holds incoming messages until handlers can take them.
 * Registration and DeliverMessage only queue work; BeginFrame does the calling, first telling new
 * token handlers the token, then handing the inbox to the message handlers. Both handler kinds
 * draw their ids from one counter, which is why Remove needs nothing but the id.
 */
#include "engine/services/local/LocalPushMessaging.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace tw {

std::string LocalPushMessaging::token() {
    if (!token_.empty()) return token_;
    // Memory first, then the key-value store, and only then a new token, which is stored at once
    // so that later runs find it.
    token_ = PlayerPrefs::GetString(kTokenKey);
    if (token_.empty()) {
        // Its own generator: making a token must not move the game's random sequence.
        uint64_t seed = 0;
        if (deviceTime_) {
            seed = static_cast<uint64_t>(deviceTime_().UtcTicks());
        } else {
            std::random_device device;
            seed = (static_cast<uint64_t>(device()) << 32) ^ device();
        }
        std::mt19937_64 gen(seed);
        static const char* digits = "0123456789abcdef";
        token_ = "local-";
        for (int i = 0; i < 32; ++i)
            token_ += digits[gen() % 16];
        PlayerPrefs::SetString(kTokenKey, token_);
    }
    return token_;
}

int LocalPushMessaging::AddTokenReceived(TokenHandler handler) {
    const int id = nextId_++;
    tokenHandlers_[id] = std::move(handler);
    tokenDue_.push_back(id);
    return id;
}

int LocalPushMessaging::AddMessageReceived(MessageHandler handler) {
    const int id = nextId_++;
    messageHandlers_[id] = std::move(handler);
    return id;
}

void LocalPushMessaging::Remove(int handlerId) {
    tokenHandlers_.erase(handlerId);
    messageHandlers_.erase(handlerId);
}

void LocalPushMessaging::DeliverMessage(PushMessage message) {
    Log::Info("Push: message " + message.messageId + " received");
    inbox_.push_back(std::move(message));
}

void LocalPushMessaging::BeginFrame() {
    if (!tokenDue_.empty()) {
        // Emptied before the calls: a handler registered by another handler waits for the next
        // frame instead of changing the list being walked.
        const std::vector<int> due = std::move(tokenDue_);
        tokenDue_.clear();
        const std::string t = token();
        for (int id : due) {
            auto it = tokenHandlers_.find(id);
            if (it == tokenHandlers_.end()) continue;
            TokenHandler h = it->second;  // a copy: the handler may remove itself
            h(t);
        }
    }
    // With no message handler the inbox is kept, so early messages wait for the first one
    // registered.
    if (!inbox_.empty() && !messageHandlers_.empty()) {
        std::deque<PushMessage> messages = std::move(inbox_);
        inbox_.clear();
        for (const auto& m : messages) {
            // Counts messages, not calls: one message given to three handlers adds 1.
            ++delivered_;
            // Copies, so a handler may add or remove handlers while the message goes round. One
            // removed during the round still gets this message.
            std::vector<MessageHandler> handlers;
            for (auto& [id, h] : messageHandlers_)
                handlers.push_back(h);
            for (auto& h : handlers)
                h(m);
        }
    }
}

}  // namespace tw
