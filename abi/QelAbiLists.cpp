// SPDX-License-Identifier: MIT
#include "QelAbiLists.hpp"

namespace qel::abi {
namespace {

struct ListImpl {
    std::vector<std::u16string> items;
};

ListImpl* impl(const QelStringList* l) { return static_cast<ListImpl*>(l->impl); }

void listAdd(QelStringList* l, const char16_t* t) {
    // A null text is stored as an empty string, so the count always equals the number of add
    // calls.
    impl(l)->items.emplace_back(t ? t : u"");
}
void listClear(QelStringList* l) { impl(l)->items.clear(); }
int32_t listCount(const QelStringList* l) { return static_cast<int32_t>(impl(l)->items.size()); }
const char16_t* listAt(const QelStringList* l, int32_t i) {
    const auto& items = impl(l)->items;
    // A negative or too large index gives nullptr; otherwise the pointer lives inside the vector
    // and is invalidated when add reallocates or clear runs.
    if (i < 0 || static_cast<size_t>(i) >= items.size())
        return nullptr;
    return items[static_cast<size_t>(i)].c_str();
}
void listRelease(QelStringList* l) {
    if (!l)
        return;
    // The impl is freed before the struct, because impl(l) reads l->impl.
    delete impl(l);
    delete l;
}
// The initializer order must follow the QelStringListVtbl fields: add, clear, count, at, release.
const QelStringListVtbl kListVtbl = {listAdd, listClear, listCount, listAt, listRelease};

struct StreamImpl {
    std::vector<uint8_t> bytes;
};
StreamImpl* simpl(const QelByteStream* s) { return static_cast<StreamImpl*>(s->impl); }
void streamAssign(QelByteStream* s, const uint8_t* d, size_t n) {
    // With null data the range is empty, so the call empties the stream; (nullptr, 5) leaves size
    // 0.
    simpl(s)->bytes.assign(d, d + (d ? n : 0));
}
size_t streamSize(const QelByteStream* s) { return simpl(s)->bytes.size(); }
const uint8_t* streamData(const QelByteStream* s) { return simpl(s)->bytes.data(); }
void streamRelease(QelByteStream* s) {
    if (!s)
        return;
    delete simpl(s);
    delete s;
}
const QelByteStreamVtbl kStreamVtbl = {streamAssign, streamSize, streamData, streamRelease};

} // namespace

// The table pointer binds the list to this module's functions, so its release frees with this
// module's allocator, whoever calls it.
QelStringList* newStringList() { return new QelStringList{&kListVtbl, new ListImpl}; }
QelByteStream* newByteStream() { return new QelByteStream{&kStreamVtbl, new StreamImpl}; }

void addText(QelStringList* list, const std::u16string& text) {
    list->vtbl->add(list, text.c_str());
}

std::vector<std::u16string> texts(const QelStringList* list) {
    std::vector<std::u16string> out;
    const int32_t n = list->vtbl->count(list);
    for (int32_t i = 0; i < n; ++i) {
        // Reads only through the table, so it works on lists made by either side; a null entry
        // becomes an empty string.
        const char16_t* t = list->vtbl->at(list, i);
        out.emplace_back(t ? t : u"");
    }
    return out;
}

} // namespace qel::abi
