#pragma once
// A date edit ("fecha"): dd/mm/yyyy, within the edit's range.

#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

class DateInput : public InputAdapter {
public:
    bool handles(const QWidget *widget) const override;
    QString kind() const override;
    Entry entry(const QWidget *widget) const override;
    Outcome setText(QWidget *widget, const QString &value) const override;
    void describe(const QWidget *widget, QJsonObject &description) const override;
    QString text(const QWidget *widget) const override;
};

} // namespace rbi::ui
