// SPDX-License-Identifier: MIT
// The messages of a broken installation, shown once at start: settings files that cannot be
// read, a catalogue that cannot be read, a translation table that cannot be read. Each names
// the file and says what to do. They are shown before (or instead of) the translations, so
// they are not translated.
#pragma once

#include <QString>
#include <QStringList>

// Settings files that are there but cannot be read; the program goes on with defaults.
QString startupSettingsMessage(const QStringList& problems);
// The catalogue cannot be read: `problem` is the library's reason (table, folder, why).
QString catalogueProblemMessage(const QString& problem);
// The translation table of `countryCode` cannot be read: `problem` is the library's reason.
QString languageProblemMessage(const QString& countryCode, const QString& problem);
