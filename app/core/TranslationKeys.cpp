// SPDX-License-Identifier: MIT
#include "TranslationKeys.hpp"

// The list is a function-local static, built once on the first call with thread-safe
// initialisation, and the returned reference stays valid until the program ends. The keys keep the
// order written here, with no key repeated. They follow several naming patterns: "c_" and "h_"
// pairs, ".Caption" names, "fall…" names, and plain words. One key contains a space ("Clevis
// Mounting"), so callers must use each key exactly as it is written. Adding or removing a key
// changes every position after it.
const QStringList& computedTranslationKeys() {
    // clang-format off
    static const QStringList keys = {
     QStringLiteral("c_Horizontal"), QStringLiteral("h_Horizontal"),
     QStringLiteral("c_Vertikal"), QStringLiteral("h_Vertikal"),
     QStringLiteral("c_schiefeEbene"), QStringLiteral("h_schiefeEbene"),
     QStringLiteral("c_Rotation"), QStringLiteral("h_Rotation"),
     QStringLiteral("c_Krananwendungen"), QStringLiteral("h_Krananwendungen"),
     QStringLiteral("ch1.Caption"),
     QStringLiteral("ch2.Caption"), QStringLiteral("ch3.Caption"), QStringLiteral("ch4.Caption"),
     QStringLiteral("cv1.Caption"), QStringLiteral("cv2.Caption"), QStringLiteral("cv3.Caption"),
     QStringLiteral("cv4.Caption"), QStringLiteral("cs1.Caption"), QStringLiteral("cs2.Caption"),
     QStringLiteral("cs3.Caption"), QStringLiteral("cr1.Caption"), QStringLiteral("cr2.Caption"),
     QStringLiteral("cr3.Caption"), QStringLiteral("cr4.Caption"), QStringLiteral("cr5.Caption"),
     QStringLiteral("cr6.Caption"), QStringLiteral("ckr1.Caption"),
     QStringLiteral("ckr2.Caption"), QStringLiteral("ckr3.Caption"),
     QStringLiteral("ckr4.Caption"), QStringLiteral("fall1st1"), QStringLiteral("fall1stf1"),
     QStringLiteral("c_min"), QStringLiteral("fall1std1"), QStringLiteral("c_max"),
     QStringLiteral("fall1st3"), QStringLiteral("fall1stf3"), QStringLiteral("fall1std3"),
     QStringLiteral("fall1st4"), QStringLiteral("fall1stf4"), QStringLiteral("fall1std4"),
     QStringLiteral("fall1st5"), QStringLiteral("fall1stf5"), QStringLiteral("fall1std5"),
     QStringLiteral("c_Fallhoehe"), QStringLiteral("fall6stf3"), QStringLiteral("fall6std3"),
     QStringLiteral("fall2st6"), QStringLiteral("fall2stf6"), QStringLiteral("fall2std6"),
     QStringLiteral("fall3st6"), QStringLiteral("fall3stf6"), QStringLiteral("fall3std6"),
     QStringLiteral("fall3st7"), QStringLiteral("fall3stf7"), QStringLiteral("fall3st8"),
     QStringLiteral("fall3stf8"), QStringLiteral("fall3std8"), QStringLiteral("fall4st6"),
     QStringLiteral("fall4stf6"), QStringLiteral("fall11st8"), QStringLiteral("fall11stf8"),
     QStringLiteral("fall61st6"), QStringLiteral("fall61stf6"), QStringLiteral("fall61std6"),
     QStringLiteral("fall5st6"), QStringLiteral("fall5stf6"), QStringLiteral("fall5st7"),
     QStringLiteral("fall5stf7"), QStringLiteral("fall5std7"), QStringLiteral("fall5st8"),
     QStringLiteral("fall5stf8"), QStringLiteral("fall9st7"), QStringLiteral("fall9stf7"),
     QStringLiteral("fall9st9"), QStringLiteral("fall20stf1"), QStringLiteral("fall20stf3"),
     QStringLiteral("c_AntriebskraftGesamt"), QStringLiteral("fall20stf7"),
     QStringLiteral("fall20stf8"), QStringLiteral("Clevis Mounting"),
     QStringLiteral("ProgrammAktualisieren3"), QStringLiteral("StuetzkraftZuHochSF"),
    };
    // clang-format on
    return keys;
}
