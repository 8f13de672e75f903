#include "server/markers.h"

#include "core/scanner.h"

double marker_value(std::string_view bytes)
{
    core::FieldScanner sc(bytes);
    while (!sc.at_end()) {
        size_t before = sc.pos();
        core::ScanResult f = sc.scan('~', 100, '#');
        if (f.number != 0) return f.number;
        // Always move on: after an empty field the scanner rests on its "#".
        if (sc.pos() <= before)
            sc.seek(before + 1);
        else if (sc.raw().empty())
            sc.seek(sc.pos() + 1);
    }
    return 0;
}
