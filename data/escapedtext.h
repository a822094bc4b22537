#pragma once
// Text written on one line of a line-oriented output (the SQL trace, the
// automation mode's "mensaje:"/"error:"/"archivo:" lines, the answers of
// --list and --describe): a backslash and every control character (C0, DEL
// and C1: line breaks, tabs, NUL, U+0085 NEXT LINE ...) and the Unicode line
// and paragraph separators are written as escapes ("\\", "\n", "\r", "\t",
// "\u0085"), so that one value can neither break a line nor pass for another
// line of the output, whichever way its reader splits lines.

#include <QString>

namespace rbi::data {

QString escapedLine(const QString &text);

// The same with backslashes left as they are, for text that is read back by
// people and scripts as it is (a Windows path): only the control characters
// and line separators become escapes.
QString escapedControls(const QString &text);

// The same for a statement of several lines: inside string literals and
// quoted names everything is escaped; outside them the statement keeps its
// line breaks, tabs and backslashes, and any other control character is
// escaped.
QString escapedStatement(const QString &sql);

} // namespace rbi::data
