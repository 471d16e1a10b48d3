#pragma once

#include <memory>

namespace Engine {

// A read-only view of a CancellationSource; a default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return _flag && *_flag; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<bool> flag) : _flag(std::move(flag)) {}
    std::shared_ptr<bool> _flag;
};

// Asks long-running tasks to stop (main thread only).
class CancellationSource {
public:
    CancellationSource() : _flag(std::make_shared<bool>(false)) {}
    void Cancel() { *_flag = true; }
    bool IsCancellationRequested() const { return *_flag; }
    CancellationToken Token() const { return CancellationToken(_flag); }

private:
    std::shared_ptr<bool> _flag;
};

} // namespace Engine
