/* SPDX-License-Identifier: MIT */
/* Compiles the public header of libQellang as C. */
#include "qellang.h"

/* Hand-written signatures: initializing these pointers with the exports makes the C compiler
   reject any header change to their parameter or return types. */
typedef int32_t (*QelgetlangFn)(const char16_t*, QelStringList**, int32_t);
typedef int32_t (*QelgetcountriesFn)(int32_t, QelStringList**, int32_t, QelByteStream**, int32_t);
typedef int32_t (*QelgetListsFn)(QelStringList**, int32_t);

QelgetlangFn qellang_headertest_lang = Qelgetlang;
QelgetcountriesFn qellang_headertest_countries = Qelgetcountries;
/* Both list-only exports share one signature. */
QelgetListsFn qellang_headertest_products = QelgetProducts;
QelgetListsFn qellang_headertest_korvanter = QelgetKorvanterInfo;
