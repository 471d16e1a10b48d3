/*
 * Carries either a value or an error message, with the optional's presence alone deciding which.
 * Callers test ok() before reading the value, because the accessors dereference the optional
 * without a check.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Engine {

// An expected failure carries a message; there are no exceptions for these.
template <class T>
class Result {
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string error) { return Result(std::nullopt, std::move(error)); }

    bool ok() const { return _value.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *_value; }
    const T& value() const { return *_value; }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }
    T& operator*() { return *_value; }
    const T& operator*() const { return *_value; }
    const std::string& error() const { return _error; }

private:
    // Private, so Ok and Fail decide what is filled; a success has an empty error.
    Result(std::optional<T> value, std::string error) : _value(std::move(value)), _error(std::move(error)) {}
    std::optional<T> _value;
    std::string _error;
};

// Empty value for operations that can fail but have nothing to return.
struct Unit {};

inline Result<Unit> Ok() { return Result<Unit>::Ok(Unit{}); }
inline Result<Unit> Fail(std::string error) { return Result<Unit>::Fail(std::move(error)); }

}  // namespace Engine
