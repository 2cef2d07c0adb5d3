// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <array>
#include <functional>

// The product texts of the language service, read once at start-up and held until shutdown.
// Parallel lists: the same index describes the same product.
struct ProductInfoLists {
    enum Index {
        lbProductsArtikel = 0,
        lbProductsbez0 = 1, // .. lbProductsbez5 = 6
        lbProductsGewinde = 7,
        lbProductsHub = 8,
        lbProductsArtikel_NA = 9,
        lbProductsGewinde_NA = 10,
        lbProductsHub_NA = 11,
        lbProductsCatalog = 12,
        lbProductsCatalog_NA = 13,
        Count = 14
    };
    std::array<QStringList, Count> lists;

    const QStringList& operator[](Index i) const { return lists[static_cast<size_t>(i)]; }
    // Description line 0..5.
    const QStringList& bez(int line) const { return lists[static_cast<size_t>(lbProductsbez0 + line)]; }
    void clear() {
        for (QStringList& l : lists)
            l.clear();
    }
};

// The lists of the running program. While they are still being read (see
// startReadingProductTexts), the first call waits for them.
ProductInfoLists& productInfoLists();

// Starts reading the product texts of the language library in `folder` on a worker thread, so
// that the main window does not wait for the key derivation and the decryption. The worker
// holds a reference of its own to the library: the one the program has bound, else it loads
// the file itself, after the checks of a binding. `first`, when given, runs on the worker
// before, with the worker's handle of the library (null when it cannot be loaded: then no
// texts are read). A `held` worker waits after `first` until resumeReadingProductTexts() or a
// wait for the lists lets it go on. A read still running is waited for first.
void startReadingProductTexts(const QString& folder, std::function<void(void*)> first = {},
                              bool held = false);
void resumeReadingProductTexts();
// Waits for a read that is still running and takes its lists over; nothing when none runs.
void finishReadingProductTexts();
