#pragma once
// A check box ("casilla"): S/N, SI/NO, 1/0 or TRUE/FALSE; checking it clicks
// it, as a person does.

#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

class CheckBoxInput : public InputAdapter {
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
