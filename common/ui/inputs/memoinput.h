#pragma once
// A memo ("memo", a plain or rich text edit): lines of text; in a value
// written on one line the two characters "\n" separate the lines.

#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

class MemoInput : public InputAdapter {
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
