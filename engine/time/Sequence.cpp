/*
 * Plays child tweens and callbacks along one timeline. The builder calls place items through Add,
 * which stretches the duration to cover them. Once running, Apply turns cycle time into a local
 * position, and Play carries the children from the previous position to the new one, forwards or
 * backwards, firing the callbacks crossed on the way. Children are driven only through Goto and
 * Rewind, so _position must match what was last played.
 */
#include "engine/time/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine {

bool SequenceCore::Add(float at, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
    if (!active || started || elapsed > 0.0f) {
        Log::Error("Tween", "a sequence cannot change once it started or died");
        return false;
    }
    if (at < 0.0f) at = 0.0f;
    if (tween) {
        if (tween.get() == this || tween->parent || !tween->active || tween->started ||
            tween->elapsed > 0.0f) {
            Log::Error("Tween", "only a live tween that has not started and is in no sequence can be nested");
            return false;
        }
        tween->parent = this;
        // Grows only when the tween ends later than everything so far: duration 2, at 1.5 and span
        // 1 give 2.5.
        duration = std::max(duration, at + tween->Span());
    } else {
        duration = std::max(duration, at);
    }
    _items.push_back({at, std::move(tween), std::move(callback)});
    lastInsertAt = at;
    return true;
}

void SequenceCore::Shift(float seconds) {
    for (auto& item : _items) item.at += seconds;
    duration += seconds;
}

void SequenceCore::Startup() {
    // Play relies on time order; the stable sort keeps items with equal times in the order they
    // were added.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

void SequenceCore::Apply(float time, int cycle) {
    float local = time;
    // Odd yoyo cycles run backwards: with duration 4, time 1 becomes position 3.
    if (loopType == LoopType::Yoyo && (cycle & 1)) local = duration - time;
    // The sequence's ease bends the whole timeline, on top of each child's own ease.
    if (ease != Ease::Linear && duration > 0.0f)
        local = Easing::Evaluate(ease, local / duration, overshoot) * duration;
    if (cycle != _cycle) {
        // Other loop types start again from rewound children, while yoyo just turns round.
        // OnRewind resets _cycle and _position, so the new cycle is stored after it and from is
        // read later still.
        if (loopType != LoopType::Yoyo) OnRewind();
        _cycle = cycle;
    }
    float from = _position;
    _position = local;
    Play(from, local);
}

void SequenceCore::Play(float from, float to) {
    if (to >= from) {
        // Tests active every time, because a callback may kill the sequence.
        for (size_t i = 0; i < _items.size() && active; ++i) {
            Item& item = _items[i];
            if (!item.tween) {
                // The start is excluded and the end included, so a callback at 1 fires once over
                // the steps 0.5 to 1 and 1 to 1.5.
                if (item.at > from && item.at <= to) Fire(item.callback);
                continue;
            }
            TweenCore& child = *item.tween;
            float span = child.Span();
            // Skips a child not reached yet, or one complete and already passed: at 1 with span 2,
            // that means from is 3 or more.
            if (!child.active || to < item.at || (child.complete && from - item.at >= span)) continue;
            if (!child.TargetAlive()) continue;
            // A long step is cut to the span, so the child lands exactly on its end.
            child.Goto(std::min(to - item.at, span));
        }
        return;
    }
    // Backwards in reverse order, so overlapping children are undone last to first.
    for (size_t i = _items.size(); i-- > 0 && active;) {
        Item& item = _items[i];
        if (!item.tween) {
            if (item.at >= to && item.at < from) Fire(item.callback);
            continue;
        }
        TweenCore& child = *item.tween;
        if (!child.active || !child.started || from <= item.at) continue;
        if (!child.TargetAlive()) continue;
        // A position before the child's start becomes 0, taking it all the way back.
        child.Goto(std::clamp(to - item.at, 0.0f, child.Span()));
    }
}

void SequenceCore::OnRewind() {
    // Latest first, so a tween placed earlier on the same property wins.
    for (size_t i = _items.size(); i-- > 0;) {
        auto& child = _items[i].tween;
        if (child && child->active && child->TargetAlive()) child->Rewind();
    }
    // Below zero, so that a callback at time 0 counts as crossed by the next forward step.
    _position = -1.0f;
    _cycle = 0;
}

void SequenceCore::MarkDead() {
    active = false;
    for (auto& item : _items) {
        if (item.tween) item.tween->MarkDead();
    }
}

void SequenceCore::ReleaseCallbacks() {
    TweenCore::ReleaseCallbacks();
    for (auto& item : _items) {
        if (item.tween) item.tween->ReleaseCallbacks();
    }
    // Also drops the sequence's own callbacks and its hold on the children.
    _items.clear();
}

Sequence Sequence::AppendCore(const std::shared_ptr<TweenCore>& tween) {
    if (Root() && tween) Seq()->Add(Seq()->duration, tween, nullptr);
    return *this;
}
Sequence Sequence::JoinCore(const std::shared_ptr<TweenCore>& tween) {
    // Starts together with the item added last: after an append at 2, the joined tween also starts
    // at 2.
    if (Root() && tween) Seq()->Add(Seq()->lastInsertAt, tween, nullptr);
    return *this;
}
Sequence Sequence::PrependCore(const std::shared_ptr<TweenCore>& tween) {
    // In these cases nothing may be shifted; InsertCore leaves it to Add to log the refusal.
    if (!Root() || !tween || Seq()->started || tween->parent || tween->started)
        return InsertCore(0.0f, tween);
    float span = tween->Span();
    Seq()->Shift(span);
    // If Add still refuses, the shift is undone and the timeline is as before.
    if (!Seq()->Add(0.0f, tween, nullptr)) Seq()->Shift(-span);
    return *this;
}
Sequence Sequence::InsertCore(float at, const std::shared_ptr<TweenCore>& tween) {
    if (Root() && tween) Seq()->Add(at, tween, nullptr);
    return *this;
}

Sequence Sequence::Append(const Tween& tween) {
    return AppendCore(tween.core());
}
Sequence Sequence::Append(const Sequence& sequence) {
    return AppendCore(sequence.core());
}
Sequence Sequence::Join(const Tween& tween) {
    return JoinCore(tween.core());
}
Sequence Sequence::Join(const Sequence& sequence) {
    return JoinCore(sequence.core());
}
Sequence Sequence::Prepend(const Tween& tween) {
    return PrependCore(tween.core());
}
Sequence Sequence::Prepend(const Sequence& sequence) {
    return PrependCore(sequence.core());
}
Sequence Sequence::Insert(float at, const Tween& tween) {
    return InsertCore(at, tween.core());
}
Sequence Sequence::Insert(float at, const Sequence& sequence) {
    return InsertCore(at, sequence.core());
}

Sequence Sequence::AppendInterval(float seconds) {
    // The gap is no item, only extra duration: from 2, an interval of 0.5 makes the next append
    // start at 2.5.
    if (Root() && !Seq()->started && seconds > 0.0f) Seq()->duration += seconds;
    return *this;
}
Sequence Sequence::PrependInterval(float seconds) {
    if (Root() && !Seq()->started && seconds > 0.0f) Seq()->Shift(seconds);
    return *this;
}
Sequence Sequence::AppendCallback(std::function<void()> callback) {
    if (Root()) Seq()->Add(Seq()->duration, nullptr, std::move(callback));
    return *this;
}
Sequence Sequence::PrependCallback(std::function<void()> callback) {
    if (Root()) Seq()->Add(0.0f, nullptr, std::move(callback));
    return *this;
}
Sequence Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (Root()) Seq()->Add(at, nullptr, std::move(callback));
    return *this;
}

} // namespace Engine
