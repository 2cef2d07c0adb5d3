// SPDX-License-Identifier: MIT
#include "LibraryModules.hpp"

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

qel::ProfileDamperRoute* profileDamperRoute() { return nullptr; }

} // namespace qellib
