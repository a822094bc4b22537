/*
 * Every notice, error and question for the user goes through one replaceable MessageSink. sink()
 * chooses the sink set with setMessageSink() first, then the one set with setDefaultMessageSink(),
 * and otherwise a static sink that writes to standard error and answers No. QuietMessages puts its
 * own sink into the same slot while it lives and restores the previous pointer afterwards, so such
 * scopes nest when they end in reverse order. guarded() turns exceptions that escape a handler
 * into these calls, and RecordingMessageSink keeps each call as an entry for later reading.
 */
#include "data/messages.h"

#include "data/error.h"

#include <QStringList>

#include <cstdio>

namespace rbi {

namespace {

// Without a window system: each text on its own line of standard error,
// questions answered No (the answer that changes nothing).
class StderrMessageSink : public MessageSink {
public:
    void message(const QString &text, MessageKind kind) override
    {
        // Error and Warning get their own labels; Information and Confirmation share the plain
        // message label.
        write(kind == MessageKind::Error ? "error" : kind == MessageKind::Warning ? "aviso" : "mensaje", text);
    }
    void error(const QString &text) override { write("error", text); }
    bool question(const QString &text) override
    {
        write("pregunta", text + QStringLiteral(" (No)"));
        return false;
    }

private:
    static void write(const char *label, const QString &text)
    {
        // UTF-8, as every message of the program (a Windows console is
        // switched to UTF-8 for the run).
        std::fprintf(stderr, "%s: %s\n", label, text.toUtf8().constData());
        // Flushed at once so each line is out before the program goes on, even if it then ends
        // abruptly.
        std::fflush(stderr);
    }
};

// Neither pointer is owned; when both are null, sink() uses the standard-error fallback.
MessageSink *g_sink = nullptr;
MessageSink *g_default = nullptr;

MessageSink &sink()
{
    // A function-local static built on first use, so messages work before any sink is installed.
    static StderrMessageSink fallback;
    if (g_sink)
        return *g_sink;
    return g_default ? *g_default : fallback;
}

} // namespace

void setMessageSink(MessageSink *s)
{
    g_sink = s;
}
void setDefaultMessageSink(MessageSink *s)
{
    g_default = s;
}
MessageSink *messageSink()
{
    // Never null: it returns the sink that would be used right now, the fallback included.
    return &sink();
}

class QuietMessages::Sink : public MessageSink {
public:
    // Every call sets the owner's flag through this reference; questions answer No, as on the
    // standard-error sink.
    explicit Sink(bool &said)
        : m_said(said)
    { }
    void message(const QString &, MessageKind) override { m_said = true; }
    void error(const QString &) override { m_said = true; }
    bool question(const QString &) override
    {
        m_said = true;
        return false;
    }

private:
    bool &m_said;
};

// Only the override slot is saved, not the default, so the destructor restores exactly what was
// there; a saved null sends messages back to the default or the fallback.
QuietMessages::QuietMessages()
    : m_previous(g_sink)
    , m_sink(new Sink(m_said))
{
    g_sink = m_sink;
}

QuietMessages::~QuietMessages()
{
    g_sink = m_previous;
    // The slot is restored before the sink is deleted, so no message can reach the freed object.
    delete m_sink;
}

void showMessage(const QString &text, MessageKind kind)
{
    sink().message(text, kind);
}
void showError(const QString &text)
{
    sink().error(text);
}
bool askYesNo(const QString &text)
{
    return sink().question(text);
}
bool askYesNo(const QString &text, const QString &title)
{
    return sink().titledQuestion(text, title);
}
Answer askYesNoCancel(const QString &text)
{
    return sink().questionWithCancel(text);
}

bool guarded(const std::function<void()> &handler)
{
    // Only a normal return yields true; each catch shows its exception through the current sink
    // and falls through to return false, and any other exception type passes on unhandled.
    try {
        handler();
        return true;
    } catch (const Interruption &i) {
        // An Abort was already explained by the handler that abandoned; a
        // cancel is what the user asked for: a notice, not an error.
        const QString text = i.message();
        // An empty interruption message shows nothing, but guarded() still returns false.
        if (!text.isEmpty())
            showMessage(text, MessageKind::Information);
    } catch (const Error &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        // what() is read as text in the local 8-bit encoding.
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void RecordingMessageSink::message(const QString &text, MessageKind)
{
    entries.append({Entry::Message, text});
    // onEntry sees the entry just appended, so a caller can echo it while it is also kept.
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
    // answer starts as true, so an unconfigured recording sink says Yes.
    return answer;
}

Answer RecordingMessageSink::questionWithCancel(const QString &text)
{
    const bool yes = question(text);
    // The question is recorded first either way. With threeWayAnswer unset and answer false the
    // result is No; with threeWayAnswer set to Cancel it is Cancel whatever answer holds.
    return threeWayAnswer.value_or(yes ? Answer::Yes : Answer::No);
}

QStringList RecordingMessageSink::texts() const
{
    // All entry types are included here, questions as well.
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
