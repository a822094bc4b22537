#pragma once
// A line edit ("texto"): typed text. A value longer than the field takes, or
// one its validator or mask does not let in, is refused as the field refuses
// those keys (an error naming the field). A read-only field takes nothing and
// is not listed.

#include "common/ui/inputs/inputadapter.h"

namespace rbi::ui {

class TextInput : public InputAdapter {
public:
    bool handles(const QWidget *widget) const override;
    QString kind() const override;
    Entry entry(const QWidget *widget) const override;
    bool listed(const QWidget *widget) const override;
    bool takesInput(const QWidget *widget) const override;
    Outcome setText(QWidget *widget, const QString &value) const override;
    void describe(const QWidget *widget, QJsonObject &description) const override;
    QString text(const QWidget *widget) const override;
};

} // namespace rbi::ui
