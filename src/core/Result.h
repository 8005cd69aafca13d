// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorlix {

// The error of a failed Result on its way into one, as std::unexpected holds it.
template <typename E>
class Unexpected final {
public:
    explicit Unexpected(E error) : m_error(std::move(error)) {}

    const E& error() const& { return m_error; }
    E&& error() && { return std::move(m_error); }

private:
    E m_error;
};

template <typename E>
Unexpected<std::decay_t<E>> unexpected(E&& error)
{
    return Unexpected<std::decay_t<E>>(std::forward<E>(error));
}

// The outcome of an operation that can fail: its value, or why there is none. The interface is
// std::expected's, which GCC's library offers only from C++23 on and clang 14 cannot use with it.
// Asking a failed result for its value, or a good one for its error, is a programming error.
template <typename T, typename E = QString>
class [[nodiscard]] Result final {
public:
    using value_type = T;
    using error_type = E;

    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    template <typename G>
    Result(Unexpected<G> error) : m_state(std::in_place_index<1>, std::move(error).error())
    {
    }

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const E& error() const { return std::get<1>(m_state); }
    E error_or(E fallback) const { return has_value() ? std::move(fallback) : error(); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

private:
    std::variant<T, E> m_state;
};

// The outcome of an operation that gives nothing but can fail.
template <typename E>
class [[nodiscard]] Result<void, E> final {
public:
    using value_type = void;
    using error_type = E;

    Result() = default;
    template <typename G>
    Result(Unexpected<G> error) : m_error(std::move(error).error())
    {
    }

    bool has_value() const { return !m_error.has_value(); }
    explicit operator bool() const { return has_value(); }

    void value() const {}
    void operator*() const {}
    const E& error() const { return *m_error; }
    E error_or(E fallback) const { return m_error.value_or(std::move(fallback)); }

private:
    std::optional<E> m_error;
};

}  // namespace quorlix
