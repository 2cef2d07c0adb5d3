// SPDX-License-Identifier: MIT
#include "grenzform.hpp"

#include "core/Translations.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each label gets an object name, so every part of a line can be found by name.
QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// All four labels of a line are shown or hidden together, so a line is never half visible.
void Tgrenzformular::Line::setVisible(bool on) {
    for (QLabel* l : {description, symbol, value, unit})
        l->setVisible(on);
}

void Tgrenzformular::Line::set(const QString& d, const QString& s, const QString& v,
                               const QString& u) {
    description->setText(d);
    symbol->setText(s);
    value->setText(v);
    unit->setText(u);
}

Tgrenzformular::Tgrenzformular(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("grenzformular"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    // The lambda builds one grid row of four labels in columns 0 to 3, with the value
    // right-aligned. A non-limit line returns here with plain styling.
    const auto line = [this, grid](int row, const char* d, const char* s, const char* val,
                                   const char* u, bool limit) {
        Line l{label(this, d), label(this, s), label(this, val), label(this, u)};
        grid->addWidget(l.description, row, 0);
        grid->addWidget(l.symbol, row, 1);
        grid->addWidget(l.value, row, 2);
        grid->addWidget(l.unit, row, 3);
        l.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l.value->setMargin(3);
        if (!limit)
            return l;
        // The limits stand out: white text on navy.
        l.value->setMinimumWidth(90);
        // Without autoFillBackground a QLabel does not paint its Window colour, so the navy
        // background would not appear.
        l.value->setAutoFillBackground(true);
        QPalette p = l.value->palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        p.setColor(QPalette::WindowText, Qt::white);
        l.value->setPalette(p);
        QFont f = l.value->font();
        f.setBold(true);
        l.value->setFont(f);
        return l;
    };
    // The rows are min 0, value 1 and max 2, which puts the user's value between the two limits.
    m_min = line(0, "stmin", "stfmin", "min", "stdmin", true);
    m_value = line(1, "stwert", "stfwert", "wert", "stdwert", false);
    m_max = line(2, "stmax", "stfmax", "max", "stdmax", true);
    v->addLayout(grid);
    auto* ok = new QPushButton(TranslateKey(u"c_OK"), this);
    ok->setObjectName(QStringLiteral("bbtnOK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignRight);
}
