// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <utility>

namespace quorlix {

// A value that stands in for the normal behaviour of Owner while the instance lives, so that a test
// can answer a modal dialog or fix the clock. Instances nest; the youngest one counts, and each one
// takes itself back when it goes.
template <typename Owner, typename Value>
class ScopedOverride final {
public:
    explicit ScopedOverride(Value value) : m_value(std::move(value)), m_previous(s_current) { s_current = this; }
    ~ScopedOverride() { s_current = m_previous; }
    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

    // The youngest living instance's value; nullptr when none lives.
    static const Value* current() { return s_current ? &s_current->m_value : nullptr; }

private:
    Value m_value;
    ScopedOverride* m_previous;
    static inline ScopedOverride* s_current = nullptr;
};

}  // namespace quorlix
