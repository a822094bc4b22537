#pragma once
// A data grid ("rejilla"): "KEY=value;FIELD=value;...". The row whose KEY
// holds value becomes current and the other fields are typed into it, each
// through its column's rule as in its cell; the row stays in editing (a
// navigator button or a move saves it). A read-only grid, or a field the
// grid does not have, is unfit.

#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

class GridInput : public InputAdapter {
public:
    bool handles(const QWidget *widget) const override;
    QString kind() const override;
    Entry entry(const QWidget *widget) const override;
    bool takesInput(const QWidget *widget) const override;
    Outcome setText(QWidget *widget, const QString &value) const override;
    void describe(const QWidget *widget, QJsonObject &description) const override;
    QString text(const QWidget *widget) const override;
};

} // namespace rbi::ui
