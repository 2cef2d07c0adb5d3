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
    virtual bool hasField(std::string_view column) const = 0;
    virtual bool isNull(std::string_view column) const = 0;
    virtual std::string text(std::string_view column) const = 0; // UTF-8, NULL gives ""
    virtual double number(std::string_view column) const = 0;    // NULL gives 0
    virtual int64_t integer(std::string_view column) const = 0;  // NULL gives 0
    virtual std::string memo(std::string_view column) const = 0; // several lines
    // The memo without a copy where the record can show it in place (valid while the record
    // stays where it is); otherwise it is read into `scratch`.
    virtual std::string_view memoView(std::string_view column, std::string& scratch) const {
        scratch = memo(column);
        return scratch;
    }
};

} // namespace qel
