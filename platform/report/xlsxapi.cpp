#include "platform/report/xlsxapi.h"

#include "platform/loadedlibrary.h"
#include "platform/report/reporterrors.h"

namespace inv::report {

namespace {

LibXlsxWriter loadLibXlsxWriter()
{
    const LoadedLibrary library("libxlsxwriter.so.4", QStringLiteral("spreadsheet library"), PrintErrorNumber);
    LibXlsxWriter api;
#define INV_XLSXWRITER_FIND(name) library.find(api.name, #name);
    INV_XLSXWRITER_FUNCTIONS(INV_XLSXWRITER_FIND)
#undef INV_XLSXWRITER_FIND
    return api;
}

}  // namespace

const LibXlsxWriter &libxlsxwriter()
{
    // A failed load throws before the table is made: the next export tries again.
    static const LibXlsxWriter api = loadLibXlsxWriter();
    return api;
}

}  // namespace inv::report
