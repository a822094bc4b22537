#pragma once
// The toolkit's platform for the runs that show no window (--batch, --list,
// --describe): Qt's "offscreen" platform, or "minimal" where a Windows
// installation lacks that plugin.
//
// On Windows these platforms read fonts from files, by default from a
// folder beside Qt that does not exist: every text of a band report
// written in automation would be missing from its PDF. They are pointed at
// the system's fonts folder, and where Arial is missing (Wine) its
// metric-compatible Liberation Sans stands in for it, as fontconfig does
// on Linux.

namespace rbi {

// Before the application object: chooses the platform (unless
// QT_QPA_PLATFORM already does) and, on Windows, its fonts folder (unless
// QT_QPA_FONTDIR does).
void elegirPlataformaSinVentanas();

// After the application object, before any widget: the toolkit's style
// without its standard icons (the menu bar's and the child windows'
// buttons). No one sees them here, and the first one read asked every
// image-format plugin, each loaded for that, whether it reads PNG.
void estiloSinIconos();

// After the application object: reads the font database and makes the font
// substitutions the reports need. On Linux the automation mode runs this on
// a thread of its own while the data module opens the database, before the
// first window needs a font; on Windows it must run on the application's
// thread.
void completarFuentes();

} // namespace rbi
