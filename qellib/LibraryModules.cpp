// SPDX-License-Identifier: MIT
#include "LibraryModules.hpp"

#include "IniReader.hpp"
#include "Locations.hpp"
#include "UserFolders.hpp"
#include "Talix.hpp"
#include "productdata.hpp"

#include <unistd.h>

namespace qellib {
namespace {

// The catalogue data module exists from the loading of the library on; it is destroyed with the
// library's other static objects when the library is unloaded.
__attribute__((constructor)) void createCatalogueOnLoad() {
    try {
        qelcat::dmProducts();
    } catch (...) {
        // Built again on first use.
    }
}

} // namespace

qel::Preselector& catalogueSelector() {
    qelcat::TdmProducts& dm = qelcat::dmProducts();
    // Category-3 records of the preselection are rated by the profile-damper evaluation.
    static const bool profileDampersWired = [&dm] {
        dm.setProfileDamperEvaluation(qel::evaluateTalixRecord);
        return true;
    }();
    (void)profileDampersWired;
    return dm;
}

qel::AccessoryPricer& accessoryPricer() { return qelcat::dmProducts(); }

qel::SizingLimits sizingLimits() {
    const std::string folder = dbc::settingsFolder(dbc::programFolder());
    // The settings file is named in any letter case the program writes it in.
    for (const char* name : {"QELBEREC.INI", "Qelberec.ini", "QELBEREC.ini", "qelberec.ini"}) {
        const std::string path = folder + "/" + name;
        if (::access(path.c_str(), R_OK) != 0)
            continue;
        return qel::sizingLimitsFrom(dbc::readIniValue(path, "Auslegung", "Richtwert"),
                                     dbc::readIniValue(path, "Auslegung", "Grenzbereich"));
    }
    return {};
}

const std::string& catalogueFailure() { return qelcat::dmProducts().lastFailure(); }

// The profile-damper calculation; the model tables of its older route lie in talix/ of the
// program folder.
qel::ProfileDamperRoute* profileDamperRoute() {
    static qel::TalixRoute route(dbc::programFolder() + "/talix");
    return &route;
}

} // namespace qellib
