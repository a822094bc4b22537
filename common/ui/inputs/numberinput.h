#pragma once
// A spin box ("número"): a whole number between its minimum and maximum.

#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

class NumberInput : public InputAdapter {
public:
    bool handles(const QWidget *widget) const override;
    QString kind() const override;
    Entry entry(const QWidget *widget) const override;
    Outcome setText(QWidget *widget, const QString &value) const override;
    void describe(const QWidget *widget, QJsonObject &description) const override;
    QString text(const QWidget *widget) const override;
    QStringList examples(const QWidget *widget) const override;
};

} // namespace rbi::ui
