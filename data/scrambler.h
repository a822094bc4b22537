#pragma once
// The character scrambler of the connection file and of the users'
// passwords: each UTF-16 unit is XOR-ed with one fixed byte. The transform is
// its own inverse. The constant keeps every printable character printable, so
// no scrambled line ever holds a line break.

#include <QString>

namespace rbi {

inline constexpr char16_t kScramblerKey = 0x1F;

inline QString CifrarTexto(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(char16_t(text.at(i).unicode() ^ kScramblerKey));
    return out;
}

inline QString DescifrarTexto(const QString &text)
{
    return CifrarTexto(text);
}

} // namespace rbi
