// SPDX-License-Identifier: MIT
// The country menu: one owner-drawn entry per country, with its flag and language name.
#pragma once

#include <QMenu>
#include <QPixmap>
#include <QWidget>
#include <QWidgetAction>

class CountryEntry : public QWidget {
    Q_OBJECT
public:
    CountryEntry(int index, const QPixmap& flag, const QString& name, QWidget* parent);
    int index() const { return m_index; }
    void setCurrent(bool on);
    bool isCurrent() const { return m_current; }
    QString name() const { return m_name; }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int m_index;
    QPixmap m_flag;
    QString m_name;
    bool m_current = false;
    bool m_hover = false;
};

class CountryMenu : public QMenu {
    Q_OBJECT
public:
    explicit CountryMenu(QWidget* parent);
    // Replaces the entries: entry i + 1 is named "miCountry<i+1>".
    void setCountries(const QList<QPixmap>& flags, const QStringList& names);
    void setCurrent(int index);
    int entryCount() const { return static_cast<int>(m_entries.size()); }
    CountryEntry* entry(int index) const { return m_entries.value(index); }

signals:
    void countryChosen(int index);

private:
    QList<CountryEntry*> m_entries;
};

// Flag picture from the bytes the language service delivers (any picture format Qt reads).
QPixmap flagPicture(const QByteArray& bytes);
