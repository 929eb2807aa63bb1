#pragma once
// The requisition-line picker: the requisitions of a location for a month
// with unordered lines of the order's supplier, the chosen requisition's
// lines grouped under their generics with every brand of the supplier
// offered, the items the order already holds pre-checked, and the checked
// lines handed back through RIVLinesForPO.
//
//   auto *picker = static_cast<frmListRIV *>(inv::form("frmListRIV"));
//   RIVLinesForPO().RemoveAll();   // then one line per item the order holds
//   picker->EP = false; picker->Title = supplierName; picker->LocationID = loc; picker->SupplierID = sup;
//   inv::openForm<frmListRIV>(picker, inv::ShowAs::Modal);
//   if (picker->TheresEntry) take(picker->RIVNumber, picker->RecordNumber, RIVLinesForPO());
//
// Line grid columns: 0 check picture, 1 description, 2 code, 3 For Order
// (packs), 4 Requested, 5 % (hidden), 6 Packing, 7 PO Qty, 8 PO #, 9 generic
// name, 10 GenericID, 11 and 13 "*" when checked, 12 the line's For Order on
// generic and requested rows, 14 "T" on a generic row, 17 "*" on a line not
// offered (wholly ordered, or a brand partly ordered), 18 Unit Cost, 19 the
// requisition line's sequence.

#include "platform/forms/form.h"

#include <QDate>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
namespace inv { class GridEntry; class ListGrid; }

class frmListRIV : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(bool EP MEMBER EP)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(QString SupplierID MEMBER SupplierID)
    Q_PROPERTY(QDate PRDate MEMBER PRDate)
    Q_PROPERTY(QString POType MEMBER POType)
    Q_PROPERTY(bool TheresEntry MEMBER TheresEntry)
    Q_PROPERTY(QString RIVNumber MEMBER RIVNumber)
    Q_PROPERTY(qint32 RecordNumber MEMBER RecordNumber)
public:
    explicit frmListRIV(QWidget *parent = nullptr);

    enum Column {
        ColPicture = 0, ColDescription = 1, ColCode = 2, ColForOrder = 3, ColRequested = 4, ColPercent = 5,
        ColPacking = 6, ColPOQty = 7, ColPONumber = 8, ColGenericName = 9, ColGenericID = 10, ColCheck = 11,
        ColQtyTotal = 12, ColCheckCopy = 13, ColParent = 14, ColOnOrder = 17, ColUnitCost = 18, ColSequence = 19,
        ColumnCount = 20
    };
    static constexpr int CollapsedHeight = 5145;
    static constexpr int ExpandedHeight = 8310;

    // Set by the caller.
    bool EP = false;
    QString Title;
    QString LocationID;
    QString SupplierID;
    QDate PRDate;
    QString POType;
    // Results, reset at each opening.
    bool TheresEntry = false;
    QString RIVNumber;
    qint32 RecordNumber = 0;
    QString ItemID;
    double QtyRequested = 0;
    double POQty = 0;
    QString PONumber;
    int SequenceNumber = 0;

    void InitializeHeader();
    void InitializeDetails();
    void InitializeOtherDetails();
    void LoadHeader();
    void LoadDetails(const QString &rec);
    void LoadOtherDetails(const QString &rec);
    // Checks the rows of the items the order holds (RIVLinesForPO) with the
    // order's quantity and packing, in light red.
    void PreCheck();

    // Percentage of the row's Requested that `qty` packs of `packing` make;
    // 0 without a quantity or without a Requested.
    double GetPercent(double qty, double total, double packing, int row) const;
    double GetQuantity(double percent, double total, double packing) const;
    // Packs of `packing` holding `pieces`, raised to a whole number (-2.5 gives -2).
    static double GetPackingQty(double packing, double pieces);
    double GetTotal(int row) const;
    QString GetGenericID(int row) const;
    // The generic row heading `row`'s group ("T" in column 14, same
    // GenericID); 0 for a row outside any group.
    int GetGenericRow(int row) const;
    double GetTotalQty(int row) const;
    void DeductTotal(int row);
    bool EntryOK() const;

    // Ticks an unticked row and unticks a ticked one (generic rows and
    // wholly ordered rows stay as they are).
    void ToggleRow(int row);
    // 2 ticked, 1 unticked, 0 no picture.
    int PictureOf(int row) const;
    QColor BackColorOf(int row, int col) const;

    inv::GridEntry *lines() const { return flexMSHDetails; }
    inv::ListGrid *requisitions() const { return flexMSHRIV; }
    inv::GridEntry *otherLines() const { return geList; }

    // OK: hands the checked rows back through RIVLinesForPO.
    void Ok();
    // "View Other Items" / "Hide Other Items".
    void ToggleOtherItems();

protected:
    void Load() override;
    bool event(QEvent *e) override;

private:
    void chooseRequisition(bool preCheck);
    QString currentRecord() const;
    void markOrdered(int row, double forOrder, double ordered, const QString &poNumber, bool brand);
    void markRequested(int row, double forOrder, double ordered, const QString &poNumber);
    void paintRow(int row, const QColor &colour, int fromCol);
    void setPicture(int row, bool ticked);
    void setChecked(int row, bool on);
    void validateEdit(bool &cancel);
    void enterCell();
    void changeSupplier();
    void checkAll();
    bool showError(const std::function<void()> &work);

    QDateEdit *dp;
    inv::ListGrid *flexMSHRIV;
    inv::GridEntry *flexMSHDetails;
    inv::GridEntry *geList;
    QPushButton *cmdView, *cmdOK, *cmdClose;
    QCheckBox *chkAll;
    QGroupBox *otherFrame;
    bool loading = false;
    bool listing = false;         // the requisition list is being filled
    double rememberedPacking = 0;  // of the line-grid row last entered
    double rememberedForOrder = 0;
    int rememberedRow = 0;
};
