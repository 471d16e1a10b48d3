#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/time/Tween.h"

namespace Engine {

// The time line of a sequence: nested tweens and callbacks at positions.
class SequenceCore : public TweenCore {
public:
    struct Item {
        float at = 0.0f;
        std::shared_ptr<TweenCore> tween; // empty for a callback
        std::function<void()> callback;
    };

    SequenceCore() { ease = Ease::Linear; }
    // Adds an item; false (and logged) when the sequence started or the tween cannot be nested.
    bool Add(float at, std::shared_ptr<TweenCore> tween, std::function<void()> callback);
    // Moves everything later by `seconds`.
    void Shift(float seconds);
    void MarkDead() override;
    void ReleaseCallbacks() override;
    float lastInsertAt = 0.0f;

protected:
    void Startup() override;
    void Apply(float time, int cycle) override;
    void OnRewind() override;

private:
    void Play(float from, float to);
    std::vector<Item> _items;
    float _position = -1.0f; // last local position shown in this cycle; -1 before its start
    int _cycle = 0;
};

// A time line of tweens, intervals and callbacks played as one tween; its length is the end of its
// last item. Build it before it starts (in the frame it was made, before the Tweens slot): items
// added later are refused. A nested tween plays inside its slot with its own ease, delay and loops
// (an endless one counts one cycle); its own unscaled and auto-kill settings are ignored, and only the
// sequence can be killed or looked up by id or target. Sequences ease linearly unless SetEase is
// called. A callback fires when the play head reaches its position (also backwards in yoyo loops);
// one at 0 fires on the first update after the delay.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : TweenHandle(std::move(core)) {}

    // At the current end.
    Sequence Append(const Tween& tween);
    Sequence Append(const Sequence& sequence);
    // At the start time of the item appended or inserted last.
    Sequence Join(const Tween& tween);
    Sequence Join(const Sequence& sequence);
    // At 0, moving everything else later by the tween's length.
    Sequence Prepend(const Tween& tween);
    Sequence Prepend(const Sequence& sequence);
    Sequence Insert(float at, const Tween& tween);
    Sequence Insert(float at, const Sequence& sequence);
    Sequence AppendInterval(float seconds);
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence PrependCallback(std::function<void()> callback);
    Sequence InsertCallback(float at, std::function<void()> callback);

    operator Tween() const { return Tween(_core); }

private:
    SequenceCore* Seq() const { return static_cast<SequenceCore*>(_core.get()); }
    Sequence AppendCore(const std::shared_ptr<TweenCore>& tween);
    Sequence JoinCore(const std::shared_ptr<TweenCore>& tween);
    Sequence PrependCore(const std::shared_ptr<TweenCore>& tween);
    Sequence InsertCore(float at, const std::shared_ptr<TweenCore>& tween);
};

} // namespace Engine
