#pragma once
// The message boxes of the program: the sink of data/messages.h that shows
// each message, error and question in a box titled with the application
// title, over the active window.

#include "data/messages.h"

namespace rbi {

class MessageBoxSink : public MessageSink {
public:
    void message(const QString &text, MessageKind kind) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    bool titledQuestion(const QString &text, const QString &title) override;
    Answer questionWithCancel(const QString &text) override;
};

// Makes the boxes the default sink (program start-up); a sink installed with
// setMessageSink() (automation mode, tests) still takes precedence.
void installMessageBoxes();

} // namespace rbi
