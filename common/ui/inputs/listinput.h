#pragma once
// A combo box ("lista"): the caption of one of its items (exact first, then
// regardless of case), chosen as a person chooses it; an editable one also
// takes any other text.

#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

class ListInput : public InputAdapter {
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
