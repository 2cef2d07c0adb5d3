// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// The catalogue record the preselection is positioned on, read by column name. Reading a column
// the record does not have throws (a std::exception); the rating turns that into error code 3.
class RecordView {
public:
    virtual ~RecordView() = default;
    virtual bool hasField(const std::string& column) const = 0;
    virtual bool isNull(const std::string& column) const = 0;
    virtual std::string text(const std::string& column) const = 0; // UTF-8, NULL gives ""
    virtual double number(const std::string& column) const = 0;    // NULL gives 0
    virtual int64_t integer(const std::string& column) const = 0;  // NULL gives 0
    virtual std::string memo(const std::string& column) const = 0; // several lines
    // The memo without a copy where the record can show it in place (valid while the record
    // stays where it is); otherwise it is read into `scratch`.
    virtual std::string_view memoView(const std::string& column, std::string& scratch) const {
        scratch = memo(column);
        return scratch;
    }
};

} // namespace qel
