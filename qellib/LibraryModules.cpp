// SPDX-License-Identifier: MIT
#include "LibraryModules.hpp"

#include "Locations.hpp"
#include "Talix.hpp"
#include "calcstate.hpp"

namespace qellib {
namespace {

// A catalogue without records: it resets the candidate table, as every preselection does before
// its record loop, and finds nothing. The catalogue module takes its place here.
class EmptyCatalogue final : public qel::Preselector {
public:
    void preselect(const qel::PreselectArgs&) override { qel::resetCandidates(qel::calcState()); }
};

} // namespace

qel::Preselector& catalogueSelector() {
    static EmptyCatalogue catalogue;
    return catalogue;
}

// The profile-damper calculation; the model tables of its older route lie in talix/ of the
// program folder.
qel::ProfileDamperRoute* profileDamperRoute() {
    static qel::TalixRoute route(dbc::programFolder() + "/talix");
    return &route;
}

} // namespace qellib
