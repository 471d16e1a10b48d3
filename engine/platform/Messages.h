#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class MessageReceiver;

// Messages by name, the way native code reaches scene objects: a text sent to an object name and a
// method name. Sending queues the message; the current world delivers it on the main thread at the
// start of the next frame (its Input slot), calling every receiver registered for that object and
// method, in registration order. A message without a receiver logs a warning on channel "Messages".
// An exception escaping a receiver is logged as an exception entry; delivery goes on.
class Messages {
public:
    using Handler = std::function<void(const std::string& text)>;

    // Registers in the current world (std::logic_error without one). Keep the receiver as a member of
    // the component that handles the message: it unregisters when it goes.
    [[nodiscard]] static MessageReceiver Register(const std::string& objectName, const std::string& method,
                                                  Handler handler);
    // Delivered at the start of the next frame. Without a current world the message is dropped with a
    // warning.
    static void Send(const std::string& objectName, const std::string& method, const std::string& text);
    // Delivered at the start of frame Time::frameCount() + frames (at the next frame's start when
    // frames < 1). beforeDelivery runs just before the receivers, in the delivering frame (the native
    // stand-in records its messages there).
    static void SendAfterFrames(int frames, const std::string& objectName, const std::string& method,
                                const std::string& text, std::function<void()> beforeDelivery = {});
    // Messages waiting in the current world (0 without one).
    static size_t PendingCount();
};

// The engine's SendMessage(objectName, method, text): Messages::Send.
void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

// A registration made by Messages::Register; move-only, unregisters when destroyed or on Reset().
// Safe to outlive its world.
class MessageReceiver {
public:
    MessageReceiver() = default;
    MessageReceiver(MessageReceiver&& other) noexcept;
    MessageReceiver& operator=(MessageReceiver&& other) noexcept;
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;
    ~MessageReceiver();

    void Reset();
    bool registered() const;

    // Internal: the world's receiver table and this entry's id.
    struct Table;
    MessageReceiver(std::weak_ptr<Table> table, int id) : _table(std::move(table)), _id(id) {}

private:
    std::weak_ptr<Table> _table;
    int _id = 0;
};

}  // namespace Engine
