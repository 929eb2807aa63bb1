// The division editor: a code-table editor in a separate sizable window,
// with a printed division list. Names are stored trimmed.

#include "suppliers_locations/clsDivision.h"

#include "codetables/codetableeditor.h"

#include <QLabel>

namespace locations {
namespace {
const codetables::EditorSpec DivisionSpec{
    .caption = "Build File (Division)",
    .table = &Division,
    .record = codetables::recordOf<clsDivision>,
    .sizable = true,
    .place = {100, 100},
    .descriptionLength = 50,
    .print = codetables::PrintButton::Prints,
    .report = "rptDivisionTable.rpt",
    .reportCaption = "Division Table",
    .descriptionHeading = "Division",
};
}  // namespace
}  // namespace locations

class frmBuildDivision : public codetables::CodeTableEditor {
public:
    frmBuildDivision() : CodeTableEditor(locations::DivisionSpec)
    {
        findChild<QLabel *>(QStringLiteral("Label2_0"))->setText(QStringLiteral("Division Code"));
    }

protected:
    void takeFields(codetables::CodeRecord &record) override { record.Description = record.Description.trimmed(); }
};
INV_REGISTER_FORM(frmBuildDivision);
