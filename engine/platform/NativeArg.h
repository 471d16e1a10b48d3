#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace Engine {

// One argument of a native call: a Java-typed value plus how the debug log may show it. The types
// match the Java signature, so pass int64_t for a Java long (a plain int literal is a Java int).
class NativeArg {
public:
    enum class Type { String, Int, Long, Double, Bool };
    // Plain: the value as it is. Secret: "<secret, N chars>" (tokens, SDK keys). LengthOnly:
    // "<N chars>" (event envelopes, which carry device and advertising ids).
    enum class Shown { Plain, Secret, LengthOnly };

    NativeArg(std::string text) : _value(std::move(text)) {}
    NativeArg(const char* text) : _value(std::string(text)) {}
    NativeArg(int32_t value) : _value(value) {}
    NativeArg(int64_t value) : _value(value) {}
    NativeArg(double value) : _value(value) {}
    NativeArg(bool value) : _value(value) {}

    static NativeArg Secret(std::string text) { return NativeArg(std::move(text), Shown::Secret); }
    static NativeArg LengthOnly(std::string text) { return NativeArg(std::move(text), Shown::LengthOnly); }

    Type type() const { return static_cast<Type>(_value.index()); }
    Shown shown() const { return _shown; }
    // The value as text: strings as they are, numbers in invariant decimal form, "true"/"false".
    std::string Text() const;
    // The form the debug log shows: strings quoted and escaped, secrets and length-only texts masked.
    std::string LogText() const;

private:
    NativeArg(std::string text, Shown shown) : _value(std::move(text)), _shown(shown) {}
    std::variant<std::string, int32_t, int64_t, double, bool> _value;
    Shown _shown = Shown::Plain;
};

}  // namespace Engine
