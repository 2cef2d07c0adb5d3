// SPDX-License-Identifier: MIT
// Floating-point faults. C++ arithmetic does not trap: a division by zero gives an infinity and
// the square root of a negative number a NaN. The engine therefore clears the exception flags
// before a run of its formulas, tests them afterwards and turns a raised flag (or a result that
// is not finite) into a FloatingPointFault, which the calculation entry reports as an error code.
#pragma once

#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

#if defined(__x86_64__) && defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace qel {

// The flags that count as a fault: division by zero, invalid operation, overflow.
inline constexpr int kFpFaultFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

class FloatingPointFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace fpflags {
#if defined(__x86_64__) && defined(__SSE2__)
// Doubles are computed in SSE registers here; the status bits of MXCSR are the flags, and
// reading them directly is several times cheaper than the portable fenv calls.
inline constexpr unsigned kInvalid = 0x01, kDivByZero = 0x04, kOverflow = 0x08;
inline constexpr unsigned kMask = kInvalid | kDivByZero | kOverflow;
inline unsigned raised() { return _mm_getcsr() & kMask; }
inline void clear() { _mm_setcsr(_mm_getcsr() & ~kMask); }
inline void restore(unsigned saved) { _mm_setcsr((_mm_getcsr() & ~kMask) | (saved & kMask)); }
#else
inline constexpr unsigned kInvalid = FE_INVALID, kDivByZero = FE_DIVBYZERO,
                          kOverflow = FE_OVERFLOW;
inline unsigned raised() { return static_cast<unsigned>(std::fetestexcept(kFpFaultFlags)); }
inline void clear() { std::feclearexcept(kFpFaultFlags); }
inline void restore(unsigned saved) {
    std::feclearexcept(kFpFaultFlags);
    if (saved)
        std::feraiseexcept(static_cast<int>(saved));
}
#endif
} // namespace fpflags

// Clears the fault flags on construction; check() throws when one was raised since. The flags
// the caller had before are restored on destruction, so the library leaves no trace in them.
class FpGuard {
public:
    FpGuard() : m_saved(fpflags::raised()) { fpflags::clear(); }
    ~FpGuard() { fpflags::restore(m_saved); }
    FpGuard(const FpGuard&) = delete;
    FpGuard& operator=(const FpGuard&) = delete;

    // Throws FloatingPointFault naming `what` when a fault flag is set; clears the flags.
    static void check(const char* what) {
        const unsigned raised = fpflags::raised();
        if (raised == 0)
            return;
        fpflags::clear();
        std::string text = std::string("floating-point fault in ") + what + ":";
        if (raised & fpflags::kDivByZero)
            text += " division by zero";
        if (raised & fpflags::kInvalid)
            text += " invalid operation";
        if (raised & fpflags::kOverflow)
            text += " overflow";
        throw FloatingPointFault(text);
    }

private:
    unsigned m_saved;
};

// The caller's whole floating-point environment (every exception flag, the rounding mode, the
// trap masks and on x86 the flush-to-zero modes), saved when an exported function is entered
// and put back when it returns. Inside, the library computes with clear flags, no traps and
// rounding to nearest, whatever its caller had set; the caller finds its environment as it was.
class CallerFpEnvironment {
public:
    CallerFpEnvironment() noexcept {
        std::feholdexcept(&m_saved); // saves, clears the flags, turns traps off
        std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) && defined(__SSE2__)
        _mm_setcsr(_mm_getcsr() & ~kFlushModes);
#endif
    }
    ~CallerFpEnvironment() { std::fesetenv(&m_saved); }
    CallerFpEnvironment(const CallerFpEnvironment&) = delete;
    CallerFpEnvironment& operator=(const CallerFpEnvironment&) = delete;

private:
#if defined(__x86_64__) && defined(__SSE2__)
    static constexpr unsigned kFlushModes = 0x8040; // flush-to-zero, denormals-are-zero
#endif
    std::fenv_t m_saved;
};

// Throws FloatingPointFault naming `what` when any of the values is not finite.
inline void requireFinite(const char* what, std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            throw FloatingPointFault(std::string("result of ") + what + " is not finite");
}

} // namespace qel
