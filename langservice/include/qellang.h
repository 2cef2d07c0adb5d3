/* SPDX-License-Identifier: MIT */
/* libQellang: translation tables, the country list with flags, and product texts.
 *
 * The library keeps no state between calls: each export opens its table, copies the rows into
 * string lists (or byte streams) that it creates, closes the table and hands the lists over.
 *
 * Slots and ownership
 * -------------------
 * The caller passes an array of slots (QelStringList* / QelByteStream*) and its highest index.
 * The export creates a new list (qel::abi::newStringList) or stream (qel::abi::newByteStream) for
 * each slot it fills and stores the pointer in the slot, without looking at what the slot held
 * (an old pointer there is overwritten, not freed). From then on the CALLER owns every object
 * stored: it frees each with obj->vtbl->release(obj). The release functions live in this
 * library's code, so the caller must release everything it received BEFORE it unloads the
 * library. Slots beyond those listed below are never touched.
 *
 * All lists of one call hold one entry per table row, in the table's natural order, so that the
 * same index describes the same row; a NULL column is an empty text.
 *
 * Results
 * -------
 * Every export returns 0 on success and non-zero on failure; no exception leaves the library.
 *   QELLANG_OK          0  success
 *   QELLANG_TABLE       1  a table could not be opened (missing, wrong password, damaged, even
 *                          after one repair attempt); every slot listed below has still been
 *                          filled, with the rows read so far (possibly none)
 *   QELLANG_ARGUMENT    2  a NULL array or argument, or fewer slots than the export fills
 *                          (highest index too small); nothing was written
 *
 * Folder: the tables lie in the folder of the alias "qellg" (aliases.ini of the program folder),
 * made absolute below the program folder when relative; "DLM" in the program folder when the
 * alias path is empty.
 *
 * Opening a translation table, Products or KorvanterInfo includes a check that each of its
 * indexes holds one entry per row; when the open fails, the table's indexes are rebuilt once
 * (the file stays encrypted) and the open is tried again. */
#ifndef QELLANG_H
#define QELLANG_H

#include "qel_abi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QELLANG_OK 0
#define QELLANG_TABLE 1
#define QELLANG_ARGUMENT 2

/* Number of slots each export fills. */
#define QELLANG_LANG_LISTS 4
#define QELLANG_COUNTRY_LISTS 4
#define QELLANG_PRODUCT_LISTS 14
#define QELLANG_KORVANTER_LISTS 9

/* The translation table "Qellang" + suffix (suffix e.g. u"_Germany"), one entry per row:
 *   lists[0]  the constant text "*A***"
 *   lists[1]  text           (the translated text)
 *   lists[2]  variableformer (the key)
 *   lists[3]  forminfo
 * lists_high must be at least 3. A suffix holding anything but ASCII letters, digits and '_'
 * names no table: QELLANG_TABLE with four empty lists. The tables of Germany, UK and USA open
 * with the password of picture imgEurope, every other translation table with that of imgLang. */
QEL_EXPORT int32_t Qelgetlang(const char16_t* suffix, QelStringList** lists, int32_t lists_high);

/* The countries of table Qellangs whose translation table file exists in the folder (rows whose
 * table is missing are skipped, and the stream slots stay dense):
 *   lists[0]  country      (code; the translation table is "Qellang_" + code)
 *   lists[1]  countrytable (name of the country's table as shown to the user)
 *   lists[2]  language     (name of the language in that language)
 *   lists[3]  charset
 *   flags[j]  the flag picture of listed country j (image file bytes, e.g. BMP or PNG)
 * `unused` is not read (pass 0). lists_high must be at least 3. Countries beyond flags_high + 1
 * are not listed at all, so lists and streams always stay parallel. */
QEL_EXPORT int32_t Qelgetcountries(int32_t unused, QelStringList** lists, int32_t lists_high,
                                   QelByteStream** flags, int32_t flags_high);

/* Table Products: lists[0..13] = Artikel, bez0 .. bez5, Gewinde, Hub, Artikel_NA, Gewinde_NA,
 * Hub_NA, catalog, catalog_NA. lists_high must be at least 13. */
QEL_EXPORT int32_t QelgetProducts(QelStringList** lists, int32_t lists_high);

/* Table KorvanterInfo: lists[0..8] = Artikel, bez0 .. bez5, Gewinde, Hub.
 * lists_high must be at least 8. */
QEL_EXPORT int32_t QelgetKorvanterInfo(QelStringList** lists, int32_t lists_high);

/* Why the last call failed (a table that cannot be opened and why: missing, damaged, wrong
 * password), naming the table; the empty text after a call that succeeded. The text belongs to
 * the library and stays valid until the next call into it. */
QEL_EXPORT const char16_t* QelgetLastFailure(void);

#ifdef __cplusplus
}
#endif

#endif /* QELLANG_H */
