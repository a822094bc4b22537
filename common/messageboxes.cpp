/*
 * Shows the program's messages and questions as Qt message boxes over the active window, titled
 * with the application name. installMessageBoxes registers one such sink as the default.
 */
#include "common/messageboxes.h"

#include <QApplication>
#include <QMessageBox>

namespace rbi {

void MessageBoxSink::message(const QString &text, MessageKind kind)
{
    const QString title = QApplication::applicationName();
    switch (kind) {
    case MessageKind::Warning:
        QMessageBox::warning(QApplication::activeWindow(), title, text);
        break;
    case MessageKind::Error:
        QMessageBox::critical(QApplication::activeWindow(), title, text);
        break;
    // Information and any other kind get the plain information box.
    default:
        QMessageBox::information(QApplication::activeWindow(), title, text);
        break;
    }
}

void MessageBoxSink::error(const QString &text)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

bool MessageBoxSink::question(const QString &text)
{
    return titledQuestion(text, QApplication::applicationName());
}

bool MessageBoxSink::titledQuestion(const QString &text, const QString &title)
{
    // No is the default button, so Enter alone declines.
    return QMessageBox::question(QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

Answer MessageBoxSink::questionWithCancel(const QString &text)
{
    const auto button = QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    // Yes is the default here. Anything other than Yes or No, such as Cancel, gives
    // Answer::Cancel.
    return button == QMessageBox::Yes ? Answer::Yes : button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

void installMessageBoxes()
{
    // A function-local static lives until exit, so the registered pointer stays valid, and
    // repeated calls register the same object.
    static MessageBoxSink boxes;
    setDefaultMessageSink(&boxes);
}

} // namespace rbi
