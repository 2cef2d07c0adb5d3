// SPDX-License-Identifier: MIT
// A catalogue record held in a map, for tests of the rating. A column that is not in the map
// cannot be read (throws std::out_of_range); a column set to null() is NULL.
#pragma once

#include "RecordView.hpp"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace qeltest {

class MapRecordView : public qel::RecordView {
public:
    struct Null {};
    using Value = std::variant<Null, double, std::string>;

    MapRecordView() = default;
    MapRecordView(std::initializer_list<std::pair<const std::string, Value>> fields)
        : m_fields(fields) {}

    MapRecordView& set(const std::string& column, Value value) {
        m_fields[column] = std::move(value);
        return *this;
    }
    MapRecordView& setNull(const std::string& column) { return set(column, Null{}); }
    MapRecordView& erase(const std::string& column) {
        m_fields.erase(column);
        return *this;
    }

    bool hasField(std::string_view column) const override { return m_fields.count(column) > 0; }
    bool isNull(std::string_view column) const override {
        return std::holds_alternative<Null>(at(column));
    }
    std::string text(std::string_view column) const override {
        const Value& v = at(column);
        if (const auto* s = std::get_if<std::string>(&v))
            return *s;
        if (const auto* d = std::get_if<double>(&v))
            return std::to_string(*d);
        return {};
    }
    double number(std::string_view column) const override {
        const Value& v = at(column);
        if (const auto* d = std::get_if<double>(&v))
            return *d;
        if (std::holds_alternative<Null>(v))
            return 0;
        throw std::invalid_argument("column \"" + std::string(column) + "\" is not a number");
    }
    int64_t integer(std::string_view column) const override {
        return static_cast<int64_t>(number(column));
    }
    std::string memo(std::string_view column) const override { return text(column); }

private:
    const Value& at(std::string_view column) const {
        const auto it = m_fields.find(column);
        if (it == m_fields.end())
            throw std::out_of_range("record has no column \"" + std::string(column) + "\"");
        return it->second;
    }

    std::map<std::string, Value, std::less<>> m_fields;
};

// A shock-absorber record that takes a moderate load: stroke 50 mm, 500 J per stroke,
// 100 000 J/h (one rating for all three columns), effective mass 10 to 1000 kg, impact speed
// 0.1 to 12 m/s, no force limit.
inline MapRecordView absorberRecord(const std::string& article) {
    return MapRecordView{
        {"article", article},     {"class", std::string("KV-45")},
        {"stroke", 50.0},         {"alpha_max", 4.0},
        {"alpha_bv", 2.0},        {"w31", 500.0},
        {"emergency_factor1", 1.5}, {"emergency_factor2", 2.0},
        {"w41", 100000.0},        {"w42", 100000.0},
        {"w43", 100000.0},        {"we_max", 1000.0},
        {"we_min", 10.0},         {"time_return", 0.2},
        {"Q_max", 0.0},           {"picname", std::string("kv45.png")},
        {"vd_min", 0.0},          {"vd_max", 0.0},
        {"acc_class", std::string("M45x1,5")}, {"temp_max", 66.0},
        {"category", 1.0},        {"price", 250.0},
        {"priceweb", 240.0},
    };
}

} // namespace qeltest
