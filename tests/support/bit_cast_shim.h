// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// std::bit_cast for a standard library that lacks it (the libc++ 13 of
// Debian's Emscripten), put in front of the solver's tests when they are
// built as WebAssembly. Elsewhere it adds nothing.

#include <bit>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
