/*
 * Splits comma-separated text into records in one forward pass. Records() loops until the text
 * ends: Cell() stops at a comma or a line end, Take(',') decides whether the record goes on, and
 * EndOfLine() steps over the break. Past the byte-order mark the position moves only through
 * Advance(), so the line and column kept in cells and errors stay in step with it.
 */
#include "engine/assets/csv_reader.h"

namespace Engine {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _at = 3;  // a spreadsheet's byte-order mark; not a column
    }

    std::vector<CsvRecord> Records() {
        std::vector<CsvRecord> records;
        while (_at < _text.size()) {
            CsvRecord record{_line, {}};
            do record.cells.push_back(Cell());
            while (Take(','));
            EndOfLine();
            // A line of spaces gives one empty unquoted cell and is dropped. A line holding just
            // "" is kept, and so is a lone comma, which gives two empty cells.
            const bool blank = record.cells.size() == 1 && !record.cells[0].quoted && record.cells[0].text.empty();
            if (!blank) records.push_back(std::move(record));
        }
        return records;
    }

private:
    bool AtEnd() const { return _at >= _text.size(); }
    char Peek() const { return _text[_at]; }
    // A \r ends the line only before \n or as the last character; anywhere else it is ordinary
    // cell text.
    bool AtLineEnd() const { return AtEnd() || Peek() == '\n' || (Peek() == '\r' && (_at + 1 == _text.size() || _text[_at + 1] == '\n')); }
    bool Take(char c) {
        if (AtEnd() || Peek() != c) return false;
        Advance();
        return true;
    }
    // Needs !AtEnd(), because Peek() indexes the text unchecked.
    void Advance() {
        if (Peek() == '\n') {
            ++_line;
            _column = 1;
        } else {
            ++_column;
        }
        ++_at;
    }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek())) Advance();
    }
    void EndOfLine() {
        Take('\r');
        Take('\n');
    }

    CsvCell Cell() {
        SkipBlanks();
        // Taken after the blanks, so in a, "b" the second cell starts at column 4, its opening
        // quote.
        CsvCell cell{{}, _line, _column, false};
        if (!Take('"')) {
            while (!AtLineEnd() && Peek() != ',') {
                cell.text += Peek();
                Advance();
            }
            while (!cell.text.empty() && IsBlank(cell.text.back())) cell.text.pop_back();
            return cell;
        }
        cell.quoted = true;
        while (true) {
            if (AtEnd()) throw CsvSyntaxError(cell.line, cell.column, "a quoted cell is not closed (a quote starts it here and none ends it)");
            if (Take('"')) {
                if (!Take('"')) break;  // "" inside quotes is one quote
                cell.text += '"';
                continue;
            }
            if (Peek() == '\r' && _at + 1 < _text.size() && _text[_at + 1] == '\n') Advance();  // a line break inside the cell reads as \n
            cell.text += Peek();
            Advance();
        }
        // Blanks may follow the closing quote, so "a" ,b is accepted, while "a"b throws at column
        // 4.
        SkipBlanks();
        if (!AtLineEnd() && Peek() != ',')
            throw CsvSyntaxError(_line, _column, "text after the closing quote of a cell (write a quote inside a quoted cell as \"\")");
        return cell;
    }

    std::string_view _text;
    std::size_t _at = 0;
    int _line = 1, _column = 1;
};

}  // namespace

CsvSyntaxError::CsvSyntaxError(int line, int column, const std::string& detail)
    : ParseError(std::to_string(line) + ":" + std::to_string(column) + ": " + detail), _line(line), _column(column), _detail(detail) {}

std::vector<CsvRecord> ReadCsv(std::string_view text) { return Reader(text).Records(); }

}  // namespace Engine
