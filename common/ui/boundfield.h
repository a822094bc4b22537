#pragma once
// BoundField: ties a line edit to a field of a data set's current row. The
// edit shows the field and follows the data set (opened, scrolled, edited,
// cancelled); what is typed into it is written into the field, putting the
// data set in Edit state first (or appending a row to an empty one). Text
// with control characters is refused once, in the standard error box, and
// the row keeps its value. A read-only edit only shows.
//
// The edit is marked data-aware (setDataField): the main window keeps Enter
// as Enter in it and its search looks for the field. The binding lives as
// long as the edit.

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

namespace rbi::data {
class DataSet;
}

namespace rbi::ui {

class BoundField : public QObject {
public:
    BoundField(QLineEdit *edit, rbi::data::DataSet *dataSet, QString field);

private:
    void show();
    void write(const QString &text);

    QLineEdit *m_edit;
    QPointer<rbi::data::DataSet> m_dataSet;
    QString m_field;
    bool m_showing = false;
    bool m_writing = false;
};

} // namespace rbi::ui
