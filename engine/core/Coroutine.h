#pragma once

// The coroutine support the timed sequences need, on every toolchain the game builds with.
// Emscripten 3.1.6 ships libc++ 13, which has coroutines only as <experimental/coroutine>;
// its names are brought into std so the rest of the engine spells them one way. That
// toolchain's clang warns that the experimental form is deprecated: the web build turns that
// one warning off.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
