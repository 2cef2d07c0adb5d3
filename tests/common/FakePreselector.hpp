// SPDX-License-Identifier: MIT
// A preselection for tests: runs a function of the test instead of a catalogue query and
// remembers the arguments it was called with.
#pragma once

#include "Preselector.hpp"

#include <functional>
#include <vector>

namespace qeltest {

class FakePreselector : public qel::Preselector {
public:
    using Body = std::function<void(const qel::PreselectArgs&)>;

    FakePreselector() = default;
    explicit FakePreselector(Body body) : m_body(std::move(body)) {}

    void preselect(const qel::PreselectArgs& args) override {
        calls.push_back(args);
        if (m_body)
            m_body(args);
    }

    std::vector<qel::PreselectArgs> calls;

private:
    Body m_body;
};

} // namespace qeltest
