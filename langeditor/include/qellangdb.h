/* SPDX-License-Identifier: MIT */
/* libQellangdb: the window that edits the translation tables. */
#ifndef QELLANGDB_H
#define QELLANGDB_H

#include "qel_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the editor window, shows it modally and frees it when the user closes it.
 *
 * mode          u"standard" selects standard mode; any other text selects intern mode
 * startCountry  country code shown as the initial language (e.g. u"UK")
 * icon          image file bytes of the window and application icon; may be NULL
 * logo          image file bytes of the maker's logo shown top right; may be NULL
 * flag          a boolean of the caller, neither read nor set by the editor; may be NULL
 *
 * The streams belong to the caller and are only read during the call. Must be called on the
 * thread of the caller's QApplication. No exception leaves the function. */
QEL_EXPORT void QeleditLanguage(const char16_t* mode, const char16_t* startCountry,
                                const QelByteStream* icon, const QelByteStream* logo,
                                uint8_t* flag);

#ifdef __cplusplus
}
#endif

#endif /* QELLANGDB_H */
