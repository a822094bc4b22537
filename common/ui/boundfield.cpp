/*
 * Keeps a line edit and one field of a data set's current row in step in both directions. show()
 * reloads the edit from the field on every reset, row move, row change and state change, and
 * write() stores typed text into the field. The m_showing and m_writing flags stop each direction
 * from feeding back into the other, since setText raises textChanged and setValue raises the data
 * set's change signals.
 */
#include "common/ui/boundfield.h"

#include "common/ui/fieldhooks.h"
#include "data/dataset.h"
#include "data/messages.h"

#include <QLineEdit>

namespace rbi::ui {

namespace {

using data::DataSet;

bool isEditing(const DataSet *ds)
{
    return ds->state() == DataSet::State::Edit || ds->state() == DataSet::State::Insert;
}

} // namespace

BoundField::BoundField(QLineEdit *edit, DataSet *dataSet, QString field)
    : QObject(edit)
    , m_edit(edit)
    , m_dataSet(dataSet)
    , m_field(std::move(field))
{
    setDataField(edit, m_field);
    connect(dataSet, &DataSet::reset, this, [this] { show(); });
    connect(dataSet, &DataSet::currentRowChanged, this, [this] { show(); });
    connect(dataSet, &DataSet::rowChanged, this, [this] { show(); });
    connect(dataSet, &DataSet::stateChanged, this, [this] { show(); });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { write(text); });
}

void BoundField::show()
{
    // The field changed because this edit wrote it: the edit already shows it.
    if (m_writing || !m_dataSet)
        return;
    QString value;
    // An empty data set shows blank unless a row is being appended or edited, and a field the data
    // set lacks also shows blank instead of raising.
    if (m_dataSet->isActive() && (!m_dataSet->isEmpty() || isEditing(m_dataSet)) && m_dataSet->hasColumn(m_field))
        value = m_dataSet->value(m_field).toString();
    m_showing = true;
    if (m_edit->text() != value)
        m_edit->setText(value);
    m_showing = false;
}

void BoundField::write(const QString &text)
{
    if (m_showing || m_edit->isReadOnly() || !m_dataSet || !m_dataSet->isActive())
        return;
    // Text equal to the field is skipped, so an edit that merely echoes the field begins no Edit
    // state.
    if (m_dataSet->value(m_field).toString() == text)
        return;
    m_writing = true;
    guarded([&] {
        // Nothing typed with control characters is stored (said once; the
        // row keeps the value it had).
        checkTypedText(m_edit);
        if (!isEditing(m_dataSet)) {
            if (m_dataSet->isEmpty())
                m_dataSet->append();
            else
                m_dataSet->edit();
        }
        m_dataSet->setValue(m_field, text);
    });
    m_writing = false;
}

} // namespace rbi::ui
