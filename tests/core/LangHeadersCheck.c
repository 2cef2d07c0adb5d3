/* SPDX-License-Identifier: MIT */
/* The public headers the program binds against compile on their own as C. */
#include "qellang.h"
#include "qellangdb.h"

int qel_lang_headers_check(void) {
    QelStringList* lists[QELLANG_LANG_LISTS] = {0};
    (void)lists;
    return QELLANG_OK + (int)sizeof(&Qelgetlang) * 0 + (int)sizeof(&QeleditLanguage) * 0;
}
