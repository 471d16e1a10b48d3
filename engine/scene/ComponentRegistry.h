#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/MethodBinding.h"

namespace Engine {

using FieldBinder = std::function<void(Component&, const nlohmann::json&, LoadContext&)>;

// The fields of one registered component type that scene files may set.
template <class T>
class TypeBinding {
public:
    explicit TypeBinding(std::map<std::string, FieldBinder>& fields,
                         std::map<std::string, MethodBinder>* methods = nullptr)
        : _fields(fields), _methods(methods) {}

    // A data member read through its FieldTraits (members of base classes too).
    template <class M, class C>
    TypeBinding& Field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "member of another class");
        _fields[name] = [member](Component& c, const nlohmann::json& v, LoadContext& ctx) {
            FieldTraits<M>::Read(v, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }
    // A field read by custom code.
    TypeBinding& Field(const std::string& name, std::function<void(T&, const nlohmann::json&, LoadContext&)> read) {
        _fields[name] = [read](Component& c, const nlohmann::json& v, LoadContext& ctx) {
            read(static_cast<T&>(c), v, ctx);
        };
        return *this;
    }

    // An operation authored events in scene files may call by name (members of base classes too).
    template <class C>
    TypeBinding& Method(const std::string& name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>, "member of another class");
        if (_methods) {
            (*_methods)[name] = {MethodArgKind::None,
                                 [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); }};
        }
        return *this;
    }
    template <class C, class A>
    TypeBinding& Method(const std::string& name, void (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>, "member of another class");
        using D = std::decay_t<A>;
        if (_methods) {
            (*_methods)[name] = {detail::ArgKindOf<A>(), [method](Component& c, const MethodArg& arg) {
                                     (static_cast<T&>(c).*method)(std::get<D>(arg));
                                 }};
        }
        return *this;
    }

    // The same field table seen as a base class's binding, so a derived type can add its base's fields.
    template <class B>
    TypeBinding<B> As() {
        static_assert(std::is_base_of_v<B, T>, "not a base class");
        return TypeBinding<B>(_fields, _methods);
    }

private:
    std::map<std::string, FieldBinder>& _fields;
    std::map<std::string, MethodBinder>* _methods;
};

namespace detail {
template <class F>
struct BindingOf;
template <class B>
struct BindingOf<void (*)(TypeBinding<B>&)> {
    using type = B;
};
}  // namespace detail

// Names, factories and field bindings of the component types scene files can use. Registration is
// explicit (app and test fixtures). A type with `static void RegisterFields(TypeBinding<T>&)` binds its
// fields there; `static constexpr int ExecutionOrder` makes its Awake run before (negative) or after
// other components of a file.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> create;
        std::map<std::string, FieldBinder> fields;
        std::map<std::string, MethodBinder> methods;
        int executionOrder = 0;
    };

    template <class T>
    TypeBinding<T> Register(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>, "components only");
        Entry& e = _entries[name];
        e.name = name;
        e.create = [] { return std::unique_ptr<Component>(new T()); };
        e.fields.clear();
        e.methods.clear();
        if constexpr (requires { T::ExecutionOrder; }) e.executionOrder = T::ExecutionOrder;
        if constexpr (requires { &T::RegisterFields; }) {
            // An inherited RegisterFields binds the base's fields on this type.
            using Bound = typename detail::BindingOf<decltype(&T::RegisterFields)>::type;
            static_assert(std::is_base_of_v<Bound, T>, "RegisterFields binds another type");
            TypeBinding<Bound> bound(e.fields, &e.methods);
            T::RegisterFields(bound);
        }
        return TypeBinding<T>(e.fields, &e.methods);
    }

    const Entry* Find(const std::string& name) const {
        auto it = _entries.find(name);
        return it == _entries.end() ? nullptr : &it->second;
    }
    bool Has(const std::string& name) const { return _entries.count(name) != 0; }
    size_t size() const { return _entries.size(); }

private:
    std::map<std::string, Entry> _entries;
};

}  // namespace Engine
