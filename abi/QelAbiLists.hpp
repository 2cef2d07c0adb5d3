// SPDX-License-Identifier: MIT
// C++ implementations of the ABI string list and byte stream. Each side of a boundary that
// creates a list uses these; the function table inside the list keeps the allocator with it.
#pragma once

#include "qel_abi.h"

#include <string>
#include <vector>

namespace qel::abi {

// Creates an empty string list; free it with list->vtbl->release(list).
QelStringList* newStringList();
// Creates an empty byte stream; free it with stream->vtbl->release(stream).
QelByteStream* newByteStream();

// Convenience wrappers over any list (whoever created it).
void addText(QelStringList* list, const std::u16string& text);
std::vector<std::u16string> texts(const QelStringList* list);

} // namespace qel::abi
