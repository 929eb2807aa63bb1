#pragma once
// The spreadsheet writer's functions the report export calls, found in
// libxlsxwriter.so.4 when a run first exports a workbook. The program does
// not link it: it brings OpenSSL's libcrypto and a zip library, a fifth of
// the symbols the program's start looked up, for an export most runs never
// make (platform/loadedlibrary.h).

#include <xlsxwriter.h>

namespace inv::report {

#define INV_XLSXWRITER_FUNCTIONS(X)                                                                \
    X(workbook_new) X(workbook_add_worksheet) X(workbook_add_format) X(workbook_close)            \
    X(format_set_num_format) X(format_set_bold) X(format_set_bottom) X(format_set_text_wrap)      \
    X(worksheet_write_string) X(worksheet_write_number) X(worksheet_write_datetime)               \
    X(worksheet_set_column) X(worksheet_freeze_panes) X(worksheet_autofilter)

// Each member bears the name of the function it points to.
struct LibXlsxWriter {
#define INV_XLSXWRITER_MEMBER(name) decltype(&::name) name = nullptr;
    INV_XLSXWRITER_FUNCTIONS(INV_XLSXWRITER_MEMBER)
#undef INV_XLSXWRITER_MEMBER
};

// The functions, loaded on the first call. Throws AppError (PrintErrorNumber)
// naming the library when it cannot be loaded or lacks a function.
const LibXlsxWriter &libxlsxwriter();

}  // namespace inv::report
