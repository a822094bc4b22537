#pragma once
// A small tokenizer for T-SQL text. It recognises just enough to rewrite a
// statement safely: string literals, quoted identifiers and comments are
// kept whole (never rewritten), ":name" parameters are found outside them.

#include <QString>
#include <QVector>

namespace rbi::data {

struct SqlToken {
    enum Kind {
        Space, // blanks and line breaks
        Comment, // -- to end of line, or /* ... */
        String, // '...' with '' inside
        Identifier, // word: keyword, name or function name
        Quoted, // "name" or [name]
        Number, // 12, 1.5, .5, 1e3
        Parameter, // :name (text holds the name without the colon)
        Symbol // operators and punctuation, one or two characters
    };
    Kind kind;
    QString text;

    bool isWord(QLatin1StringView word) const
    {
        return kind == Identifier && text.compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(QLatin1StringView symbol) const { return kind == Symbol && text == symbol; }
    // Tokens that carry no meaning for the statement.
    bool isBlank() const { return kind == Space || kind == Comment; }
};

using SqlTokens = QVector<SqlToken>;

// Splits sql into tokens; joining the texts (with ':' before parameters)
// gives the input back.
SqlTokens tokenizeSql(const QString &sql);

// The text of the tokens joined back.
QString joinSql(const SqlTokens &tokens);

} // namespace rbi::data
