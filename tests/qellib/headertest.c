/* SPDX-License-Identifier: MIT */
/* Compiles the public header of libQellib as C. */
#include "qellib.h"

typedef void (*QelapplicationFn)(
    const char16_t*, const char16_t*, const char16_t*, int32_t, int32_t, int32_t, int32_t,
    int32_t, int32_t, int32_t, double, double, double, double, const double*, int32_t, int32_t*,
    const char16_t**, int32_t, double*, int32_t, double*, int32_t, double*, int32_t, double*,
    int32_t, double*, int32_t, double*, int32_t, double*, int32_t, double*, int32_t, double*,
    int32_t, double*, int32_t, double*, int32_t, double*, int32_t, double*, int32_t, double*,
    int32_t, double*, int32_t, double*, int32_t, double*, int32_t, const char16_t**, int32_t,
    const char16_t**, int32_t, const char16_t**, int32_t, int32_t*, int32_t, int32_t*);

/* The declaration matches the sixty-two arguments the program passes. */
QelapplicationFn qellib_headertest_application = Qelapplication;
