#pragma once
// Text measurement for the layout, in millimetres, at one fixed reference
// resolution, so that line breaks and font shrinking are decided once and
// every device (screen, printer, PDF) shows the same lines.

#include <QFont>
#include <QStringList>

class QPaintDevice;

namespace rbi::output::detail {

qreal textWidthMm(const QFont &font, const QString &text);
// A font equal to `font` that every caller asking for an equal font gets a
// copy of: copies are told apart from other fonts at once, equal fonts made
// apart are compared field by field.
const QFont &sharedFont(const QFont &font);
qreal lineHeightMm(const QFont &font);
qreal ascentMm(const QFont &font);
// The text cut at the right with "…" so that it fits widthMm.
QString elidedText(const QFont &font, const QString &text, qreal widthMm);
// Lines of `text` ('\n' starts a line) wrapped at word boundaries to widthMm;
// a word longer than the width is broken.
QStringList wrapText(const QFont &font, const QString &text, qreal widthMm);
// The design font (point size in typographic points) as it must be set on
// `device` so that it prints at its true size when one millimetre is
// dotsPerMm device pixels.
QFont fontForDevice(const QFont &font, const QPaintDevice *device, qreal dotsPerMm);

} // namespace rbi::output::detail
