// SPDX-License-Identifier: MIT
// The modules of the library that the calculation entry works with: the catalogue side of a
// calculation and the profile-damper calculation. Both live for the whole life of the library.
#pragma once

#include "Preselector.hpp"
#include "application.hpp"

#include <string>

namespace qellib {

// The catalogue module that preselects and rates the products of a calculation.
qel::Preselector& catalogueSelector();

// Why the catalogue module's last operation found nothing for a reason other than "nothing
// fits" (empty when nothing failed).
const std::string& catalogueFailure();

// The catalogue module's prices of the accessories that notes ask for (sizing guidance).
qel::AccessoryPricer& accessoryPricer();

// The limits of the sizing guidance from the calculation settings file ("QELBEREC.INI" in the
// settings folder, section [Auslegung], keys Richtwert and Grenzbereich, percent); the defaults
// 80 and 90 where the file, a key or a sound value is missing.
qel::SizingLimits sizingLimits();

// The profile-damper calculation of category 3, or nullptr when this build has none.
qel::ProfileDamperRoute* profileDamperRoute();

} // namespace qellib
