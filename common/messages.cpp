/*
 * Routes every message, error and question through one sink: the one set with setMessageSink, or
 * else a built-in sink of Qt message boxes. The free functions only forward to it, and guarded
 * runs a handler and reports its exceptions through the same sink. RecordingMessageSink keeps each
 * entry in order for inspection, calls onEntry as each one arrives and answers questions with its
 * preset answer.
 */
#include "common/messages.h"

#include "data/error.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace rbi {

namespace {

class BoxMessageSink : public MessageSink {
public:
    void message(const QString &text, MessageKind kind) override
    {
        const QString title = QApplication::applicationName();
        switch (kind) {
        case MessageKind::Warning:
            QMessageBox::warning(QApplication::activeWindow(), title, text);
            break;
        case MessageKind::Error:
            QMessageBox::critical(QApplication::activeWindow(), title, text);
            break;
        default:
            QMessageBox::information(QApplication::activeWindow(), title, text);
            break;
        }
    }
    void error(const QString &text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
    }
    bool question(const QString &text) override
    {
        return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(), text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
    bool titledQuestion(const QString &text, const QString &title) override
    {
        return QMessageBox::question(QApplication::activeWindow(), title, text,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
};

// Null means the built-in boxes; setMessageSink(nullptr) returns to them.
MessageSink *g_sink = nullptr;

MessageSink &sink()
{
    static BoxMessageSink boxes;
    // The sink set at the moment of each call is the one used, so a sink swapped in mid-run takes
    // effect on the next message.
    return g_sink ? *g_sink : boxes;
}

} // namespace

void setMessageSink(MessageSink *s) { g_sink = s; }
MessageSink *messageSink() { return &sink(); }

void showMessage(const QString &text, MessageKind kind) { sink().message(text, kind); }
void showError(const QString &text) { sink().error(text); }
bool askYesNo(const QString &text) { return sink().question(text); }
bool askYesNo(const QString &text, const QString &title) { return sink().titledQuestion(text, title); }

// Returns true only when the handler returns normally. An Abort gives false silently, an Error or
// std::exception shows its text and gives false, and exceptions of any other type propagate.
bool guarded(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const Abort &) {
        // Already explained to the user by the handler that abandoned.
    } catch (const Error &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        // what() is decoded with the local 8-bit encoding.
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void RecordingMessageSink::message(const QString &text, MessageKind)
{
    entries.append({Entry::Message, text});
    // The callback gets the entry as stored, right after it is appended.
    if (onEntry)
        onEntry(entries.last());
}

void RecordingMessageSink::error(const QString &text)
{
    entries.append({Entry::Error, text});
    if (onEntry)
        onEntry(entries.last());
}

bool RecordingMessageSink::question(const QString &text)
{
    entries.append({Entry::Question, text});
    if (onEntry)
        onEntry(entries.last());
    // Every question is answered with the preset answer, without showing anything.
    return answer;
}

QStringList RecordingMessageSink::texts() const
{
    QStringList out;
    for (const auto &e : entries)
        out << e.text;
    return out;
}

QStringList RecordingMessageSink::errors() const
{
    QStringList out;
    for (const auto &e : entries)
        if (e.type == Entry::Error)
            out << e.text;
    return out;
}

QStringList RecordingMessageSink::messages() const
{
    QStringList out;
    for (const auto &e : entries)
        if (e.type == Entry::Message)
            out << e.text;
    return out;
}

} // namespace rbi
