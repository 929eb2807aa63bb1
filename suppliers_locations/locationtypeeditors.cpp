// The location-type and business-type editors: one descriptor each, made
// from the same values but for the caption, the table and the record.

#include "suppliers_locations/locationtypes.h"

#include "codetables/codetableeditor.h"

namespace locations {

namespace {

// Child windows of the main window, fixed size, without a print.
template <class Record>
codetables::EditorSpec typeEditor(const char *caption, const codetables::CodeTable &table)
{
    return {
        .caption = QLatin1String(caption),
        .table = &table,
        .record = codetables::recordOf<Record>,
        .print = codetables::PrintButton::None,
    };
}

const codetables::EditorSpec LocationTypeSpec = typeEditor<clsLocationType>("Build File (Location Type)", LocationType);
const codetables::EditorSpec BusinessTypeSpec = typeEditor<clsBusinessType>("Build File (Business Type)", BusinessType);

}  // namespace
}  // namespace locations

using frmBuildLocationType = codetables::EditorOf<locations::LocationTypeSpec>;
INV_REGISTER_FORM(frmBuildLocationType);
using frmBuildBusinessType = codetables::EditorOf<locations::BusinessTypeSpec>;
INV_REGISTER_FORM(frmBuildBusinessType);
