/*
 * Holds callbacks in a queue that belongs to the current world and runs the due ones from that
 * world's Input hook. Post fills in an entry and hands it to the world's SdkDispatch service,
 * added on first use, which stamps the frame number. Deliver later takes out what is due and runs
 * it.
 */
#include "engine/platform/SdkCallbacks.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

namespace {

class SdkDispatch {
public:
    explicit SdkDispatch(World& world) : _world(world) {
        _hook = _world.AddHook(FrameSlot::Input, [this] { Deliver(); });
    }
    ~SdkDispatch() { _world.RemoveHook(_hook); }
    SdkDispatch(const SdkDispatch&) = delete;
    SdkDispatch& operator=(const SdkDispatch&) = delete;

    struct Pending {
        double due = 0.0;
        uint64_t order = 0;
        int64_t postedFrame = 0;
        std::string what;
        std::function<void()> callback;
    };

    void Queue(Pending p) {
        p.order = _nextOrder++;
        p.postedFrame = Time::frameCount();
        _queue.push_back(std::move(p));
    }
    size_t pending() const { return _queue.size(); }

private:
    void Deliver() {
        const double now = Time::realtimeSinceStartupAsDouble();
        const int64_t frame = Time::frameCount();
        std::vector<Pending> due;
        // An entry needs both conditions: one posted in frame 7 with its due time already reached
        // still waits for frame 8. The partition is stable, so both groups keep their posting
        // order.
        auto rest = std::stable_partition(_queue.begin(), _queue.end(), [&](const Pending& p) {
            return p.due <= now && p.postedFrame < frame;
        });
        // Due entries leave the queue before any callback runs, because a callback that posts
        // again grows _queue and would invalidate iterators into it.
        due.assign(std::make_move_iterator(_queue.begin()), std::make_move_iterator(rest));
        _queue.erase(_queue.begin(), rest);
        // Earliest due first; equal times keep their posting order.
        std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
        for (Pending& p : due) World::Guard(p.what.c_str(), p.callback);
    }

    World& _world;
    int _hook = 0;
    uint64_t _nextOrder = 0;
    std::vector<Pending> _queue;
};

}  // namespace

void SdkCallbacks::Post(const std::string& what, double dueRealtime, std::function<void()> callback) {
    World* world = World::CurrentOrNull();
    if (!world) {
        Log::Warning("Native", what + " dropped: no world");
        return;
    }
    SdkDispatch::Pending p;
    p.due = dueRealtime;
    p.what = what;
    p.callback = std::move(callback);
    world->GetOrAddService<SdkDispatch>().Queue(std::move(p));
}

void SdkCallbacks::PostNow(const std::string& what, std::function<void()> callback) {
    Post(what, Time::realtimeSinceStartupAsDouble(), std::move(callback));
}

size_t SdkCallbacks::PendingCount() {
    World* world = World::CurrentOrNull();
    if (!world) return 0;
    // A world in which nothing was posted has no dispatch yet, which counts as 0.
    auto* dispatch = world->FindService<SdkDispatch>();
    return dispatch ? dispatch->pending() : 0;
}

}  // namespace Engine
