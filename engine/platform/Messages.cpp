/*
 * Keeps a message queue and a receiver table in a service of the current world, created by the
 * first registration or send. Senders and receivers meet only through names compared at delivery,
 * so a receiver registered after the send still gets the message if it is there in time. The
 * service owns the table and each MessageReceiver points to it weakly, which lets a registration
 * end before or after its world.
 */
#include "engine/platform/Messages.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

namespace Engine {

// Ids only grow and the map is sorted by id, so walking it gives registration order.
struct MessageReceiver::Table {
    struct Entry {
        std::string objectName;
        std::string method;
        Messages::Handler handler;
    };
    std::map<int, Entry> entries;
    // Starts at 1 so that 0, the id of an empty or moved-from receiver, never matches an entry.
    int nextId = 1;
};

namespace {

// The world's queue and receivers; delivers from the Input slot, the first thing a frame does.
class MessageDispatch {
public:
    // The hook captures this, so the destructor must remove it and the class cannot be copied.
    explicit MessageDispatch(World& world) : _world(world) {
        _hook = _world.AddHook(FrameSlot::Input, [this] { Deliver(); });
    }
    ~MessageDispatch() { _world.RemoveHook(_hook); }
    MessageDispatch(const MessageDispatch&) = delete;
    MessageDispatch& operator=(const MessageDispatch&) = delete;

    struct Pending {
        int64_t dueFrame = 0;
        std::string objectName;
        std::string method;
        std::string text;
        std::function<void()> beforeDelivery;
    };

    void Queue(Pending message) { _queue.push_back(std::move(message)); }
    size_t pending() const { return _queue.size(); }
    const std::shared_ptr<MessageReceiver::Table>& table() const { return _table; }

private:
    // At frame 10, a queue due at 10, 12 and 9 delivers the first and third in that order and
    // keeps the second.
    void Deliver() {
        const int64_t now = Time::frameCount();
        std::vector<Pending> due;
        // Stable: messages keep their sending order; those sent while delivering wait for a later frame.
        auto rest = std::stable_partition(_queue.begin(), _queue.end(),
                                          [now](const Pending& p) { return p.dueFrame <= now; });
        // Due messages leave the queue before any handler runs, because a handler may send and so
        // reallocate the queue under the iterators.
        due.assign(std::make_move_iterator(_queue.begin()), std::make_move_iterator(rest));
        _queue.erase(_queue.begin(), rest);
        for (Pending& message : due) Deliver(message);
    }

    void Deliver(Pending& message) {
        // Runs before the receivers are looked up, so it happens even for a message that turns out
        // to have none.
        if (message.beforeDelivery) World::Guard("SendMessage", message.beforeDelivery);
        // Ids are gathered first because handlers may change the table while it would be walked. A
        // receiver registered by one of these handlers does not get this message.
        std::vector<int> ids;
        for (const auto& [id, entry] : _table->entries) {
            if (entry.objectName == message.objectName && entry.method == message.method) ids.push_back(id);
        }
        if (ids.empty()) {
            Log::Warning("Messages", "SendMessage " + message.objectName + "." + message.method +
                                         " has no receiver");
            return;
        }
        for (int id : ids) {
            auto it = _table->entries.find(id);
            if (it == _table->entries.end()) continue;  // unregistered by an earlier receiver
            // Called through a copy, since a handler may drop its own registration and erase the
            // stored function while it is running.
            Messages::Handler handler = it->second.handler;
            World::Guard("SendMessage", [&] { handler(message.text); });
        }
    }

    World& _world;
    int _hook = 0;
    std::vector<Pending> _queue;
    std::shared_ptr<MessageReceiver::Table> _table = std::make_shared<MessageReceiver::Table>();
};

void Queue(int frames, const std::string& objectName, const std::string& method, const std::string& text,
           std::function<void()> beforeDelivery) {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Warning("Messages", "SendMessage " + objectName + "." + method + " dropped: no world");
        return;
    }
    MessageDispatch::Pending message;
    // Never the current frame: at frame 100, 3 gives 103, while 1, 0 and negative values all give
    // 101.
    message.dueFrame = Time::frameCount() + std::max(1, frames);
    message.objectName = objectName;
    message.method = method;
    message.text = text;
    message.beforeDelivery = std::move(beforeDelivery);
    world->GetOrAddService<MessageDispatch>().Queue(std::move(message));
}

}  // namespace

MessageReceiver Messages::Register(const std::string& objectName, const std::string& method, Handler handler) {
    World* world = World::CurrentOrNull();
    if (!world) throw std::logic_error("Messages::Register needs a current world");
    auto& table = world->GetOrAddService<MessageDispatch>().table();
    int id = table->nextId++;
    table->entries[id] = MessageReceiver::Table::Entry{objectName, method, std::move(handler)};
    return MessageReceiver(table, id);
}

void Messages::Send(const std::string& objectName, const std::string& method, const std::string& text) {
    Queue(1, objectName, method, text, {});
}

void Messages::SendAfterFrames(int frames, const std::string& objectName, const std::string& method,
                               const std::string& text, std::function<void()> beforeDelivery) {
    Queue(frames, objectName, method, text, std::move(beforeDelivery));
}

size_t Messages::PendingCount() {
    World* world = World::CurrentOrNull();
    if (!world) return 0;
    // Only looks for the service, so asking for the count does not create it; without one nothing
    // has been queued.
    auto* dispatch = world->FindService<MessageDispatch>();
    return dispatch ? dispatch->pending() : 0;
}

void SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    Messages::Send(objectName, method, text);
}

MessageReceiver::MessageReceiver(MessageReceiver&& other) noexcept
    : _table(std::move(other._table)), _id(other._id) {
    // Moving leaves an int unchanged, so the id is cleared by hand to make the source match a
    // default-constructed receiver.
    other._id = 0;
}

MessageReceiver& MessageReceiver::operator=(MessageReceiver&& other) noexcept {
    if (this != &other) {
        // Drops the registration held so far; otherwise its entry would stay in the table with no
        // owner left to remove it.
        Reset();
        _table = std::move(other._table);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

MessageReceiver::~MessageReceiver() { Reset(); }

void MessageReceiver::Reset() {
    // The lock fails once the world's table is gone, and erasing an absent id does nothing, so
    // repeated calls are harmless.
    if (auto table = _table.lock()) table->entries.erase(_id);
    _table.reset();
    _id = 0;
}

bool MessageReceiver::registered() const {
    auto table = _table.lock();
    return table && table->entries.count(_id) > 0;
}

}  // namespace Engine
