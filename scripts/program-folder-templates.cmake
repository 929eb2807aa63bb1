# Writes the report templates that are opened from the program folder as
# well as from Reports/, from their one source in resources/Reports, into
# the program folder (DEST). The correction report is the same file in
# both places. The BIR list is opened from the program folder at site ZEKTI
# with its parameters in another order (the list's name, the day, the
# location, the rentals flag), so its copy takes that order.
#   cmake -DSOURCE=<resources/Reports> -DDEST=<build> -P program-folder-templates.cmake
file(COPY "${SOURCE}/rptCorrection.rpt" DESTINATION "${DEST}")

file(READ "${SOURCE}/ReportInventoryMasterListBIR.rpt" bir)
set(fromReports "{?LocationID} = text\n{?LocationName} = text\n{?ReportDate} = date\n")
set(fromProgramFolder "{?LocationName} = text\n{?ReportDate} = date\n{?LocationID} = text\n{?Rentals} = text\n")
string(FIND "${bir}" "${fromReports}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "ReportInventoryMasterListBIR.rpt: its [parameters] are not the three the program folder's copy reorders")
endif()
string(REPLACE "${fromReports}" "${fromProgramFolder}" bir "${bir}")
file(WRITE "${DEST}/ReportInventoryMasterListBIR.rpt.new" "${bir}")
# Rewritten only when it changed, so that a build leaves an unchanged file alone.
file(COPY_FILE "${DEST}/ReportInventoryMasterListBIR.rpt.new" "${DEST}/ReportInventoryMasterListBIR.rpt" ONLY_IF_DIFFERENT)
file(REMOVE "${DEST}/ReportInventoryMasterListBIR.rpt.new")
