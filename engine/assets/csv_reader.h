#pragma once
// Comma-separated tables as spreadsheets save them (RFC 4180): a cell in double quotes may hold
// commas, line breaks and doubled quotes (""), which stand for one quote; outside quotes a cell is
// trimmed of spaces and tabs. Lines end in LF or CRLF; a byte-order mark at the start is skipped;
// blank lines give no record. Every cell keeps where it starts, so that messages can name it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/errors.h"

namespace Engine {

struct CsvCell {
    std::string text;   ///< the value: trimmed, or what stood between the quotes (unescaped)
    int line = 1;       ///< 1-based line of its first character
    int column = 1;     ///< 1-based column (bytes) of its first character: the opening quote of a quoted cell
    bool quoted = false;
};

struct CsvRecord {
    int line = 1;  ///< the line it starts on
    std::vector<CsvCell> cells;
};

/// A table that is not well-formed CSV. what() reads "<line>:<column>: <detail>".
class CsvSyntaxError : public ParseError {
public:
    CsvSyntaxError(int line, int column, const std::string& detail);
    int Line() const { return _line; }
    int Column() const { return _column; }
    const std::string& Detail() const { return _detail; }

private:
    int _line, _column;
    std::string _detail;
};

/// The records of `text`, in order; throws CsvSyntaxError (a quoted cell left open, text after a
/// closing quote).
std::vector<CsvRecord> ReadCsv(std::string_view text);

}  // namespace Engine
