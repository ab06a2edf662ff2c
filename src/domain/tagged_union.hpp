#pragma once
// The shape shared by the program's result kinds (errors, search outcomes):
// one of several alternatives, asked with is<K>() and get_if<K>().

#include <type_traits>
#include <utility>
#include <variant>

namespace zendrift {

template <class... Kinds>
class TaggedUnion {
public:
    using Variant = std::variant<Kinds...>;

    template <class V>
        requires std::is_constructible_v<Variant, V&&>
    TaggedUnion(V&& value) : value_(std::forward<V>(value)) {}

    const Variant& value() const { return value_; }
    template <class V>
    const V* get_if() const {
        return std::get_if<V>(&value_);
    }
    template <class V>
    bool is() const {
        return std::holds_alternative<V>(value_);
    }

    bool operator==(const TaggedUnion&) const = default;

private:
    Variant value_;
};

// One visitor made of several lambdas, for std::visit over value().
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace zendrift
