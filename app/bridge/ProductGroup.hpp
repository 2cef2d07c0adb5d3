// SPDX-License-Identifier: MIT
// Product groups of the calculation window. The code of a group is the product category the
// engine receives for a calculation.
#pragma once

namespace bridge {

enum GroupCode : int {
    kEmpfehlung = 0,
    kSoftContact = 1,
    kEinstellbar = 2,
    kTalix = 3,
    kKorvanter = 4,
    kNVBremsen = 5,       // rail brakes
    kNVPositionieren = 6, // rail positioning
    kFVBremsen = 7,       // rod brakes
    kFVPositionieren = 8, // rod positioning
    kQuon = 20,           // damping plates
};

// Brakes and positioning units (codes 5 to 8).
inline bool isClampingGroup(int code) { return code >= kNVBremsen && code <= kFVPositionieren; }
inline bool isPositioningGroup(int code) { return code == kNVPositionieren || code == kFVPositionieren; }
inline bool isBrakeGroup(int code) { return code == kNVBremsen || code == kFVBremsen; }
// Talix profile dampers and Quon damping plates share most of their display rules.
inline bool isTalixOrQuon(int code) { return code == kTalix || code == kQuon; }
// The shock-absorber groups: Empfehlung, soft contact, einstellbar and Korvanter.
inline bool isAbsorberGroup(int code) { return code >= kEmpfehlung && code <= kKorvanter && code != kTalix; }

} // namespace bridge
