#pragma once
// Messages to the user, through one small interface so that tests and the
// automation mode can capture them instead of showing a box.
//
//  - showMessage(): a plain notice ("No se encontraron registros."); the
//    handler goes on.
//  - showError(): the application's standard error box (critical icon,
//    titled with the application title) for an error that ended a handler.
//  - askYesNo(): a question answered Yes or No.
//  - askYesNoCancel(): a question answered Yes, No or Cancel ("¿Desea
//    guardar los cambios?").
//
// guarded() runs an event handler and shows whatever rbi::Error or other
// exception escapes it in the standard error box; an interruption that
// escapes it is told as a notice (a cancel) or not at all (an abort).
//
// The interface lives with the data layer so that every layer can report;
// the boxes themselves are a sink of the windows layer (common/messageboxes.h)
// that the program installs as the default at start-up. Until then (tools,
// tests without a sink of their own) messages go to standard error and
// questions are answered No.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace rbi {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class Answer { Yes, No, Cancel };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void message(const QString &text, MessageKind kind) = 0;
    virtual void error(const QString &text) = 0;
    virtual bool question(const QString &text) = 0;
    // A question with a title of its own; sinks without titles ask question().
    virtual bool titledQuestion(const QString &text, const QString &title)
    {
        (void)title;
        return question(text);
    }
    // A question that may also be cancelled; sinks without a Cancel button
    // ask question().
    virtual Answer questionWithCancel(const QString &text) { return question(text) ? Answer::Yes : Answer::No; }
};

// Installs the sink used from now on (nullptr: the default sink). The sink
// is not owned.
void setMessageSink(MessageSink *sink);
MessageSink *messageSink();

// Records, instead of showing, what is said while it lives; the sink that
// was installed before (or none) comes back afterwards. For work done on the
// user's behalf that must not speak (checks made again in the background).
class QuietMessages {
public:
    QuietMessages();
    ~QuietMessages();
    QuietMessages(const QuietMessages &) = delete;
    QuietMessages &operator=(const QuietMessages &) = delete;
    // Whether a message, error or question came while it lived.
    bool said() const { return m_said; }

private:
    class Sink;
    MessageSink *m_previous;
    MessageSink *m_sink;
    bool m_said = false;
};

// Installs the sink used when none is set with setMessageSink() (nullptr:
// standard error). The program installs its message boxes here. Not owned.
void setDefaultMessageSink(MessageSink *sink);

void showMessage(const QString &text, MessageKind kind = MessageKind::Information);
void showError(const QString &text);
bool askYesNo(const QString &text);
// The same question in a box with this title (question icon, No the default).
bool askYesNo(const QString &text, const QString &title);
Answer askYesNoCancel(const QString &text);

// Runs handler; an error that escapes it is shown with showError(), an
// interruption as its notice, if any. Returns false when either escaped.
bool guarded(const std::function<void()> &handler);

// A sink that records everything and answers questions with a fixed answer
// (tests, automation mode).
class RecordingMessageSink : public MessageSink {
public:
    struct Entry {
        enum Type { Message, Error, Question } type;
        QString text;
    };
    bool answer = true;
    // The answer to askYesNoCancel(); unset: Yes or No as `answer`.
    std::optional<Answer> threeWayAnswer;
    QList<Entry> entries;
    std::function<void(const Entry &)> onEntry; // e.g. print "mensaje: ..." at once

    void message(const QString &text, MessageKind kind) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    Answer questionWithCancel(const QString &text) override;

    QStringList texts() const;
    QStringList errors() const;
    QStringList messages() const;
    void clear() { entries.clear(); }
};

} // namespace rbi
