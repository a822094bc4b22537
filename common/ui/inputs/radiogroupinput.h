#pragma once
// A radio group ("grupo de opciones"): the index (from 0) or the caption of
// an item the group offers; an item disabled or hidden cannot be chosen. The
// choice is clicked, as a person clicks it.

#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

class RadioGroupInput : public InputAdapter {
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
