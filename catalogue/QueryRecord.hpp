// SPDX-License-Identifier: MIT
#pragma once

#include "Query.hpp"
#include "RecordView.hpp"

namespace qelcat {

// The record an open statement is positioned on, as the engine's rating reads it. Reading a
// column the result does not have throws dbc::DbError.
class QueryRecord final : public qel::RecordView {
public:
    explicit QueryRecord(const dbc::Query& query) : m_query(query) {}

    bool hasField(std::string_view column) const override { return m_query.hasField(column); }
    bool isNull(std::string_view column) const override { return m_query.isNull(column); }
    std::string text(std::string_view column) const override { return m_query.text(column); }
    double number(std::string_view column) const override { return m_query.number(column); }
    int64_t integer(std::string_view column) const override { return m_query.integer(column); }
    std::string memo(std::string_view column) const override { return m_query.memo(column); }
    std::string_view memoView(std::string_view column, std::string& scratch) const override {
        return m_query.textView(column, scratch);
    }

private:
    const dbc::Query& m_query;
};

} // namespace qelcat
