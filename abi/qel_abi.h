/* SPDX-License-Identifier: MIT */
/* Types shared by every library boundary of the program.
 *
 * Texts cross as zero-terminated UTF-16 (char16_t). An open array is a pointer to its first
 * element followed by the highest valid index (element count - 1) as int32_t.
 *
 * String lists and byte streams are small structs that carry their own function table, so that
 * whoever allocated one also frees it, whichever side holds it. No C++ type crosses. */
#ifndef QEL_ABI_H
#define QEL_ABI_H

#include <stdint.h>
#ifdef __cplusplus
#include <cstddef>
#else
#include <stddef.h>
#include <uchar.h>
#endif

#if defined(_WIN32)
#define QEL_EXPORT __declspec(dllexport)
#else
#define QEL_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QelStringList QelStringList;

/* The functions of a string list. `at` returns NULL for an index out of range; the text stays
 * valid until the list changes. `release` frees the list itself; it accepts NULL. */
typedef struct QelStringListVtbl {
    void (*add)(QelStringList* list, const char16_t* text);
    void (*clear)(QelStringList* list);
    int32_t (*count)(const QelStringList* list);
    const char16_t* (*at)(const QelStringList* list, int32_t index);
    void (*release)(QelStringList* list);
} QelStringListVtbl;

struct QelStringList {
    const QelStringListVtbl* vtbl;
    void* impl;
};

typedef struct QelByteStream QelByteStream;

/* The functions of a byte stream (a picture, for instance). `data` stays valid until the stream
 * changes. `release` frees the stream itself; it accepts NULL. */
typedef struct QelByteStreamVtbl {
    void (*assign)(QelByteStream* stream, const uint8_t* data, size_t size);
    size_t (*size)(const QelByteStream* stream);
    const uint8_t* (*data)(const QelByteStream* stream);
    void (*release)(QelByteStream* stream);
} QelByteStreamVtbl;

struct QelByteStream {
    const QelByteStreamVtbl* vtbl;
    void* impl;
};

#ifdef __cplusplus
}
#endif

#endif /* QEL_ABI_H */
